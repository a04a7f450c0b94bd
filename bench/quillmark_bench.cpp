// Whole-process benchmark driver.
//   quillmark-bench generate DIR --projects N --weeks W [--seed S]
//       writes a workspace as the application would: DIR/Quillmark/projects/*.json, seven entries a
//       week, texts of varying length with non-ASCII letters and multi-line descriptions.
//   quillmark-bench scan DIR
//       runs the dashboard's statistics over DIR/Quillmark/projects and prints the results as JSON.
// More commands (report, troff, start, stalls) are described in bench_commands.h.

#include "bench_commands.h"
#include "core/workspace_statistics.h"
#include "testkit/workspace_generator.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <nlohmann/json.hpp>

using namespace quillmark;
using nlohmann::ordered_json;

namespace {

// Reads DIR first, then options as name and value pairs. Gives 2 for arguments it rejects, 1 when
// the workspace could not be generated and 0 on success; main passes the result on as the exit
// code.
int generate(const QStringList &args)
{
    // value() gives an empty string when the argument is missing, so the check below catches it
    // without a separate test of the list's size.
    const QString dir = args.value(0);
    int projects = 10, weeks = 52;
    unsigned seed = 1;
    // Steps over two arguments at a time, starting after DIR. The bound i + 1 keeps args[i + 1]
    // inside the list, so a last option without its value is ignored and the default stays. A pair
    // with an unknown name is skipped.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--projects"))
            projects = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--weeks"))
            weeks = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toUInt();
    }
    // Zero is accepted for both counts; toInt() also gives 0 for text that is not a number.
    if (dir.isEmpty() || projects < 0 || weeks < 0)
        return 2;
    return testkit::generateWorkspace(dir, projects, weeks, seed) ? 0 : 1;
}

// A project of one week whose one entry has a description of `megabytes` MB: lines of words with
// non-ASCII letters, a blank line between paragraphs.
int longText(const QStringList &args)
{
    const QString path = args.value(0);
    const double megabytes = args.value(1).toDouble();
    if (path.isEmpty() || megabytes <= 0)
        return 2;
    const std::string paragraph =
        "Measured the site survey grid again and wrote up the öffset corrections for the north wing; "
        "the crew checked each benchmark twice before the concrete pour. ";
    std::string description;
    // The size is in bytes of UTF-8, not characters, and fractions work: 0.5 becomes 524288 bytes.
    const auto size = std::size_t(megabytes * 1024 * 1024);
    // The loop stops at the first append that reaches the size, so it overshoots by less than one
    // copy of the text plus two newlines. The spare four copies cover that, and the string never
    // has to be reallocated while it grows.
    description.reserve(size + paragraph.size() * 4);
    for (int line = 0; description.size() < size; ++line) {
        description += paragraph;
        if (line % 4 == 3)
            description += "\n\n";
    }
    // The record is built from the inside out, and each part is moved into the next so that the
    // long description is not copied at every level. description, day and week must not be read
    // after their move.
    ordered_json day{{"day", 1},
                     {"date", "07-12-2026"},
                     {"hours", 8},
                     {"title", "Site survey"},
                     {"challenges", "Rain"},
                     {"description", std::move(description)}};
    // array() is spelled out because a braced list with a single element could otherwise be taken
    // for the element itself.
    ordered_json week{{"week", 1},
                      {"title", "Survey"},
                      {"weekSummary", "One long entry."},
                      {"entries", ordered_json::array({std::move(day)})}};
    ordered_json project{{"projectName", "Long text"},
                         {"weeks", ordered_json::array({std::move(week)})},
                         {"settings", {{"studentName", "A. Student"}, {"title", "Long text"}}}};
    QFile file(path);
    // Serialised before the file is opened: opening for writing truncates it, so an exception from
    // dump() leaves an existing file as it was.
    const std::string text = project.dump();
    // A write of fewer bytes than asked counts as a failure too, not only an error.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return 1;
    return 0;
}

int scan(const QStringList &args)
{
    const WorkspaceStatistics stats =
        scanProjectsFolder(args.value(0) + QStringLiteral("/Quillmark/projects"));
    // Both lists start as empty arrays, so a workspace without data prints [] for them and not
    // null.
    ordered_json out{{"totalProjects", stats.totalProjects},
                     {"totalHours", stats.totalHours},
                     {"totalTasks", stats.totalTasks},
                     {"hoursDistribution", ordered_json::array()},
                     {"recentActivity", ordered_json::array()}};
    for (const DistributionEntry &entry : stats.hoursDistribution)
        out["hoursDistribution"].push_back({{"label", entry.label.toStdString()}, {"value", entry.value}});
    // At most the first six activities are printed; with two there are two rounds. The type is
    // given to std::min because the literal 6 is an int and size() a qsizetype.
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
    // Drops the program's name, and takeFirst() below removes the command, so a handler finds its
    // own first argument at index 0. takeFirst() needs a list that is not empty, hence the test
    // before it.
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (command == QLatin1String("generate"))
            return generate(args);
        if (command == QLatin1String("scan"))
            return scan(args);
        if (command == QLatin1String("longtext"))
            return longText(args);
        if (command == QLatin1String("report"))
            return bench::reportCommand(args);
        if (command == QLatin1String("troff"))
            return bench::troffCommand(args);
        // These two run in another program, so the command's name is handed over along with the
        // arguments.
        if (command == QLatin1String("start") || command == QLatin1String("stalls"))
            return bench::uiCommand(command, args);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quillmark-bench: %s\n", error.what());
        return 1;
    }
    // Reached only when no command was given or its name is unknown; a known command returns its
    // handler's code above, even when that is 2.
    std::fprintf(stderr, "usage: quillmark-bench generate DIR --projects N --weeks W [--seed S]\n"
                         "       quillmark-bench scan DIR\n"
                         "       quillmark-bench longtext PROJECT.json MEGABYTES\n"
                         "       quillmark-bench report PROJECT.json OUT.pdf\n"
                         "       quillmark-bench troff PROJECT.json OUT.tr\n"
                         "       quillmark-bench start [RUNS]\n"
                         "       quillmark-bench stalls dashboard DIR | stalls export PROJECT.json\n"
                         "       quillmark-bench stalls projects DIR | stalls project PROJECT.json\n");
    return 2;
}
