#pragma once

// The report preview's white sheet: the header block (title, rule, three rows of two cells, rule,
// "Quillmark"), then week by week the heading, the day cards, "Week Summary : ", the summary and a
// rule, all taken from the same report content as the PDF.
//
// The sheet is a scroll area of blocks, made only around the view: the header block, one block a
// week, and the total of a report ready for signing. A project of thousands of weeks costs what is
// on the screen, is shown at once, and reaches its last week however long it is.

#include "report/report_content.h"

#include "ui/widgets/row_list.h"

#include <memory>

namespace quillmark {

class ReportSheet : public RowScrollArea
{
    Q_OBJECT
public:
    explicit ReportSheet(std::shared_ptr<const ReportContent> content, QWidget *parent = nullptr);

    const ReportContent &content() const { return *m_content; }

    // The blocks: the header first, then one a week in the report's order, then the total of a
    // report ready for signing.
    static constexpr int headerBlock = 0;
    static int weekBlock(int week) { return week + 1; }
    // The block at `index` when it is made now, else nullptr.
    QWidget *block(int index) const { return rows()->madeRow(index); }
    int blockCount() const { return rows()->count(); }
    // Makes the block at `index` and scrolls it into view.
    QWidget *showBlock(int index) { return rows()->showRow(index); }

    // How many blocks are made at a time, besides those in view: a week is tall and slow to make,
    // and a few around the view keep scrolling by a page from waiting for the next.
    static constexpr int madeBlocksLimit = 8;

private:
    QWidget *makeBlock(int index, QWidget *parent) const;
    QWidget *makeHeader(QWidget *parent) const;
    QWidget *makeWeek(const ReportWeek &week, QWidget *parent) const;

    std::shared_ptr<const ReportContent> m_content;
};

} // namespace quillmark
