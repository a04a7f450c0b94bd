#pragma once

// The project settings record: the header data of a project's report, stored under "settings" in
// the project document. As this program writes it, it has eight string members in a fixed order.

#include <QString>
#include <array>
#include <nlohmann/json_fwd.hpp>

namespace quillmark {

struct ProjectSettings
{
    QString companyName;
    QString studentName;
    QString collegeName;
    QString internshipRole;
    QString startDate;
    QString endDate;
    QString guideName;
    QString title;

    // The value of one of the eight keys ("companyName", ...); empty for any other key.
    QString value(const QString &key) const;
    // Sets one of the eight keys; other keys are ignored.
    void setValue(const QString &key, const QString &text);

    bool operator==(const ProjectSettings &) const = default;
};

struct ProjectSettingsField
{
    const char *key;   // "companyName"
    const char *label; // "Company Name"
    QString ProjectSettings::*member;
};

// The eight keys in the order the record is written, each with the label it is shown with.
const std::array<ProjectSettingsField, 8> &projectSettingsFields();

// The record with the eight keys in order, each "".
nlohmann::ordered_json defaultSettingsRecord();

// The record with the eight keys in order, holding `settings`' texts as they are (not trimmed).
nlohmann::ordered_json settingsRecord(const ProjectSettings &settings);

// The eight values of a settings record: each "" when absent or null. A record that is null gives
// eight "". Throws QuillmarkError when the record is not an object or a value is not a string.
ProjectSettings readProjectSettings(const nlohmann::ordered_json &record);

// The eight values as the settings dialog shows them, never failing: a string as itself, an absent
// or null value as "", any other value (a number, true or false, a list, an object) in its JSON text
// form. A hand-edited record thus shows whatever it holds, and saving the dialog keeps every value
// (as text) instead of emptying the record for one value of another type. A record that is not an
// object gives eight "".
ProjectSettings projectSettingsTexts(const nlohmann::ordered_json &record);

} // namespace quillmark
