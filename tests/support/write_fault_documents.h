#pragma once

// The files the write-failure tables start from: a project of one week with two entries, the
// application settings and the streak, each with members of others (written by a script or a newer
// version) at every level when asked for. The core table runs the pages' file work on them, the page
// table clicks through the real pages.

#include "core/application_settings.h"
#include "core/project_document.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <string>

namespace quillmark::testing {

inline const QString faultProjectName = QStringLiteral("Table");

inline nlohmann::ordered_json faultEntry(int day)
{
    return nlohmann::ordered_json{{"day", day},       {"date", "0" + std::to_string(day) + "-03-2024"},
                                  {"hours", 8},       {"title", "T" + std::to_string(day)},
                                  {"challenges", ""}, {"description", ""}};
}

inline nlohmann::ordered_json faultProjectDocument(bool unknown)
{
    using Json = nlohmann::ordered_json;
    Json week = newWeekRecord(1);
    week["entries"] = Json::array({faultEntry(1), faultEntry(2)});
    Json document = Json::object();
    document["projectName"] = faultProjectName.toStdString();
    if (unknown)
        document["supervisor"] = "A. Rao";
    document["weeks"] = Json::array({week});
    document["settings"] = Json{{"companyName", "Skyline"}, {"guideName", "Dr. Nair"}};
    if (unknown) {
        document["weeks"][0]["mood"] = "fine";
        document["weeks"][0]["entries"][0]["tag"] = "x";
        document["settings"]["stamp"] = "blue";
        document["company"] = Json{{"city", "Pune"}};
    }
    return document;
}

inline nlohmann::ordered_json faultSettingsDocument(bool unknown)
{
    ApplicationSettings settings;
    settings.customExportPath = QStringLiteral("Out");
    nlohmann::ordered_json document = applicationSettingsRecord(settings);
    if (unknown)
        document["theme"] = "dark";
    return document;
}

// Marked on 9 May 2024.
inline nlohmann::ordered_json faultStreakDocument(bool unknown)
{
    nlohmann::ordered_json document{{"currentStreak", 3}, {"lastAttendanceDate", "2024-05-09T08:00:00.000"}};
    if (unknown)
        document["device"] = "laptop";
    return document;
}

// Whether every member of others in `start` is in `stored` still, with its value (those at the top
// level also in their place among the top-level members).
inline bool keepsMembersOfOthers(const nlohmann::ordered_json &start, const nlohmann::ordered_json &stored,
                                 std::string &missing)
{
    for (const char *key : {"supervisor", "company", "theme", "device"}) {
        if (start.contains(key) && (!stored.contains(key) || stored.at(key) != start.at(key))) {
            missing = key;
            return false;
        }
    }
    if (start.contains("supervisor") && std::next(stored.begin()).key() != "supervisor") {
        missing = "supervisor in its place";
        return false;
    }
    if (start.contains("weeks") && !stored["weeks"].empty()) {
        const auto &week = stored["weeks"][0];
        if (week.value("mood", "") != "fine" || stored["settings"].value("stamp", "") != "blue") {
            missing = "mood or stamp";
            return false;
        }
    }
    return true;
}

} // namespace quillmark::testing
