/*
 * Draws a round or pill-shaped action button that floats over its parent's bottom right corner and
 * makes way for a notice bar. Placement is driven by events, not a layout: placeAtBottomRight()
 * turns it on, and one event filter watches the parent for its size, the window for new notices
 * and the followed notice for its movements. All of these lead to reposition(), which works out
 * the geometry afresh each time. Painting is done by hand from the enabled, pressed, hover and
 * focus states.
 */
#include "ui/widgets/floating_button.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/shadow_effect.h"

#include <QEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

#include <algorithm>

namespace quillmark {

namespace {
constexpr int glyphSize = 24;
constexpr int labelGap = 12;
constexpr int sidePadding = 20;
} // namespace

FloatingButton::FloatingButton(Glyph glyph, const QString &accessibleName, QWidget *parent,
                               const QString &label)
    : QAbstractButton(parent), m_glyph(glyph), m_background(colors::primary), m_foreground(colors::onPrimary)
{
    Q_ASSERT_X(!accessibleName.isEmpty(), "FloatingButton", "a floating button needs an accessible name");
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setText(label);
    setFont(AppTheme::font(15, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);

    // A corner radius larger than any button makes the shadow round at both ends, as the button is.
    setGraphicsEffect(new ShadowEffect(diameter, 18, QPointF(0, 4), QColor(0, 0, 0, 90), this));
    // No layout sizes the button, so it takes its own size here, after the text and font that
    // sizeHint() measures have been set.
    resize(sizeHint());
}

void FloatingButton::setColors(const QColor &background, const QColor &foreground)
{
    m_background = background;
    m_foreground = foreground;
    update();
}

// A circle without a label, otherwise a pill as wide as its parts: a label 60 wide gives 20 + 24 +
// 12 + 60 + 20 + 4 = 140. The last 4 are slack for the text, which paintEvent() leaves to the
// label.
QSize FloatingButton::sizeHint() const
{
    if (text().isEmpty())
        return {diameter, diameter};
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {sidePadding + glyphSize + labelGap + textWidth + sidePadding + 4, extendedHeight};
}

void FloatingButton::placeAtBottomRight(int margin)
{
    m_margin = margin;
    // Calling this again with another margin is fine, as Qt keeps a filter object only once per
    // watched object.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    reposition();
    raise();
}

// Does nothing while the margin is negative or there is no parent. Otherwise it can be called at
// any time, as it depends only on the current sizes.
void FloatingButton::reposition()
{
    if (m_margin < 0 || !parentWidget())
        return;
    const QSize size = sizeHint();
    const QWidget *parent = parentWidget();
    int bottom = parent->height() - m_margin;
    if (m_notice && m_notice->isVisible() && m_notice->parentWidget() == window()) {
        // The notice's geometry is in window coordinates and the button's in its parent's, so the
        // top edge is mapped first. With a parent 600 high and a margin of 24 the bottom is 576; a
        // notice starting at 540 lifts it to 540 - 12 = 528. The smaller value wins, so a notice
        // further down never lowers the button.
        const int noticeTop = parent->mapFrom(window(), m_notice->geometry().topLeft()).y();
        bottom = std::min(bottom, noticeTop - m_margin / 2);
    }
    setGeometry(parent->width() - m_margin - size.width(), bottom - size.height(), size.width(),
                size.height());
}

void FloatingButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    watchWindow();
}

void FloatingButton::watchWindow()
{
    // The page the button is on may have moved into another window since it was last shown.
    if (m_margin < 0 || window() == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window();
    m_window->installEventFilter(this);
    // A notice that already exists was polished before the filter was installed, so it has to be
    // looked up here.
    if (NoticeBar *notice = NoticeBar::current(this))
        follow(notice);
    reposition();
}

// Watches one notice at a time, letting go of the former one. It does not move the button itself;
// the notice's next event or the caller does that.
void FloatingButton::follow(NoticeBar *notice)
{
    if (m_notice.data() == notice)
        return;
    if (m_notice)
        m_notice->removeEventFilter(this);
    m_notice = notice;
    notice->installEventFilter(this);
}

bool FloatingButton::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The tests are separate ifs because the parent may itself be the window, and one object then
    // has to serve both.
    if (watched == parentWidget() && (type == QEvent::Resize || type == QEvent::LayoutRequest))
        reposition();
    // A notice is a child of the window, polished as it is first shown: from then on the button
    // stands above it while it shows, and goes back down when it hides.
    if (watched == m_window && type == QEvent::ChildPolished) {
        if (auto *notice = qobject_cast<NoticeBar *>(static_cast<QChildEvent *>(event)->child()))
            follow(notice);
    }
    if (m_notice && watched == m_notice.data() &&
        (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Resize || type == QEvent::Move))
        reposition();
    return QAbstractButton::eventFilter(watched, event);
}

void FloatingButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FloatingButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FloatingButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the smoothed edge stays inside the widget. A height of 56 gives an
    // area of 55 and a radius of 27.5, exactly half, which makes the ends full semicircles.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = area.height() / 2;

    QColor fill = isEnabled() ? m_background : QColor(0xC5, 0xC8, 0xCE);
    // Pressed is tested before hovered, since a button under the mouse is usually both.
    if (isDown())
        fill = fill.darker(125);
    else if (m_hovered)
        fill = fill.lighter(115);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(area, radius, radius);

    if (hasFocus()) {
        // A white ring inside the edge shows the keyboard focus on any background colour.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
        painter.drawRoundedRect(area.adjusted(3, 3, -3, -3), radius - 3, radius - 3);
    }

    const QColor foreground = isEnabled() ? m_foreground : QColor(0xF2, 0xF3, 0xF5);
    if (text().isEmpty()) {
        const QRectF iconRect((width() - glyphSize) / 2.0, (height() - glyphSize) / 2.0, glyphSize,
                              glyphSize);
        Icons::paint(&painter, iconRect, m_glyph, foreground);
        return;
    }
    const QRectF iconRect(sidePadding, (height() - glyphSize) / 2.0, glyphSize, glyphSize);
    Icons::paint(&painter, iconRect, m_glyph, foreground);
    painter.setPen(foreground);
    painter.setFont(font());
    // The text starts at 20 + 24 + 12 = 56. At the hinted width of 140 it gets 140 - 44 - 12 - 20
    // = 64 for a label 60 wide, so rounding does not clip the last letter.
    const QRectF textRect(iconRect.right() + labelGap, 0, width() - iconRect.right() - labelGap - sidePadding,
                          height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}

FloatingButton *makeAddButton(QWidget *page, const QString &accessibleName, const QString &toolTip,
                              std::function<void()> add)
{
    auto *button = new FloatingButton(Glyph::Add, accessibleName, page);
    button->setToolTip(toolTip);
    button->placeAtBottomRight();
    // The first connection copies the callback and the second moves it; the other way round the
    // click would get an empty one. With the page as context, both end when the page is destroyed.
    QObject::connect(button, &FloatingButton::clicked, page, add);
    auto *shortcut = new QShortcut(QKeySequence::New, page);
    // Limits the shortcut to when the focus is in this page, so several pages in a window can each
    // have their own without the key becoming ambiguous.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, page, std::move(add));
    return button;
}

} // namespace quillmark
