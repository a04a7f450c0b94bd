#pragma once

// A column of rows that makes only the rows around the view: however many rows the list has, at
// most `madeRowsLimit` row widgets (or the limit set) exist at a time, and more only when the view
// itself holds more, centred on what its scroll area shows; they are made, placed and deleted as
// the view moves. A list of up to that many rows has all of them
// made. Rows are placed by hand, one under the other, so a row costs no layout pass of the list.
// Each row is as high as it asks to be at the list's width (its height for that width when it has
// one); a row not made yet counts as high as the rows measured so far on average, and takes its
// own height once made.
//
// The keyboard walks every row: Tab and Shift+Tab go from a row to its neighbour in the rows'
// order, which is made and scrolled into view for it; the made rows also stand together in the
// window's Tab order, in their order. Tab from the control before the list goes to the first row,
// Shift+Tab from the one after it to the last. A row holding the keyboard focus is kept while the
// view moves away from it.

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quillmark {

class RowList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int madeRowsLimit = 256;

    // Makes the row at `index` (from 0) as a child of `parent`.
    using MakeRow = std::function<QWidget *(int index, QWidget *parent)>;

    // `spacing` lies between two rows; the list's contents margins frame them.
    explicit RowList(int spacing, QWidget *parent = nullptr);

    // Shows `count` rows made by `make`. The rows made before are deleted; the keyboard focus that
    // was on a row goes to the control of the same name in the new rows, or else to the first row.
    void reset(int count, MakeRow make);
    int count() const { return m_count; }

    // How many rows may be made at a time (`madeRowsLimit` unless set), besides those in view:
    // fewer for rows that are large and slow to make.
    void setMadeLimit(int limit);
    int madeLimit() const { return m_madeLimit; }

    // The row at `index` when it is made now, else nullptr.
    QWidget *madeRow(int index) const;
    // The rows made now, in their order.
    QList<QWidget *> madeRows() const;
    // Makes the row at `index` (and those around it) and scrolls it into view.
    QWidget *showRow(int index);

    // The control Tab reaches after the last row, and from which Shift+Tab goes to the last row.
    void setNextInTabOrder(QWidget *next);
    // The control before the first row in the Tab order. Unless given, the rows stand where the
    // first of them were made.
    void setPreviousInTabOrder(QWidget *previous);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The rows' height from the top margin to the bottom one, however large.
    qint64 contentHeight() const;

Q_SIGNALS:
    // When contentHeight() changed (a RowScrollArea follows it).
    void contentHeightChanged();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int rowWidth() const;
    // A row's height: as measured, or else the average of those measured.
    int heightOf(int index) const;
    // Every row's height unknown again.
    void forgetHeights();
    // Measures the row at `index` (made) at the list's width.
    void measure(int index, QWidget *row);
    // Each row's top below the top margin, and the bottom of the last, from the heights known.
    void placeTops();
    int totalHeight() const;
    // Finds the scroll area the list is shown in and follows its view.
    void followScrollArea();
    // The rows [first, last] the view shows now, or the first rows when nothing is shown yet.
    std::pair<int, int> rowsInView() const;
    // Makes the rows around `centre` (the view's middle row when not given), deletes those beyond,
    // and places them.
    void updateRows(std::optional<int> centre = std::nullopt);
    QWidget *makeRow(int index);
    void placeRow(int index, QWidget *row) const;
    // Has the list's event filter on `widget` in place of the one `watched` held.
    void watch(QPointer<QWidget> &watched, QWidget *widget);
    void findControlBefore();
    void chainTabOrder();
    // The row holding the keyboard focus, or -1.
    int focusedRow() const;
    // Whether a RowScrollArea scrolls the rows over the list, and by how much it has.
    bool scrolledByArea() const;
    int scrollOffset() const;
    // Scrolls a RowScrollArea so that the band `height` high at `top` of the content (from the
    // list's top edge at no scrolling) is in view, as far as the view can hold it.
    void ensureVisible(qint64 top, int height);

    int m_spacing;
    int m_madeLimit = madeRowsLimit;
    int m_count = 0;
    int m_rowMinimumWidth = 0;
    // Heights measured at m_measuredWidth (0 where not measured), their sum and count.
    std::vector<int> m_heights;
    qint64 m_measuredSum = 0;
    int m_measuredCount = 0;
    int m_measuredWidth = -1;
    std::vector<qint64> m_tops;
    bool m_topsKnown = false;
    bool m_beforeGiven = false;
    MakeRow m_make;
    std::map<int, QWidget *> m_rows;
    QPointer<QAbstractScrollArea> m_scroll;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_next;
    // The control before the rows in the Tab order.
    QPointer<QWidget> m_before;
    bool m_updating = false;
    // The row showRow is bringing into view, kept meanwhile; -1 when none.
    int m_pinned = -1;
};

// A scroll area whose view is a RowList, scrolled by the area over the rows rather than by moving
// one tall widget: a widget can be no higher than 16,777,215 pixels, while rows of a long report
// add up to more. The keyboard, the wheel and the scroll bar scroll it as any scroll area.
class RowScrollArea : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit RowScrollArea(int spacing, QWidget *parent = nullptr);

    RowList *rows() const { return m_rows; }

protected:
    bool viewportEvent(QEvent *event) override;
    // The rows follow the scroll bar themselves.
    void scrollContentsBy(int, int) override {}

private:
    void updateRange();

    RowList *m_rows;
};

} // namespace quillmark
