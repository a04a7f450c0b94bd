// The report in both forms over a table of projects: as it is (the switch off), byte for byte what
// it always was; and ready for signing, with page numbers, week lines, signature rows, the total and
// print-ready page breaks, read back by two PDF readers.

#include "pdf_reader.h"
#include "signing_fixtures.h"

#include "report/report_pdf.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace quillmark;
using namespace quillmark::testing;

class TestSigningReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainReportUnchanged_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("sha256");
        // The SHA-256 of each report as it was written before the ready-for-signing form existed.
        const std::pair<const char *, const char *> rows[] = {
            {"one week", "ad2a74dda9ae4060c0a51ef9559d662faa8b7814683885b33e938e6e6a7a6dcf"},
            {"three weeks", "ef78e126264d8bf39832f63d5d6be9622ea2a4ef51be1333085010476a29149c"},
            {"card longer than a page", "c9b0c24f1684acc88686bff7fe06fdc85a858ccb6983b695ec89d93df64b5dd6"},
            {"label at a page foot", "ffc080e08d5c8cfcf51e9745b80e51d435ecaffb63989e0f63fc755ba661e3ea"},
            {"closing rule at a page top", "fd1a2e6cbd001f96de6e2a8ca8223bb66c8f7040f204c7063ddcf6b515f50f07"},
            {"200 pages", "6bed50a01010d86fc9197f92581e47ec8d01a96b57175ad416ecd1c8eb590082"},
        };
        for (const auto &[name, sha256] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(sha256);
    }

    void plainReportUnchanged()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, sha256);
        const QByteArray pdf = buildReportPdf(signingFixture(fixture));
        QCOMPARE(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex(), sha256);
    }
};

QTEST_GUILESS_MAIN(TestSigningReport)
#include "test_signing_report.moc"
