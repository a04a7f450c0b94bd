// The project exported as JSON and CSV, and the folder reports and exports go to: what each holds
// with the settings' "Include Empty Activity Iterations" off and on, the CSV read back by Python's
// csv module as a spreadsheet would read it and by LibreOffice when it is installed, and the output folder
// made, refused or kept to.

#include "core/application_settings.h"
#include "core/errors.h"
#include "core/project_export.h"
#include "core/workspace.h"
#include "support/files.h"
#include "support/host_tools.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <nlohmann/json.hpp>

using namespace quillmark;
using namespace quillmark::testing;
using Json = nlohmann::ordered_json;

namespace {

// Two weeks with entries in several scripts, with commas, quotes and line breaks, and an empty
// week between them; the period runs from Monday 7 to Sunday 13 December 2026.
Json document()
{
    const auto entry = [](int day, const char *date, Json hours, const char *title, const char *challenges,
                          const char *description) {
        return Json{{"day", day},
                    {"date", date},
                    {"hours", hours},
                    {"title", title},
                    {"challenges", challenges},
                    {"description", description}};
    };
    Json first = entry(
        1, "07-12-2026", 8, "Survey \"north\"", "Rain,\nthen wind",
        "\u0141ukasz \u017b\u00f3\u0142\u0107 \u00b7 \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
        "\u00b7 \u0420\u0443\u0441\u0441\u043a\u0438\u0439 \u00b7 \u05e2\u05d1\u05d5\u05d3\u05d4 \u00b7 "
        "\u0645\u0631\u062d\u0628\u0627 \u00b7 \u0939\u093f\u0928\u094d\u0926\u0940 \u00b7 "
        "\u5b9e\u4e60 \u00b7 \u65e5\u672c\u8a9e \u20b9500");
    return Json{
        {"projectName", "Site Visit"},
        {"weeks",
         Json::array(
             {Json{{"week", 1},
                   {"title", "Site, day one"},
                   {"weekSummary", ""},
                   {"entries", Json::array({first, entry(2, "08-12-2026", 7.5, "Drawings", "", "-")})}},
              Json{{"week", 2}, {"title", ""}, {"entries", Json::array()}},
              Json{{"week", 3},
                   {"title", "Pour"},
                   {"entries", Json::array({entry(1, "10-12-2026", 6, "Slab", "None", "Done")})}}})},
        {"settings", {{"startDate", "07-12-2026"}, {"endDate", "13-12-2026"}}},
        {"extra", {{"kept", true}}}};
}

using Rows = QList<QStringList>;

// The rows of a CSV file as Python's csv module reads them (as spreadsheet programs do).
Rows readBackByPython(const QByteArray &csv)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    if (!writeBytes(path, csv))
        return {};
    const ToolRun run = runTool(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import csv, json, sys\n"
             "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')))))"),
         path});
    Rows rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(run.output).array()) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

// The rows of the CSV file as LibreOffice reads them: it opens the file (UTF-8, comma, quote, every
// column as text, so that dates and hours stay as written) and saves it as CSV again, which Python
// reads back. Empty when LibreOffice is not installed.
Rows readBackByLibreOffice(const QByteArray &csv)
{
    if (hostTool(QStringLiteral("soffice")).isEmpty())
        return {};
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    const QString out = dir.filePath(QStringLiteral("out"));
    if (!QDir().mkpath(in) || !QDir().mkpath(out) || !writeBytes(in + QStringLiteral("/export.csv"), csv))
        return {};
    QString columns;
    for (int column = 1; column <= 10; ++column)
        columns += QStringLiteral("%1%2/2").arg(column > 1 ? QStringLiteral("/") : QString()).arg(column);
    const QString profile =
        QUrl::fromLocalFile(hostToolArgument(dir.filePath(QStringLiteral("profile")))).toString();
    const ToolRun run =
        runTool(QStringLiteral("soffice"),
                {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                 QStringLiteral("--norestore"), QStringLiteral("--infilter=CSV:44,34,76,1,") + columns,
                 QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                 QStringLiteral("--outdir"), out, in + QStringLiteral("/export.csv")});
    if (run.exitCode != 0)
        qWarning("soffice: %s", run.errors.constData());
    return readBackByPython(readBytes(out + QStringLiteral("/export.csv")));
}

const QStringList header{"Project", "Week",  "Week Title", "Day",        "Date",
                         "Weekday", "Hours", "Task",       "Challenges", "Description"};

} // namespace

Q_DECLARE_METATYPE(Rows)

class TestProjectExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(!hostTool(QStringLiteral("python3")).isEmpty(), "python3 is missing"); }

    void csv_data()
    {
        QTest::addColumn<bool>("includeEmpty");
        QTest::addColumn<Rows>("rows");
        const Json doc = document();
        const QString mixed =
            QString::fromStdString(doc["weeks"][0]["entries"][0]["description"].get<std::string>());
        const Rows entries{
            {"Site Visit", "1", "Site, day one", "1", "07-12-2026", "Monday", "8", "Survey \"north\"",
             "Rain,\nthen wind", mixed},
            {"Site Visit", "1", "Site, day one", "2", "08-12-2026", "Tuesday", "7.5", "Drawings", "", "-"},
        };
        const QStringList third{"Site Visit", "3", "Pour", "1",    "10-12-2026",
                                "Thursday",   "6", "Slab", "None", "Done"};
        QTest::newRow("off") << false << (Rows{header} + entries + Rows{third});
        Rows all{header};
        all += entries;
        all << QStringList{"Site Visit", "2", "", "", "", "", "", "", "", ""} << third;
        for (const auto &[date, weekday] :
             {std::pair{"09-12-2026", "Wednesday"}, std::pair{"11-12-2026", "Friday"},
              std::pair{"12-12-2026", "Saturday"}, std::pair{"13-12-2026", "Sunday"}})
            all << QStringList{"Site Visit", "", "", "", date, weekday, "", "", "", ""};
        QTest::newRow("on") << true << all;
    }

    void csv()
    {
        QFETCH(bool, includeEmpty);
        const QByteArray csv = projectCsvExport(document(), QStringLiteral("Site Visit"), includeEmpty);
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QVERIFY(csv.contains("\r\n"));
        QTEST(readBackByPython(csv), "rows");
        if (hostTool(QStringLiteral("soffice")).isEmpty())
            qInfo("LibreOffice is not installed: the CSV was read back by Python only");
        else
            QTEST(readBackByLibreOffice(csv), "rows");
    }

    void json_data()
    {
        QTest::addColumn<bool>("keepEmpty");
        QTest::addColumn<QList<int>>("weeks");
        QTest::newRow("off") << false << QList<int>{1, 3};
        QTest::newRow("on") << true << QList<int>{1, 2, 3};
    }

    void json()
    {
        QFETCH(bool, keepEmpty);
        const Json exported = Json::parse(projectJsonExport(document(), keepEmpty).toStdString());
        QList<int> weeks;
        for (const Json &week : exported["weeks"])
            weeks << week["week"].get<int>();
        QTEST(weeks, "weeks");
        // Everything else as stored, in its place.
        Json expected = document();
        expected["weeks"] = exported["weeks"];
        QVERIFY(exported == expected);
    }

    // Reports and exports go to the folder of the settings, made when missing; a folder that is not
    // a full path, or cannot be made, is refused and nothing is made anywhere.
    void outputFolderOfTheSettings()
    {
        TemporaryHome home;
        ApplicationSettings settings;
        QCOMPARE(reportFolderPath(settings), exportsDirectory(CreateMode::DontCreate));
        QCOMPARE(outputFolder(settings), exportsDirectory(CreateMode::DontCreate));
        QVERIFY(QFileInfo(home.exports()).isDir());

        const QString custom = home.path() + QStringLiteral("/Reports/2026");
        settings.customExportPath = QDir::toNativeSeparators(custom);
        QCOMPARE(outputFolder(settings), custom);
        QVERIFY(QFileInfo(custom).isDir());

        settings.customExportPath = QStringLiteral("relative/folder");
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, outputFolder(settings));
        QVERIFY(!QFileInfo::exists(QStringLiteral("relative")));

        QVERIFY(writeBytes(home.path() + QStringLiteral("/a file"), "x"));
        settings.customExportPath = home.path() + QStringLiteral("/a file/reports");
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, outputFolder(settings));
    }

    // exportProject reads the settings as they are now and writes into their folder.
    void exportIntoTheFolderOfTheSettings()
    {
        TemporaryHome home;
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Site_Visit.json"),
                           QByteArray::fromStdString(document().dump(2))));
        const QString custom = home.path() + QStringLiteral("/Out");
        QVERIFY(writeBytes(home.system() + QStringLiteral("/settings.json"),
                           QStringLiteral(R"({"customExportPath": "%1", "includeEmptyWeeksInReports": true})")
                               .arg(custom)
                               .toUtf8()));
        const QString csv = exportProject(ProjectFile(QStringLiteral("Site Visit")), ExportFormat::Csv);
        QCOMPARE(csv, custom + QStringLiteral("/Site Visit_Export.csv"));
        QCOMPARE(readBackByPython(readBytes(csv)).size(), 1 + 4 + 4);
        const QString json = exportProject(ProjectFile(QStringLiteral("Site Visit")), ExportFormat::Json);
        QCOMPARE(json, custom + QStringLiteral("/Site Visit_Export.json"));
        QCOMPARE(Json::parse(readBytes(json).toStdString())["weeks"].size(), 3u);
        QVERIFY(!QFileInfo::exists(home.exports()));
        QVERIFY_THROWS_EXCEPTION(QuillmarkError,
                                 exportProject(ProjectFile(QStringLiteral("None")), ExportFormat::Csv));
    }
};

QTEST_GUILESS_MAIN(TestProjectExport)
#include "test_project_export.moc"
