/*
 * Converts the report's header data between a struct of texts and a JSON object. One static table
 * pairs each JSON key with a pointer to its struct member, and the lookups, the writer and both
 * readers loop over that table. The readers differ in strictness: one throws on a value of the
 * wrong type, the other turns it into text.
 */
#include "core/project_settings.h"

#include "core/json_read.h"

#include <nlohmann/json.hpp>

namespace quillmark {

const std::array<ProjectSettingsField, 8> &projectSettingsFields()
{
    // The array size must match the number of rows: with a larger size, the last field would hold
    // null pointers that the loops then use.
    static const std::array<ProjectSettingsField, 8> fields = {{
        {"companyName", "Company Name", &ProjectSettings::companyName},
        {"studentName", "Student Name", &ProjectSettings::studentName},
        {"collegeName", "College Name", &ProjectSettings::collegeName},
        {"internshipRole", "Internship Role", &ProjectSettings::internshipRole},
        {"startDate", "Start Date", &ProjectSettings::startDate},
        {"endDate", "End Date", &ProjectSettings::endDate},
        {"guideName", "Guide Name", &ProjectSettings::guideName},
        {"title", "Report Title", &ProjectSettings::title},
    }};
    return fields;
}

QString ProjectSettings::value(const QString &key) const
{
    for (const ProjectSettingsField &field : projectSettingsFields()) {
        if (key == QLatin1String(field.key))
            return this->*field.member;
    }
    return {};
}

void ProjectSettings::setValue(const QString &key, const QString &text)
{
    for (const ProjectSettingsField &field : projectSettingsFields()) {
        if (key == QLatin1String(field.key))
            this->*field.member = text;
    }
}

nlohmann::ordered_json defaultSettingsRecord()
{
    return settingsRecord(ProjectSettings{});
}

nlohmann::ordered_json settingsRecord(const ProjectSettings &settings)
{
    // An ordered object keeps insertion order, so the keys are written in table order, not
    // alphabetically.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (const ProjectSettingsField &field : projectSettingsFields())
        record[field.key] = toJsonString(settings.*field.member);
    return record;
}

ProjectSettings readProjectSettings(const nlohmann::ordered_json &record)
{
    ProjectSettings settings;
    // Tested before the object check, so a null record counts as empty, not as a fault.
    if (record.is_null())
        return settings;
    const QString where = QStringLiteral("The project settings");
    requireObject(record, where);
    for (const ProjectSettingsField &field : projectSettingsFields())
        settings.*field.member = stringMember(record, field.key, QString(), where);
    return settings;
}

ProjectSettings projectSettingsTexts(const nlohmann::ordered_json &record)
{
    ProjectSettings settings;
    if (!record.is_object())
        return settings;
    for (const ProjectSettingsField &field : projectSettingsFields()) {
        const auto value = record.find(field.key);
        // A null value is skipped, so the member keeps its empty default, as for an absent key.
        if (value != record.end() && !value->is_null())
            settings.*field.member = valueText(*value);
    }
    return settings;
}

} // namespace quillmark
