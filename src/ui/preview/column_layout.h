#pragma once

// A layout that stacks its items top to bottom at its full width, each as high as it asks for at
// that width, with fixed gaps where addSpacing put them.
//
// Unlike QVBoxLayout it remembers its height for several widths: layouts above it ask both at the
// width they will give and at the width of their size hint, and a box layout that remembers one
// width asks all its items again each time, down to the last text of a long report sheet.

#include <QLayout>
#include <QList>

#include <array>
#include <utility>

namespace quillmark {

class ColumnLayout : public QLayout
{
public:
    explicit ColumnLayout(QWidget *parent = nullptr);
    ~ColumnLayout() override;

    void addSpacing(int height);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override { return heightForWidth(width); }
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    // The height the item takes at `width`; 0 for a hidden widget.
    static int itemHeight(QLayoutItem *item, int width);

    QList<QLayoutItem *> m_items;
    mutable std::array<std::pair<int, int>, 4> m_heights;
    mutable std::size_t m_nextHeight = 0;
    mutable int m_hintWidth = -1;
};

} // namespace quillmark
