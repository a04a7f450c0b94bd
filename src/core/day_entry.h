#pragma once

// Day entry records: one day of work in a week's "entries", always written with the six keys
// "day", "date", "hours", "title", "challenges", "description" in this order.

#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace quillmark {

// A week holds at most this many day entries; adding an eighth is refused.
inline constexpr int maxDayEntries = 7;

// The five texts of the day entry dialog's fields.
struct DayEntryInput
{
    QString date;
    QString hours;
    QString title;
    QString challenges;
    QString description;

    bool operator==(const DayEntryInput &) const = default;
};

// The hours rule: the text, without the blanks around it, read as a whole decimal number with an
// optional sign ("8", " 8 ", "+8", "-2", "007"); the empty text gives 0. Any other text ("7.5",
// "7,5", "8h", "abc") and a number outside the 64-bit range the statistics add without
// overflowing give no value: such a text is refused, never stored as 0.
std::optional<qint64> parseHours(const QString &text);

// What the hours field expects, said where a text is refused.
QString hoursExpectedMessage();

// Hours a day can hold, as the dialog takes them typed.
constexpr qint64 fewestHours = 0;
constexpr qint64 mostHours = 24;
QString hoursOutOfDayMessage();

// Why the dialog must refuse `typed` as the hours, or nothing when a save may take it: it follows
// the hours rule and lies in 0..24, or it is `shown`, the stored value's text as the dialog showed
// it, left as it was (which is then written back as stored, whatever it is).
std::optional<QString> hoursProblem(const QString &typed, const QString &shown);
bool hoursTextAccepted(const QString &typed, const QString &shown);

// The record a save of the dialog produces: `day` as given (a number, or the previous value when
// editing, whatever it was), the date and texts as typed, "hours" by parseHours. Throws
// QuillmarkError with hoursExpectedMessage() when the hours text gives no value.
nlohmann::ordered_json dayEntryRecord(const nlohmann::ordered_json &day, const DayEntryInput &input);

// The dialog's texts for editing `entry`: each "" when its key is absent or null; "hours" is the
// number as written in the document (8 gives "8", 7.5 gives "7.5"). Throws QuillmarkError when
// the entry is not an object, a text is not a string or "hours" is not a number.
DayEntryInput readDayEntryInput(const nlohmann::ordered_json &entry);

// The entry's "day" as text ("3"), "" when absent or null; throws when it is not a number.
QString dayNumberText(const nlohmann::ordered_json &entry);

// Whether a week's entry list holds the most entries allowed.
bool weekIsFull(const nlohmann::ordered_json &entries);

// Appends a record numbered one more than the number of entries before. Throws QuillmarkError
// (and changes nothing) when the week is full.
void addDayEntry(nlohmann::ordered_json &entries, const DayEntryInput &input);

// Replaces the entry at `index` whole by a new record that keeps the old "day" value (null when
// the old record had none); keys the old record had besides the six are not carried over. Stored
// hours whose text the user left as it was shown are written back as they were (7.5 stays 7.5, and
// whole numbers beyond the 64-bit range stay too); other hours texts follow the hours rule, and one
// that gives no value throws QuillmarkError, changing nothing.
void replaceDayEntry(nlohmann::ordered_json &entries, int index, const DayEntryInput &input);

// Removes the entry at `index` and renumbers the rest.
void removeDayEntry(nlohmann::ordered_json &entries, int index);

// Sets every entry's "day" to its 1-based position; no other value changes and the key keeps its
// place in the record (a record without "day" gets it at the end).
void renumberDayEntries(nlohmann::ordered_json &entries);

} // namespace quillmark
