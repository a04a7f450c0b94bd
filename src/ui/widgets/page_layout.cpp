#include "ui/widgets/page_layout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>

namespace quillmark {

namespace {

// Watches the room's width and turns the row as its width asks.
class RowStacker : public QObject
{
public:
    RowStacker(QBoxLayout *row, QWidget *room, int margins) : QObject(room), m_row(row), m_margins(margins)
    {
        room->installEventFilter(this);
    }

    void update(int roomWidth)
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            update(static_cast<QWidget *>(watched)->width());
        return false;
    }

private:
    QPointer<QBoxLayout> m_row;
    int m_margins;
};

} // namespace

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
    return scroll;
}

void deleteLayoutItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace quillmark
