// The application settings file: defaults, loading with the partial rule, the exact text a save
// writes, and the streak purge, each against a temporary documents folder.

#include "core/application_settings.h"
#include "core/errors.h"
#include "core/json_file.h"
#include "support/diagnostic_lines.h"
#include "support/files.h"
#include "support/slow_folder.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <nlohmann/json.hpp>

using namespace quillmark;
using quillmark::testing::readBytes;
using quillmark::testing::TemporaryHome;
using quillmark::testing::writeBytes;

// Lets ApplicationSettings travel in a QVariant, which the "expected" column of load_data() and
// its QFETCH need. The macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(ApplicationSettings)

namespace {

// Settings compared through their text form, so that a failure shows which value differs.
QByteArray textOf(const ApplicationSettings &settings)
{
    return documentText(applicationSettingsRecord(settings));
}

// Makes the documents folder unknown: the system names a relative path.
void makeDocumentsFolderUnknown(TemporaryHome &home)
{
    home.makeDocumentsFolderRelative("relative/docs");
}

// Every setting away from its default, texts with blanks and non-ASCII letters, and a goal and a
// format that the page does not offer.
ApplicationSettings unusualSettings()
{
    // Describes the same settings as unusualText below. One test reads the text and expects these
    // values, another saves these values and expects the text, so a change to one needs the same
    // change in the other.
    ApplicationSettings settings;
    settings.username = QStringLiteral("  Zoë Ann ");
    settings.email = QStringLiteral(" ann@mail.test");
    settings.weeklyHoursGoal = 35;
    settings.enableOvertimeTracking = false;
    settings.autoMarkWeekendAttendance = true;
    settings.defaultExportFormat = QStringLiteral("XML");
    settings.includeEmptyWeeksInReports = true;
    settings.customExportPath = QStringLiteral("D:/Berichte/Übersicht ");
    settings.launchOnSystemStartup = true;
    settings.enableDesktopNotifications = false;
    settings.automaticLocalBackup = false;
    return settings;
}

// Compared byte for byte with a saved file, so the key order, the indent of two blanks and the
// missing line break at the end are all part of the expectation. load_data() also cuts and edits
// this text, so its exact spelling matters there too.
const QByteArray unusualText = R"({
  "username": "  Zoë Ann ",
  "email": " ann@mail.test",
  "weeklyHoursGoal": 35,
  "enableOvertimeTracking": false,
  "autoMarkWeekendAttendance": true,
  "defaultExportFormat": "XML",
  "includeEmptyWeeksInReports": true,
  "customExportPath": "D:/Berichte/Übersicht ",
  "launchOnSystemStartup": true,
  "enableDesktopNotifications": false,
  "automaticLocalBackup": false
})";

} // namespace

// Runs the settings functions on real files. Each test that touches the disk makes a
// TemporaryHome, puts files or obstacles into it, calls the function and then compares three
// things where they apply: the returned values, the bytes on disk and the diagnostic lines.
// Failures are expected to be reported in the result and in one diagnostic line, not thrown.
class TestApplicationSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so the line counts
    // below never include lines from an earlier test or row.
    void init() { m_diagnostics.clear(); }

    void defaults()
    {
        const ApplicationSettings settings;
        QCOMPARE(settings.username, QStringLiteral("Developer"));
        QVERIFY(settings.email.endsWith(QStringLiteral("@example.com")));
        QCOMPARE(settings.weeklyHoursGoal, 40);
        QCOMPARE(settings.defaultExportFormat, QStringLiteral("JSON"));
        QCOMPARE(settings.customExportPath, QString());
        // Compared as one list, so the order matters: overtime, weekend attendance, empty weeks,
        // startup, notifications, backup. Overtime and the last two are on by default.
        const QList<bool> switches = {settings.enableOvertimeTracking,     settings.autoMarkWeekendAttendance,
                                      settings.includeEmptyWeeksInReports, settings.launchOnSystemStartup,
                                      settings.enableDesktopNotifications, settings.automaticLocalBackup};
        QCOMPARE(switches, (QList<bool>{true, false, false, false, true, true}));
        QCOMPARE(weeklyHoursGoalChoices(), (QList<qint64>{20, 30, 40, 50, 60}));
        QCOMPARE(exportFormatChoices(), (QStringList{"JSON", "CSV", "PDF"}));
    }

    void noFileGivesTheExportsFolder()
    {
        TemporaryHome home;
        const ApplicationSettingsLoad load = loadApplicationSettings();
        ApplicationSettings expected;
        // Only a missing file brings in the exports folder. A fresh ApplicationSettings has an
        // empty path, and the "empty object" row of load_data() shows that a file without the key
        // leaves it empty.
        expected.customExportPath = QDir::toNativeSeparators(home.exports());
        QCOMPARE(textOf(load.settings), textOf(expected));
        QCOMPARE(load.error, QString());
        QCOMPARE(m_diagnostics.lines(), QStringList());
        // The lookup makes the system folder; neither the file nor the exports folder is created.
        QVERIFY(QFileInfo(home.system()).isDir());
        QVERIFY(!QFile::exists(home.system() + QStringLiteral("/settings.json")));
        QVERIFY(!QFile::exists(home.exports()));
    }

    void load_data()
    {
        // load() fetches the columns by these names and types, so both places have to agree.
        QTest::addColumn<QByteArray>("fileText");
        QTest::addColumn<ApplicationSettings>("expected");
        QTest::addColumn<bool>("fails");

        const ApplicationSettings defaults;
        ApplicationSettings ann;
        ann.username = QStringLiteral("Ann");
        QTest::newRow("every key") << unusualText << unusualSettings() << false;
        QTest::newRow("only username") << QByteArray(R"({"username": "Ann"})") << ann << false;
        QTest::newRow("empty object") << QByteArray("{}") << defaults << false;

        // A null counts as a missing key and not as a wrong type: the load goes on past it, and
        // only the email differs from the defaults.
        ApplicationSettings nulls;
        nulls.email = QStringLiteral("b@c.test");
        QTest::newRow("nulls give the defaults")
            << QByteArray(R"({"username": null, "email": "b@c.test", "weeklyHoursGoal": null,
                "enableOvertimeTracking": null, "customExportPath": null, "automaticLocalBackup": null})")
            << nulls << false;

        ApplicationSettings extra = ann;
        extra.launchOnSystemStartup = true;
        // A key that is not a setting is skipped whatever its type, so the array under "x" does
        // not stop the load.
        QTest::newRow("other keys ignored")
            << QByteArray(R"({"theme": "dark", "username": "Ann", "launchOnSystemStartup": true, "x": [1]})")
            << extra << false;

        // A wrong type stops the load there: the keys before it come from the file.
        ApplicationSettings beforeGoal;
        beforeGoal.username = QStringLiteral("Ann");
        beforeGoal.email = QStringLiteral("ann@mail.test");
        // The goal under test goes between the two parts. The tail holds a valid switch and a
        // valid path that both differ from the defaults, so a load that went on after the fault
        // would show in the comparison.
        const QByteArray head = R"({"username": "Ann", "email": "ann@mail.test", "weeklyHoursGoal": )";
        const QByteArray tail = R"(, "enableOvertimeTracking": false, "customExportPath": "/out"})";
        QTest::newRow("goal as text") << head + "\"40\"" + tail << beforeGoal << true;
        QTest::newRow("goal with a fraction") << head + "40.5" + tail << beforeGoal << true;
        // The value is whole, but JSON text with a decimal point parses as a floating-point
        // number, and the goal has to be an integer.
        QTest::newRow("goal written as 40.0") << head + "40.0" + tail << beforeGoal << true;
        QTest::newRow("goal as boolean") << head + "true" + tail << beforeGoal << true;

        // The path and the three settings after it go back to their defaults, since the load stops
        // at the path. The setting just before it, includeEmptyWeeksInReports, keeps the true from
        // the file.
        ApplicationSettings beforePath = unusualSettings();
        beforePath.customExportPath.clear();
        beforePath.launchOnSystemStartup = false;
        beforePath.enableDesktopNotifications = true;
        beforePath.automaticLocalBackup = true;
        QByteArray pathAsNumber = unusualText;
        // The quotes are part of the replaced text, so the value becomes the number 7 and not the
        // text "7".
        pathAsNumber.replace(R"("D:/Berichte/Übersicht ")", "7");
        QTest::newRow("path as number") << pathAsNumber << beforePath << true;

        ApplicationSettings beforeLast = unusualSettings();
        // Only the last setting falls back to its default of true; the ten before it were already
        // taken from the file.
        beforeLast.automaticLocalBackup = true;
        QByteArray lastAsText = unusualText;
        lastAsText.replace(R"("automaticLocalBackup": false)", R"("automaticLocalBackup": "no")");
        QTest::newRow("last switch as text") << lastAsText << beforeLast << true;

        // The keys are taken in their own order, not the file's: "email" comes before the fault.
        ApplicationSettings beforeSwitch = ann;
        // In the file the email stands after the faulty switch, yet it is expected in the result,
        // while a load in file order would have stopped before it.
        beforeSwitch.email = QStringLiteral("late@x.test");
        QTest::newRow("switch as number")
            << QByteArray(R"({"username": "Ann", "enableOvertimeTracking": 1, "email": "late@x.test"})")
            << beforeSwitch << true;

        // Faults before any key is read leave every default.
        QTest::newRow("not JSON") << QByteArray("username: Ann") << defaults << true;
        // The first 60 bytes hold the username and the email complete, but neither is taken: the
        // text has to parse as a whole before a key is read.
        QTest::newRow("cut off") << unusualText.left(60) << defaults << true;
        QTest::newRow("empty file") << QByteArray() << defaults << true;
        QTest::newRow("array") << QByteArray(R"([{"username": "Ann"}])") << defaults << true;
        // As a value null gives the default, but as the whole document it is valid JSON that is
        // not an object, so the load fails.
        QTest::newRow("null") << QByteArray("null") << defaults << true;
        // The byte 0xFF occurs in no valid UTF-8 sequence.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"username\": \"A\xff\"}") << defaults << true;
    }

    void load()
    {
        QFETCH(QByteArray, fileText);
        QFETCH(ApplicationSettings, expected);
        QFETCH(bool, fails);

        TemporaryHome home;
        QVERIFY(writeBytes(home.system() + QStringLiteral("/settings.json"), fileText));
        const ApplicationSettingsLoad load = loadApplicationSettings();
        QCOMPARE(textOf(load.settings), textOf(expected));
        // An error text is expected exactly in the rows marked as failing, so a partly loaded file
        // still reports its fault.
        QCOMPARE(load.error.isEmpty(), !fails);
        if (fails) {
            QCOMPARE(m_diagnostics.lines(),
                     QStringList{QStringLiteral("Error reading engine settings: ") + load.error});
        } else {
            QCOMPARE(m_diagnostics.lines(), QStringList());
        }
        QCOMPARE(readBytes(home.system() + QStringLiteral("/settings.json")), fileText); // never written
        // A file that is there and was read is never "unreadable", whatever it holds.
        QVERIFY(!load.unreadable);
    }

    void loadOfAFileThatCannotBeRead()
    {
        // Held by another program: the defaults are not what the file holds, and the load says so.
        TemporaryHome home;
        QVERIFY(writeBytes(home.system() + QStringLiteral("/settings.json"), R"({"username": "Ann"})"));
        ApplicationSettingsLoad load;
        {
            // The inner block ends the life of `folder` before the last load of this test, which
            // has to read the file again.
            quillmark::testing::SlowFolder folder;
            folder.failReads(1, QStringLiteral("in use"));
            load = loadApplicationSettings();
        }
        QVERIFY(load.unreadable);
        QVERIFY(load.error.contains(QStringLiteral("in use")));
        QCOMPARE(m_diagnostics.lines(),
                 QStringList{QStringLiteral("Error reading engine settings: ") + load.error});
        // The failed load has left the file as it was, and the next one finds the stored name.
        QVERIFY(loadApplicationSettings().settings.username == QStringLiteral("Ann"));
    }

    void loadWithoutAPath()
    {
        TemporaryHome home;
        // A file where the system folder belongs: the path cannot be formed.
        QVERIFY(writeBytes(home.system(), "not a folder"));
        const ApplicationSettingsLoad load = loadApplicationSettings();
        QCOMPARE(textOf(load.settings), textOf(ApplicationSettings{}));
        QVERIFY(!load.error.isEmpty());
        QCOMPARE(m_diagnostics.lines(),
                 QStringList{QStringLiteral("Error reading engine settings: ") + load.error});

        TemporaryHome unknown;
        makeDocumentsFolderUnknown(unknown);
        // Drops the line of the first load, so that the count of 1 below belongs to the second
        // load alone.
        m_diagnostics.clear();
        QCOMPARE(textOf(loadApplicationSettings().settings), textOf(ApplicationSettings{}));
        QCOMPARE(m_diagnostics.lines().size(), 1);
        QVERIFY(m_diagnostics.lines().at(0).startsWith(QStringLiteral("Error reading engine settings: ")));
    }

    void saveWritesTheExactText()
    {
        TemporaryHome home;
        // No workspace at all: the save creates the system folder with its parents.
        QVERIFY(!QFile::exists(home.workspace()));
        ApplicationSettings settings;
        // Taken as it stands and not through toNativeSeparators(): backslashes would be escaped in
        // the JSON text, and the plain replacement below would not match them.
        settings.customExportPath = home.exports();
        QVERIFY(saveApplicationSettings(settings));
        const QString path = home.system() + QStringLiteral("/settings.json");
        QByteArray expected = R"({
  "username": "Developer",
  "email": "developer@example.com",
  "weeklyHoursGoal": 40,
  "enableOvertimeTracking": true,
  "autoMarkWeekendAttendance": false,
  "defaultExportFormat": "JSON",
  "includeEmptyWeeksInReports": false,
  "customExportPath": "EXPORTS",
  "launchOnSystemStartup": false,
  "enableDesktopNotifications": true,
  "automaticLocalBackup": true
})";
        // The temporary folder differs between runs, so the expected text holds a marker that is
        // exchanged for the real path here.
        expected.replace("EXPORTS", home.exports().toUtf8());
        QCOMPARE(readBytes(path), expected);

        // A second save replaces the whole file; untrimmed and non-ASCII texts are written as held.
        QVERIFY(saveApplicationSettings(unusualSettings()));
        QCOMPARE(readBytes(path), unusualText);
        QCOMPARE(m_diagnostics.lines(), QStringList());
    }

    void unknownChoicesRoundTrip()
    {
        TemporaryHome home;
        const QString path = home.system() + QStringLiteral("/settings.json");
        // Keys in another order and an extra key: the save writes the eleven in their own order.
        QVERIFY(writeBytes(
            path, R"({"defaultExportFormat": "XML", "weeklyHoursGoal": 35, "old": 1, "username": "Ann"})"));
        ApplicationSettingsLoad load = loadApplicationSettings();
        QCOMPARE(load.settings.weeklyHoursGoal, 35);
        QCOMPARE(load.settings.defaultExportFormat, QStringLiteral("XML"));
        QVERIFY(saveApplicationSettings(load.settings));
        // ordered_json keeps the keys in file order. The plain json type sorts them by name, and
        // the check for "username" as the first key would then say nothing about the file.
        const nlohmann::ordered_json written = nlohmann::ordered_json::parse(readBytes(path).toStdString());
        QCOMPARE(written.size(), 11u);
        QCOMPARE(written.begin().key(), "username");
        QCOMPARE(written["weeklyHoursGoal"].get<int>(), 35);
        // The goal has to be written as 35 and not 35.0, because the next load would refuse a
        // number with a decimal point, as the "goal written as 40.0" row shows.
        QVERIFY(written["weeklyHoursGoal"].is_number_integer());
        QCOMPARE(written["defaultExportFormat"].get<std::string>(), "XML");
        QVERIFY(!written.contains("old"));
    }

    void saveFailures_data()
    {
        // The form of the text selects the obstacle in saveFailures(): empty makes the documents
        // folder unknown, a slash at the end makes a folder of that name, and anything else makes
        // a file.
        QTest::addColumn<QString>("blocker"); // what stands in the way, relative to the workspace
        QTest::newRow("file where the system folder belongs") << QStringLiteral("system");
        QTest::newRow("folder where the file belongs") << QStringLiteral("system/settings.json/");
        QTest::newRow("documents folder unknown") << QString();
    }

    void saveFailures()
    {
        QFETCH(QString, blocker);
        TemporaryHome home;
        if (blocker.isEmpty())
            makeDocumentsFolderUnknown(home);
        else if (blocker.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(home.workspace() + QLatin1Char('/') + blocker));
        else
            QVERIFY(writeBytes(home.workspace() + QLatin1Char('/') + blocker, "in the way"));

        QVERIFY(!saveApplicationSettings(ApplicationSettings{}));
        QCOMPARE(m_diagnostics.lines().size(), 1);
        QVERIFY2(m_diagnostics.lines().at(0).startsWith(QStringLiteral("Error writing engine settings: ")),
                 qPrintable(m_diagnostics.lines().at(0)));
        // Longer than the prefix alone, so the line also has to give a reason.
        QVERIFY(m_diagnostics.lines().at(0).size() >
                QStringLiteral("Error writing engine settings: ").size());
        // isFile() and not exists(), because in the second row a folder of that name is there by
        // design.
        QVERIFY(!QFileInfo(home.system() + QStringLiteral("/settings.json")).isFile());
    }

    void purge()
    {
        TemporaryHome home;
        const QString streak = home.system() + QStringLiteral("/streak.json");
        const QString settings = home.system() + QStringLiteral("/settings.json");
        QVERIFY(writeBytes(streak, R"({"currentStreak": 3})"));
        QVERIFY(writeBytes(settings, "{}"));

        QVERIFY(purgeStreakHistory().deleted);
        QVERIFY(!QFile::exists(streak));
        QCOMPARE(readBytes(settings), QByteArray("{}")); // the settings are not touched
        // A missing streak file is not an error: the second purge reports that nothing was deleted
        // and, as the next check shows, writes no diagnostic line.
        QVERIFY(!purgeStreakHistory().deleted);          // nothing left to delete
        QCOMPARE(m_diagnostics.lines(), QStringList());
    }

    void purgeCreatesNoFolder()
    {
        TemporaryHome home;
        const StreakPurge purge = purgeStreakHistory();
        QVERIFY(!purge.deleted);
        QVERIFY(purge.error.isEmpty());
        // Unlike a load, which makes the system folder while looking up its path, a purge in an
        // empty home leaves the disk as it was.
        QVERIFY(!QFile::exists(home.workspace()));
        QCOMPARE(m_diagnostics.lines(), QStringList());
    }

    void purgeWithoutDocumentsFolder()
    {
        TemporaryHome home;
        makeDocumentsFolderUnknown(home);
        // An unknown folder differs from a missing file: both give deleted as false, but only this
        // case sets an error and writes a line. A caller has to look at the error to tell them
        // apart.
        const StreakPurge purge = purgeStreakHistory();
        QVERIFY(!purge.deleted);
        QVERIFY(!purge.error.isEmpty()); // said on the page, not only logged
        QCOMPARE(m_diagnostics.lines().size(), 1);
        QVERIFY(m_diagnostics.lines().at(0).startsWith(QStringLiteral("Error purging data payload: ")));
    }

private:
    testing::DiagnosticLines m_diagnostics;
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestApplicationSettings)
#include "test_application_settings.moc"
