#include "core/streak.h"

#include "core/application_settings.h"

#include "core/clock.h"
#include "core/display_path.h"
#include "core/errors.h"
#include "core/json_file.h"
#include "core/json_read.h"
#include "core/stored_version.h"
#include "core/workspace.h"

#include <QFile>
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

// Reads a text from the start, one piece at a time.
struct TextCursor
{
    QStringView text;
    qsizetype at = 0;

    bool atEnd() const { return at == text.size(); }

    bool take(QChar expected)
    {
        if (atEnd() || text[at] != expected)
            return false;
        ++at;
        return true;
    }

    bool takeOneOf(QStringView choices, QChar *taken = nullptr)
    {
        if (atEnd() || !choices.contains(text[at]))
            return false;
        if (taken)
            *taken = text[at];
        ++at;
        return true;
    }

    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    // Exactly `count` digits, as a number.
    std::optional<int> number(int count)
    {
        if (text.size() - at < count)
            return std::nullopt;
        int value = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            if (!isDigit(text[i]))
                return std::nullopt;
            value = value * 10 + (text[i].unicode() - u'0');
        }
        at += count;
        return value;
    }

    // The run of digits that starts here (empty when none does).
    QStringView digits()
    {
        const qsizetype start = at;
        while (!atEnd() && isDigit(text[at]))
            ++at;
        return text.sliced(start, at - start);
    }
};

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

StreakLoad loadActingStreakState()
{
    StreakLoad load = loadStreakState();
    load.weekendsKeep = actingApplicationSettings().autoMarkWeekendAttendance;
    return load;
}

StreakLoad loadStreakState()
{
    StreakLoad load;
    try {
        const QString path = streakFilePath(CreateMode::CreateMissing);
        load.path = path;
        const std::optional<QByteArray> text = readFileIfExists(path);
        load.version = FileVersion::of(text);
        if (!text)
            return load;
        StreakLoad parsed = parseStreakText(*text);
        parsed.path = path;
        parsed.version = load.version;
        // The page names the file it cannot read whole, by its full path (a value's error names it
        // by its file name only).
        if (!parsed.ok()) {
            QString reason = parsed.error;
            if (reason.startsWith(where() + QStringLiteral(": ")))
                reason = reason.mid(where().size() + 2);
            parsed.error = QStringLiteral("%1: %2").arg(displayPath(path), reason);
        }
        return parsed;
    } catch (const FileReadError &error) {
        load.error = errorMessage(error);
        load.unreadable = true;
    } catch (const std::exception &error) {
        load.error = errorMessage(error);
    }
    return load;
}

namespace {

// Whether only Saturdays and Sundays lie strictly between `last` and the day `days` after it.
bool onlyWeekendBetween(const QDate &last, qint64 days)
{
    if (days > 3)
        return false; // three days in between always hold a weekday
    for (qint64 day = 1; day < days; ++day) {
        if (last.addDays(day).dayOfWeek() < Qt::Saturday)
            return false;
    }
    return true;
}

} // namespace

StreakVerification verifyStreakTimeline(StreakState state, const QDate &today, bool weekendsKeep)
{
    StreakVerification result;
    if (!state.lastAttendanceDate) {
        state.currentStreak = 0;
        result.state = state;
        return result;
    }
    const QDate last = Clock::toLocal(*state.lastAttendanceDate).date();
    const qint64 days = last.daysTo(today);
    if (days == 0) {
        state.attendanceMarkedToday = true;
    } else if (days == 1 || days < 0 || (weekendsKeep && onlyWeekendBetween(last, days))) {
        state.attendanceMarkedToday = false;
    } else {
        state.currentStreak = 0;
        result.needsSave = true;
    }
    result.state = state;
    return result;
}

StreakVerification streakOnDay(StreakState state, const QDate &today, bool weekendsKeep)
{
    StreakVerification result = verifyStreakTimeline(state, today, weekendsKeep);
    if (result.needsSave)
        result.state.attendanceMarkedToday = false;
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
    // YYYY-MM-DD, then optionally [T or blank]HH:MM[:SS[(. or ,)fraction]] and a zone: Z, or + or -
    // followed by HH, HHMM or HH:MM. Digits are ASCII digits.
    //
    // Read by hand, not with QRegularExpression: this runs on the file queue's thread, and a
    // regular expression matched on a thread gives that thread a JIT stack which is freed when the
    // thread ends. Under Wine freeing it crashes the thread, and the program then waits for that
    // thread for ever when it is closed.
    TextCursor in{text};
    const std::optional<int> year = in.number(4);
    const std::optional<int> month = in.take(u'-') ? in.number(2) : std::nullopt;
    const std::optional<int> day = in.take(u'-') ? in.number(2) : std::nullopt;
    if (!year || !month || !day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    if (in.atEnd())
        return Clock::localDateTime(date, QTime(0, 0));

    if (!in.takeOneOf(u"T "))
        return std::nullopt;
    const std::optional<int> hours = in.number(2);
    const std::optional<int> minutes = in.take(u':') ? in.number(2) : std::nullopt;
    if (!hours || !minutes)
        return std::nullopt;
    int seconds = 0;
    int milliseconds = 0;
    if (in.take(u':')) {
        const std::optional<int> read = in.number(2);
        if (!read)
            return std::nullopt;
        seconds = *read;
        if (in.takeOneOf(u".,")) {
            const QStringView fraction = in.digits();
            if (fraction.isEmpty())
                return std::nullopt;
            // The fraction is cut to the milliseconds that a date-time holds.
            milliseconds = (fraction.left(3).toString() + QStringLiteral("00")).left(3).toInt();
        }
    }
    const QTime time(*hours, *minutes, seconds, milliseconds);
    if (!time.isValid())
        return std::nullopt;

    if (in.takeOneOf(u"Zz"))
        return in.atEnd() ? inWritableRange(Clock::toLocal(QDateTime(date, time, Qt::UTC))) : std::nullopt;
    QChar sign;
    if (in.takeOneOf(u"+-", &sign)) {
        const std::optional<int> zoneHours = in.number(2);
        std::optional<int> zoneMinutes = 0;
        if (!in.atEnd()) {
            in.take(u':');
            zoneMinutes = in.number(2);
        }
        if (!zoneHours || !zoneMinutes || !in.atEnd() || *zoneHours > 23 || *zoneMinutes > 59)
            return std::nullopt;
        const int offset = (sign == u'-' ? -1 : 1) * (*zoneHours * 3600 + *zoneMinutes * 60);
        return inWritableRange(Clock::toLocal(QDateTime(date, time, Qt::OffsetFromUTC, offset)));
    }
    if (!in.atEnd())
        return std::nullopt;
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

FileVersion saveStreakState(const StreakState &state, const FileVersion &expected)
{
    const QString path = streakFilePath(CreateMode::CreateMissing);
    // Members of others (a newer version's, the user's) are kept in their places; the two of the
    // streak are set in theirs. A file that is not a JSON object is never written over.
    QByteArray text = streakFileText(state);
    if (const std::optional<QByteArray> stored = readFileIfExists(path)) {
        nlohmann::ordered_json document = parseJsonFileBytes(path, *stored);
        text = documentText(withKeysReplaced(std::move(document), parseJsonText(text)));
    }
    writeFileAtomically(path, text, expected);
    return FileVersion::of(text);
}

} // namespace quillmark
