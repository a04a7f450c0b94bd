#include "ui/widgets/row_list.h"

#include "ui/widgets/accessible_role.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace quillmark {

namespace {

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->isHidden();
}

// The row and the controls inside it that Tab stops at, in their order.
QList<QWidget *> tabStops(QWidget *row)
{
    QList<QWidget *> stops;
    if (takesTab(row))
        stops.append(row);
    for (QWidget *child : row->findChildren<QWidget *>()) {
        if (takesTab(child))
            stops.append(child);
    }
    return stops;
}

} // namespace

RowList::RowList(int spacing, QWidget *parent) : QWidget(parent), m_spacing(spacing)
{
    setAccessibleRole(this, QAccessible::List);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void RowList::reset(int count, MakeRow make)
{
    QWidget *focus = QApplication::focusWidget();
    const int focused = focusedRow();
    const QString focusName = focused >= 0 ? focus->accessibleName() : QString();
    findControlBefore();
    for (const auto &[index, row] : m_rows)
        delete row;
    m_rows.clear();
    m_count = std::max(0, count);
    m_make = std::move(make);
    m_rowHeight = 0;
    m_rowMinimumWidth = 0;
    updateRows(focused >= 0 ? std::optional(std::min(focused, m_count - 1)) : std::nullopt);
    updateGeometry();
    // A row's shadow reaches past its own rectangle: the whole list is painted afresh, so nothing
    // of a deleted row stays on the screen.
    update();
    if (auto *parent = parentWidget())
        parent->update();
    if (focused < 0 || m_rows.empty())
        return;
    for (const auto &[index, row] : m_rows) {
        for (QWidget *stop : tabStops(row)) {
            if (stop->accessibleName() == focusName) {
                stop->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    const QList<QWidget *> first = tabStops(m_rows.begin()->second);
    if (!first.isEmpty())
        first.first()->setFocus(Qt::OtherFocusReason);
}

QWidget *RowList::madeRow(int index) const
{
    const auto found = m_rows.find(index);
    return found == m_rows.end() ? nullptr : found->second;
}

QList<QWidget *> RowList::madeRows() const
{
    QList<QWidget *> rows;
    rows.reserve(qsizetype(m_rows.size()));
    for (const auto &[index, row] : m_rows)
        rows.append(row);
    return rows;
}

QWidget *RowList::showRow(int index)
{
    if (index < 0 || index >= m_count)
        return nullptr;
    if (!madeRow(index))
        updateRows(index);
    QWidget *row = madeRow(index);
    if (auto *scroll = qobject_cast<QScrollArea *>(m_scroll.data()); scroll && row)
        scroll->ensureWidgetVisible(row, 0, 0);
    return row;
}

void RowList::setNextInTabOrder(QWidget *next)
{
    if (m_next)
        m_next->removeEventFilter(this);
    m_next = next;
    if (m_next)
        m_next->installEventFilter(this);
    chainTabOrder();
}

int RowList::totalHeight() const
{
    const QMargins margins = contentsMargins();
    const int rows = m_count > 0 ? m_count * pitch() - m_spacing : 0;
    // Beyond the tallest a widget can be, the last rows cannot be reached; no stored list is that long
    // under the document size limit.
    return std::min<qint64>(qint64(margins.top()) + std::max(rows, 0) + margins.bottom(), QWIDGETSIZE_MAX);
}

QSize RowList::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {margins.left() + m_rowMinimumWidth + margins.right(), totalHeight()};
}

QSize RowList::minimumSizeHint() const
{
    return sizeHint();
}

bool RowList::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        followScrollArea();
    return QWidget::event(event);
}

bool RowList::eventFilter(QObject *watched, QEvent *event)
{
    // (Compared by address only: the scroll area may be on its way out, its viewport with it.)
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        updateRows();
    } else if ((watched == m_next || watched == m_before) && event->type() == QEvent::KeyPress &&
               m_count > 0) {
        // Tab from the control before the list goes to the first row, Shift+Tab from the one after
        // it to the last row, made and shown for it.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if ((watched == m_next && back) || (watched == m_before && forward)) {
            if (QWidget *row = showRow(back ? m_count - 1 : 0)) {
                const QList<QWidget *> stops = tabStops(row);
                if (!stops.isEmpty()) {
                    (back ? stops.last() : stops.first())
                        ->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RowList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateRows();
}

void RowList::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    updateRows();
}

void RowList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followScrollArea();
    updateRows();
}

void RowList::followScrollArea()
{
    QAbstractScrollArea *found = nullptr;
    for (QWidget *widget = parentWidget(); widget && !found; widget = widget->parentWidget())
        found = qobject_cast<QAbstractScrollArea *>(widget);
    if (found == m_scroll)
        return;
    if (m_scroll) {
        if (m_viewport)
            m_viewport->removeEventFilter(this);
        disconnect(m_scroll->verticalScrollBar(), nullptr, this, nullptr);
    }
    m_scroll = found;
    m_viewport = m_scroll ? m_scroll->viewport() : nullptr;
    if (!m_scroll)
        return;
    m_viewport->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateRows(); });
}

std::pair<int, int> RowList::rowsInView() const
{
    if (m_count == 0 || pitch() == 0)
        return {0, 0};
    QRect view = rect();
    if (m_viewport && m_viewport->isAncestorOf(this))
        view = QRect(mapFrom(m_viewport, QPoint(0, 0)), m_viewport->size());
    const int top = contentsMargins().top();
    const int first = std::clamp((view.top() - top) / pitch(), 0, m_count - 1);
    const int last = std::clamp((view.bottom() - top) / pitch(), first, m_count - 1);
    return {first, last};
}

void RowList::updateRows(std::optional<int> centre)
{
    if (m_updating || !m_make)
        return;
    m_updating = true;
    const int window = std::min(m_count, madeRowsLimit);
    int first = 0;
    if (window > 0) {
        // Until a row was made, its height is not known and the view's rows are taken as the first.
        const auto [viewFirst, viewLast] = rowsInView();
        const int middle = centre ? *centre : (viewFirst + viewLast) / 2;
        first = std::clamp(middle - window / 2, 0, m_count - window);
    }
    const int last = first + window - 1;
    const int focused = focusedRow();
    findControlBefore();
    bool changed = false;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if ((it->first < first || it->first > last) && it->first != focused) {
            delete it->second;
            it = m_rows.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    const int heightBefore = m_rowHeight;
    for (int index = first; index <= last; ++index) {
        if (!madeRow(index)) {
            makeRow(index);
            changed = true;
        }
    }
    if (m_rowHeight != heightBefore)
        updateGeometry();
    placeRows();
    if (changed)
        chainTabOrder();
    m_updating = false;
}

QWidget *RowList::makeRow(int index)
{
    if (QWidget *row = madeRow(index))
        return row;
    QWidget *row = m_make(index, this);
    const auto made = m_rows.emplace(index, row).first;
    // The children stay in the order of the rows, as assistive tools and searches list them.
    if (const auto after = std::next(made); after != m_rows.end())
        row->stackUnder(after->second);
    const QSize hint = row->sizeHint().expandedTo(row->minimumSizeHint()).expandedTo(row->minimumSize());
    if (hint.height() > m_rowHeight) {
        m_rowHeight = hint.height();
        updateGeometry();
    }
    if (row->minimumSizeHint().width() > m_rowMinimumWidth) {
        m_rowMinimumWidth = row->minimumSizeHint().width();
        updateGeometry();
    }
    placeRow(index, row);
    row->show();
    return row;
}

void RowList::placeRow(int index, QWidget *row) const
{
    const QMargins margins = contentsMargins();
    row->setGeometry(margins.left(), margins.top() + index * pitch(),
                     width() - margins.left() - margins.right(), m_rowHeight);
}

void RowList::placeRows()
{
    for (const auto &[index, row] : m_rows)
        placeRow(index, row);
}

void RowList::findControlBefore()
{
    // The made rows stand together in the Tab order, in their order: the control before the first
    // of them is the one before the list.
    if (m_rows.empty())
        return;
    const QList<QWidget *> stops = tabStops(m_rows.begin()->second);
    if (stops.isEmpty())
        return;
    QWidget *before = nullptr;
    for (QWidget *widget = stops.first()->previousInFocusChain(); widget && widget != stops.first();
         widget = widget->previousInFocusChain()) {
        if (widget != m_next && !isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus)) {
            before = widget;
            break;
        }
    }
    if (before == m_before)
        return;
    if (m_before)
        m_before->removeEventFilter(this);
    m_before = before;
    if (m_before)
        m_before->installEventFilter(this);
}

void RowList::chainTabOrder()
{
    // Rows made later are put into their place after the control before the list; the first rows
    // ever made stand where they were made.
    QWidget *previous = m_before;
    for (const auto &[index, row] : m_rows) {
        for (QWidget *stop : tabStops(row)) {
            if (previous)
                setTabOrder(previous, stop);
            previous = stop;
        }
    }
    if (m_next && previous && previous != m_before)
        setTabOrder(previous, m_next);
}

int RowList::focusedRow() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return -1;
    for (const auto &[index, row] : m_rows) {
        if (row == focus || row->isAncestorOf(focus))
            return index;
    }
    return -1;
}

} // namespace quillmark
