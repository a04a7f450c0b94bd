#include "core/day_entry_texts.h"

#include "core/json_read.h"

#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

QString valueText(const nlohmann::ordered_json &entry, const char *key)
{
    const auto it = entry.find(key);
    if (it == entry.end())
        return {};
    const nlohmann::ordered_json &value = *it;
    if (value.is_string())
        return fromJsonString(value.get_ref<const std::string &>());
    if (value.is_number())
        return numberText(value);
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

DayEntryTexts dayEntryTexts(const nlohmann::ordered_json &entry)
{
    if (!entry.is_object())
        return {};
    return {valueText(entry, "day"),   valueText(entry, "date"),       valueText(entry, "hours"),
            valueText(entry, "title"), valueText(entry, "challenges"), valueText(entry, "description")};
}

DayEntryInput dayEntryInput(const DayEntryTexts &texts)
{
    return {texts.date, texts.hours, texts.title, texts.challenges, texts.description};
}

} // namespace quillmark
