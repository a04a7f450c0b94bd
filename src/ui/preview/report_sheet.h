#pragma once

// The report preview's white sheet: the header block (title, rule, three rows of two cells, rule,
// "Quillmark"), then week by week the heading, the day cards, "Week Summary : ", the summary and a
// rule, all taken from the same report content as the PDF.
//
// The header block is there at once; the weeks are added a slice at a time between events, so a
// project with thousands of entries never holds up the window. While they are added the sheet
// keeps room for the whole report, estimated from what is built so far: a sheet that grew with
// every slice would change the scroll bar and repaint what lies over it each time.

#include "report/report_content.h"

#include <QWidget>
#include <memory>

class QVBoxLayout;

namespace quillmark {

class ColumnLayout;

class ReportSheet : public QWidget
{
    Q_OBJECT
public:
    explicit ReportSheet(std::shared_ptr<const ReportContent> content, QWidget *parent = nullptr);

    const ReportContent &content() const { return *m_content; }
    // Whether every week has been added.
    bool isComplete() const { return m_complete; }

Q_SIGNALS:
    void completed();

private:
    void addHeader();
    // Adds weeks and cards for a few milliseconds, then lets the window breathe and goes on later.
    void addSlice();
    void scheduleSlice();
    void addBox(QWidget *box);
    // Makes the sheet at least as high as the whole report is estimated to be, once what is built
    // comes near the room kept so far.
    void reserveRoom();

    std::shared_ptr<const ReportContent> m_content;
    QVBoxLayout *m_layout;
    // Where the next slice goes on: the week, whether its heading is there, and its next card.
    std::size_t m_week = 0;
    bool m_weekStarted = false;
    std::size_t m_day = 0;
    // The group that takes the next slices' boxes.
    QWidget *m_group = nullptr;
    ColumnLayout *m_groupLayout = nullptr;
    int m_groupSize = 0;
    // Cards and weeks in the report, and those added so far.
    std::size_t m_totalParts = 0;
    std::size_t m_partsAdded = 0;
    bool m_roomKept = false;
    bool m_complete = false;
};

} // namespace quillmark
