// Speed of the week page's file work on a large project document: its save as before (read the
// document, store the week, write) against the save that first checks that the file is still the one
// the page read (the same single read, plus a hash of its bytes), and the read with and without the
// hash the page keeps for that check. All of it runs on the file queue's thread, never the window's.
//   save_bench [--benchmark_filter=...]

#include "core/json_file.h"
#include "core/project_document.h"
#include "core/stored_version.h"
#include "core/week_change.h"
#include "core/workspace.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

using namespace quillmark;
using Json = nlohmann::ordered_json;

namespace {

// A workspace in a temporary folder holding "Bench" with `weeks` full weeks.
struct Workspace
{
    explicit Workspace(int weeks)
    {
        setDocumentsFolderOverride(dir.path());
        ensureDirectory(projectsDirectory(CreateMode::CreateMissing));
        Json document = newProjectDocument(QStringLiteral("Bench"));
        document.erase("entries");
        document["weeks"] = Json::array();
        for (int w = 1; w <= weeks; ++w) {
            Json week = newWeekRecord(w);
            for (int d = 1; d <= maxDayEntries; ++d) {
                week["entries"].push_back(Json{{"day", d},
                                               {"date", "04-03-2024"},
                                               {"hours", 8},
                                               {"title", "Task of the day"},
                                               {"challenges", std::string(120, 'c')},
                                               {"description", std::string(600, 'd')}});
            }
            document["weeks"].push_back(week);
        }
        writeJsonFile(projectFilePath(QStringLiteral("Bench"), CreateMode::DontCreate), document);
    }
    ~Workspace() { setDocumentsFolderOverride(std::nullopt); }
    QTemporaryDir dir;
};

DayEntryInput input()
{
    return {QStringLiteral("05-03-2024"), QStringLiteral("6"), QStringLiteral("Edited"), {}, {}};
}

void saveWithoutCheck(benchmark::State &state)
{
    Workspace workspace(int(state.range(0)));
    WeekData week = *readStoredWeek(QStringLiteral("Bench"), 1);
    replaceDayEntry(week, 0, input());
    for (auto _ : state)
        saveStoredWeek(QStringLiteral("Bench"), 1, week);
}

void saveWithCheck(benchmark::State &state)
{
    Workspace workspace(int(state.range(0)));
    const StoredWeek read = readStoredWeekVersion(QStringLiteral("Bench"), 1);
    const WeekChange change = replaceEntryChange(*read.week, 0, input());
    WeekData proposed = *read.week;
    change(proposed);
    FileVersion seen = read.version;
    for (auto _ : state)
        seen = saveWeekChange(QStringLiteral("Bench"), 1, seen, proposed, change).version;
}

void readWithoutHash(benchmark::State &state)
{
    Workspace workspace(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readStoredWeek(QStringLiteral("Bench"), 1));
}

void readWithHash(benchmark::State &state)
{
    Workspace workspace(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readStoredWeekVersion(QStringLiteral("Bench"), 1));
}

} // namespace

BENCHMARK(saveWithoutCheck)->Arg(52)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveWithCheck)->Arg(52)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(readWithoutHash)->Arg(52)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(readWithHash)->Arg(52)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
