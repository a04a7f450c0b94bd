#pragma once

// The daily reminder of the settings' "Desktop Push Reminders": while Quillmark runs, once a day
// from 17:00 local time (at start when it is later), when no day entry of any project is dated
// that day, the user is reminded to log it.

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

namespace quillmark {

inline const QTime dayReminderTime{17, 0};

// Whether the reminder is to be looked at, at `now`: from 17:00 on, and not on a day already
// looked at (shown, or found not needed).
bool dayReminderDue(const QDateTime &now, const std::optional<QDate> &lastLookedAt);

// When to look again after `now`: 17:00 of the first day not yet looked at (`now` itself when that
// moment has passed).
QDateTime nextDayReminder(const QDateTime &now, const std::optional<QDate> &lastLookedAt);

// Whether any day entry of any project is dated `day`, as the dashboard reads dates (file work).
// A document that cannot be read counts as holding none.
bool anyDayEntryDatedOn(const QDate &day);

} // namespace quillmark
