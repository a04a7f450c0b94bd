// The walks of the fuzz targets (see readers.h) and what they share: which errors are expected
// outcomes of a damaged file, a scratch folder for the readers that take a path, and a way to
// report a broken promise.

#include "testkit/readers.h"

#include "core/application_settings.h"
#include "core/day_entry.h"
#include "core/day_entry_texts.h"
#include "core/diagnostics.h"
#include "core/errors.h"
#include "core/json_file.h"
#include "core/json_read.h"
#include "core/project_document.h"
#include "core/project_names.h"
#include "core/project_settings.h"
#include "core/workspace_statistics.h"
#include "report/report_content.h"
#include "report/report_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quillmark::testkit {

namespace {

using Json = nlohmann::ordered_json;

// Runs `step`. The application's own errors are how its readers refuse a damaged file, so they end
// the step quietly; any other exception escapes and ends the run as a finding.
template <class Step> void expectingOwnErrors(Step step)
{
    // What the step did before it threw stays done, but an assignment whose right side throws
    // leaves its target as it was. Callers such as buildReport() rely on this: after a refusal
    // their optional or byte array is still empty.
    try {
        step();
    } catch (const QuillmarkError &) { // ReportError among them
    }
}

// Ends the run when a promise of the code does not hold.
[[noreturn]] void broken(const char *promise)
{
    // abort() runs no destructors of static objects, so a run that ends here leaves its scratch
    // folder behind, with the last file written to it.
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

// `promise` is worded as what should be true, because it is printed after "Broken promise: ".
void check(bool holds, const char *promise)
{
    if (!holds)
        broken(promise);
}

// A folder of the process's own under the temporary folder, made on first use and removed at exit.
QString scratchFolder()
{
    // The static object is built once, on the first call, and Qt replaces the XXXXXX with letters
    // that make the name unique. Its destructor removes the folder at a normal exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillmark-fuzz-XXXXXX"));
    if (!dir.isValid())
        broken("a scratch folder can be made");
    return dir.path();
}

// A folder `name` inside the scratch folder, made when missing.
QString scratchSubfolder(const QString &name)
{
    // mkpath() also succeeds when the folder is already there, so asking for the same name again
    // does no harm.
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    if (!QDir().mkpath(path))
        broken("a scratch subfolder can be made");
    return path;
}

// A short write counts as a failure, since write() returns the number of bytes taken, or -1.
// Truncate keeps a shorter input from leaving the tail of the one before, and the file is closed
// on return, so a reader that opens the path next finds all the bytes.
void writeScratchFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        broken("the scratch file can be written");
}

// The project page: loads its copy, lists the weeks, adds and deletes one, writes the document.
void projectPage(const Json &document)
{
    const QString displayName = QStringLiteral("Fuzz Project");
    ProjectCopy copy;
    loadProjectCopy(document, copy);
    // Taken before the changes below: the size of this list is the count that both later checks
    // measure against.
    const std::vector<WeekRow> rows = weekRows(*copy.weeks);
    readProjectSettings(*copy.settings);
    documentText(projectPageDocument(displayName, copy));
    appendWeek(copy.weeks.get());
    // The index comes from the count before the append, so it lies inside the list even when the
    // document has no weeks: 0 rows give index 0, the week just added, and 5 rows give index 2 of
    // six.
    removeWeek(copy.weeks.get(), int(rows.size() / 2));
    check(weekRows(*copy.weeks).size() == rows.size(), "adding and deleting a week keeps the count");
    documentText(projectPageDocument(displayName, copy));
    // A week added while the stored document was changed by another page.
    const ProjectCopy merged = mergeProjectChange(&document, ProjectCopy(), appendWeek);
    // The page's own copy passed in is empty, so the weeks counted here must come from the stored
    // document, plus the one that appendWeek adds. The changes above were made to `copy`, and
    // `document` is const, so the stored count is still rows.size().
    check(weekRows(*merged.weeks).size() == rows.size() + 1, "a merged week is added to the stored weeks");
    documentText(projectPageDocument(displayName, merged));
}

// The project settings dialog: reads the stored record and saves it back in place.
void settingsDialog(const Json &document)
{
    ProjectSettings settings;
    // When there is no record to read, the default settings go through the save instead, so that
    // case is walked as well.
    if (const Json *record = objectMember(document, "settings"))
        settings = readProjectSettings(*record);
    Json stored = document;
    replaceSettings(stored, settingsRecord(settings));
    // at() throws an exception of nlohmann's own when the key is missing, which
    // expectingOwnErrors() does not catch. A save that put no record into the document would
    // therefore end the run.
    check(readProjectSettings(stored.at("settings")) == settings, "saved settings read back the same");
    documentText(stored);
}

// The week page for week `number`: shows each entry, opens each for editing, adds, edits and
// deletes one, and stores the week back.
void weekPage(const Json &document, qint64 number)
{
    WeekData week = readWeekData(document, number);
    for (const Json &entry : *week.entries) {
        dayEntryInput(dayEntryTexts(entry));
        // Each of these two reads has its own wrapper, so an entry that one refuses still goes
        // through the other and the loop goes on. An own error from the line above is not held
        // here; it ends the walk of this week in the caller's wrapper.
        expectingOwnErrors([&] { readDayEntryInput(entry); });
        expectingOwnErrors([&] { dayNumberText(entry); });
    }
    const DayEntryInput input{QStringLiteral("05-03-2024"), QStringLiteral("8"), QStringLiteral("Task"),
                              QString(), QString()};
    if (!weekIsFull(*week.entries))
        addDayEntry(week.entries.get(), input);
    // Entry 0 is there even for a week that came without entries, because a week that is not full
    // has just been given one.
    replaceDayEntry(week.entries.get(), 0, input);
    expectingOwnErrors([&] { removeDayEntry(week.entries.get(), 0); });
    Json stored = document;
    // Week 1 is walked whether or not the document holds it. Without a stored week of this number
    // the edits above stay in memory and nothing is written.
    if (findWeek(stored, number)) {
        storeWeekData(stored, number, week);
        documentText(stored);
    }
}

// Two missing moments are the same, and a missing one differs from a present one. Present ones are
// compared as points in time, so 10:00 at +02:00 equals 08:00 UTC.
bool sameMoment(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || a->toMSecsSinceEpoch() == b->toMSecsSinceEpoch();
}

} // namespace

DocumentRead readProjectDocument(const QByteArray &bytes)
{
    // Each call writes to the same file name in this folder, so it holds exactly one document,
    // which the check for a total of 1 project needs.
    static const QString folder = scratchSubfolder(QStringLiteral("documents"));
    const QString path = folder + QStringLiteral("/Fuzz_Project.json");
    writeScratchFile(path, bytes);
    // The scan never throws for a file; it skips what it cannot read.
    // The scan reads well-formed documents with its fast reader and promises the results and
    // diagnostic lines of the exact reader.
    QStringList fastLines;
    QStringList exactLines;
    setDiagnosticSink([&fastLines](const QString &line) { fastLines.append(line); });
    const WorkspaceStatistics statistics = scanProjectsFolder(folder);
    setDiagnosticSink([&exactLines](const QString &line) { exactLines.append(line); });
    const WorkspaceStatistics exact = quillmark::detail::scanProjectsFolderReference(folder);
    // Both sinks hold references to lists of this call, so the sink is reset before the function
    // can return; a later diagnostic line would otherwise be written to a list that is gone.
    setDiagnosticSink({});
    check(statistics.totalProjects == 1, "the scan counts the one document");
    check(statistics.hoursDistribution.size() <= 1, "one document gives at most one distribution entry");
    check(statistics == exact, "the fast scan gives the figures of the exact reader");
    check(fastLines == exactLines, "the fast scan writes the diagnostic lines of the exact reader");

    DocumentRead result{QString(), fastLines};
    std::optional<Json> read;
    try {
        read = readJsonFile(path);
    } catch (const QuillmarkError &failure) {
        // A refused file ends the walk just below with its message; the scan's lines are already
        // in `result`.
        result.error = failure.message();
    }
    if (!read)
        return result;
    const Json &document = *read;

    expectingOwnErrors([&] { projectPage(document); });
    expectingOwnErrors([&] { settingsDialog(document); });
    // Week 1, then up to three other numbers without repeats: a document with weeks 1, 5, 5, 9, 12
    // and 13 gives 1, 5, 9 and 12. If listing the weeks fails, week 1 is still walked.
    std::vector<qint64> numbers{1};
    expectingOwnErrors([&] {
        if (const Json *weeks = arrayMember(document, "weeks")) {
            for (const WeekRow &row : weekRows(*weeks)) {
                if (numbers.size() < 4 &&
                    std::find(numbers.begin(), numbers.end(), row.number) == numbers.end())
                    numbers.push_back(row.number);
            }
        }
    });
    for (const qint64 number : numbers)
        expectingOwnErrors([&] { weekPage(document, number); });
    // Not wrapped, here as in buildReport() and layOutText(): building the content must accept any
    // document that parsed, so even an own error ends the run.
    ReportContent::fromDocument(document);
    return result;
}

QByteArray buildReport(const QByteArray &bytes)
{
    std::optional<nlohmann::ordered_json> document;
    expectingOwnErrors([&] { document = parseJsonText(bytes); });
    if (!document)
        return {};
    const ReportContent content = ReportContent::fromDocument(*document);
    QByteArray pdf;
    expectingOwnErrors([&] { pdf = buildReportPdf(content); });
    // Empty stands for a refusal by the PDF writer, whose error was taken quietly above.
    check(pdf.isEmpty() || pdf.startsWith("%PDF-"), "the report is a PDF");
    return pdf;
}

QByteArray layOutText(const QByteArray &bytes)
{
    // split() gives at least one piece even for empty input, so front() is there below and empty
    // input takes the branch for text without a separator.
    std::vector<std::string> pieces;
    for (const QByteArray &piece : bytes.split('\x1f'))
        pieces.push_back(QString::fromUtf8(piece).toStdString());

    Json settings = Json::object();
    Json weeks = Json::array();
    if (pieces.size() == 1) {
        const std::string &text = pieces.front();
        settings["title"] = text;
        weeks.push_back({{"week", 1}, {"title", text}, {"entries", Json::array()}});
        // nlohmann reads a braced list of pairs that each begin with a string as an object, so
        // this appends one day with five keys. The hours are a number here; the other branch
        // stores them as text like the other pieces.
        weeks[0]["entries"].push_back(
            {{"day", 1}, {"date", "06-01-2025"}, {"hours", 8}, {"title", text}, {"description", text}});
    } else {
        static const char *const settingsKeys[] = {"title",          "studentName", "companyName",
                                                   "internshipRole", "startDate",   "endDate",
                                                   "collegeName",    "guideName"};
        static const char *const dayKeys[] = {"date", "hours", "title", "challenges", "description"};
        std::size_t next = 0;
        // When the pieces run out, the remaining keys are left out rather than set to empty. Two
        // pieces give a title and a student name, no other setting and no week.
        for (const char *key : settingsKeys) {
            if (next < pieces.size())
                settings[key] = pieces[next++];
        }
        // A full week takes 37 pieces, its title and summary and seven days of five. With the
        // eight settings, 45 pieces fill week 1 and the 46th is the title of week 2. Four full
        // weeks use 156, and pieces after that are dropped.
        for (int w = 0; w < 4 && next < pieces.size(); ++w) {
            Json week = {{"week", w + 1}, {"title", pieces[next++]}, {"entries", Json::array()}};
            if (next < pieces.size())
                week["weekSummary"] = pieces[next++];
            for (int d = 0; d < 7 && next < pieces.size(); ++d) {
                Json day = {{"day", d + 1}};
                for (const char *key : dayKeys) {
                    if (next < pieces.size())
                        day[key] = pieces[next++];
                }
                week["entries"].push_back(std::move(day));
            }
            weeks.push_back(std::move(week));
        }
    }
    const Json document = {{"settings", std::move(settings)}, {"weeks", std::move(weeks)}};

    const ReportContent content = ReportContent::fromDocument(document);
    // The first piece is the title in both branches. It was already decoded and encoded again
    // above, so a malformed byte is U+FFFD on both sides of the comparison.
    check(content.header.title.toStdString() == pieces.front(), "the report's title is the text as stored");
    QByteArray pdf;
    std::size_t pageCount = 0;
    expectingOwnErrors([&] { pdf = buildReportPdf(content, &pageCount); });
    check(pdf.isEmpty() || (pdf.startsWith("%PDF-") && pageCount >= 1), "the report is a PDF of pages");
    return pdf;
}

StreakLoad readStreakAndSettings(const QByteArray &bytes)
{
    if (const std::optional<QDateTime> moment = parseStreakDateTime(QString::fromUtf8(bytes)))
        check(moment->isValid(), "a date-time that reads is valid");

    const StreakLoad load = parseStreakText(bytes);
    if (load.ok()) {
        // A fixed day instead of the clock, so that the same bytes take the same path on each run
        // and a finding can be repeated.
        const QDate today(2024, 5, 1);
        const StreakVerification verified = verifyStreakTimeline(load.state, today);
        // The verified state is written, not the one that was read, as the timeline check may have
        // changed it.
        const StreakLoad again = parseStreakText(streakFileText(verified.state));
        check(again.ok(), "the streak file written after reading reads again");
        check(again.state.currentStreak == verified.state.currentStreak, "the streak reads back the same");
        check(sameMoment(again.state.lastAttendanceDate, verified.state.lastAttendanceDate),
              "the last attendance reads back the same");
        const StreakState marked = markAttendance(verified.state, QDateTime(today, QTime(9, 30)));
        check(parseStreakText(streakFileText(marked)).ok(),
              "the streak file written after a mark reads again");
    }

    std::optional<nlohmann::ordered_json> document;
    expectingOwnErrors([&] { document = parseJsonText(bytes); });
    if (document) {
        ApplicationSettings read;
        // A refusal part way leaves the settings taken before it in `read`, and those go through
        // the round trip below.
        expectingOwnErrors([&] { readApplicationSettings(*document, read); });
        ApplicationSettings again;
        // No wrapper here: the text just written by the application must be readable, so an own
        // error is a finding too.
        readApplicationSettings(parseJsonText(documentText(applicationSettingsRecord(read))), again);
        check(again == read, "saved settings read back the same");
    }
    return load;
}

bool checkProjectName(const QByteArray &bytes)
{
    const QString name = QString::fromUtf8(bytes).trimmed();
    const QString fileName = projectFileName(name);
    check(fileName.endsWith(QStringLiteral(".json")), "a file name ends with .json");
    check(!fileName.contains(QLatin1Char(' ')), "a file name holds no blank");
    // Blanks must be replaced one for one and nothing dropped: "Week A" with 6 characters gives a
    // file name of 11.
    check(fileName.size() == name.size() + 5, "only .json is added");
    const QString shown = displayNameFromFileName(fileName);
    check(!shown.contains(QLatin1Char('_')), "a display name from a file holds no underscore");
    // A name with an underscore cannot come back unchanged, since the check above rules out
    // underscores in the shown name.
    if (!name.contains(QLatin1Char('_')) && !name.contains(QStringLiteral(".json")))
        check(shown == name, "a name without _ and .json comes back unchanged");

    // The checks above hold for refused names as well; those below are promised for accepted names
    // only.
    if (name.isEmpty() || projectNameProblem(name))
        return false;
    check(!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')),
          "an accepted name makes no path separator");
    for (const QChar c : fileName)
        check(c.category() != QChar::Other_Control, "an accepted name makes no control character");
    static const QString folder = scratchSubfolder(QStringLiteral("names"));
    const QString path = folder + QLatin1Char('/') + fileName;
    // cleanPath() resolves "." and ".." in the text alone, so a name that leads out of the folder
    // shows here, before a file is made.
    check(QFileInfo(QDir::cleanPath(path)).absolutePath() == QDir::cleanPath(folder),
          "an accepted name's document lies in the projects folder");

    // Created there, the document is listed under the name it maps back to, and nothing else is.
    if (fileName.toUtf8().size() > 255)
        return true; // longer than a file name may be
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        broken("an accepted name's document can be created");
    file.close();
    const QStringList listed = listProjectDisplayNames(folder);
    // Removed at once: the listing can only have a size of 1 when no document of an earlier name
    // is left in the folder.
    file.remove();
    check(listed.size() == 1 && listed.first() == shown, "the listing shows the document's name");
    return true;
}

} // namespace quillmark::testkit
