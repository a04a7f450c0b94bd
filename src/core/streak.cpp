/*
 * Turns the text of the streak file into a state, moves that state through the daily rules and
 * writes it back. Loading finds and reads the file, then hands its bytes to the parser, which
 * turns faults into an error text instead of throwing. The timeline check and the marking step
 * work on copies and touch no file, so the caller must save their result. The check has to run
 * before marking, because it sets the flag that marking relies on.
 */
#include "core/streak.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/json_file.h"
#include "core/json_read.h"
#include "core/workspace.h"

#include <QFile>
#include <QRegularExpression>
#include <limits>
#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

QString where()
{
    return QStringLiteral("streak.json");
}

// The file holds a four-digit year. A zone offset can carry a moment near the ends of that range
// into year 0 or 10000 of local time, which would be written back as text that no longer reads
// ("-0001-12-31T..."): such a moment is refused like any other text that is not a date-time.
std::optional<QDateTime> inWritableRange(const QDateTime &moment)
{
    // QDate has no year 0: the year before 1 is -1, so one lower bound covers everything too
    // early.
    const int year = moment.date().year();
    if (year < 1 || year > 9999)
        return std::nullopt;
    return moment;
}

} // namespace

StreakLoad parseStreakText(const QByteArray &text)
{
    StreakLoad load;
    load.fileFound = true;
    try {
        const nlohmann::ordered_json document = parseJsonText(text);
        // Read before the date, so that a bad date still leaves the stored streak in the result.
        load.state.currentStreak = integerMember(document, "currentStreak", 0, where());
        if (const std::optional<QString> date =
                optionalStringMember(document, "lastAttendanceDate", where())) {
            const std::optional<QDateTime> moment = parseStreakDateTime(*date);
            if (!moment) {
                throw QuillmarkError(
                    QStringLiteral("\"lastAttendanceDate\" is not a date-time: \"%1\"").arg(*date));
            }
            load.state.lastAttendanceDate = moment;
        }
    } catch (const std::exception &error) {
        load.state.lastAttendanceDate.reset();
        load.state.attendanceMarkedToday = false;
        load.error = errorMessage(error);
    }
    return load;
}

StreakLoad loadStreakState()
{
    StreakLoad load;
    try {
        // Finding the path can throw too, so it stays inside the try; such a failure sets only the
        // error, not the unreadable flag.
        const std::optional<QByteArray> text = readFileIfExists(streakFilePath(CreateMode::CreateMissing));
        if (!text)
            return load;
        return parseStreakText(*text);
    } catch (const FileReadError &error) {
        load.error = errorMessage(error);
        load.unreadable = true;
    } catch (const std::exception &error) {
        load.error = errorMessage(error);
    }
    return load;
}

StreakVerification verifyStreakTimeline(StreakState state, const QDate &today)
{
    StreakVerification result;
    if (!state.lastAttendanceDate) {
        // No save is requested here, so a file with a streak of 5 and a null date stays as it is
        // until something else saves.
        state.currentStreak = 0;
        result.state = state;
        return result;
    }
    // With a last mark on 1 May, 2 May gives 1 and keeps the streak, while 3 May gives 2 and
    // resets it.
    const qint64 days = Clock::toLocal(*state.lastAttendanceDate).date().daysTo(today);
    if (days == 0) {
        state.attendanceMarkedToday = true;
    } else if (days == 1 || days < 0) {
        state.attendanceMarkedToday = false;
    } else {
        state.currentStreak = 0;
        result.needsSave = true;
    }
    result.state = state;
    return result;
}

StreakState markAttendance(StreakState state, const QDateTime &now)
{
    // Only the flag is tested, not the stored date against now, so it must be up to date for the
    // current day.
    if (state.attendanceMarkedToday)
        return state;
    // A hand-edited absurd streak stays at the largest number rather than wrapping to a negative one.
    if (state.currentStreak < std::numeric_limits<qint64>::max())
        ++state.currentStreak;
    state.lastAttendanceDate = Clock::toLocal(now);
    state.attendanceMarkedToday = true;
    return state;
}

QString formatStreakDateTime(const QDateTime &moment)
{
    return Clock::toLocal(moment).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> parseStreakDateTime(const QString &text)
{
    // Groups 1 to 3 are the date, 4 to 7 the time, 8 to 11 the zone. The zone sits inside the time
    // group, so a date followed directly by an offset does not match.
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})"                             // date
                       "(?:[T ]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:[.,]([0-9]+))?)?" // time
                       "(?:([Zz])|([+-])([0-9]{2})(?::?([0-9]{2}))?)?)?$"));           // zone
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A group that took no part yields empty text, which converts to 0; omitted seconds or offset
    // minutes thus count as zero.
    const auto number = [&match](int group) {
        return match.captured(group).toInt();
    };
    const QDate date(number(1), number(2), number(3));
    if (!date.isValid())
        return std::nullopt;
    if (!match.hasCaptured(4))
        return Clock::localDateTime(date, QTime(0, 0));

    // The fraction is cut to the milliseconds that a date-time holds.
    const QString fraction = (match.captured(7) + QStringLiteral("00")).left(3);
    // Padding before the cut keeps the place value: "5" becomes 500, "12" becomes 120 and a
    // missing fraction 0.
    const QTime time(number(4), number(5), number(6), fraction.toInt());
    if (!time.isValid())
        return std::nullopt;
    if (match.hasCaptured(8))
        return inWritableRange(Clock::toLocal(QDateTime(date, time, Qt::UTC)));
    if (match.hasCaptured(9)) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800 seconds; the sign applies to the minutes
        // as well.
        const int sign = match.captured(9) == QLatin1String("-") ? -1 : 1;
        return inWritableRange(
            Clock::toLocal(QDateTime(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60))));
    }
    return Clock::localDateTime(date, time);
}

QByteArray streakFileText(const StreakState &state)
{
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["currentStreak"] = state.currentStreak;
    if (state.lastAttendanceDate)
        document["lastAttendanceDate"] = toJsonString(formatStreakDateTime(*state.lastAttendanceDate));
    else
        document["lastAttendanceDate"] = nullptr;
    return documentText(document);
}

void saveStreakState(const StreakState &state)
{
    writeFileAtomically(streakFilePath(CreateMode::CreateMissing), streakFileText(state));
}

} // namespace quillmark
