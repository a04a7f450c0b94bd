/*
 * Stacks items in one column and caches the answers to height questions. heightForWidth and
 * setGeometry both measure through itemHeight, so the height promised to outer layouts matches the
 * space handed out. Adding or taking an item calls invalidate, which drops the cached heights and
 * hint width.
 */
#include "ui/preview/column_layout.h"

#include <QSpacerItem>
#include <QWidget>

namespace quillmark {

ColumnLayout::ColumnLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // A width of -1 marks an unused slot.
    m_heights.fill({-1, 0});
}

ColumnLayout::~ColumnLayout()
{
    // The layout owns its items, but not the widgets behind them.
    qDeleteAll(m_items);
}

void ColumnLayout::addSpacing(int height)
{
    // Zero width keeps a gap from widening the size hint.
    addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

void ColumnLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *ColumnLayout::itemAt(int index) const
{
    // Gives null past the end, which is how Qt's layout loops know to stop.
    return m_items.value(index);
}

// The caller owns the returned item.
QLayoutItem *ColumnLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int ColumnLayout::count() const
{
    return int(m_items.size());
}

int ColumnLayout::itemHeight(QLayoutItem *item, int width)
{
    // Spacers also report themselves empty, so the widget test is what keeps gaps from collapsing
    // to 0.
    if (item->widget() && item->isEmpty())
        return 0;
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

int ColumnLayout::heightForWidth(int width) const
{
    for (const auto &[knownWidth, height] : m_heights) {
        if (knownWidth == width)
            return height;
    }
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    int height = margins.top() + margins.bottom();
    for (QLayoutItem *item : m_items)
        height += itemHeight(item, inner);
    m_heights[m_nextHeight] = {width, height};
    // The slots are used in turn: a fifth width overwrites the first.
    m_nextHeight = (m_nextHeight + 1) % m_heights.size();
    return height;
}

QSize ColumnLayout::sizeHint() const
{
    // Once the widget has a width, that is the width to ask about: the height is known for it.
    if (m_hintWidth < 0) {
        int widest = 0;
        for (QLayoutItem *item : m_items)
            widest = std::max(widest, item->sizeHint().width());
        const QMargins margins = contentsMargins();
        m_hintWidth = widest + margins.left() + margins.right();
    }
    const QWidget *widget = parentWidget();
    const int width = widget && widget->testAttribute(Qt::WA_Resized) ? widget->width() : m_hintWidth;
    return {width, heightForWidth(width)};
}

// Sets no lower limit, so the column never stops its parent from shrinking.
QSize ColumnLayout::minimumSize() const
{
    return {0, 0};
}

void ColumnLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.top();
    for (QLayoutItem *item : m_items) {
        const int height = itemHeight(item, area.width());
        // Hidden widgets keep their old geometry and take no height.
        if (!(item->widget() && item->isEmpty()))
            item->setGeometry(QRect(area.left(), y, area.width(), height));
        y += height;
    }
}

void ColumnLayout::invalidate()
{
    m_heights.fill({-1, 0});
    m_hintWidth = -1;
    QLayout::invalidate();
}

} // namespace quillmark
