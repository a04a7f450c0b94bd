#include "ui/widgets/page_layout.h"

#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace quillmark {

namespace {

// The keyboard focus of a scroll area (whose arrow keys scroll it): an accent ring inside the edge
// of its viewport, drawn over the content without taking clicks.
class ScrollFocusRing : public QWidget
{
public:
    explicit ScrollFocusRing(QAbstractScrollArea *area) : QWidget(area), m_area(area)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        area->installEventFilter(this);
        hide();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn: {
            // Shown for the keyboard, as a focus ring on the web is: a page shown by a click
            // gets the focus without a frame round all of it.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            m_byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                           reason == Qt::ShortcutFocusReason;
            follow();
            break;
        }
        case QEvent::FocusOut:
            // Also sent while the area is being destroyed: touch nothing of it then.
            m_byKeyboard = false;
            hide();
            break;
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            if (isVisible())
                follow();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colors::accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }

private:
    void follow()
    {
        const bool focused = m_area->hasFocus() && m_byKeyboard;
        setGeometry(m_area->viewport()->geometry());
        setVisible(focused);
        if (focused)
            raise();
    }

    QAbstractScrollArea *m_area;
    bool m_byKeyboard = false;
};

// Follows the width of a room (a widget it lives on): update() runs each time the room is shown or
// resized.
class WidthFollower : public QObject
{
public:
    explicit WidthFollower(QWidget *room) : QObject(room) { room->installEventFilter(this); }

    virtual void update(int roomWidth) = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            update(static_cast<QWidget *>(watched)->width());
        return false;
    }
};

// Watches the room's width and turns the row as its width asks.
class RowStacker : public WidthFollower
{
public:
    RowStacker(QBoxLayout *row, QWidget *room, int margins)
        : WidthFollower(room), m_row(row), m_margins(margins)
    {
    }

    void update(int roomWidth) override
    {
        if (!m_row)
            return;
        int needed = 0;
        int items = 0;
        for (int i = 0; i < m_row->count(); ++i) {
            QLayoutItem *item = m_row->itemAt(i);
            if (item->isEmpty())
                continue;
            needed += item->minimumSize().width();
            ++items;
        }
        needed += std::max(0, items - 1) * std::max(0, m_row->spacing());
        const auto direction =
            needed <= roomWidth - m_margins ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_row->direction() != direction)
            m_row->setDirection(direction);
    }

private:
    QPointer<QBoxLayout> m_row;
    int m_margins;
};

// Watches the room's width and sets the grid's number of columns as its width asks.
class ColumnFlow : public WidthFollower
{
public:
    ColumnFlow(QGridLayout *grid, const QList<QWidget *> &items, QWidget *room, int margins)
        : WidthFollower(room), m_grid(grid), m_margins(margins)
    {
        for (QWidget *item : items)
            m_items.append(item);
    }

    void update(int roomWidth) override
    {
        if (!m_grid)
            return;
        int widest = 0;
        for (const QPointer<QWidget> &item : m_items) {
            if (item)
                widest = std::max(widest, item->minimumSizeHint().expandedTo(item->minimumSize()).width());
        }
        const int count = int(m_items.size());
        int columns = std::max(1, count);
        while (columns > 1 && columns * widest + (columns - 1) * std::max(0, m_grid->horizontalSpacing()) >
                                  roomWidth - m_margins)
            columns = columns % 2 == 0 ? columns / 2 : 1;
        if (columns == m_columns)
            return;
        m_columns = columns;
        for (int i = 0; i < count; ++i) {
            if (m_items.at(i)) {
                m_grid->removeWidget(m_items.at(i));
                m_grid->addWidget(m_items.at(i), i / columns, i % columns);
            }
        }
        for (int c = 0; c < std::max(count, 1); ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    }

private:
    QPointer<QGridLayout> m_grid;
    QList<QPointer<QWidget>> m_items;
    int m_margins;
    int m_columns = 0;
};

} // namespace

void flowIntoColumns(QGridLayout *grid, const QList<QWidget *> &items, QWidget *room, int margins)
{
    auto *flow = new ColumnFlow(grid, items, room, margins);
    flow->update(room->width());
}

void stackWhenNarrow(QBoxLayout *row, QWidget *room, int margins)
{
    auto *stacker = new RowStacker(row, room, margins);
    stacker->update(room->width());
}

QScrollArea *makeScrollArea(const QString &accessibleName, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setAccessibleName(accessibleName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    showFocusRing(scroll);
    return scroll;
}

namespace {

// Gives the focus to the control inside `area` named `focusName`, or else to its first control,
// unless the focus went on somewhere meanwhile.
void refocus(QWidget *area, const QString &focusName)
{
    QWidget *now = QApplication::focusWidget();
    if (now && now != area->window())
        return;
    QWidget *first = nullptr;
    for (QWidget *widget = area->nextInFocusChain(); widget && widget != area;
         widget = widget->nextInFocusChain()) {
        if (!area->isAncestorOf(widget) || !(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible() ||
            !widget->isEnabled())
            continue;
        if (!focusName.isEmpty() && widget->accessibleName() == focusName) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!first)
            first = widget;
    }
    (first ? first : area)->setFocus(Qt::OtherFocusReason);
}

} // namespace

void showFocusRing(QAbstractScrollArea *area)
{
    new ScrollFocusRing(area);
}

void deleteLayoutItems(QLayout *layout)
{
    // Rows rebuilt under the keyboard focus must not leave the window without one: the row of the
    // same name takes it back once the new rows are in, or else the first control around them.
    QWidget *focus = QApplication::focusWidget();
    QString focusName;
    bool hadFocus = false;
    for (int i = 0; focus && i < layout->count(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        if (widget && (widget == focus || widget->isAncestorOf(focus))) {
            focusName = focus->accessibleName();
            hadFocus = true;
        }
    }
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget *area = layout->parentWidget();
    if (!hadFocus || !area)
        return;
    // New rows are shown by calls their layout queued: look for them after those have run.
    QTimer::singleShot(0, area, [area, focusName] {
        QTimer::singleShot(0, area, [area, focusName] { refocus(area, focusName); });
    });
}

} // namespace quillmark
