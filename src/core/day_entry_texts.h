#pragma once

// What the week page shows of a day entry and what the day entry dialog starts from when editing
// it. Reading never fails: a hand-edited entry with a missing key or a value of another type still
// shows whatever it holds, so the user can see and mend it.

#include "core/day_entry.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace quillmark {

// The six values of a day entry as text: a string as itself, a number as written in the document
// (8 gives "8", 7.5 gives "7.5"), true and false as words, and "" for an absent or null key, an
// object or an array. An entry that is not an object gives six empty texts.
struct DayEntryTexts
{
    QString day;
    QString date;
    QString hours;
    QString title;
    QString challenges;
    QString description;

    bool operator==(const DayEntryTexts &) const = default;
};

DayEntryTexts dayEntryTexts(const nlohmann::ordered_json &entry);

// The dialog's five texts for editing an entry shown with `texts`.
DayEntryInput dayEntryInput(const DayEntryTexts &texts);

} // namespace quillmark
