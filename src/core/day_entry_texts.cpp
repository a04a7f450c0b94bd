#include "core/day_entry_texts.h"

#include "core/json_read.h"

#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

// The text of the member `key` as the week page shows it: valueText for a string, a number or true
// and false, and "" when the member is absent or null or holds a list or an object. The report goes
// by valueText alone and prints a list or an object as its JSON text; here the card and the day
// entry dialog show each value as one plain text that a save writes back as a string, so a list or
// an object shows as empty rather than as JSON that saving would turn into text.
QString scalarMemberText(const nlohmann::ordered_json &entry, const char *key)
{
    const auto it = entry.find(key);
    if (it == entry.end())
        return {};
    const nlohmann::ordered_json &value = *it;
    if (value.is_string() || value.is_number() || value.is_boolean())
        return valueText(value);
    return {};
}

} // namespace

DayEntryTexts dayEntryTexts(const nlohmann::ordered_json &entry)
{
    if (!entry.is_object())
        return {};
    return {scalarMemberText(entry, "day"),        scalarMemberText(entry, "date"),
            scalarMemberText(entry, "hours"),      scalarMemberText(entry, "title"),
            scalarMemberText(entry, "challenges"), scalarMemberText(entry, "description")};
}

DayEntryInput dayEntryInput(const DayEntryTexts &texts)
{
    return {texts.date, texts.hours, texts.title, texts.challenges, texts.description};
}

} // namespace quillmark
