/*
 * Builds, lays out and retires the message bar along a window's bottom edge. showNotice retires
 * the earlier notices, then creates a bar as a direct child of the window, which is how current
 * finds it again. The bar's geometry follows from its text, the window width and its buttons, so
 * it is placed again when a button is added or the window resizes. It ends by its timer, by one of
 * its actions or by a replacement; each path hides it at once and leaves deletion to the event
 * loop.
 */
#include "ui/widgets/notice_bar.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/accessible_role.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTextOption>
#include <cmath>
#include <memory>
#include <utility>

namespace quillmark {

namespace {
constexpr int paddingX = 24;
constexpr int paddingY = 14;
constexpr int minimumBarHeight = 48;
constexpr int actionGap = 16;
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
    // Hiding takes the bar off the screen now, while deleteLater waits until control is back in
    // the event loop, so the timer, a member of the bar, isn't destroyed inside its own signal.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        hide();
        deleteLater();
    });
    // The bar is in no layout, so it learns of a new window size only through this filter.
    window->installEventFilter(this);
}

NoticeBar *NoticeBar::current(const QWidget *anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return nullptr;
    const auto notices = anyWidgetInWindow->window()->findChildren<NoticeBar *>(Qt::FindDirectChildrenOnly);
    for (NoticeBar *notice : notices) {
        // A retired notice stays a child until its deferred deletion, but it is hidden with its
        // timer stopped and so is skipped. The timer test still finds a running notice while the
        // window itself is hidden.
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

void NoticeBar::setAction(const QString &label, const QKeySequence &shortcut, std::function<void()> action)
{
    makeAction(label, std::move(action), shortcut);
}

void NoticeBar::addAction(const QString &label, std::function<void()> action)
{
    makeAction(label, std::move(action), std::nullopt);
}

// Shared by setAction and addAction; only the former passes a shortcut, which also appears in the
// button's tooltip.
QPushButton *NoticeBar::makeAction(const QString &label, std::function<void()> action,
                                   const std::optional<QKeySequence> &shortcut)
{
    // The bar now takes clicks: its buttons must receive them.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto *button = new QPushButton(label, this);
    button->setObjectName(m_actions.isEmpty() ? QStringLiteral("noticeAction")
                                              : QStringLiteral("noticeMoreAction"));
    button->setAccessibleName(label);
    if (shortcut)
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(label, shortcut->toString(QKeySequence::NativeText)));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(AppTheme::bodySize, QFont::Bold));
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1;"
                       " border-radius: 6px; padding: 4px 14px; }"
                       "QPushButton:hover, QPushButton:focus { background: rgba(255,255,255,40); }")
            .arg(colors::noticeText.name()));
    // The click and the shortcut each hold a copy of the handler, so the action sits behind a
    // shared pointer: whichever fires first empties it for both. An empty action makes the button
    // do nothing, and the notice stays.
    auto once = std::make_shared<std::function<void()>>(std::move(action));
    const auto run = [this, once] {
        if (!*once)
            return;
        // Taken out before it runs, so a second trigger finds nothing. The notice is retired
        // first, so an action that shows a new notice doesn't compete with this one.
        const std::function<void()> todo = std::exchange(*once, {});
        m_timer.stop();
        hide();
        deleteLater();
        todo();
    };
    connect(button, &QPushButton::clicked, this, run);
    if (shortcut) {
        // The shortcut belongs to the notice: it is gone with it.
        auto *key = new QShortcut(*shortcut, this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, run);
    }
    m_actions.append(button);
    button->show();
    place();
    return button;
}

int NoticeBar::textWidth() const
{
    int actions = 0;
    for (const QPushButton *button : m_actions)
        actions += button->sizeHint().width() + actionGap;
    // With a window 800 wide and buttons of 90 and 120, the text gets 800 - 48 - (106 + 136) =
    // 510. The floor of 1 matters because a negative width would turn wrapping off in
    // QTextDocument.
    return std::max(1, m_window->width() - 2 * paddingX - actions);
}

QSize NoticeBar::sizeHint() const
{
    // Measuring has to lay the document out at the current width, which changes it even though
    // this method is const.
    auto *document = const_cast<QTextDocument *>(&m_document);
    document->setTextWidth(textWidth());
    const int height = int(std::ceil(document->size().height())) + 2 * paddingY;
    // Text 40 high gives a bar of 40 + 28 = 68; text 17 high would give 45 and is raised to 48.
    return {m_window->width(), std::max(minimumBarHeight, height)};
}

void NoticeBar::place()
{
    const QSize size = sizeHint();
    setGeometry(0, m_window->height() - size.height(), size.width(), size.height());
    // The buttons at the right end, in their order.
    int right = size.width() - paddingX;
    // Placed from the right edge inwards, hence the reverse walk. For the 800 wide window above,
    // the second button starts at 656 and the first at 550, one gap beyond the text's end at 534.
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        const QSize button = (*it)->sizeHint();
        right -= button.width();
        (*it)->setGeometry(right, (size.height() - button.height()) / 2, button.width(), button.height());
        right -= actionGap;
    }
}

void NoticeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    m_document.setTextWidth(textWidth());
    const qreal textHeight = m_document.size().height();
    painter.translate(paddingX, (height() - textHeight) / 2);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, colors::noticeText);
    m_document.documentLayout()->draw(&painter, context);
}

bool NoticeBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only reacts to the resize; the event still goes on to the window.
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
        notice->m_timer.stop();
        notice->hide();
        notice->deleteLater();
    }
    auto *notice = new NoticeBar(window, text, milliseconds, background.value_or(colors::notice));
    notice->place();
    notice->show();
    notice->raise();
    // A negative duration counts as zero, so the notice closes as soon as the event loop runs.
    notice->m_timer.start(std::max(0, milliseconds));
    QAccessibleEvent alert(notice, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    return notice;
}

NoticeBar *showUndoNotice(QWidget *page, const QString &text, std::function<void()> undo)
{
    NoticeBar *notice = showNotice(page, text, NoticeBar::actionDuration);
    notice->setAction(NoticeBar::tr("Undo"), QKeySequence::Undo, std::move(undo));
    // With the notice as context object, the connection disappears if the notice is deleted before
    // the page.
    QObject::connect(page, &QObject::destroyed, notice, [notice] {
        notice->hide();
        notice->deleteLater();
    });
    return notice;
}

} // namespace quillmark
