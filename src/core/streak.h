#pragma once

// The attendance streak: the number of calendar days marked in a row, kept in "streak.json" in the
// system folder as exactly
//
//     {
//       "currentStreak": 3,
//       "lastAttendanceDate": "2024-05-01T08:03:09.120"
//     }
//
// (two-blank indent, no line break at the end). The date-time is ISO 8601 in local time without a
// zone designator, with milliseconds; null when attendance was never marked.

#include "core/stored_version.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quillmark {

struct StreakState
{
    qint64 currentStreak = 0;
    // The moment attendance was last marked, in local time.
    std::optional<QDateTime> lastAttendanceDate;
    // The last mark fell on today's calendar date; attendance cannot be marked again.
    bool attendanceMarkedToday = false;

    friend bool operator==(const StreakState &, const StreakState &) = default;
};

// What reading "streak.json" gave. On a fault the state holds what was read before it (the file's
// streak when only the date failed, else 0), no date and not marked, and `error` says what went
// wrong; the timeline check must then not run.
struct StreakLoad
{
    StreakState state;
    QString error;
    bool fileFound = false;
    // The file is there but could not be read: the stored streak is unknown, not 0, and nothing may
    // be written over it.
    bool unreadable = false;
    // The file as read (for the check at the next save), and its path.
    FileVersion version;
    QString path;
    // The settings' automatic weekend attendance, read with the file by whoever checks the streak.
    bool weekendsKeep = false;

    bool ok() const { return error.isEmpty(); }
    // Whether the file was read but is not a streak whole (not JSON, a value of another type): it
    // must not be written over either.
    bool invalid() const { return fileFound && !unreadable && !ok(); }
};

// Decodes the text of "streak.json": "currentStreak" must be an integer (absent or null is 0),
// "lastAttendanceDate" a date-time text (absent or null is none).
StreakLoad parseStreakText(const QByteArray &text);

// Reads the user's "streak.json", creating the system folder when it is missing. An absent file is
// no fault: streak 0, no date. Never throws; every failure, including an unknown documents folder,
// comes back in `error`.
StreakLoad loadStreakState();
// The same, with `weekendsKeep` from the settings as they are now.
StreakLoad loadActingStreakState();

// What the timeline check decided.
struct StreakVerification
{
    StreakState state;
    // The streak was reset after a missed day: the file must be rewritten (with the old date).
    bool needsSave = false;
};

// Compares the last mark with `today` in whole calendar days (not in elapsed time, which is one
// hour short or long across a daylight-saving change): no date resets the streak to 0; the same
// day marks today; the day before, or a date in the future, keeps the streak and leaves today open;
// two or more days back reset the streak to 0 and ask for a save. With `weekendsKeep` (the
// settings' automatic weekend attendance) the Saturdays and Sundays in between never break it: a
// mark on Friday still stands on Monday. A reset leaves `attendanceMarkedToday` as it was.
StreakVerification verifyStreakTimeline(StreakState state, const QDate &today, bool weekendsKeep = false);

// The streak as it stands on `today` for a page that stayed open past midnight: as
// verifyStreakTimeline, and a reset after a missed day also leaves today open for a mark.
StreakVerification streakOnDay(StreakState state, const QDate &today, bool weekendsKeep = false);

// Marks attendance at `now`: the streak grows by one (the largest integer stays as it is) and today
// is marked. Nothing changes when today is already marked.
StreakState markAttendance(StreakState state, const QDateTime &now);

// The date-time text: yyyy-MM-ddTHH:mm:ss.zzz in local time (the microseconds that ISO 8601
// allows after the milliseconds are always zero here, so they are never written).
QString formatStreakDateTime(const QDateTime &moment);

// Reads an ISO 8601 date-time: a date alone (midnight), or date, "T" (or a blank) and a time with
// minutes, optional seconds and an optional fraction of any length (cut to milliseconds), with an
// optional "Z" or offset (the moment is then taken into local time). Nothing when it is not one,
// and when an offset takes the moment out of years 1 to 9999 of local time (it could not be
// written back in a form that reads again).
std::optional<QDateTime> parseStreakDateTime(const QString &text);

// The exact bytes of "streak.json" for `state`.
QByteArray streakFileText(const StreakState &state);

// Writes the user's "streak.json" (whole file, atomically), creating the system folder when it is
// missing, and gives the version written. Members other than the two of the streak are kept in
// their places; a file there that is not a JSON object is not written over (QuillmarkError). With `expected`
// known, the file must still be that version (ChangedDuringSaveError otherwise, writing nothing). Throws
// QuillmarkError when it cannot.
FileVersion saveStreakState(const StreakState &state, const FileVersion &expected = FileVersion());

} // namespace quillmark
