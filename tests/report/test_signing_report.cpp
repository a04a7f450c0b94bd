// The report in both forms over a table of projects: as it is (the switch off), byte for byte what
// it always was; and ready for signing, with page numbers, week lines, signature rows, the total and
// print-ready page breaks, read back by two PDF readers.

#include "pdf_reader.h"
#include "signing_fixtures.h"

#include "report/report_pdf.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

const char *const fixtures[] = {"one week",
                                "three weeks",
                                "card longer than a page",
                                "label at a page foot",
                                "closing rule at a page top",
                                "summary longer than a page",
                                "week without entries",
                                "200 pages"};

SigningJson readyForSigning(SigningJson document)
{
    document["reportOptions"] = {{"readyForSigning", true}};
    return document;
}

QString hoursText(double hours)
{
    return QString::number(hours) + (hours == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours"));
}

// The line under a week's heading, worked out from the stored entries.
QString expectedWeekLine(const SigningJson &week)
{
    if (week["entries"].empty())
        return {}; // no dates, no hours: no line
    QDate first;
    QDate last;
    double hours = 0;
    for (const SigningJson &entry : week["entries"]) {
        const QDate date = QDate::fromString(QString::fromStdString(entry["date"].get<std::string>()),
                                             QStringLiteral("dd-MM-yyyy"));
        first = first.isValid() ? std::min(first, date) : date;
        last = last.isValid() ? std::max(last, date) : date;
        hours += entry["hours"].get<double>();
    }
    const QString dates = first == last
                              ? first.toString(QStringLiteral("dd-MM-yyyy"))
                              : first.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" \u2013 ") +
                                    last.toString(QStringLiteral("dd-MM-yyyy"));
    return dates + QStringLiteral(" \u00b7 ") + hoursText(hours);
}

QString expectedTotal(const SigningJson &document)
{
    double hours = 0;
    int days = 0;
    for (const SigningJson &week : document["weeks"]) {
        for (const SigningJson &entry : week["entries"]) {
            hours += entry["hours"].get<double>();
            ++days;
        }
    }
    const auto weeks = document["weeks"].size();
    return QStringLiteral("Total: %1 on %2 %3, %4 %5")
        .arg(hoursText(hours))
        .arg(days)
        .arg(days == 1 ? "day" : "days")
        .arg(weeks)
        .arg(weeks == 1 ? "week" : "weeks");
}

int occurrences(const QString &text, const QString &word)
{
    return int(text.count(
        QRegularExpression(QStringLiteral("\\b%1(?! Name)").arg(QRegularExpression::escape(word)))));
}

bool isCardBox(const layout::PageItem &item)
{
    const auto *box = std::get_if<layout::BoxItem>(&item);
    return box && box->fill == layout::Color{245, 245, 245};
}

} // namespace

class TestSigningReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"pdftotext", "pdfinfo", "qpdf", "mutool"})
            QVERIFY2(!hostTool(QLatin1String(tool)).isEmpty(),
                     qPrintable(
                         QStringLiteral("%1 is missing: run scripts/install-deps").arg(QLatin1String(tool))));
    }

    void plainReportUnchanged_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("sha256");
        QTest::addColumn<bool>("switchedOff");
        // The SHA-256 of each report as it was written before the ready-for-signing form existed.
        const std::pair<const char *, const char *> rows[] = {
            {"one week", "ad2a74dda9ae4060c0a51ef9559d662faa8b7814683885b33e938e6e6a7a6dcf"},
            {"three weeks", "ef78e126264d8bf39832f63d5d6be9622ea2a4ef51be1333085010476a29149c"},
            {"card longer than a page", "c9b0c24f1684acc88686bff7fe06fdc85a858ccb6983b695ec89d93df64b5dd6"},
            {"label at a page foot", "ffc080e08d5c8cfcf51e9745b80e51d435ecaffb63989e0f63fc755ba661e3ea"},
            {"closing rule at a page top",
             "fd1a2e6cbd001f96de6e2a8ca8223bb66c8f7040f204c7063ddcf6b515f50f07"},
            {"200 pages", "6bed50a01010d86fc9197f92581e47ec8d01a96b57175ad416ecd1c8eb590082"},
        };
        for (const auto &[name, sha256] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(sha256) << false;
        // The switch turned off again: the report as it always was.
        QTest::newRow("three weeks, switched off")
            << QStringLiteral("three weeks") << QByteArray(rows[1].second) << true;
    }

    void plainReportUnchanged()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, sha256);
        QFETCH(bool, switchedOff);
        SigningJson document = signingFixture(fixture);
        if (switchedOff)
            document["reportOptions"] = {{"readyForSigning", false}};
        const QByteArray pdf = buildReportPdf(document);
        QCOMPARE(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex(), sha256);
    }

    // Ready for signing: every page numbered "Page N of M" with the right M by both readers, the
    // student's name on every page, each week's line of dates and hours, one signature row per week
    // whole on its page, the total; and the print-ready breaks: a card going on over a page begins
    // its next box with its day, no label ends a page, no page opens with a rule or holds nothing to
    // read, nothing reaches past the printable area. The file carries its title, author, subject,
    // creator and language.
    void signedReport_data()
    {
        QTest::addColumn<QString>("fixture");
        for (const char *name : fixtures)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void signedReport()
    {
        QFETCH(QString, fixture);
        const SigningJson document = readyForSigning(signingFixture(fixture, true));
        const ReportContent content = ReportContent::fromDocument(document);
        QVERIFY(content.readyForSigning);
        std::size_t count = 0;
        const QByteArray pdf = buildReportPdf(content, &count);
        const PdfFile file(pdf);
        QCOMPARE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file.path()}).exitCode, 0);

        const QList<QStringList> poppler = file.pageLines();
        const QStringList mupdf = file.mupdfPages();
        QCOMPARE(qsizetype(poppler.size()), qsizetype(count));
        QCOMPARE(qsizetype(mupdf.size()), qsizetype(count));
        const int weeks = int(document["weeks"].size());
        int signatureRows = 0;
        for (int page = 0; page < int(count); ++page) {
            const QString number = QStringLiteral("Page %1 of %2").arg(page + 1).arg(count);
            const QString text = poppler[page].join(QLatin1Char('\n'));
            QVERIFY2(text.contains(number), qPrintable(number));
            QVERIFY2(mupdf[page].contains(number), qPrintable(number));
            QVERIFY2(text.contains(QStringLiteral("Aarav Mehta")), qPrintable(number));
            // A row drawn whole: its two boxes' titles, signing lines, dates and stamps together.
            const int guides = occurrences(text, QStringLiteral("Guide"));
            QCOMPARE(occurrences(text, QStringLiteral("College")), guides);
            QCOMPARE(occurrences(text, QStringLiteral("Signature")), 2 * guides);
            QCOMPARE(occurrences(text, QStringLiteral("Date:")), 2 * guides);
            QCOMPARE(occurrences(text, QStringLiteral("Stamp")), 2 * guides);
            signatureRows += guides;
        }
        QCOMPARE(signatureRows, weeks);
        const QString all = poppler.isEmpty() ? QString() : [&] {
            QStringList pages;
            for (const QStringList &lines : poppler)
                pages << lines.join(QLatin1Char('\n'));
            return pages.join(QLatin1Char('\n'));
        }();
        for (const SigningJson &week : document["weeks"]) {
            const QString line = expectedWeekLine(week);
            QVERIFY2(line.isEmpty() || all.contains(line), qPrintable(line));
        }
        QVERIFY2(poppler.last().join(QLatin1Char('\n')).contains(expectedTotal(document)),
                 qPrintable(expectedTotal(document)));
        QVERIFY(all.contains(QStringLiteral("Site Visit")));

        // The pages as laid out, before the footer is drawn over them.
        const layout::PageGeometry geometry = layout::PageGeometry::a4();
        const std::vector<layout::Page> pages = layoutReport(content, pdf::reportMetrics());
        QCOMPARE(pages.size(), count);
        int continued = 0;
        for (std::size_t page = 0; page < pages.size(); ++page) {
            const QString where = QStringLiteral("page %1").arg(page + 1);
            const QStringList lines = pageText(pages[page]);
            QVERIFY2(!lines.isEmpty(), qPrintable(where + QStringLiteral(" holds nothing to read")));
            QVERIFY2(!std::holds_alternative<layout::LineItem>(pages[page].items.front()),
                     qPrintable(where + QStringLiteral(" opens with a rule")));
            // (Its first line, or the second where the hours badge, set higher, reads first.)
            if (page > 0 && isCardBox(pages[page].items.front()))
                QVERIFY2(lines.first().startsWith(QStringLiteral("Day ")) ||
                             (lines.size() > 1 && lines[1].startsWith(QStringLiteral("Day "))),
                         qPrintable(where + QStringLiteral(" goes on with a card under no day: ") +
                                    lines.first()));
            continued += int(lines.filter(QStringLiteral(" (continued)")).size());
            if (page + 1 < pages.size()) {
                // Neither a label nor a week's heading or its line of dates and hours ends a page.
                static const QRegularExpression heading(
                    QStringLiteral("^(Week |\\d\\d-\\d\\d-\\d{4}|\\d+(\\.\\d+)? hours?$)"));
                const QString last = lines.last().trimmed();
                for (const char *label : {"Challenges", "Description", "Week Summary :"})
                    QVERIFY2(last != QLatin1String(label),
                             qPrintable(where + QStringLiteral(" ends on ") + last));
                QVERIFY2(!heading.match(last).hasMatch(),
                         qPrintable(where + QStringLiteral(" ends on ") + last));
            }
            for (const layout::PageItem &item : pages[page].items) {
                if (const auto *box = std::get_if<layout::BoxItem>(&item))
                    QVERIFY2(box->y + box->height <= geometry.height - geometry.margin + 0.01,
                             qPrintable(where + QStringLiteral(" is cut at its foot")));
            }
        }
        if (fixture == QLatin1String("card longer than a page")) // every page of the card after its first
            QVERIFY2(continued >= 1 && continued >= int(count) - 2, qPrintable(QString::number(continued)));

        const QMap<QString, QString> information = file.information();
        QCOMPARE(information.value(QStringLiteral("Title")),
                 QStringLiteral("Daily Work Report - Internship at Skyline"));
        QCOMPARE(information.value(QStringLiteral("Author")), QStringLiteral("Aarav Mehta"));
        QCOMPARE(information.value(QStringLiteral("Subject")), QStringLiteral("Internship report"));
        QCOMPARE(information.value(QStringLiteral("Creator")), QStringLiteral("Quillmark"));
        QCOMPARE(file.show(QStringLiteral("trailer/Root/Lang")), QStringLiteral("(en)"));
    }

    // What the plain report lacks and the signed one mends: the project's name where "Quillmark"
    // stood, and no dash after "Daily Work Report" when the title is empty; a week without dates or
    // hours has no line; hours that are not whole numbers add up.
    void signedTexts()
    {
        SigningJson document = readyForSigning(signingProject(2, 2, 10));
        document["settings"]["title"] = "";
        document["weeks"][0]["entries"][0]["hours"] = 7.5;
        document["weeks"][1]["entries"] = SigningJson::array({{{"day", 1}, {"title", "No date"}}});
        const ReportContent content = ReportContent::fromDocument(document);
        QCOMPARE(content.titleLine(), QStringLiteral("Daily Work Report"));
        QCOMPARE(content.projectHeading(), QStringLiteral("Site Visit"));
        QCOMPARE(content.weeks[0].signingLine(),
                 QStringLiteral("07-12-2026 \u2013 08-12-2026 \u00b7 15.5 hours"));
        QCOMPARE(content.weeks[1].signingLine(), QString());
        QCOMPARE(content.totalLine(), QStringLiteral("Total: 15.5 hours on 3 days, 2 weeks"));
        const PdfFile file(buildReportPdf(content));
        const QStringList first = file.pageLines().first();
        QVERIFY(first.contains(QStringLiteral("Daily Work Report")));
        QVERIFY(first.contains(QStringLiteral("Site Visit")));
        QVERIFY(!first.contains(QStringLiteral("Quillmark")));

        // Off, the same document reads as it always did.
        document.erase("reportOptions");
        const ReportContent plain = ReportContent::fromDocument(document);
        QCOMPARE(plain.titleLine(), QStringLiteral("Daily Work Report - "));
        QCOMPARE(plain.projectHeading(), QStringLiteral("Quillmark"));
    }

    // Only true turns it on; the language follows the script most of the text is in.
    void optionsAndLanguage_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("language");
        QTest::newRow("on") << QByteArray(R"({"readyForSigning": true})") << "Latin text" << true << "en";
        QTest::newRow("off") << QByteArray(R"({"readyForSigning": false})") << "Latin text" << false << "en";
        QTest::newRow("a text") << QByteArray(R"({"readyForSigning": "true"})") << "x" << false << "en";
        QTest::newRow("not an object") << QByteArray("true") << "x" << false << "en";
        QTest::newRow("other members")
            << QByteArray(R"({"x": 1, "readyForSigning": true})") << "x" << true << "en";
        QTest::newRow("Hindi") << QByteArray(R"({"readyForSigning": true})")
                               << QStringLiteral(
                                      "\u0915\u093E\u092E \u0915\u093F\u092F\u093E \u0917\u092F\u093E "
                                      "\u0914\u0930 \u092A\u0930\u0940\u0915\u094D\u0937\u0923")
                               << true << "hi";
        QTest::newRow("Japanese") << QByteArray(R"({"readyForSigning": true})")
                                  << QStringLiteral(
                                         "\u73FE\u5834\u3092\u8ABF\u67FB\u3057\u307E\u3057\u305F\u3002"
                                         "\u56F3\u9762\u3068\u7167\u5408\u3057\u307E\u3057\u305F")
                                  << true << "ja";
    }

    void optionsAndLanguage()
    {
        QFETCH(QByteArray, options);
        QFETCH(QString, description);
        QFETCH(bool, ready);
        QFETCH(QString, language);
        SigningJson document = signingProject(1, 2, 0);
        for (SigningJson &entry : document["weeks"][0]["entries"]) {
            entry["description"] = description.toStdString();
            entry["challenges"] = description.toStdString();
            entry["title"] = description.toStdString();
        }
        document["weeks"][0]["weekSummary"] = description.toStdString();
        document["reportOptions"] = SigningJson::parse(options.toStdString());
        const ReportContent content = ReportContent::fromDocument(document);
        QCOMPARE(content.readyForSigning, ready);
        if (ready)
            QCOMPARE(content.languageTag(), language);
    }
};

QTEST_GUILESS_MAIN(TestSigningReport)
#include "test_signing_report.moc"
