// Crash safety of every file the application writes. A writer process saves a project document,
// "streak.json", "settings.json" and a report PDF in a tight loop through the application's own
// calls, alternating between two complete versions of each (one of them large, so that a write
// takes long enough to be cut off), and is killed with SIGKILL at a random moment, hundreds of
// times. After every kill each file must be byte for byte one of its two versions: never torn,
// never empty, never missing once it existed.
//
// What a kill may leave behind: QSaveFile writes into a file beside the target and renames it over
// the target. Where the system supports unnamed temporary files (O_TMPFILE on Linux) the new bytes
// have no name until the rename, and a kill leaves nothing; elsewhere, or when the kill falls
// between giving the file its temporary name and the rename, a "<target>.XXXXXX" file stays. That
// is accepted: at most one per kill (the writer writes one file at a time), never named like a
// document (the name does not end in ".json"), so neither the projects list nor the statistics
// count it. The test checks all three.
//
// Power loss is out of scope here. QSaveFile::commit() flushes the new file's data to the disk
// (fsync) before the rename, but the folder holding the renamed entry is not synced, so after a
// power cut the folder may still show the old version (whole, never torn). SIGKILL leaves the
// kernel's caches intact, so this test sees what a crash of the application itself leaves.
//
// On Windows the writer is this program started again with "--writer" and killed with
// TerminateProcess, and a file left by a cut-off save may be one Windows had not yet renamed; since
// starting a process takes much longer there, fewer kills are made.
//
// The random delays come from a seed printed at the start; QUILLMARK_CRASH_SEED=<n> repeats a run.

#include "core/application_settings.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "core/project_names.h"
#include "core/streak.h"
#include "core/workspace.h"
#include "core/workspace_statistics.h"
#include "report/report_content.h"
#include "report/report_pdf.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#ifdef Q_OS_UNIX
#include <sys/file.h>
#endif
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace quillmark;
using Json = nlohmann::ordered_json;

namespace {

#ifdef Q_OS_WIN
constexpr int killCount = 60;
#else
constexpr int killCount = 250;
#endif
const QString projectName = QStringLiteral("Crash Test");

// A project document with `weeks` weeks of seven day entries whose descriptions are
// `descriptionLength` characters long.
Json projectDocument(int weeks, int descriptionLength, const std::string &flavour)
{
    Json document = newProjectDocument(projectName);
    document.erase("entries");
    document["weeks"] = Json::array();
    for (int w = 1; w <= weeks; ++w) {
        Json week = newWeekRecord(w);
        week["title"] = flavour + " week " + std::to_string(w);
        week["weekSummary"] = "Summary of week " + std::to_string(w);
        for (int d = 1; d <= 7; ++d) {
            week["entries"].push_back(
                Json{{"day", d},
                     {"date", "0" + std::to_string(d) + "-03-2024"},
                     {"hours", 8},
                     {"title", flavour + " task " + std::to_string(d)},
                     {"challenges", "None worth noting"},
                     {"description", std::string(std::size_t(descriptionLength), 'x')}});
        }
        document["weeks"].push_back(week);
    }
    document["settings"] =
        Json{{"companyName", "Skyline"},   {"studentName", flavour},    {"collegeName", "IIT"},
             {"internshipRole", "Intern"}, {"startDate", "04-03-2024"}, {"endDate", "31-05-2024"},
             {"guideName", "Dr. Nair"},    {"title", "Report"}};
    return document;
}

// The two versions of every file, as values for the writer and as the bytes they must give.
struct Versions
{
    std::array<Json, 2> projects;
    std::array<StreakState, 2> streaks;
    std::array<ApplicationSettings, 2> settings;
    std::array<ReportContent, 2> reports;

    std::array<QByteArray, 2> projectBytes;
    std::array<QByteArray, 2> streakBytes;
    std::array<QByteArray, 2> settingsBytes;
    std::array<QByteArray, 2> reportBytes;
};

Versions makeVersions()
{
    Versions v;
    // About 5 KB and 1.5 MB.
    v.projects = {projectDocument(2, 200, "Small"), projectDocument(6, 36 * 1024, "Large")};
    v.streaks[0].currentStreak = 3;
    v.streaks[0].lastAttendanceDate = QDateTime(QDate(2024, 5, 1), QTime(8, 3, 9, 120));
    v.streaks[1].currentStreak = 123456789;
    v.settings[0] = ApplicationSettings();
    v.settings[1].username = QString(64 * 1024, QLatin1Char('u'));
    v.settings[1].weeklyHoursGoal = 60;
    v.settings[1].automaticLocalBackup = false;
    v.reports = {ReportContent::fromDocument(projectDocument(1, 100, "Short")),
                 ReportContent::fromDocument(projectDocument(2, 600, "Long"))};
    for (int i = 0; i < 2; ++i) {
        v.projectBytes[i] = documentText(v.projects[i]);
        v.streakBytes[i] = streakFileText(v.streaks[i]);
        v.settingsBytes[i] = documentText(applicationSettingsRecord(v.settings[i]));
        v.reportBytes[i] = buildReportPdf(v.reports[i]);
    }
    return v;
}

// One round of the writer: every file once, in version `which`, through the calls the pages use,
// beginning with file `first` (0 to 3) so that the kills fall on every file alike.
void writeRound(const Versions &v, int which, int first = 0)
{
    for (int i = 0; i < 4; ++i) {
        switch ((first + i) % 4) {
        case 0:
            writeJsonFile(projectFilePath(projectName, CreateMode::CreateMissing), v.projects[which]);
            break;
        case 1:
            saveStreakState(v.streaks[which]);
            break;
        case 2:
            if (!saveApplicationSettings(v.settings[which]))
                throw std::runtime_error("the settings were not saved");
            break;
        default:
            writeFileAtomically(reportFilePath(projectName), buildReportPdf(v.reports[which]));
            break;
        }
    }
}

// The writer process: alternates the versions, starting with `which`, until it is killed.
[[noreturn]] void runWriter(const Versions &v, int which, int first)
{
    try {
        for (int round = which;; ++round)
            writeRound(v, round % 2, first);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "writer: %s\n", error.what());
        std::_Exit(3); // the parent sees a writer that ended by itself and fails
    } catch (...) {
        std::_Exit(3);
    }
}

// A writer running in a process of its own, killed at a moment of the test's choosing.
class Writer
{
public:
#ifdef Q_OS_WIN
    // This program again, with the documents folder in use; it says "ready" before its first write.
    bool start(int which, int first, const QString &documents)
    {
        m_process.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--writer"), QString::number(which), QString::number(first), documents});
        return m_process.waitForStarted(60000) && m_process.waitForReadyRead(60000);
    }
    // Whether the writer was killed rather than ending by itself.
    bool kill()
    {
        m_process.kill();
        return m_process.waitForFinished(60000) && m_process.exitStatus() == QProcess::CrashExit;
    }

private:
    QProcess m_process;
#else
    bool start(int which, int first, const QString &, const Versions &versions)
    {
        m_pid = fork();
        if (m_pid == 0)
            runWriter(versions, which, first);
        return m_pid > 0;
    }
    bool kill()
    {
        int status = 0;
        return ::kill(m_pid, SIGKILL) == 0 && waitpid(m_pid, &status, 0) == m_pid && WIFSIGNALED(status) &&
               WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
#endif
};

struct Target
{
    QString name;
    QString folder;
    const std::array<QByteArray, 2> *versions;
    bool existed = false;
    std::array<int, 2> seen{0, 0};
};

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriterNeverLeavesATornFile();
};

void TestCrashSafety::killedWriterNeverLeavesATornFile()
{
    const Versions versions = makeVersions();
    QVERIFY(versions.projectBytes[1].size() > 1'000'000);
    // The report must come out the same each time, or "one of two versions" would mean nothing.
    QCOMPARE(buildReportPdf(versions.reports[1]), versions.reportBytes[1]);

    // How long a round of the large versions takes here decides the range of the delays, so that
    // kills fall anywhere in it, also before the first file exists.
    std::chrono::microseconds round{};
    {
        testing::TemporaryHome scratch;
        writeRound(versions, 1); // creates the folders
        QElapsedTimer timer;
        timer.start();
        writeRound(versions, 1);
        round = std::chrono::microseconds(timer.nsecsElapsed() / 1000);
    }
    auto maxDelay =
        std::clamp(round + round / 4, std::chrono::microseconds(5'000), std::chrono::microseconds(200'000));

    bool seeded = false;
    const quint32 seed = qEnvironmentVariableIntValue("QUILLMARK_CRASH_SEED", &seeded);
    const quint32 usedSeed = seeded ? seed : QRandomGenerator::global()->generate();
    qInfo("seed %u (QUILLMARK_CRASH_SEED), delays 0..%lld ms, a round of the large versions takes %lld ms",
          usedSeed, qlonglong(maxDelay.count() / 1000), qlonglong(round.count() / 1000));
    std::mt19937 random(usedSeed);

    testing::TemporaryHome home;
    // Created here so the listings below can look into them from the first kill on.
    QVERIFY(QDir().mkpath(home.projects()) && QDir().mkpath(home.system()) && QDir().mkpath(home.exports()));
    std::array<Target, 4> targets = {
        Target{projectFileName(projectName), home.projects(), &versions.projectBytes},
        Target{QStringLiteral("streak.json"), home.system(), &versions.streakBytes},
        Target{QStringLiteral("settings.json"), home.system(), &versions.settingsBytes},
        Target{projectName + QStringLiteral("_Report.pdf"), home.exports(), &versions.reportBytes},
    };

    int kills = 0;
    int torn = 0;
    int missing = 0;
    int maxLeftovers = 0;
    QStringList problems;
    for (; kills < killCount; ++kills) {
        // Each version and each file first in turn.
        Writer writer;
#ifdef Q_OS_WIN
        QVERIFY2(writer.start(kills % 2, (kills / 2) % 4, home.documents()), "the writer did not start");
#else
        QVERIFY2(writer.start(kills % 2, (kills / 2) % 4, home.documents(), versions), "fork failed");
#endif
        // A forked writer can be much slower than the measured round (a loaded machine, a
        // sanitizer build): while some file has not yet been seen in both versions, the range of
        // the delays widens, so that every save gets the chance to complete between kills.
        if (kills > 0 && kills % 25 == 0 && std::any_of(targets.begin(), targets.end(), [](const Target &t) {
                return t.seen[0] == 0 || t.seen[1] == 0;
            }))
            maxDelay = std::min(maxDelay * 2, std::chrono::microseconds(2'000'000));
        std::uniform_int_distribution<qint64> delay(0, maxDelay.count());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        QVERIFY2(writer.kill(), "the writer ended by itself");

        int leftovers = 0;
        for (Target &target : targets) {
            const QString path = target.folder + QLatin1Char('/') + target.name;
            if (!QFileInfo(path).isFile()) {
                if (target.existed) {
                    ++missing;
                    problems.append(QStringLiteral("kill %1: %2 is missing").arg(kills).arg(target.name));
                }
                continue;
            }
            target.existed = true;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const int which = bytes == (*target.versions)[0] ? 0 : bytes == (*target.versions)[1] ? 1 : -1;
            if (which < 0) {
                ++torn;
                problems.append(QStringLiteral("kill %1: %2 is torn (%3 bytes)")
                                    .arg(kills)
                                    .arg(target.name)
                                    .arg(bytes.size()));
            } else {
                ++target.seen[std::size_t(which)];
            }
        }
        // Anything else in the folders is the temporary file of a cut-off save, named after the
        // file it was meant to replace.
        for (const QString &folder : {home.projects(), home.system(), home.exports()}) {
            for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                if (std::any_of(targets.begin(), targets.end(),
                                [&](const Target &t) { return t.name == entry; }))
                    continue;
                ++leftovers;
                const bool named = std::any_of(targets.begin(), targets.end(), [&](const Target &t) {
                    return entry.startsWith(t.name + QLatin1Char('.')) && entry.size() == t.name.size() + 7;
                });
                if (!named)
                    problems.append(QStringLiteral("kill %1: unexpected file %2").arg(kills).arg(entry));
            }
        }
        maxLeftovers = std::max(maxLeftovers, leftovers);
        QVERIFY2(leftovers <= kills + 1, "more temporary files than kills");
        // The projects list never shows a leftover as a project.
        if (targets[0].existed)
            QCOMPARE(listProjectDisplayNames(home.projects()), QStringList{projectName});
    }

    qInfo("%d kills, %d torn files, %d missing files, at most %d temporary files left; delays up to %lld ms",
          kills, torn, missing, maxLeftovers, qlonglong(maxDelay.count() / 1000));
    for (const Target &target : targets)
        qInfo("%s: version A %d times, version B %d times", qPrintable(target.name), target.seen[0],
              target.seen[1]);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
    QCOMPARE(torn, 0);
    QCOMPARE(missing, 0);
    // Both versions were written and survived kills, or the kills came at the wrong moments.
    for (const Target &target : targets)
        QVERIFY2(target.seen[0] > 0 && target.seen[1] > 0, qPrintable(target.name));

    // A leftover is not a project for the statistics either, even one left by a kill just before
    // the rename (planted here, since unnamed temporary files may leave none at all).
    const QString planted =
        home.projects() + QLatin1Char('/') + projectFileName(projectName) + QStringLiteral(".Ab3dE9");
    {
        QFile file(planted);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(versions.projectBytes[1].left(1000));
    }
    QCOMPARE(listProjectDisplayNames(home.projects()), QStringList{projectName});
    const WorkspaceStatistics statistics = scanProjectsFolder(home.projects());
    QCOMPARE(statistics.totalProjects, qint64(1));
    QCOMPARE(statistics.hoursDistribution.size(), qsizetype(1));

    // The next save of the same file works over whatever a kill left.
    writeRound(versions, 0);
    QCOMPARE(QFile(home.projects() + QLatin1Char('/') + targets[0].name).size(),
             qint64(versions.projectBytes[0].size()));

    // The next start removes what the killed saves left, and nothing else: a save that is running
    // (its file locked) and a file of the user's that only looks alike are kept.
    const QString running = home.system() + QStringLiteral("/settings.json.Run123");
    QFile runningFile(running);
    QVERIFY(runningFile.open(QIODevice::WriteOnly));
#ifdef Q_OS_UNIX
    QCOMPARE(::flock(runningFile.handle(), LOCK_EX | LOCK_NB), 0);
#endif
    const QString notes = home.projects() + QStringLiteral("/notes.txt");
    QVERIFY(testing::writeBytes(notes, "mine"));
    for (const QString &folder : {home.projects(), home.system(), home.exports()})
        removeSaveLeftovers(folder);
    QVERIFY(QFileInfo::exists(running));
    QVERIFY(QFileInfo::exists(notes));
    runningFile.close();
    QVERIFY(QFile::remove(running));
    QVERIFY(QFile::remove(notes));
    for (const QString &folder : {home.projects(), home.system(), home.exports()}) {
        for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            QVERIFY2(
                std::any_of(targets.begin(), targets.end(), [&](const Target &t) { return t.name == entry; }),
                qPrintable(entry));
        }
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--writer")) {
        // A writer started by the test (Windows): the test's documents folder, then every file.
        setDocumentsFolderOverride(arguments.at(4));
        const Versions versions = makeVersions();
        std::puts("ready");
        std::fflush(stdout);
        runWriter(versions, arguments.at(2).toInt(), arguments.at(3).toInt());
    }
    TestCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_crash_safety.moc"
