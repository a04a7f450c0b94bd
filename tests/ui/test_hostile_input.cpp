// Hostile workspaces through every real page: documents that are not JSON, of the wrong types at
// every key, nested 100,000 levels deep, 50 MB large, with numbers no integer holds; names typed
// into the New Project dialog that are paths, control characters or Windows device names; folders
// that are files, a read-only workspace and a full disk.
//
// Each workspace is visited page by page as a user would: the projects list, the project page and
// its settings dialog, week 1, the report preview, the dashboard and the settings page. Looking
// must never crash and never change a byte on disk. Then each page's action runs (a day entry
// saved, a week added, the PDF saved, the settings saved): it either does what was asked or says
// with a notice why it could not, and then the files it did not write are byte for byte as before.
// Which of the two each action does is set per workspace: a document that cannot be read is never
// written, and one that reads, however odd its content, may be.
// Two actions are exceptions, as their behaviour says: a failed save of "settings.json" writes
// the line "Error writing engine settings: " and a failed save of the streak the line "Error saving
// streak tracking: " to the diagnostic output, and neither shows a notice.

#include "core/json_file.h"
#include "core/project_document.h"
#include "page_test_support.h"
#include "support/diagnostic_lines.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/navigation/page_stack.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/settings_text_field.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/modern_field.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/new_project_dialog.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/project_settings_dialog.h"
#include "ui/worklog/projects_page.h"
#include "ui/worklog/week_detail_page.h"
#include "ui/worklog/week_details_dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif

using namespace quillmark;
using namespace quillmark::testing;
using Json = nlohmann::ordered_json;

namespace {

const QString project = QStringLiteral("Alpha");
const QString projectFile = QStringLiteral("projects/Alpha.json");

// Whether this process may mount file systems of its own (a private mount namespace, entered in
// main() before any thread starts). Then a read-only workspace and a full disk are real ones.
bool canMount = false;

// Files of the workspace, by path below the "Quillmark" folder.
using Files = FolderSnapshot;

Json entry(int day)
{
    return Json{{"day", day},        {"date", "05-03-2024"}, {"hours", 8},
                {"title", "Survey"}, {"challenges", "Rain"}, {"description", "Measured the site."}};
}

// A well-formed document: week 1 with one entry, and the settings record.
Json goodDocument()
{
    Json week = newWeekRecord(1);
    week["title"] = "One";
    week["weekSummary"] = "First week";
    week["entries"].push_back(entry(1));
    Json document = Json::object();
    document["projectName"] = "Alpha";
    document["weeks"] = Json::array({week});
    document["settings"] =
        Json{{"companyName", "Skyline"},   {"studentName", "Aarav"},    {"collegeName", "IIT"},
             {"internshipRole", "Intern"}, {"startDate", "04-03-2024"}, {"endDate", ""},
             {"guideName", "Dr. Nair"},    {"title", "Report"}};
    return document;
}

// The good document with one value replaced; `pointer` is a JSON pointer ("/weeks/0/title").
QByteArray withValue(const char *pointer, const Json &value)
{
    Json document = goodDocument();
    document[Json::json_pointer(pointer)] = value;
    return documentText(document);
}

// The good document with the value at `pointer` written as raw text (numbers no double holds,
// invalid UTF-8, deep nesting).
QByteArray withRawValue(const char *pointer, const QByteArray &raw)
{
    Json document = goodDocument();
    document[Json::json_pointer(pointer)] = "RAW-VALUE-MARK";
    QByteArray bytes = documentText(document);
    bytes.replace("\"RAW-VALUE-MARK\"", raw);
    return bytes;
}

QByteArray deeplyNested(int levels)
{
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

// Lists what differs between two snapshots, for a readable failure.
QString differences(const Files &before, const Files &after)
{
    QStringList lines;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            lines.append(QStringLiteral("removed: ") + it.key());
        else if (after.value(it.key()) != it.value())
            lines.append(QStringLiteral("changed: ") + it.key());
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            lines.append(QStringLiteral("added: ") + it.key());
    }
    return lines.join(QStringLiteral(", "));
}

#ifdef Q_OS_UNIX
// Whether standard output or standard error is a regular file.
bool outputIsAFile()
{
    struct stat out
    {
    };
    struct stat err
    {
    };
    return (fstat(1, &out) == 0 && S_ISREG(out.st_mode)) || (fstat(2, &err) == 0 && S_ISREG(err.st_mode));
}
#endif

enum class Failure {
    None,
    FileSizeLimit,       // every write fails as on a full disk (RLIMIT_FSIZE 0, SIGXFSZ ignored)
    FullDisk,            // a small file system filled to the last byte (needs mounting)
    ReadOnlyMount,       // the workspace on a file system mounted read-only (needs mounting)
    ReadOnlyPermissions, // folders without write permission (not for the superuser)
};

// A file system of its own over the documents folder, or a file size limit, for one test.
class FailureScope
{
public:
    FailureScope(Failure failure, const TemporaryHome &home, const Files &files)
        : m_failure(failure), m_home(home)
    {
        switch (failure) {
        case Failure::None:
        case Failure::FileSizeLimit:
        case Failure::ReadOnlyPermissions:
            writeWorkspace(files);
            break;
        case Failure::FullDisk:
        case Failure::ReadOnlyMount:
            mountDocuments(files);
            break;
        }
    }

    // Starts failing (after the pages have been opened, so that they could create their folders).
    void engage()
    {
#ifdef Q_OS_UNIX
        if (m_failure == Failure::FileSizeLimit) {
            getrlimit(RLIMIT_FSIZE, &m_savedLimit);
            m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit none = m_savedLimit;
            none.rlim_cur = 0;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
            m_limited = true;
        } else if (m_failure == Failure::ReadOnlyPermissions) {
            for (const QString &folder : folders())
                QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
#endif
#ifdef Q_OS_LINUX
        if (m_failure == Failure::FullDisk) {
            // Fill every byte that is left: large blocks first, then single bytes.
            const QByteArray path = QFile::encodeName(m_home.documents() + QStringLiteral("/filler"));
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            QVERIFY(fd >= 0);
            const QByteArray block(64 * 1024, 'f');
            while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {
            }
            while (::write(fd, "f", 1) == 1) {
            }
            ::close(fd);
        } else if (m_failure == Failure::ReadOnlyMount) {
            QCOMPARE(
                ::mount(nullptr, qPrintable(m_home.documents()), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                0);
        }
#endif
    }

    void release()
    {
#ifdef Q_OS_UNIX
        if (m_limited) {
            setrlimit(RLIMIT_FSIZE, &m_savedLimit);
            std::signal(SIGXFSZ, m_savedHandler);
            m_limited = false;
        }
        if (m_failure == Failure::ReadOnlyPermissions) {
            for (const QString &folder : folders())
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        }
#endif
#ifdef Q_OS_LINUX
        if (m_mounted) {
            ::umount2(qPrintable(m_home.documents()), MNT_DETACH);
            m_mounted = false;
        }
#endif
    }

    ~FailureScope()
    {
        release();
    }

    FailureScope(const FailureScope &) = delete;
    FailureScope &operator=(const FailureScope &) = delete;

private:
    QStringList folders() const
    {
        return {m_home.workspace(), m_home.projects(), m_home.system(), m_home.exports()};
    }

    void writeWorkspace(const Files &files)
    {
        for (auto it = files.begin(); it != files.end(); ++it) {
            const QString path = m_home.workspace() + QLatin1Char('/') + it.key();
            if (it.value() == "<folder>")
                QVERIFY(QDir().mkpath(path));
            else
                QVERIFY2(writeBytes(path, it.value()), qPrintable(path));
        }
    }

    void mountDocuments([[maybe_unused]] const Files &files)
    {
#ifdef Q_OS_LINUX
        QCOMPARE(::mount("quillmark-test", qPrintable(m_home.documents()), "tmpfs", 0, "size=1m"), 0);
        m_mounted = true;
        writeWorkspace(files);
#endif
    }

    Failure m_failure;
    const TemporaryHome &m_home;
    bool m_mounted = false;
#ifdef Q_OS_UNIX
    bool m_limited = false;
    rlimit m_savedLimit{};
    void (*m_savedHandler)(int) = nullptr;
#endif
};

} // namespace

Q_DECLARE_METATYPE(Failure)

namespace {

// What each page's action did, as actOnEveryPage names it and in its order: a day entry added on
// week 1, a week added on the project page, the project's settings saved in their dialog, the PDF
// saved on the preview, the application settings saved and attendance marked.
struct Outcomes
{
    QStringList actions{
        QStringLiteral("day entry: saved"),        QStringLiteral("add week: saved, 2 weeks"),
        QStringLiteral("project settings: saved"), QStringLiteral("PDF: saved"),
        QStringLiteral("settings page: saved"),    QStringLiteral("attendance: saved, streak 1")};

    // These outcomes with that of the action `outcome` names (the text before its colon) replaced.
    Outcomes with(const QString &outcome) const
    {
        Outcomes changed = *this;
        const QString action = outcome.section(QLatin1Char(':'), 0, 0);
        const auto named =
            std::find_if(changed.actions.begin(), changed.actions.end(),
                         [&](const QString &each) { return each.section(QLatin1Char(':'), 0, 0) == action; });
        if (named == changed.actions.end())
            qFatal("no action is named \"%s\"", qPrintable(action));
        *named = outcome;
        return changed;
    }
};

} // namespace

Q_DECLARE_METATYPE(Outcomes)

class TestHostileInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_diagnostics.clear();
    }

    void cleanup()
    {
        m_window.reset();
        settle();
        m_home.reset();
    }

    void everyPageSurvivesHostileWorkspaces_data();
    void everyPageSurvivesHostileWorkspaces();
    void aFiftyMegabyteDocument();
    void hostileProjectNames_data();
    void hostileProjectNames();
    void failedWritesShowANoticeAndLoseNothing_data();
    void failedWritesShowANoticeAndLoseNothing();

private:
    void openWindow()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->resize(1280, 800);
        m_window->show();
        settle();
    }
    HomePage *home() const { return m_window->homePage(); }
    PageStack *stack() const { return m_window->pageStack(); }
    template <class Page> Page *showTopLevel(HomePage::PageIndex index)
    {
        while (stack()->depth() > 0)
            stack()->pop();
        settle();
        home()->setSelectedIndex(index);
        settle();
        // A settings page whose save failed holds its edits and asks before it goes: let it go.
        if (ConfirmDialog *question = ConfirmDialog::current(m_window.get());
            question && question->objectName() == QLatin1String("discardQuestion")) {
            question->deleteButton()->click();
            settle();
        }
        return qobject_cast<Page *>(home()->currentPage());
    }
    template <class Page> Page *push(Page *page)
    {
        stack()->push(page);
        settle();
        return page;
    }
    QByteArray projectBytes() const
    {
        return readBytes(m_home->workspace() + QLatin1Char('/') + projectFile);
    }

    // Looks at every page without acting; appends what each showed to `seen`.
    void visitEveryPage(QStringList &seen);
    // Runs every page's action; appends what each did to `did`. With `mustFail` every action must
    // fail (with its notice) and leave the files as they were.
    void actOnEveryPage(bool mustFail, QStringList &did);

    std::unique_ptr<TemporaryHome> m_home;
    DiagnosticLines m_diagnostics;
    std::unique_ptr<MainWindow> m_window;
};

void TestHostileInput::everyPageSurvivesHostileWorkspaces_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<Outcomes>("outcomes");

    const auto doc = [](const QByteArray &bytes) {
        return Files{{projectFile, bytes}};
    };
    const QByteArray good = documentText(goodDocument());

    const QString weekRefused = QStringLiteral("day entry: refused (notice)");
    const QString addRefused = QStringLiteral("add week: refused (notice)");
    const QString settingsRefused = QStringLiteral("project settings: refused (notice)");
    const QString settingsPageRefused = QStringLiteral("settings page: refused (diagnostic line)");
    const Outcomes saved; // every action saves
    // A page whose document cannot be read whole says so, and is closed to changes.
    const QString weekNotWhole = QStringLiteral("day entry: refused (cannot read the file)");
    const QString addNotWhole = QStringLiteral("add week: refused (cannot read the file)");
    const QString settingsNotWhole = QStringLiteral("project settings: refused (cannot read the file)");
    // A document no reader takes: nothing is written into it; the other files are saved.
    const Outcomes unreadable = saved.with(weekNotWhole).with(addNotWhole).with(settingsNotWhole);
    // Weeks that cannot be taken: neither the week page nor the project page changes the document.
    const Outcomes weeksUnreadable = unreadable;
    // A week list that reads, with a week 1 that does not: a week is added after the others.
    const Outcomes weekOneUnreadable = saved.with(weekNotWhole);
    // A document without a week 1 (as the week page finds it): an empty week, whose save says so.
    const Outcomes noWeekOne = saved.with(weekRefused);
    // The project page cannot take the document's settings: it writes neither weeks nor settings.
    const Outcomes settingsNotAnObject = saved.with(addNotWhole).with(settingsNotWhole);
    const Outcomes pdfRefused = saved.with(QStringLiteral("PDF: refused (notice)"));
    // The application's own files that cannot be read whole are never saved over.
    const QString settingsPageUnreadable = QStringLiteral("settings page: refused (cannot read the file)");
    const QString streakUnreadable = QStringLiteral("attendance: refused (cannot read the file)");

    QTest::newRow("well-formed") << doc(good) << saved;
    QTest::newRow("not JSON") << doc("{ \"projectName\": \"Alpha\", weeks: [ }") << unreadable;
    QTest::newRow("empty file") << doc("") << unreadable;
    QTest::newRow("only blanks") << doc(" \n\t ") << unreadable;
    QTest::newRow("truncated") << doc(good.left(good.size() / 2)) << unreadable;
    QTest::newRow("BOM before JSON") << doc("\xEF\xBB\xBF" + good) << saved;
    QTest::newRow("invalid UTF-8 in a string")
        << doc(withRawValue("/weeks/0/title", "\"bad \xC3\x28 \xFF text\"")) << unreadable;
    // A lone surrogate escape names no character: read as U+FFFD, the project opens and saves.
    QTest::newRow("lone surrogate escape")
        << doc(withRawValue("/weeks/0/entries/0/title", "\"\\ud800\"")) << saved;
    QTest::newRow("NUL escaped in a title")
        << doc(withValue("/weeks/0/entries/0/title", std::string("a\0b", 3))) << saved;
    QTest::newRow("top level array") << doc("[]") << unreadable;
    QTest::newRow("top level string") << doc("\"Alpha\"") << unreadable;
    QTest::newRow("top level null") << doc("null") << unreadable;
    // No week 1: the week page shows an empty week, whose save says there is none.
    QTest::newRow("empty object") << doc("{}")
                                  << saved.with(weekRefused).with(QStringLiteral("add week: saved, 1 weeks"));

    // Wrong types, key by key.
    QTest::newRow("projectName number") << doc(withValue("/projectName", 42)) << saved;
    QTest::newRow("projectName object") << doc(withValue("/projectName", Json::object())) << saved;
    QTest::newRow("weeks object") << doc(withValue("/weeks", Json{{"week", 1}})) << weeksUnreadable;
    QTest::newRow("weeks string") << doc(withValue("/weeks", "1")) << weeksUnreadable;
    QTest::newRow("weeks number") << doc(withValue("/weeks", 7)) << weeksUnreadable;
    QTest::newRow("week record number") << doc(withValue("/weeks/0", 1)) << weeksUnreadable;
    QTest::newRow("week record null") << doc(withValue("/weeks/0", nullptr)) << weeksUnreadable;
    QTest::newRow("week string") << doc(withValue("/weeks/0/week", "1")) << weeksUnreadable;
    QTest::newRow("week fraction") << doc(withValue("/weeks/0/week", 1.5)) << weeksUnreadable;
    QTest::newRow("week boolean") << doc(withValue("/weeks/0/week", true)) << weeksUnreadable;
    QTest::newRow("week null") << doc(withValue("/weeks/0/week", nullptr))
                               << weeksUnreadable.with(weekRefused);
    QTest::newRow("week title array")
        << doc(withValue("/weeks/0/title", Json::array({1}))) << weekOneUnreadable;
    QTest::newRow("week summary number") << doc(withValue("/weeks/0/weekSummary", 3)) << weekOneUnreadable;
    QTest::newRow("entries string") << doc(withValue("/weeks/0/entries", "x")) << weeksUnreadable;
    QTest::newRow("entries object") << doc(withValue("/weeks/0/entries", Json{{"day", 1}}))
                                    << weeksUnreadable;
    QTest::newRow("entry string") << doc(withValue("/weeks/0/entries/0", "x")) << saved;
    QTest::newRow("entry array") << doc(withValue("/weeks/0/entries/0", Json::array({1, 2}))) << saved;
    QTest::newRow("day string") << doc(withValue("/weeks/0/entries/0/day", "1")) << saved;
    QTest::newRow("date number") << doc(withValue("/weeks/0/entries/0/date", 5032024)) << saved;
    QTest::newRow("date array") << doc(withValue("/weeks/0/entries/0/date", Json::array())) << saved;
    QTest::newRow("date not a date") << doc(withValue("/weeks/0/entries/0/date", "99-99-99999999999"))
                                     << saved;
    QTest::newRow("hours string") << doc(withValue("/weeks/0/entries/0/hours", "8")) << saved;
    QTest::newRow("hours fraction") << doc(withValue("/weeks/0/entries/0/hours", 7.5)) << saved;
    QTest::newRow("hours object") << doc(withValue("/weeks/0/entries/0/hours", Json{{"h", 8}})) << saved;
    QTest::newRow("hours boolean") << doc(withValue("/weeks/0/entries/0/hours", true)) << saved;
    QTest::newRow("entry title number") << doc(withValue("/weeks/0/entries/0/title", 3)) << saved;
    QTest::newRow("challenges object")
        << doc(withValue("/weeks/0/entries/0/challenges", Json::object())) << saved;
    QTest::newRow("description array")
        << doc(withValue("/weeks/0/entries/0/description", Json::array({"a"}))) << saved;
    QTest::newRow("settings array") << doc(withValue("/settings", Json::array())) << settingsNotAnObject;
    QTest::newRow("settings string") << doc(withValue("/settings", "x")) << settingsNotAnObject;
    QTest::newRow("settings companyName number") << doc(withValue("/settings/companyName", 1)) << saved;
    QTest::newRow("settings startDate object")
        << doc(withValue("/settings/startDate", Json::object())) << saved;
    QTest::newRow("settings title null") << doc(withValue("/settings/title", nullptr)) << saved;

    // Duplicate keys: the last one counts.
    QTest::newRow("duplicate weeks key") << doc("{\"projectName\": \"Alpha\", \"weeks\": [], \"weeks\": " +
                                                documentText(goodDocument()["weeks"]) + "}")
                                         << saved;
    QTest::newRow("duplicate week key")
        << doc(R"({"weeks": [{"week": 1, "week": 2, "entries": []}]})") << noWeekOne;
    QTest::newRow("week number twice")
        << doc(documentText(Json{{"weeks", Json::array({newWeekRecord(1), newWeekRecord(1)})}}))
        << saved.with(QStringLiteral("add week: saved, 3 weeks"));

    // Nesting no reader can follow on its stack.
    QTest::newRow("100,000 [ alone") << doc(QByteArray(100'000, '[')) << unreadable;
    QTest::newRow("100,000 levels under an unknown key")
        << doc("{\"projectName\": \"Alpha\", \"weeks\": [], \"deep\": " + deeplyNested(100'000) + "}")
        << unreadable;
    QTest::newRow("100,000 levels as a description")
        << doc(withRawValue("/weeks/0/entries/0/description", deeplyNested(100'000))) << unreadable;
    QTest::newRow("100,000 levels as a company name")
        << doc("{\"settings\": {\"companyName\": " + deeplyNested(100'000) + "}}") << unreadable;

    // Numbers no integer holds, or at the edge.
    QTest::newRow("hours 1e400") << doc(withRawValue("/weeks/0/entries/0/hours", "1e400")) << unreadable;
    QTest::newRow("hours 2^64") << doc(withRawValue("/weeks/0/entries/0/hours", "18446744073709551616"))
                                << saved;
    QTest::newRow("hours -2^63-1") << doc(withRawValue("/weeks/0/entries/0/hours", "-9223372036854775809"))
                                   << saved;
    {
        Json document = goodDocument();
        document["weeks"][0]["entries"][0]["hours"] = std::numeric_limits<qint64>::max();
        document["weeks"][0]["entries"].push_back(entry(2));
        document["weeks"][0]["entries"][1]["hours"] = std::numeric_limits<qint64>::max();
        QTest::newRow("hours 2^63-1 twice") << doc(documentText(document)) << saved;
    }
    QTest::newRow("hours 2^64-1") << doc(withValue("/weeks/0/entries/0/hours",
                                                   Json::parse("18446744073709551615")))
                                  << saved;
    QTest::newRow("week 1e400") << doc(withRawValue("/weeks/0/week", "1e400")) << unreadable;
    QTest::newRow("week 2^64") << doc(withRawValue("/weeks/0/week", "18446744073709551616"))
                               << weeksUnreadable;
    QTest::newRow("week -2^63-1") << doc(withRawValue("/weeks/0/week", "-9223372036854775809"))
                                  << weeksUnreadable;
    QTest::newRow("week 2^63-1") << doc(withValue("/weeks/0/week", std::numeric_limits<qint64>::max()))
                                 << noWeekOne;
    QTest::newRow("week 2^64-1") << doc(withValue("/weeks/0/week", Json::parse("18446744073709551615")))
                                 << weeksUnreadable;
    QTest::newRow("day 2^64") << doc(withRawValue("/weeks/0/entries/0/day", "18446744073709551616")) << saved;

    // Folders where files belong, and files where folders belong.
    // No folder to read from: every page shows an empty project, and every save says why it fails.
    QTest::newRow("projects folder is a file")
        << Files{{QStringLiteral("projects"), "a file"}}
        << saved.with(weekRefused).with(addRefused).with(settingsRefused);
    QTest::newRow("system folder is a file")
        << Files{{projectFile, good}, {QStringLiteral("system"), "a file"}}
        << saved.with(settingsPageRefused).with(QStringLiteral("attendance: refused (diagnostic line)"));
    QTest::newRow("exports folder is a file")
        << Files{{projectFile, good}, {QStringLiteral("exports"), "a file"}} << pdfRefused;
    QTest::newRow("report is a folder")
        << Files{{projectFile, good}, {QStringLiteral("exports/Alpha_Report.pdf"), "<folder>"}} << pdfRefused;

    // The application's own files.
    const auto system = [&](const QString &name, const QByteArray &bytes) {
        return Files{{projectFile, good}, {QStringLiteral("system/") + name, bytes}};
    };
    QTest::newRow("settings not JSON")
        << system(QStringLiteral("settings.json"), "{\"username\": ") << saved.with(settingsPageUnreadable);
    QTest::newRow("settings username number") << system(QStringLiteral("settings.json"), R"({"username": 1})")
                                              << saved.with(settingsPageUnreadable);
    QTest::newRow("settings goal text")
        << system(QStringLiteral("settings.json"), R"({"weeklyHoursGoal": "40"})")
        << saved.with(settingsPageUnreadable);
    QTest::newRow("settings goal 2^64")
        << system(QStringLiteral("settings.json"), R"({"weeklyHoursGoal": 18446744073709551616})")
        << saved.with(settingsPageUnreadable);
    QTest::newRow("settings goal -2^63")
        << system(QStringLiteral("settings.json"), R"({"weeklyHoursGoal": -9223372036854775808})") << saved;
    QTest::newRow("settings switch text")
        << system(QStringLiteral("settings.json"), R"({"enableOvertimeTracking": "yes"})")
        << saved.with(settingsPageUnreadable);
    QTest::newRow("settings export path array")
        << system(QStringLiteral("settings.json"), R"({"customExportPath": ["a"]})")
        << saved.with(settingsPageUnreadable);
    QTest::newRow("settings top level array")
        << system(QStringLiteral("settings.json"), "[1, 2]") << saved.with(settingsPageUnreadable);
    QTest::newRow("settings nested 100,000") << system(QStringLiteral("settings.json"), deeplyNested(100'000))
                                             << saved.with(settingsPageUnreadable);
    QTest::newRow("settings is a folder")
        << system(QStringLiteral("settings.json"), "<folder>") << saved.with(settingsPageUnreadable);
    QTest::newRow("streak not JSON") << system(QStringLiteral("streak.json"), "{")
                                     << saved.with(streakUnreadable);
    QTest::newRow("streak count text")
        << system(QStringLiteral("streak.json"), R"({"currentStreak": "3"})") << saved.with(streakUnreadable);
    QTest::newRow("streak count 2^64")
        << system(QStringLiteral("streak.json"), R"({"currentStreak": 18446744073709551616})")
        << saved.with(streakUnreadable);
    QTest::newRow("streak count 2^63-1 in the future")
        << system(
               QStringLiteral("streak.json"),
               R"({"currentStreak": 9223372036854775807, "lastAttendanceDate": "9999-12-31T23:59:59.999"})")
        << saved.with(QStringLiteral("attendance: saved, streak 9223372036854775807"));
    QTest::newRow("streak date number")
        << system(QStringLiteral("streak.json"), R"({"currentStreak": 1, "lastAttendanceDate": 5})")
        << saved.with(streakUnreadable);
    QTest::newRow("streak date garbage")
        << system(QStringLiteral("streak.json"), R"({"currentStreak": 1, "lastAttendanceDate": "yesterday"})")
        << saved.with(streakUnreadable);
    QTest::newRow("streak nested 100,000")
        << system(QStringLiteral("streak.json"), deeplyNested(100'000)) << saved.with(streakUnreadable);
}

void TestHostileInput::visitEveryPage(QStringList &seen)
{
    // The dashboard is the first page of a new window.
    auto *dashboard = qobject_cast<DashBoardPage *>(home()->currentPage());
    const WorkspaceStatistics &statistics = dashboard->statistics();
    seen << QStringLiteral("dashboard: %1 projects, %2 hours, %3 tasks, streak %4")
                .arg(statistics.totalProjects)
                .arg(statistics.totalHours)
                .arg(statistics.totalTasks)
                .arg(dashboard->streak().currentStreak);

    auto *projects = showTopLevel<ProjectsPage>(HomePage::Projects);
    seen << QStringLiteral("list: [%1]").arg(projects->projects().join(QStringLiteral(", ")));

    auto *detail = push(new ProjectDetailPage(project));
    if (detail->readState() == ProjectDetailPage::ReadState::Failed) {
        QVERIFY(detail->loadStatus()->isFailureShown());
        seen << QStringLiteral("project: cannot read the file");
    } else {
        seen << QStringLiteral("project: %1 weeks").arg(detail->rows().size());
        detail->showSettingsDialog();
        settle();
        QVERIFY(detail->settingsDialog());
        seen << QStringLiteral("settings dialog: company \"%1\"")
                    .arg(detail->settingsDialog()->field(QStringLiteral("companyName"))->text());
        detail->settingsDialog()->dismiss();
        settle();
    }

    auto *week = push(new WeekDetailPage(project, 1));
    if (week->readState() == WeekDetailPage::ReadState::Failed) {
        QVERIFY(week->loadStatus()->isFailureShown());
        seen << QStringLiteral("week 1: cannot read the file");
    } else {
        QVERIFY(week->isLoaded());
        seen << QStringLiteral("week 1: %1 cards, title \"%2\"").arg(week->cards().size()).arg(week->title());
    }
    stack()->pop();
    settle();

    auto *preview = push(new PdfPreviewPage(project));
    seen << QStringLiteral("preview: %1")
                .arg(preview->hasProject() ? QStringLiteral("sheet") : QStringLiteral("spinner"));
    stack()->pop();
    settle();

    auto *settings = showTopLevel<SettingsPage>(HomePage::Settings);
    seen << QStringLiteral("settings page: user \"%1\"").arg(settings->settings().username.left(20));
}

void TestHostileInput::actOnEveryPage(bool mustFail, QStringList &did)
{
    const QString documentPath = m_home->workspace() + QLatin1Char('/') + projectFile;
    showTopLevel<ProjectsPage>(HomePage::Projects);
    auto *detail = push(new ProjectDetailPage(project));

    // A day entry added on the week page.
    {
        const QByteArray before = projectBytes();
        auto *week = push(new WeekDetailPage(project, 1));
        QSignalSpy saved(week, &WeekDetailPage::weekSaved);
        QSignalSpy failed(week, &WeekDetailPage::saveFailed);
        week->showEntryDialog();
        if (week->readState() == WeekDetailPage::ReadState::Failed) {
            // Said on the page; the dialog does not open, and nothing is written.
            QVERIFY(week->loadStatus()->isFailureShown());
            QVERIFY(!week->entryDialog());
            QVERIFY(!week->addButton()->isEnabled());
            QCOMPARE(projectBytes(), before);
            did << QStringLiteral("day entry: refused (cannot read the file)");
            stack()->pop();
            settle();
        }
    }
    if (auto *week = qobject_cast<WeekDetailPage *>(stack()->top())) {
        const QByteArray before = projectBytes();
        QSignalSpy saved(week, &WeekDetailPage::weekSaved);
        QSignalSpy failed(week, &WeekDetailPage::saveFailed);
        QVERIFY(week->entryDialog());
        const int entriesBefore = week->entryCount();
        week->entryDialog()->hoursField()->setText(QStringLiteral("6"));
        week->entryDialog()->taskTitleField()->setText(QStringLiteral("Added"));
        QTest::mouseClick(week->entryDialog()->saveButton(), Qt::LeftButton);
        settle();
        if (saved.count() == 1) {
            QVERIFY2(!mustFail, "the day entry was saved");
            const WeekData stored = readWeekData(readJsonFile(documentPath), 1);
            QCOMPARE(int(stored.entries->size()), entriesBefore + 1);
            QCOMPARE(QString::fromStdString(stored.entries->back().value("title", "")),
                     QStringLiteral("Added"));
            did << QStringLiteral("day entry: saved");
        } else {
            QCOMPARE(failed.count(), 1);
            QVERIFY2(noticeText(week).startsWith(QStringLiteral("Could not save the week: ")),
                     qPrintable(noticeText(week)));
            QCOMPARE(projectBytes(), before);
            QVERIFY2(week->entryDialog() && week->entryDialog()->isOpen(), "the dialog keeps the input");
            did << QStringLiteral("day entry: refused (notice)");
            week->entryDialog()->dismiss();
        }
        stack()->pop();
        settle();
    }

    // A week added on the project page (it is on top again, and has read the document afresh).
    QCOMPARE(stack()->top(), detail);
    {
        const QByteArray before = projectBytes();
        const size_t rowsBefore = detail->rows().size();
        QSignalSpy changed(detail, &ProjectDetailPage::projectChanged);
        QTest::mouseClick(detail->findChild<FloatingButton *>(), Qt::LeftButton);
        settle();
        if (detail->readState() == ProjectDetailPage::ReadState::Failed) {
            QVERIFY(detail->loadStatus()->isFailureShown());
            QVERIFY(!detail->addButton()->isEnabled());
            QCOMPARE(projectBytes(), before);
            did << QStringLiteral("add week: refused (cannot read the file)");
        } else {
            QCOMPARE(changed.count(), 1);
            if (noticeText(detail).startsWith(QStringLiteral("Could not save the project: "))) {
                QCOMPARE(projectBytes(), before);
                did << QStringLiteral("add week: refused (notice)");
            } else {
                QVERIFY2(!mustFail, "the week was added");
                const Json stored = readJsonFile(documentPath);
                const std::vector<WeekRow> rows = weekRows(stored.at("weeks"));
                QCOMPARE(rows.size(), detail->rows().size());
                QCOMPARE(rows.size(), rowsBefore + 1);
                QCOMPARE(rows.back().number, qint64(rows.size()));
                did << QStringLiteral("add week: saved, %1 weeks").arg(rows.size());
            }
        }
    }

    // The project's report settings saved in the dialog.
    {
        const QByteArray before = projectBytes();
        detail->showSettingsDialog();
        settle();
        if (detail->readState() == ProjectDetailPage::ReadState::Failed) {
            QVERIFY(!detail->settingsDialog());
            QVERIFY(!detail->settingsButton()->isEnabled());
            QCOMPARE(projectBytes(), before);
            did << QStringLiteral("project settings: refused (cannot read the file)");
        }
    }
    if (detail->readState() != ProjectDetailPage::ReadState::Failed) {
        const QByteArray before = projectBytes();
        const bool stored = QFileInfo(documentPath).isFile();
        QVERIFY(detail->settingsDialog());
        detail->settingsDialog()->field(QStringLiteral("guideName"))->setText(QStringLiteral("Dr. Rao"));
        QTest::mouseClick(detail->settingsDialog()->saveButton(), Qt::LeftButton);
        settle();
        if (!detail->settingsDialog()) {
            QVERIFY2(!mustFail || !stored, "the settings were saved");
            if (stored) {
                const Json stored = readJsonFile(documentPath).at("settings");
                QCOMPARE(QString::fromStdString(stored.at("guideName").get<std::string>()),
                         QStringLiteral("Dr. Rao"));
                // Every other value stored before is stored still, as text if it was none: the
                // dialog showed it, and the user changed only the guide.
                const Json old = parseJsonText(before).value("settings", Json());
                for (const char *key : {"companyName", "studentName", "collegeName", "internshipRole",
                                        "startDate", "endDate", "title"}) {
                    if (!old.is_object() || !old.contains(key) || old.at(key).is_null())
                        continue;
                    const Json &was = old.at(key);
                    const std::string expected = was.is_string() ? was.get<std::string>() : was.dump();
                    QVERIFY2(stored.at(key) == expected, key);
                }
            }
            if (!stored)
                QCOMPARE(projectBytes(), before); // nothing to store into: nothing is written
            did << (stored ? QStringLiteral("project settings: saved")
                           : QStringLiteral("project settings: kept in the page"));
        } else {
            QVERIFY2(noticeText(detail).startsWith(QStringLiteral("Could not save the settings: ")),
                     qPrintable(noticeText(detail)));
            QCOMPARE(projectBytes(), before);
            did << QStringLiteral("project settings: refused (notice)");
            detail->settingsDialog()->dismiss();
            settle();
        }
    }

    // The report saved on the preview.
    {
        const QByteArray before = projectBytes();
        auto *preview = push(new PdfPreviewPage(project));
        QSignalSpy saved(preview, &PdfPreviewPage::pdfSaved);
        QSignalSpy failed(preview, &PdfPreviewPage::pdfSaveFailed);
        QTest::mouseClick(preview->saveButton(), Qt::LeftButton);
        settle();
        if (saved.count() == 1) {
            QVERIFY2(!mustFail, "the PDF was saved");
            QVERIFY(noticeText(preview).startsWith(QStringLiteral("PDF Saved:\n")));
            QVERIFY(readBytes(saved.at(0).at(0).toString()).startsWith("%PDF-"));
            did << QStringLiteral("PDF: saved");
        } else {
            QCOMPARE(failed.count(), 1);
            QVERIFY2(noticeText(preview).startsWith(QStringLiteral("The PDF could not be saved: ")),
                     qPrintable(noticeText(preview)));
            did << QStringLiteral("PDF: refused (notice)");
        }
        QCOMPARE(projectBytes(), before);
        stack()->pop();
        settle();
    }

    // The application settings saved on the settings page.
    {
        const QString settingsPath = m_home->system() + QStringLiteral("/settings.json");
        const QByteArray before = readBytes(settingsPath);
        auto *settings = showTopLevel<SettingsPage>(HomePage::Settings);
        if (!settings->isLoaded()) {
            QVERIFY(settings->loadStatus()->isFailureShown());
            QVERIFY(!settings->saveButton()->isEnabled());
            QCOMPARE(readBytes(settingsPath), before);
            did << QStringLiteral("settings page: refused (cannot read the file)");
            goto attendance;
        }
        for (SettingsTextField *field : settings->findChildren<SettingsTextField *>()) {
            if (field->label() == QStringLiteral("Display Username"))
                field->setText(QStringLiteral("Hostile"));
            else if (field->text().trimmed().isEmpty())
                field->setText(QStringLiteral("filled"));
        }
        m_diagnostics.take();
        QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("saveConfigurationButton")),
                          Qt::LeftButton);
        settle();
        const QStringList written = m_diagnostics.take();
        if (noticeText(settings).startsWith(QStringLiteral("Configuration updated"))) {
            QVERIFY2(!mustFail, "the settings were saved");
            QCOMPARE(QString::fromStdString(readJsonFile(settingsPath).value("username", "")),
                     QStringLiteral("Hostile"));
            did << QStringLiteral("settings page: saved");
        } else {
            QCOMPARE(written.size(), 1);
            QVERIFY2(written.at(0).startsWith(QStringLiteral("Error writing engine settings: ")),
                     qPrintable(written.at(0)));
            QCOMPARE(readBytes(settingsPath), before);
            did << QStringLiteral("settings page: refused (diagnostic line)");
        }
    }

    // Attendance marked on the dashboard. A failed save of the streak writes a diagnostic line.
attendance : {
    const QString streakPath = m_home->system() + QStringLiteral("/streak.json");
    const QByteArray before = readBytes(streakPath);
    auto *dashboard = showTopLevel<DashBoardPage>(HomePage::Dashboard);
    if (dashboard->streakStatus() && dashboard->streakStatus()->isFailureShown()) {
        QVERIFY(!dashboard->attendanceButton()->isEnabled());
        QTest::mouseClick(dashboard->attendanceButton(), Qt::LeftButton);
        settle();
        QCOMPARE(readBytes(streakPath), before);
        did << QStringLiteral("attendance: refused (cannot read the file)");
        return;
    }
    if (!dashboard->attendanceButton()->isEnabled()) {
        did << QStringLiteral("attendance: already marked");
        return;
    }
    m_diagnostics.take();
    QTest::mouseClick(dashboard->attendanceButton(), Qt::LeftButton);
    settle();
    const QStringList written = m_diagnostics.take();
    if (noticeText(dashboard).startsWith(QStringLiteral("Attendance registered!"))) {
        QVERIFY2(!mustFail, "the streak was saved");
        const Json stored = readJsonFile(streakPath);
        QVERIFY(stored.at("currentStreak").is_number_integer());
        QVERIFY2(stored.at("currentStreak").get<qint64>() >= 1, stored.dump().c_str());
        did << QStringLiteral("attendance: saved, streak %1").arg(stored.at("currentStreak").get<qint64>());
    } else {
        QCOMPARE(written.size(), 1);
        QVERIFY2(written.at(0).startsWith(QStringLiteral("Error saving streak tracking: ")),
                 qPrintable(written.at(0)));
        QCOMPARE(readBytes(streakPath), before);
        did << QStringLiteral("attendance: refused (diagnostic line)");
    }
}
}

void TestHostileInput::everyPageSurvivesHostileWorkspaces()
{
    QFETCH(Files, files);
    FailureScope workspace(Failure::None, *m_home, files);
    const Files before = folderSnapshot(m_home->documents());
    openWindow();

    QStringList seen;
    visitEveryPage(seen);
    if (QTest::currentTestFailed())
        return;
    // Looking writes nothing; the pages only create the workspace's missing folders.
    Files after = folderSnapshot(m_home->documents());
    for (const char *folder : {"Quillmark", "Quillmark/projects", "Quillmark/system"}) {
        if (!before.contains(folder) && after.value(folder) == "<folder>")
            after.remove(folder);
    }
    QVERIFY2(after == before, qPrintable(differences(before, after)));

    QStringList did;
    actOnEveryPage(false, did);
    qInfo("%s | %s | %s", QTest::currentDataTag(), qPrintable(seen.join(QStringLiteral("; "))),
          qPrintable(did.join(QStringLiteral("; "))));
    if (QTest::currentTestFailed())
        return;

    // Each action saved or was refused as this workspace calls for.
    QFETCH(Outcomes, outcomes);
    QCOMPARE(did.size(), outcomes.actions.size());
    for (qsizetype i = 0; i < did.size(); ++i)
        QCOMPARE(did.at(i), outcomes.actions.at(i));
}

// A 50 MB document (a week the pages show and a long member of its own) is read by every page
// like any other; the week page's save keeps all of it. Reading it takes seconds in a debug build,
// so only the pages that read it are visited, and the week page's save is the one action.
void TestHostileInput::aFiftyMegabyteDocument()
{
    QByteArray big = documentText(goodDocument());
    big.chop(2); // "\n}"
    big += ",\n  \"notes\": \"" + QByteArray(50 * 1024 * 1024, 'n') + "\"\n}";
    FailureScope workspace(Failure::None, *m_home, Files{{projectFile, big}});
    openWindow();

    auto *dashboard = qobject_cast<DashBoardPage *>(home()->currentPage());
    QCOMPARE(dashboard->statistics().totalHours, qint64(8));
    showTopLevel<ProjectsPage>(HomePage::Projects);
    auto *detail = push(new ProjectDetailPage(project));
    QCOMPARE(detail->rows().size(), size_t(1));
    auto *preview = push(new PdfPreviewPage(project));
    QVERIFY(preview->hasProject());
    stack()->pop();
    auto *week = push(new WeekDetailPage(project, 1));
    QCOMPARE(week->cards().size(), 1);
    QCOMPARE(projectBytes(), big);

    // Saving the week details unchanged writes the whole document again, byte for byte.
    week->editWeekTitle();
    QVERIFY(week->detailsDialog());
    QSignalSpy saved(week, &WeekDetailPage::weekSaved);
    QTest::mouseClick(week->detailsDialog()->saveButton(), Qt::LeftButton);
    settle();
    QCOMPARE(saved.count(), 1);
    const QByteArray stored = projectBytes();
    QCOMPARE(stored.size(), big.size());
    QVERIFY(stored == big);
}

void TestHostileInput::hostileProjectNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file"); // the document created in the projects folder; empty: refused

    QTest::newRow("dot dot") << ".."
                             << "...json";
    QTest::newRow("dot") << "."
                         << "..json";
    QTest::newRow("slash") << "a/b" << QString();
    QTest::newRow("relative step") << "../outside" << QString();
    QTest::newRow("absolute path") << "/tmp/x" << QString();
    QTest::newRow("backslash") << "a\\b" << QString();
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << QString();
    QTest::newRow("tab") << "a\tb" << QString();
    QTest::newRow("line break") << "a\nb" << QString();
    QTest::newRow("escape") << "a\x1b[31mb" << QString();
    QTest::newRow("DEL") << "a\x7f" << QString();
    QTest::newRow("CON") << "CON" << QString();
    QTest::newRow("nul lower case") << "nul" << QString();
    QTest::newRow("COM1") << "COM1" << QString();
    QTest::newRow("LPT9 with a suffix") << "LPT9.old" << QString();
    QTest::newRow("AUX blank-padded") << "  AUX  " << QString();
    QTest::newRow("CONSOLE is no device") << "CONSOLE"
                                          << "CONSOLE.json";
    QTest::newRow("CON with a word") << "CON tractor"
                                     << "CON_tractor.json";
    QTest::newRow("trailing dot") << "Report."
                                  << "Report..json";
    QTest::newRow("trailing blank") << "Report "
                                    << "Report.json";
    QTest::newRow("colon") << "Site: Visit" << QString();
    QTest::newRow("question mark") << "Why?" << QString();
    QTest::newRow("star") << "a*b" << QString();
    QTest::newRow("angle brackets") << "<b>" << QString();
    QTest::newRow("pipe") << "a|b" << QString();
    QTest::newRow("quotation mark") << "\"quoted\"" << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("Caf\u00e9 \u5de5\u7a0b")
                               << QStringLiteral("Caf\u00e9_\u5de5\u7a0b.json");
    QTest::newRow("very long") << QString(300, QLatin1Char('n')) << QString();
}

void TestHostileInput::hostileProjectNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, file);

    openWindow();
    auto *projects = showTopLevel<ProjectsPage>(HomePage::Projects);
    const Files before = folderSnapshot(m_home->documents());
    projects->addProject();
    NewProjectDialog *dialog = projects->newProjectDialog();
    QVERIFY(dialog);
    dialog->nameField()->setText(typed);
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    settle();

    const Files after = folderSnapshot(m_home->documents());
    if (file.isEmpty()) {
        // Refused with a message at the field that says why; nothing anywhere was written.
        const QString reason = dialog->nameField()->validationMessage();
        QVERIFY2(!reason.isEmpty(), "no reason given");
        QVERIFY(projects->newProjectDialog() && projects->newProjectDialog()->isOpen());
        QVERIFY2(after == before, qPrintable(differences(before, after)));
        qInfo("%s: refused: %s", QTest::currentDataTag(), qPrintable(reason));
    } else {
        // Created directly in the projects folder, listed, and opened again by its listed name.
        QCOMPARE(QDir(m_home->projects()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
        QTRY_VERIFY(!projects->newProjectDialog());
        QCOMPARE(projects->projects().size(), 1);
        const QString listed = projects->projects().at(0);
        auto *detail = push(new ProjectDetailPage(listed));
        detail->addWeek();
        settle();
        QCOMPARE(QDir(m_home->projects()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
        QCOMPARE(detail->rows().size(), size_t(1));
        qInfo("%s: created %s", QTest::currentDataTag(), qPrintable(file));
    }
}

void TestHostileInput::failedWritesShowANoticeAndLoseNothing_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<Files>("files");

    const Files workspace{{projectFile, documentText(goodDocument())},
                          {QStringLiteral("system/settings.json"), "{\n  \"username\": \"Ann\"\n}"},
                          {QStringLiteral("exports/Alpha_Report.pdf"), "%PDF-1.3 old report"}};
    // The limit holds for every file of the process: where the test's own output goes to a file
    // rather than a pipe (as under ctest), its lines would be lost, so the row is left out. POSIX
    // only: Windows has no file size limit (its own failures, a file held by another program and a
    // read-only document, are tried in test_json_file and test_week_detail_page).
#ifdef Q_OS_UNIX
    if (!outputIsAFile())
        QTest::newRow("full disk (file size limit)") << Failure::FileSizeLimit << workspace;
#endif
    if (canMount) {
        QTest::newRow("full disk (small file system)") << Failure::FullDisk << workspace;
        QTest::newRow("read-only workspace (read-only mount)") << Failure::ReadOnlyMount << workspace;
    }
#ifdef Q_OS_UNIX
    if (geteuid() != 0)
        QTest::newRow("read-only workspace (permissions)") << Failure::ReadOnlyPermissions << workspace;
#endif
}

void TestHostileInput::failedWritesShowANoticeAndLoseNothing()
{
    if (!QTest::currentDataTag())
        QSKIP("no way to make every write of this process fail here (file size limit, mounts: POSIX)");
    QFETCH(Failure, failure);
    QFETCH(Files, files);

    FailureScope scope(failure, *m_home, files);
    if (QTest::currentTestFailed())
        return;
    openWindow();
    // The pages are open and their folders exist before the writes start failing.
    auto *projects = showTopLevel<ProjectsPage>(HomePage::Projects);
    QCOMPARE(projects->projects(), QStringList{project});
    scope.engage();
    if (QTest::currentTestFailed())
        return;
    const Files before = folderSnapshot(m_home->workspace());

    // Creating a project.
    projects->addProject();
    projects->newProjectDialog()->nameField()->setText(QStringLiteral("Beta"));
    QTest::mouseClick(projects->newProjectDialog()->createButton(), Qt::LeftButton);
    settle();
    QVERIFY2(noticeText(projects).startsWith(QStringLiteral("Could not create the project: ")),
             qPrintable(noticeText(projects)));
    QVERIFY(projects->newProjectDialog()->isOpen());
    QCOMPARE(projects->projects(), QStringList{project});
    projects->newProjectDialog()->dismiss();
    settle();

    // Deleting a project: a read-only workspace refuses it. A full disk does not stop a delete, and
    // the checks that follow need the project, so it is not tried there.
    const bool readOnly = failure == Failure::ReadOnlyMount || failure == Failure::ReadOnlyPermissions;
    if (readOnly) {
        projects->confirmDeleteProject(project);
        QTest::mouseClick(ConfirmDialog::current(projects)->deleteButton(), Qt::LeftButton);
        settle();
        QVERIFY2(noticeText(projects).startsWith(QStringLiteral("Could not delete the project: ")),
                 qPrintable(noticeText(projects)));
        QCOMPARE(projects->projects(), QStringList{project});
    }

    QStringList did;
    actOnEveryPage(true, did);
    if (QTest::currentTestFailed())
        return;

    // Nothing was lost: every file is as it was.
    const Files after = folderSnapshot(m_home->workspace());
    QVERIFY2(after == before, qPrintable(differences(before, after)));
    scope.release();
    qInfo("%s | %s", QTest::currentDataTag(), qPrintable(did.join(QStringLiteral("; "))));
}

// A private mount namespace must be entered while the process has one thread only.
int main(int argc, char **argv)
{
#ifdef Q_OS_LINUX
    if (geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0)
        canMount = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
#endif
    QApplication app(argc, argv);
    TestHostileInput test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_hostile_input.moc"
