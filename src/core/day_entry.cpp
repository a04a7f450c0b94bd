/*
 * Turns the day entry dialog's texts into JSON records and edits a week's entry list in place.
 * parseHours is the single reading of typed hours: hoursProblem judges a field with it, and
 * dayEntryRecord applies it again while building the record, throwing when there is no value.
 * Adding, replacing and removing prepare their result first and change the list last, so a refused
 * text leaves the list as it was. Positions are 0-based, while the stored "day" and the entry
 * names in messages count from 1.
 */
#include "core/day_entry.h"

#include "core/errors.h"
#include "core/json_read.h"
#include "core/stored_version.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

QString entryName(qsizetype index)
{
    return QStringLiteral("Day entry %1").arg(index + 1);
}

// Must run before an entry is reached by index: operator[] on a non-const nlohmann array fills it
// up with nulls when the index lies past the end. An index equal to the size is refused, so an
// empty list accepts none.
void checkIndex(const nlohmann::ordered_json &entries, int index)
{
    requireArray(entries, QStringLiteral("The entry list"));
    if (index < 0 || std::size_t(index) >= entries.size())
        throw QuillmarkError(QStringLiteral("There is no day entry at position %1").arg(index));
}

} // namespace

std::optional<qint64> parseHours(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    qsizetype i = 0;
    bool negative = false;
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // A sign with no digit after it is not a number.
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, which reaches one further than the positive range.
    const qint64 limit = negative ? std::numeric_limits<qint64>::min() : -std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Without a minus, "9223372036854775808" comes to its last digit with value
        // -922337203685477580; for digit 8 the bound is -922337203685477579, so it is refused,
        // while a last digit 7 passes.
        const int digit = c - u'0';
        // value * 10 - digit must not pass the limit; checked before it is computed. Division
        // truncates toward zero, so value >= (limit + digit) / 10 gives value * 10 >= limit + digit.
        if (value < (limit + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    // The limit for unsigned and "+" texts is -max, not min, so this negation cannot overflow.
    return negative ? value : -value;
}

QString hoursExpectedMessage()
{
    return QStringLiteral("Enter whole hours, such as 8");
}

QString hoursOutOfDayMessage()
{
    return QStringLiteral("Enter 0 to 24 hours");
}

std::optional<QString> hoursProblem(const QString &typed, const QString &shown)
{
    // The comparison is exact, blanks included: a shown "7.5" left alone passes, but " 7.5" goes
    // on to parseHours and is refused.
    if (!shown.isEmpty() && typed == shown)
        return std::nullopt;
    const std::optional<qint64> hours = parseHours(typed);
    if (!hours)
        return hoursExpectedMessage();
    if (*hours < fewestHours || *hours > mostHours)
        return hoursOutOfDayMessage();
    return std::nullopt;
}

bool hoursTextAccepted(const QString &typed, const QString &shown)
{
    return !hoursProblem(typed, shown);
}

namespace {

// The six keys in their order, with "hours" given as the value to store.
nlohmann::ordered_json recordWithHours(const nlohmann::ordered_json &day, const DayEntryInput &input,
                                       const nlohmann::ordered_json &hours)
{
    // ordered_json keeps insertion order, so the order of these assignments is the key order in
    // the document.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["day"] = day;
    record["date"] = toJsonString(input.date);
    record["hours"] = hours;
    record["title"] = toJsonString(input.title);
    record["challenges"] = toJsonString(input.challenges);
    record["description"] = toJsonString(input.description);
    return record;
}

} // namespace

// The 0 to 24 range is not applied here, only in hoursProblem: "30" becomes the number 30.
nlohmann::ordered_json dayEntryRecord(const nlohmann::ordered_json &day, const DayEntryInput &input)
{
    const std::optional<qint64> hours = parseHours(input.hours);
    if (!hours)
        throw QuillmarkError(hoursExpectedMessage());
    return recordWithHours(day, input, *hours);
}

DayEntryInput readDayEntryInput(const nlohmann::ordered_json &entry)
{
    const QString where = QStringLiteral("The day entry");
    DayEntryInput input;
    input.date = stringMember(entry, "date", QString(), where);
    // Without stored hours the text stays empty, which parseHours reads as 0 when the entry is
    // saved.
    if (const nlohmann::ordered_json *hours = findMember(entry, "hours", where))
        input.hours = numberText(*hours, QStringLiteral("%1: \"hours\"").arg(where));
    input.title = stringMember(entry, "title", QString(), where);
    input.challenges = stringMember(entry, "challenges", QString(), where);
    input.description = stringMember(entry, "description", QString(), where);
    return input;
}

QString dayNumberText(const nlohmann::ordered_json &entry)
{
    const QString where = QStringLiteral("The day entry");
    const nlohmann::ordered_json *day = findMember(entry, "day", where);
    return day ? numberText(*day, QStringLiteral("%1: \"day\"").arg(where)) : QString();
}

// A list already longer than the maximum counts as full too. Anything but an array counts as not
// full, so addDayEntry checks the type first.
bool weekIsFull(const nlohmann::ordered_json &entries)
{
    return entries.is_array() && entries.size() >= std::size_t(maxDayEntries);
}

void addDayEntry(nlohmann::ordered_json &entries, const DayEntryInput &input)
{
    requireArray(entries, QStringLiteral("The entry list"));
    if (weekIsFull(entries))
        throw QuillmarkError(QStringLiteral("Maximum %1 days allowed").arg(maxDayEntries));
    // The record is complete before the list grows: with 3 entries it gets day 4, and if its hours
    // are refused the 3 remain.
    entries.push_back(dayEntryRecord(qint64(entries.size()) + 1, input));
}

void replaceDayEntry(nlohmann::ordered_json &entries, int index, const DayEntryInput &input)
{
    checkIndex(entries, index);
    nlohmann::ordered_json &old = entries[std::size_t(index)];
    const nlohmann::ordered_json *day = findMember(old, "day", entryName(index));
    // Hours the user did not change keep their stored value, whatever parseHours would make of it.
    const nlohmann::ordered_json *hours =
        old.is_object() ? findMember(old, "hours", entryName(index)) : nullptr;
    const nlohmann::ordered_json dayValue = day ? *day : nlohmann::ordered_json();
    nlohmann::ordered_json record;
    // Only a stored number can be kept this way. A stored string "8" goes through dayEntryRecord
    // and becomes the number 8.
    if (hours && hours->is_number() &&
        numberText(*hours, QStringLiteral("%1: \"hours\"").arg(entryName(index))) == input.hours)
        record = recordWithHours(dayValue, input, *hours);
    else
        record = dayEntryRecord(dayValue, input);
    // Members of others (written by a script, a newer version) stay in their places; a record of
    // only the entry's own members is written anew, in their order.
    bool othersMembers = false;
    if (old.is_object()) {
        for (const auto &member : old.items())
            othersMembers = othersMembers || !record.contains(member.key());
    }
    // `day` and `hours` point into `old` and must not be used after this assignment; `record`
    // holds copies.
    old = othersMembers ? withKeysReplaced(old, record) : record;
}

void removeDayEntry(nlohmann::ordered_json &entries, int index)
{
    checkIndex(entries, index);
    // Works on a copy because renumbering can still fail on a remaining entry that is not an
    // object.
    nlohmann::ordered_json rest = entries;
    rest.erase(std::size_t(index));
    renumberDayEntries(rest);
    entries = std::move(rest);
}

void renumberDayEntries(nlohmann::ordered_json &entries)
{
    requireArray(entries, QStringLiteral("The entry list"));
    // Every entry is checked before the first is numbered, so a bad one leaves no half-numbered
    // list. Unchecked, a null entry would silently become an object through operator[].
    for (std::size_t i = 0; i < entries.size(); ++i)
        requireObject(entries[i], entryName(qsizetype(i)));
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i]["day"] = qint64(i) + 1;
}

} // namespace quillmark
