/*
 * Lays a barrier and a centred card over a window, holds the keyboard focus in the card and
 * reports the end by signals. setContent fills the card, open records the previous focus and the
 * field texts and shows it, and accept, dismiss and a confirmed requestDismiss all end in finish,
 * which takes effect once and schedules the deletion. An overlay therefore opens once and is not
 * reused. Event filters on the window, the content and the button row keep the geometry current
 * through layoutCard, while the application's focusChanged signal lets keepFocusInside bring back
 * a focus that strays.
 */
#include "ui/widgets/modal_overlay.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notice_bar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quillmark {

namespace {

constexpr int windowMargin = 24; // the barrier stays visible around a card in a small window

// The white card. It swallows mouse presses so that a click on its empty parts never reaches the
// barrier behind it.
class OverlayCard : public QWidget
{
public:
    explicit OverlayCard(QWidget *parent) : QWidget(parent) {}
    int radius = 20;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors::surface);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};

// The policy is a set of flags, so StrongFocus passes this test as well as TabFocus. A widget with
// a focus proxy is left out because its focus goes to the proxy, which is judged on its own.
bool takesTabFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible() &&
           !widget->focusProxy();
}

} // namespace

// Needs a non-null widget. Whatever widget is passed, the parent is its top-level window, so the
// barrier can cover all of it.
ModalOverlay::ModalOverlay(QWidget *anyWidgetInWindow, const QString &accessibleName)
    : QWidget(anyWidgetInWindow->window()), m_window(anyWidgetInWindow->window())
{
    setObjectName(QStringLiteral("modalOverlay"));
    // Mouse events that nothing here accepts stop at the overlay instead of travelling on to the
    // window under it.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    hide();

    auto *card = new OverlayCard(this);
    card->setObjectName(QStringLiteral("modalCard"));
    setAccessibleRole(card, QAccessible::Dialog);
    card->setAccessibleName(accessibleName);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_card = card;

    // The content scrolls when the window is too small for the whole card. The scroll area takes
    // no focus of its own, so the fields keep their tab order; a field reached with Tab is
    // scrolled into view.
    m_scroll = new QScrollArea(card);
    m_scroll->setObjectName(QStringLiteral("modalScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The selector names this one scroll area, so the rule does not cascade to the content's own
    // widgets.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea#modalScroll { background: transparent; }"));
    layout->addWidget(m_scroll, 1);

    m_window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { keepFocusInside(now); });
}

ModalOverlay::~ModalOverlay()
{
    // Destroying the card's children moves the focus, and the application reports that change
    // while this object is no longer a ModalOverlay: stop listening first.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (m_window)
        m_window->removeEventFilter(this);
}

QWidget *ModalOverlay::card() const
{
    return m_card;
}

// Both widgets must be new ones: the current content and button row are scheduled for deletion
// here, even if the same pointers are passed again.
void ModalOverlay::setContent(QWidget *content, QWidget *buttonRow)
{
    // QScrollArea::setWidget deletes the widget it held at once. Taking it out first leaves it to
    // deleteLater, so content can be replaced from within one of its own signal handlers.
    if (m_content)
        m_scroll->takeWidget(); // deleted below, as the button row is
    for (QWidget *old : {m_content, m_buttonRow}) {
        if (old) {
            old->removeEventFilter(this);
            old->deleteLater();
        }
    }
    m_content = content;
    m_buttonRow = buttonRow;
    // The content keeps its own width; the scroll area only ever scrolls it up and down. The card
    // paints the white with its rounded corners: the content, which the scroll area would fill,
    // stays clear.
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    if (buttonRow) {
        m_card->layout()->addWidget(buttonRow);
        buttonRow->installEventFilter(this);
    }
    // Before opening there is no final size to lay out in; open does it then.
    if (m_open)
        layoutCard();
}

void ModalOverlay::setCardRadius(int radius)
{
    m_radius = radius;
    // The cast holds because the constructor makes the card as an OverlayCard and m_card is never
    // set again.
    static_cast<OverlayCard *>(m_card)->radius = radius;
    m_card->update();
}

void ModalOverlay::open()
{
    if (m_open || m_finished)
        return;
    m_open = true;
    // Read before the focus moves into the card, so that finish can hand it back.
    m_previousFocus = m_window->focusWidget();
    setGeometry(m_window->rect());
    show();
    raise();
    layoutCard();
    // raise has just put the overlay over everything in the window, notices included, so they are
    // lifted again after it.
    NoticeBar::keepAbove(m_window);

    // Texts filled in before open are the baseline; a change after this point, even one made by
    // code, counts as an edit.
    m_openedWith = fieldTexts();

    // An initial focus widget that is gone or lies outside the card is passed over.
    QWidget *focus = m_initialFocus && m_card->isAncestorOf(m_initialFocus) ? m_initialFocus.data() : m_card;
    focus->setFocus(Qt::OtherFocusReason);

    QAccessibleEvent event(m_card, QAccessible::DialogStart);
    QAccessible::updateAccessibility(&event);
}

ModalOverlay *ModalOverlay::topmost(const QWidget *anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return nullptr;
    const QObjectList &children = anyWidgetInWindow->window()->children();
    // Qt keeps sibling widgets in stacking order, with a raised one moved to the end, so walking
    // backwards meets the topmost open overlay first.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *overlay = qobject_cast<ModalOverlay *>(*it);
        if (overlay && overlay->isOpen())
            return overlay;
    }
    return nullptr;
}

void ModalOverlay::accept()
{
    finish(true);
}

void ModalOverlay::dismiss()
{
    finish(false);
}

void ModalOverlay::requestDismiss()
{
    if (!m_open || !m_asksBeforeDiscarding || !hasEdits()) {
        dismiss();
        return;
    }
    // The overlay or the focused field may be gone by the time the answer comes, so the callback
    // holds both by guarded pointers.
    QPointer<ModalOverlay> self(this);
    QPointer<QWidget> focus = m_window->focusWidget();
    ConfirmDialog::askToDiscard(this, [self, focus](bool discard) {
        if (!self)
            return;
        if (discard)
            self->dismiss();
        else if (focus && self->m_card->isAncestorOf(focus))
            focus->setFocus(Qt::OtherFocusReason); // back where the user was typing
    });
}

// Collects one entry per text field and checkable button in child order, for comparing as a whole.
// A card with a name and a switch gives "Ada", "off"; moving the switch gives "Ada", "on" and
// differs, and moving it back matches again. Adding or removing a field counts as a difference
// too.
QStringList ModalOverlay::fieldTexts() const
{
    QStringList texts;
    for (const QWidget *widget : m_card->findChildren<QWidget *>()) {
        if (const auto *line = qobject_cast<const QLineEdit *>(widget))
            texts.append(line->text());
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
            texts.append(plain->toPlainText());
        else if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
            texts.append(rich->toPlainText());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
                 button && button->isCheckable())
            texts.append(button->isChecked() ? QStringLiteral("on")
                                             : QStringLiteral("off")); // a switch moved
    }
    return texts;
}

bool ModalOverlay::hasEdits() const
{
    return m_open && !m_saving && fieldTexts() != m_openedWith;
}

void ModalOverlay::finish(bool accepted)
{
    if (m_finished)
        return;
    // Set before any signal goes out, so a slot that calls accept or dismiss again returns at the
    // check above and no signal is sent twice.
    m_finished = true;
    const bool wasOpen = m_open;
    // Cleared before the focus is handed back; otherwise keepFocusInside would pull it into the
    // card again.
    m_open = false;
    if (wasOpen) {
        QAccessibleEvent event(m_card, QAccessible::DialogEnd);
        QAccessible::updateAccessibility(&event);
    }
    hide();
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    if (accepted)
        Q_EMIT this->accepted();
    else
        Q_EMIT dismissed();
    Q_EMIT closed();
    // Deletion waits for the event loop, so slots of the signals above can still read the card's
    // fields.
    deleteLater();
}

// Sizes and centres the card within the window less its margins. In an 800 by 600 window the room
// is 752 by 552. Content of 400 by 700 with a row of 60 asks for 760 and gets 552; if it cannot
// shrink below 700 it exceeds the 492 left for it, so a 12 wide scroll bar makes the card 412
// wide, placed at 194, 24.
void ModalOverlay::layoutCard()
{
    if (!m_content)
        return;
    const QSize room = size() - QSize(2 * windowMargin, 2 * windowMargin);
    const QSize preferred =
        m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
    const int contentWidth = std::max(0, std::min(preferred.width(), room.width()));
    int height = preferred.height();
    // Wrapped text needs more height when the window narrows it. Content of fixed height keeps
    // that height.
    if (m_content->hasHeightForWidth() && m_content->minimumHeight() != m_content->maximumHeight())
        height = std::max(height, m_content->heightForWidth(contentWidth));
    if (m_buttonRow)
        height += m_buttonRow->sizeHint().height();
    // A preferred height replaces the sum, button row included, but is still capped by the room
    // below.
    if (m_preferredHeight > 0)
        height = m_preferredHeight;
    // In a window smaller than its two margins the room is negative, and the lower bound keeps the
    // size at zero.
    height = std::max(0, std::min(height, room.height()));
    // Content that has to scroll gets the scroll bar beside it rather than over its right part.
    const int rowHeight = m_buttonRow ? m_buttonRow->sizeHint().height() : 0;
    const int contentHeight = std::max(m_content->minimumSizeHint().height(), m_content->minimumHeight());
    int width = contentWidth;
    if (contentHeight > height - rowHeight)
        width = std::min(room.width(), width + m_scroll->verticalScrollBar()->sizeHint().width());
    m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), colors::barrier);
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_card->geometry().contains(event->position().toPoint()))
        requestDismiss();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ModalOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    // Key events climb from the focused widget through its parents, so Esc arrives here only if no
    // field or control in the card has used it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        requestDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

QList<QWidget *> ModalOverlay::focusableInCard() const
{
    // The card's widgets in the window's focus chain order, which is the tab order.
    QList<QWidget *> widgets;
    // The focus chain is a ring through the whole window, so the walk passes widgets outside the
    // card and ends on coming back to the card.
    for (QWidget *widget = m_card->nextInFocusChain(); widget && widget != m_card;
         widget = widget->nextInFocusChain()) {
        if (m_card->isAncestorOf(widget) && takesTabFocus(widget) && !widgets.contains(widget))
            widgets.append(widget);
    }
    return widgets;
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab from anywhere in the card arrive here and cycle within the card.
    const QList<QWidget *> widgets = focusableInCard();
    // True reports the key as handled, so Tab does not move to the window below even when the card
    // has nothing to focus.
    if (widgets.isEmpty())
        return true;
    QWidget *current = m_window->focusWidget();
    // A focused inner widget that is not a stop itself counts as its nearest ancestor that is.
    while (current && !widgets.contains(current) && current != m_card && m_card->isAncestorOf(current))
        current = current->parentWidget();
    const qsizetype index = widgets.indexOf(current);
    qsizetype target;
    // With the card itself focused, Tab starts at the first widget and Shift+Tab at the last.
    // Otherwise stepping back adds size - 1 to avoid a negative remainder: of three widgets, index
    // 0 goes to (0 + 2) % 3 = 2.
    if (index < 0)
        target = next ? 0 : widgets.size() - 1;
    else
        target = (index + (next ? 1 : widgets.size() - 1)) % widgets.size();
    widgets.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// A null widget means the application has no focus, and another window may keep its own; both are
// left alone. Only the topmost overlay acts, so stacked ones do not pull the focus to and fro. The
// setFocus at the end triggers this again, but with a target in the card, which returns early.
void ModalOverlay::keepFocusInside(QWidget *now)
{
    // While open and on top, the focus never leaves the card for the widgets under the barrier.
    if (!m_open || !now || now->window() != m_window || topmost(m_window) != this)
        return;
    if (now == m_card || m_card->isAncestorOf(now))
        return;
    const QList<QWidget *> widgets = focusableInCard();
    QWidget *target = m_initialFocus && m_card->isAncestorOf(m_initialFocus) ? m_initialFocus.data()
                      : widgets.isEmpty()                                    ? m_card
                                                                             : widgets.first();
    target->setFocus(Qt::OtherFocusReason);
}

// A LayoutRequest tells that the content or button row may want another size, for instance after a
// message appears in it. The events are only observed and still reach their widgets.
bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
        layoutCard();
    } else if ((watched == m_content || (m_buttonRow && watched == m_buttonRow)) &&
               event->type() == QEvent::LayoutRequest && m_open) {
        layoutCard();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillmark
