/*
 * Shows a text in a bar across the bottom of a window until a timer hides and deletes it.
 * showNotice() builds the bar after retiring earlier ones, then places, shows and raises it and
 * starts the timer. sizeHint() and paintEvent() wrap the same text document to the bar's inner
 * width, so the measured height fits what is drawn, and a window resize leads through
 * eventFilter() to place().
 */
#include "ui/widgets/notice_bar.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/accessible_role.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QTextOption>
#include <cmath>

namespace quillmark {

namespace {
constexpr int paddingX = 24;
constexpr int paddingY = 14;
constexpr int minimumBarHeight = 48;
} // namespace

NoticeBar::NoticeBar(QWidget *window, const QString &text, int milliseconds, const QColor &background)
    : QWidget(window), m_window(window), m_text(text), m_duration(milliseconds), m_background(background)
{
    setObjectName(QStringLiteral("notice"));
    setAccessibleRole(this, QAccessible::AlertMessage);
    setAccessibleName(text);
    // A notice only informs: clicks go through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    // Long paths have no blanks to break at, so lines break anywhere when a word does not fit.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    m_document.setDefaultFont(AppTheme::font(AppTheme::bodySize));
    m_document.setDocumentMargin(0);
    m_document.setPlainText(text);

    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // never ends before its time
    connect(&m_timer, &QTimer::timeout, this, [this] {
        hide();
        deleteLater();
    });
    window->installEventFilter(this);
}

NoticeBar *NoticeBar::current(const QWidget *anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return nullptr;
    const auto notices = anyWidgetInWindow->window()->findChildren<NoticeBar *>(Qt::FindDirectChildrenOnly);
    for (NoticeBar *notice : notices) {
        // The timer counts as well because isVisible() is false while the window itself is hidden.
        // A retired notice awaiting deletion meets neither condition and is passed over.
        if (notice->isVisible() || notice->m_timer.isActive())
            return notice;
    }
    return nullptr;
}

void NoticeBar::keepAbove(QWidget *window)
{
    if (NoticeBar *notice = current(window))
        notice->raise();
}

QSize NoticeBar::sizeHint() const
{
    // Setting the width only redoes the document's line layout; the text stays as it is, so a
    // const method can do it.
    auto *document = const_cast<QTextDocument *>(&m_document);
    // The floor of 1 matters in windows up to 48 wide, since a negative text width would turn
    // wrapping off.
    document->setTextWidth(std::max(1, m_window->width() - 2 * paddingX));
    const int height = int(std::ceil(document->size().height())) + 2 * paddingY;
    return {m_window->width(), std::max(minimumBarHeight, height)};
}

void NoticeBar::place()
{
    const QSize size = sizeHint();
    // The bar's lower edge sits on the window's: a 48 high bar in a 600 high window starts at y =
    // 552.
    setGeometry(0, m_window->height() - size.height(), size.width(), size.height());
}

void NoticeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    m_document.setTextWidth(width() - 2 * paddingX);
    const qreal textHeight = m_document.size().height();
    // Centres the text vertically, which shows when the minimum height leaves spare room.
    painter.translate(paddingX, (height() - textHeight) / 2);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, colors::noticeText);
    m_document.documentLayout()->draw(&painter, context);
}

bool NoticeBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

NoticeBar *showNotice(QWidget *anyWidgetInWindow, const QString &text, int milliseconds,
                      std::optional<QColor> background)
{
    QWidget *window = anyWidgetInWindow->window();
    const auto previous = window->findChildren<NoticeBar *>(Qt::FindDirectChildrenOnly);
    for (NoticeBar *notice : previous) {
        // Deletion waits for the event loop, so the old notice is stopped and hidden at once;
        // current() then no longer returns it.
        notice->m_timer.stop();
        notice->hide();
        notice->deleteLater();
    }
    auto *notice = new NoticeBar(window, text, milliseconds, background.value_or(colors::notice));
    notice->place();
    notice->show();
    notice->raise();
    // A negative duration counts as zero, which ends the notice as soon as the event loop handles
    // the timer.
    notice->m_timer.start(std::max(0, milliseconds));
    QAccessibleEvent alert(notice, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // The window owns the notice and the timer deletes it, so a caller must not use this pointer
    // after its time is up.
    return notice;
}

} // namespace quillmark
