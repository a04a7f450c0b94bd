/*
 * Writes made-up project files under a given directory, one JSON file per project.
 * generateWorkspace creates a single random generator from the seed and hands it by reference to
 * project, which hands it on to sentence, so each draw moves the state that later draws start
 * from. The content therefore depends on the order of the draws: one more week or one more drawn
 * field changes the texts that follow, in later projects too. The same arguments repeat the same
 * content with the same standard library, since the distributions may differ between libraries.
 */
#include "testkit/workspace_generator.h"

#include "core/json_file.h"
#include "core/project_names.h"

#include <QDate>
#include <QDir>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <random>

namespace quillmark::testkit {

namespace {

using nlohmann::ordered_json;

const char *const words[] = {"site",     "survey",   "report",  "concrete", "café",   "façade", "schéma",
                             "pipeline", "review",   "meeting", "drawing",  "naïve",  "Zürich", "client",
                             "testing",  "résumé",   "budget",  "safety",   "beam",   "load",   "crew",
                             "design",   "analysis", "draft",   "supplier", "season", "plan",   "über"};

// The bounds are inclusive and minWords must not exceed maxWords, as the distribution requires.
// With minWords 0 the result can be empty.
QString sentence(std::mt19937 &random, int minWords, int maxWords)
{
    std::uniform_int_distribution<int> count(minWords, maxWords);
    // Both ends can be drawn, hence the size less one as the highest index.
    std::uniform_int_distribution<int> pick(0, int(std::size(words)) - 1);
    QStringList parts;
    const int n = count(random);
    for (int i = 0; i < n; ++i)
        parts.append(QString::fromUtf8(words[pick(random)]));
    QString text = parts.join(QLatin1Char(' '));
    // "challenges" is drawn with 0 to 12 words, and an empty text has no first letter to change.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

ordered_json project(const QString &name, int weeks, std::mt19937 &random)
{
    std::uniform_int_distribution<int> hours(0, 10);
    ordered_json weekList = ordered_json::array();
    // Declared outside the week loop so that dates run on: day 1 of week 2 is 08-01-2024.
    QDate day(2024, 1, 1);
    for (int w = 1; w <= weeks; ++w) {
        ordered_json entries = ordered_json::array();
        for (int d = 1; d <= 7; ++d) {
            QString description = sentence(random, 8, 40);
            // Days 3 and 6 of a week get a second line, which puts a line break inside the JSON
            // text.
            if (d % 3 == 0)
                description += QStringLiteral("\n") + sentence(random, 4, 20);
            entries.push_back(ordered_json{
                {"day", d},
                {"date", day.toString(QStringLiteral("dd-MM-yyyy")).toStdString()},
                {"hours", hours(random)},
                {"title", sentence(random, 2, 6).toStdString()},
                {"challenges", sentence(random, 0, 12).toStdString()},
                {"description", description.toStdString()},
            });
            day = day.addDays(1);
        }
        weekList.push_back(ordered_json{{"week", w},
                                        {"title", sentence(random, 1, 4).toStdString()},
                                        {"weekSummary", sentence(random, 10, 50).toStdString()},
                                        {"entries", std::move(entries)}});
    }
    // Nested braces whose pairs start with a text become JSON objects. The settings are fixed, so
    // "endDate" matches the last entry for 26 weeks and does not move with another count.
    return ordered_json{{"projectName", name.toStdString()},
                        {"weeks", std::move(weekList)},
                        {"settings",
                         {{"companyName", "Skyline Constructions"},
                          {"studentName", "Aarav Mehta"},
                          {"collegeName", "Institute of Technology"},
                          {"internshipRole", "Site Engineering Intern"},
                          {"startDate", "01-01-2024"},
                          {"endDate", "30-06-2024"},
                          {"guideName", "Dr. Priya Nair"},
                          {"title", "Internship Report"}}}};
}

} // namespace

bool generateWorkspace(const QString &dir, int projects, int weeks, unsigned seed)
{
    const QString folder = dir + QStringLiteral("/Quillmark/projects");
    // mkpath also succeeds when the folder is already there, so a second run writes into the same
    // folder.
    if (!QDir().mkpath(folder))
        return false;
    std::mt19937 random(seed);
    for (int p = 1; p <= projects; ++p) {
        // Padded to four digits: project 1 is "Project 0001 Ünit". The name goes into the record
        // and is also what the file name is formed from.
        const QString name = QStringLiteral("Project %1 Ünit").arg(p, 4, 10, QLatin1Char('0'));
        writeJsonFile(folder + QLatin1Char('/') + projectFileName(name), project(name, weeks, random));
    }
    return true;
}

} // namespace quillmark::testkit
