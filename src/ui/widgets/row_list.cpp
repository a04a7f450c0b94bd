#include "ui/widgets/row_list.h"

#include "ui/widgets/accessible_role.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <limits>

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
    const int focused = focusedRow();
    const QString focusName = focused >= 0 ? window()->focusWidget()->accessibleName() : QString();
    findControlBefore();
    for (const auto &[index, row] : m_rows)
        delete row;
    m_rows.clear();
    m_count = std::max(0, count);
    m_make = std::move(make);
    m_rowMinimumWidth = 0;
    forgetHeights();
    updateRows(focused >= 0 ? std::optional(std::min(focused, m_count - 1)) : std::nullopt);
    updateGeometry();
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
    // Else the row now where the focused one stood (or the last), brought into view.
    if (QWidget *row = showRow(std::min(focused, m_count - 1))) {
        const QList<QWidget *> stops = tabStops(row);
        if (!stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
    }
}

void RowList::setMadeLimit(int limit)
{
    m_madeLimit = std::max(1, limit);
    updateRows();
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
    auto *scroll = qobject_cast<QScrollArea *>(m_scroll.data());
    const bool byArea = scrolledByArea();
    // The row is kept while it is brought into view, however the rows around it move meanwhile.
    const int pinnedBefore = m_pinned;
    m_pinned = index;
    // Rows made around it take their own heights, which can move it: it is brought into view again
    // until it stays there.
    for (int pass = 0; pass < 3 && (scroll || byArea); ++pass) {
        if (!madeRow(index))
            updateRows(index);
        // The list's height may have changed with the rows made: the scroll area takes it first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget *row = madeRow(index);
        if (!row)
            break;
        const QPoint before = row->mapTo(m_viewport, QPoint(0, 0));
        if (byArea)
            ensureVisible(contentsMargins().top() + m_tops[std::size_t(index)], heightOf(index));
        else
            scroll->ensureWidgetVisible(row, 0, 0);
        row = madeRow(index);
        if (!row || (row->mapTo(m_viewport, QPoint(0, 0)) == before && m_topsKnown))
            break;
    }
    if (!scroll && !byArea && !madeRow(index))
        updateRows(index);
    m_pinned = pinnedBefore;
    return madeRow(index);
}

void RowList::watch(QPointer<QWidget> &watched, QWidget *widget)
{
    if (watched)
        watched->removeEventFilter(this);
    watched = widget;
    if (watched)
        watched->installEventFilter(this);
}

void RowList::setNextInTabOrder(QWidget *next)
{
    watch(m_next, next);
    chainTabOrder();
}

void RowList::setPreviousInTabOrder(QWidget *previous)
{
    watch(m_before, previous);
    m_beforeGiven = previous != nullptr;
    chainTabOrder();
}

int RowList::rowWidth() const
{
    const QMargins margins = contentsMargins();
    return std::max(1, width() - margins.left() - margins.right());
}

void RowList::forgetHeights()
{
    m_heights.assign(std::size_t(m_count), 0);
    m_measuredSum = 0;
    m_measuredCount = 0;
    m_topsKnown = false;
}

int RowList::heightOf(int index) const
{
    const int measured = m_heights[std::size_t(index)];
    if (measured > 0)
        return measured;
    return m_measuredCount > 0 ? int(m_measuredSum / m_measuredCount) : 0;
}

void RowList::measure(int index, QWidget *row)
{
    // Before the list has a width of its own, a row's height for no width in particular will do:
    // the rows are measured again once it has one.
    const int width = testAttribute(Qt::WA_Resized) ? rowWidth() : -1;
    int height =
        row->hasHeightForWidth() && width > 0 ? row->heightForWidth(width) : row->sizeHint().height();
    height = std::max({height, row->minimumSizeHint().height(), row->minimumHeight(), 1});
    int &known = m_heights[std::size_t(index)];
    if (known == height)
        return;
    if (known > 0) {
        m_measuredSum -= known;
        --m_measuredCount;
    }
    known = height;
    m_measuredSum += height;
    ++m_measuredCount;
    m_topsKnown = false;
}

void RowList::placeTops()
{
    if (m_topsKnown)
        return;
    m_topsKnown = true;
    m_tops.resize(std::size_t(m_count) + 1);
    qint64 y = 0;
    for (int i = 0; i < m_count; ++i) {
        m_tops[std::size_t(i)] = y;
        y += heightOf(i) + m_spacing;
    }
    m_tops[std::size_t(m_count)] = m_count > 0 ? y - m_spacing : 0;
}

qint64 RowList::contentHeight() const
{
    const QMargins margins = contentsMargins();
    const qint64 rows = m_topsKnown && !m_tops.empty() ? m_tops.back() : 0;
    return margins.top() + rows + margins.bottom();
}

int RowList::totalHeight() const
{
    // Beyond the tallest a widget can be, the last rows cannot be reached; lists that long are shown
    // in a RowScrollArea, where the list is only as high as its view.
    return int(std::min<qint64>(contentHeight(), QWIDGETSIZE_MAX));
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

bool RowList::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab from a row go by the rows' order, not by where the rows stand in the
    // window's chain: a row kept for the focus far from the rows made around the view goes on to
    // its own neighbour, made and shown for it.
    const int index = focusedRow();
    if (index < 0)
        return QWidget::focusNextPrevChild(next);
    QWidget *focus = window()->focusWidget();
    const QList<QWidget *> stops = tabStops(madeRow(index));
    const qsizetype at = stops.indexOf(focus);
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const auto give = [this, reason](QWidget *target) {
        target->setFocus(reason);
        if (!isAncestorOf(target))
            return true;
        if (scrolledByArea())
            ensureVisible(scrollOffset() + target->mapTo(this, QPoint(0, 0)).y(), target->height());
        else if (auto *scroll = qobject_cast<QScrollArea *>(m_scroll.data()))
            scroll->ensureWidgetVisible(target, 0, 0);
        return true;
    };
    if (next && at + 1 < stops.size())
        return give(stops[at + 1]);
    if (!next && at > 0)
        return give(stops[at - 1]);
    const int neighbour = next ? index + 1 : index - 1;
    if (neighbour >= 0 && neighbour < m_count) {
        if (QWidget *row = showRow(neighbour)) {
            const QList<QWidget *> rowStops = tabStops(row);
            if (!rowStops.isEmpty())
                return give(next ? rowStops.first() : rowStops.last());
        }
    }
    QWidget *beyond = next ? m_next.data() : m_before.data();
    if (beyond && beyond->isEnabled() && beyond->isVisible())
        return give(beyond);
    return QWidget::focusNextPrevChild(next);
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
    Q_EMIT contentHeightChanged(); // measured before, perhaps, at another width
}

std::pair<int, int> RowList::rowsInView() const
{
    if (m_count == 0 || !m_topsKnown || m_tops.back() == 0)
        return {0, 0};
    // The view's top and bottom in the list's content, as far down as the rows reach.
    qint64 viewTop = 0;
    qint64 viewBottom = height() - 1;
    if (scrolledByArea()) {
        viewTop = scrollOffset();
        viewBottom = viewTop + height() - 1;
    } else if (m_viewport && m_viewport->isAncestorOf(this)) {
        viewTop = mapFrom(m_viewport, QPoint(0, 0)).y();
        viewBottom = viewTop + m_viewport->height() - 1;
    }
    const int top = contentsMargins().top();
    // The last row whose top is at or above a height.
    const auto rowAt = [this](qint64 y) {
        const auto after = std::upper_bound(m_tops.begin(), m_tops.end() - 1, y);
        return std::clamp(int(after - m_tops.begin()) - 1, 0, m_count - 1);
    };
    const int first = rowAt(viewTop - top);
    const int last = std::max(first, rowAt(viewBottom - top));
    return {first, last};
}

void RowList::updateRows(std::optional<int> centre)
{
    if (m_updating || !m_make)
        return;
    m_updating = true;
    const qint64 heightBefore = contentHeight();
    const int measuredWidth = testAttribute(Qt::WA_Resized) ? rowWidth() : -1;
    if (m_measuredWidth != measuredWidth) {
        // At another width the rows wrap otherwise: those made are measured again, the others
        // count as high as these on average.
        m_measuredWidth = measuredWidth;
        forgetHeights();
        for (const auto &[index, row] : m_rows)
            measure(index, row);
    }
    // Until a row was measured the rows' heights are not known: the first row to show gives them.
    if (m_count > 0 && m_measuredCount == 0)
        makeRow(centre ? std::clamp(*centre, 0, m_count - 1) : 0);
    placeTops();
    const int focused = focusedRow();
    findControlBefore();
    bool changed = false;
    // Rows made take their own heights, which moves the rows below them: the view is looked at
    // again until it shows rows already made.
    for (int pass = 0; pass < 3 && m_count > 0; ++pass) {
        const auto [viewFirst, viewLast] = rowsInView();
        // Every row a scroll area's view shows is made, however many it holds, and one more on
        // each side.
        const bool inView = m_viewport && m_viewport->isAncestorOf(this);
        const int window = std::min(m_count, std::max(m_madeLimit, inView ? viewLast - viewFirst + 3 : 0));
        const int middle = centre ? *centre : (viewFirst + viewLast) / 2;
        const int first = std::clamp(middle - window / 2, 0, m_count - window);
        const int last = first + window - 1;
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if ((it->first < first || it->first > last) && it->first != focused && it->first != m_pinned) {
                // Let go later: this may run inside an event of the row itself (a key that moved
                // the focus and scrolled the view).
                it->second->hide();
                it->second->deleteLater();
                it = m_rows.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        bool made = false;
        for (int index = first; index <= last; ++index) {
            if (!madeRow(index)) {
                makeRow(index);
                made = true;
            }
        }
        changed = changed || made;
        const bool moved = !m_topsKnown;
        placeTops();
        if (!made || !moved)
            break;
    }
    for (const auto &[index, row] : m_rows)
        placeRow(index, row);
    if (changed)
        chainTabOrder();
    m_updating = false;
    if (contentHeight() != heightBefore) {
        updateGeometry();
        // A RowScrollArea's scroll bar takes the new height, which may move the view and the rows
        // again. (Also while the list is not yet known to be in it: a height measured before the
        // list is shown counts.)
        Q_EMIT contentHeightChanged();
    }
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
    measure(index, row);
    if (row->minimumSizeHint().width() > m_rowMinimumWidth) {
        m_rowMinimumWidth = row->minimumSizeHint().width();
        updateGeometry();
    }
    row->show();
    return row;
}

void RowList::placeRow(int index, QWidget *row) const
{
    const QMargins margins = contentsMargins();
    const qint64 top = margins.top() + m_tops[std::size_t(index)] - scrollOffset();
    row->setGeometry(margins.left(), int(std::clamp<qint64>(top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)),
                     rowWidth(), heightOf(index));
}

void RowList::findControlBefore()
{
    if (m_beforeGiven)
        return;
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
    if (before != m_before)
        watch(m_before, before);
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
    // The window's focus widget, also while another window is active.
    QWidget *focus = window()->focusWidget();
    if (!focus || !isAncestorOf(focus))
        return -1;
    for (const auto &[index, row] : m_rows) {
        if (row == focus || row->isAncestorOf(focus))
            return index;
    }
    return -1;
}

bool RowList::scrolledByArea() const
{
    return m_viewport && parentWidget() == m_viewport && qobject_cast<RowScrollArea *>(m_scroll.data());
}

int RowList::scrollOffset() const
{
    return scrolledByArea() ? m_scroll->verticalScrollBar()->value() : 0;
}

void RowList::ensureVisible(qint64 top, int height)
{
    // In the content's coordinates, which reach further than a widget's.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    qint64 value = bar->value();
    if (top + height > value + this->height())
        value = top + height - this->height();
    if (top < value || height > this->height())
        value = top;
    bar->setValue(int(std::clamp<qint64>(value, bar->minimum(), bar->maximum())));
}

RowScrollArea::RowScrollArea(int spacing, QWidget *parent)
    : QAbstractScrollArea(parent), m_rows(new RowList(spacing, viewport()))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    connect(m_rows, &RowList::contentHeightChanged, this, &RowScrollArea::updateRange);
}

bool RowScrollArea::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        m_rows->setGeometry(viewport()->rect());
        updateRange();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void RowScrollArea::updateRange()
{
    const int view = viewport()->height();
    verticalScrollBar()->setPageStep(view);
    verticalScrollBar()->setRange(
        0, int(std::clamp<qint64>(m_rows->contentHeight() - view, 0, std::numeric_limits<int>::max())));
}

} // namespace quillmark
