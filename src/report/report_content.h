#pragma once

// The texts a project's report shows, read from its project document with every default resolved.
// Both the PDF and the on-screen preview are drawn from this.

#include "core/project_names.h"

#include <QDate>
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace quillmark {

// The report's header data (the project settings record): each value exactly as stored, "" when
// absent. Values of another type than text are shown in their JSON text form.
struct ReportHeader
{
    QString title;
    QString studentName;
    QString companyName;
    QString internshipRole;
    QString startDate;
    QString endDate;
    QString collegeName;
    QString guideName;

    // "Daily Work Report - " followed by the title.
    QString titleLine() const;
};

// One day card.
struct ReportDay
{
    QString dayNumber;   // "day" in text form (its position in the week when absent)
    QString date;        // "date" as stored, "-" when absent
    QString weekDay;     // getWeekDay of the stored date, "" when the date is absent
    QString hours;       // "hours" in text form, "-" when absent
    QString taskTitle;   // "title": "-" when absent, "" when empty
    QString challenges;  // "-" when absent or empty
    QString description; // "-" when absent or empty
    // For the sums of the report ready for signing: the date as the weekday rule reads it, and the
    // hours when they are a number (or a text holding one).
    std::optional<QDate> calendarDate;
    std::optional<double> hoursValue;

    // "Day 2 | Tuesday , 05-03-2024"
    QString dayText() const;
    // "8 hrs"
    QString hoursBadge() const;
};

// One week block.
struct ReportWeek
{
    QString number;  // "week" in text form (its position in the list when absent)
    QString title;   // "" when absent
    QString summary; // "" when absent
    std::vector<ReportDay> days;

    // "Week 2", or "Week 2  -  Task: " + title when the title is not empty.
    QString heading() const;
    // The line under the heading of the report ready for signing: the first and last entry dates
    // and the hours, "07-12-2026 – 11-12-2026 · 38 hours", with only what there is ("" for a
    // week without dates or hours).
    QString signingLine() const;
    double hours() const; // the sum of the days' hours that are numbers
};

struct ReportContent
{
    ReportHeader header;
    std::vector<ReportWeek> weeks; // in stored order
    QString projectName;           // "projectName" as stored, "" when absent
    // The report ready for signing (the document's "reportOptions"): page numbers, week lines,
    // signature rows, the total and print-ready page breaks. Off, the report is as it always was.
    bool readyForSigning = false;

    // The title line: the header's, or, ready for signing with an empty title, "Daily Work Report"
    // with no dash after it.
    QString titleLine() const;
    // The heading under the header block: "Quillmark", or the project's name when ready for signing.
    QString projectHeading() const;
    // "Total: 120 hours on 15 days, 3 weeks".
    QString totalLine() const;
    // The language of the report's text as a BCP 47 tag, from the script most of its letters are in.
    QString languageTag() const;

    // Reads a project document. Never fails: a missing key, a null, or a record of the wrong kind
    // (a list where the settings belong, a number where a week belongs) gives the defaults, and a
    // number, boolean, list or object where a text belongs is shown in its JSON text form.
    static ReportContent fromDocument(const nlohmann::ordered_json &document);
    // The same, taking the document's weeks apart as they are read.
    static ReportContent fromDocument(nlohmann::ordered_json &&document);
};

// The report of the stored document of `project` to show in the preview (file work). Only a
// JSON object with something in it is a document to show: nothing comes back when there is no
// document, or it is not an object, or an empty one. Throws FileReadError when the file is there
// but cannot be read, and QuillmarkError when its text is not JSON.
std::optional<ReportContent> readProjectReport(const ProjectFile &project);

} // namespace quillmark
