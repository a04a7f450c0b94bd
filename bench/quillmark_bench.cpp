// Whole-process benchmark driver.
//   quillmark-bench generate DIR --projects N --weeks W [--seed S]
//       writes a workspace as the application would: DIR/Quillmark/projects/*.json, seven entries a
//       week, texts of varying length with non-ASCII letters and multi-line descriptions.
//   quillmark-bench scan DIR
//       runs the dashboard's statistics over DIR/Quillmark/projects and prints the results as JSON.

#include "core/json_file.h"
#include "core/project_names.h"
#include "core/workspace_statistics.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

using namespace quillmark;
using nlohmann::ordered_json;

namespace {

const char *const words[] = {"site",     "survey",   "report",  "concrete", "café",   "façade", "schéma",
                             "pipeline", "review",   "meeting", "drawing",  "naïve",  "Zürich", "client",
                             "testing",  "résumé",   "budget",  "safety",   "beam",   "load",   "crew",
                             "design",   "analysis", "draft",   "supplier", "season", "plan",   "über"};

QString sentence(std::mt19937 &random, int minWords, int maxWords)
{
    std::uniform_int_distribution<int> count(minWords, maxWords);
    std::uniform_int_distribution<int> pick(0, int(std::size(words)) - 1);
    QStringList parts;
    const int n = count(random);
    for (int i = 0; i < n; ++i)
        parts.append(QString::fromUtf8(words[pick(random)]));
    QString text = parts.join(QLatin1Char(' '));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

ordered_json project(const QString &name, int weeks, std::mt19937 &random)
{
    std::uniform_int_distribution<int> hours(0, 10);
    ordered_json weekList = ordered_json::array();
    QDate day(2024, 1, 1);
    for (int w = 1; w <= weeks; ++w) {
        ordered_json entries = ordered_json::array();
        for (int d = 1; d <= 7; ++d) {
            QString description = sentence(random, 8, 40);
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

int generate(const QStringList &args)
{
    const QString dir = args.value(0);
    int projects = 10, weeks = 52;
    unsigned seed = 1;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--projects"))
            projects = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--weeks"))
            weeks = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toUInt();
    }
    if (dir.isEmpty() || projects < 0 || weeks < 0)
        return 2;
    const QString folder = dir + QStringLiteral("/Quillmark/projects");
    if (!QDir().mkpath(folder))
        return 1;
    std::mt19937 random(seed);
    for (int p = 1; p <= projects; ++p) {
        const QString name = QStringLiteral("Project %1 Ünit").arg(p, 4, 10, QLatin1Char('0'));
        writeJsonFile(folder + QLatin1Char('/') + projectFileName(name), project(name, weeks, random));
    }
    return 0;
}

int scan(const QStringList &args)
{
    const WorkspaceStatistics stats =
        scanProjectsFolder(args.value(0) + QStringLiteral("/Quillmark/projects"));
    ordered_json out{{"totalProjects", stats.totalProjects},
                     {"totalHours", stats.totalHours},
                     {"totalTasks", stats.totalTasks},
                     {"hoursDistribution", ordered_json::array()},
                     {"recentActivity", ordered_json::array()}};
    for (const DistributionEntry &entry : stats.hoursDistribution)
        out["hoursDistribution"].push_back({{"label", entry.label.toStdString()}, {"value", entry.value}});
    for (qsizetype i = 0; i < std::min<qsizetype>(6, stats.recentActivity.size()); ++i) {
        const ActivityEntry &entry = stats.recentActivity[i];
        out["recentActivity"].push_back({{"projectName", entry.projectName.toStdString()},
                                         {"taskTitle", entry.taskTitle.toStdString()},
                                         {"dateStr", entry.dateStr.toStdString()},
                                         {"hours", entry.hours}});
    }
    const std::string text = out.dump(2);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (command == QLatin1String("generate"))
            return generate(args);
        if (command == QLatin1String("scan"))
            return scan(args);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quillmark-bench: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: quillmark-bench generate DIR --projects N --weeks W [--seed S]\n"
                         "       quillmark-bench scan DIR\n");
    return 2;
}
