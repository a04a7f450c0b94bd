#pragma once

// The figures the dashboard shows over all project documents: how many projects, hours and day
// entries there are, how the hours divide among the projects, and the newest day entries. They are
// computed afresh by one scan of the projects folder, which runs entirely on the file queue
// (listing, reading, decoding, summing, choosing the newest entries); the page only shows the
// result.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <optional>

namespace quillmark {

// One project's share of the hours.
struct DistributionEntry
{
    QString label; // the "projectName" inside the document
    double value = 0;

    friend bool operator==(const DistributionEntry &, const DistributionEntry &) = default;
};

// One day entry as the timeline shows it.
struct ActivityEntry
{
    QString projectName;
    QString taskTitle; // "Untitled Task" when the entry has no "title"
    QString dateStr;   // the "date" as stored; "No Date" when the entry has none
    QDateTime dateObj; // parseDate of the "date" ("" when it has none)
    qint64 hours = 0;

    friend bool operator==(const ActivityEntry &, const ActivityEntry &) = default;
};

struct WorkspaceStatistics
{
    // Files ending in ".json" in the projects folder, readable or not.
    qint64 totalProjects = 0;
    // The hours of every day entry read; negative hours are added as they are. The sum is exact and
    // cut to the 64-bit range only at the end.
    qint64 totalHours = 0;
    // Day entries in every week read.
    qint64 totalTasks = 0;
    // One entry per project whose hours add up to more than 0, in listing order.
    QList<DistributionEntry> hoursDistribution;
    // The newest day entries read, as many as the dashboard shows (recentActivityLimit), newest
    // date first; entries of the same date in the order they were read. These are the first
    // entries of a stable sort of every day entry by date; the others are counted in the totals
    // but not kept.
    QList<ActivityEntry> recentActivity;

    static constexpr qsizetype recentActivityLimit = 6;

    friend bool operator==(const WorkspaceStatistics &, const WorkspaceStatistics &) = default;
};

// The date-time a day entry's date text sorts by (the page's `_parseDate`): local midnight of the
// date readStatisticsDate reads from it (calendar_date.h: exactly three parts, blanks and a leading
// "+" allowed, days and months beyond their range carried over), or, for any other text, the instant
// 1970-01-01 00:00:00 UTC in local time. Never fails.
QDateTime parseDate(const QString &text);

// Scans the project documents in `folder`. Every file whose name ends with ".json" counts as a
// project before it is read; a file that cannot be read or decoded, or holds a value of the wrong
// type, writes one diagnostic line "Skipping corrupted node: " with the reason, keeps what it
// contributed up to the fault, gets no distribution entry, and the scan goes on with the next
// file. When `stop` becomes true the scan ends early at the next file (its result is then partial
// and meant to be dropped). Throws QuillmarkError when the folder cannot be listed.
//
// Well-formed documents are read by a fast reader that looks only at the members the figures
// use; every other file is read by the exact reader below, so the results and diagnostic lines
// are always those of scanProjectsFolderReference.
WorkspaceStatistics scanProjectsFolder(const QString &folder, const std::atomic_bool *stop = nullptr);

namespace detail {

// The same scan with the exact reader for every file: each document decoded whole into an
// ordered_json, every day entry's activity kept and sorted (stable) before the newest are taken.
// Slower and larger; it defines what scanProjectsFolder must give.
WorkspaceStatistics scanProjectsFolderReference(const QString &folder,
                                                const std::atomic_bool *stop = nullptr);

} // namespace detail

// The statistics of the user's projects folder, or nothing when that folder does not exist (it is
// not created). Throws when the documents folder is unknown or the folder cannot be listed.
std::optional<WorkspaceStatistics> compileWorkspaceStatistics(const std::atomic_bool *stop = nullptr);

} // namespace quillmark
