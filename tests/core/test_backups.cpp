// Earlier versions of the documents: kept before each replace and delete while the setting is on,
// thinned to the newest 50 and the last of each day for 90 days, restored byte for byte (the version
// replaced by a restore kept too), and a backup that cannot be written stops the save.

#include "core/backups.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <nlohmann/json.hpp>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

QByteArray version(int number)
{
    return QStringLiteral("{\n  \"projectName\": \"Alpha\",\n  \"version\": %1\n}").arg(number).toUtf8();
}

void save(const QString &path, int number)
{
    writeFileAtomically(path, version(number));
}

QDateTime day(int offset, int hour = 9)
{
    return Clock::localDateTime(QDate(2026, 9, 1).addDays(offset), QTime(hour, 0));
}

} // namespace

class TestBackups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptBeforeEveryReplaceAndDelete()
    {
        TemporaryHome home;
        const QString path = home.projects() + QStringLiteral("/Alpha.json");
        QDir().mkpath(home.projects());
        {
            const ScopedClock clock(day(0, 9));
            save(path, 1); // nothing there before: nothing kept
        }
        QVERIFY(backupsOf(QStringLiteral("Alpha.json")).isEmpty());
        {
            const ScopedClock clock(day(0, 10));
            save(path, 2);
        }
        QList<Backup> backups = backupsOf(QStringLiteral("Alpha.json"));
        QCOMPARE(backups.size(), 1);
        QCOMPARE(readBytes(backups.first().path), version(1));
        QCOMPARE(backups.first().made, day(0, 10));
        {
            const ScopedClock clock(day(0, 11));
            deleteProjectDocument(ProjectFile(QStringLiteral("Alpha")));
        }
        backups = backupsOf(QStringLiteral("Alpha.json"));
        QCOMPARE(backups.size(), 2);
        QCOMPARE(readBytes(backups.first().path), version(2));
        QCOMPARE(deletedProjectsWithBackups(), QStringList{QStringLiteral("Alpha.json")});

        // Files elsewhere (reports, exports) have no earlier versions kept.
        QVERIFY(!isBackedUpDocument(home.exports() + QStringLiteral("/Alpha_Report.pdf")));
        QVERIFY(isBackedUpDocument(home.system() + QStringLiteral("/settings.json")));
        QVERIFY(isBackedUpDocument(home.system() + QStringLiteral("/streak.json")));
        QVERIFY(!isBackedUpDocument(home.system() + QStringLiteral("/other.json")));
    }

    void notKeptWithTheSettingOff()
    {
        TemporaryHome home;
        QVERIFY(writeBytes(home.system() + QStringLiteral("/settings.json"),
                           R"({"automaticLocalBackup": false})"));
        const QString path = home.projects() + QStringLiteral("/Alpha.json");
        QVERIFY(writeBytes(path, version(1)));
        save(path, 2);
        QVERIFY(!QFileInfo::exists(home.workspace() + QStringLiteral("/backups")));
    }

    // 200 saves, two a day over 100 days: the newest 50, and the last of each of the 90 days.
    void thinnedOverTwoHundredSaves()
    {
        TemporaryHome home;
        const QString path = home.projects() + QStringLiteral("/Alpha.json");
        QVERIFY(writeBytes(path, version(0)));
        for (int i = 0; i < 200; ++i) {
            const ScopedClock clock(day(i / 2, i % 2 ? 15 : 9));
            save(path, i + 1);
        }
        const QList<Backup> backups = backupsOf(QStringLiteral("Alpha.json"));
        // The newest 50 cover days 75 to 99 twice; days 10 to 74 keep their last (the afternoon's).
        QCOMPARE(backups.size(), 50 + 65);
        QCOMPARE(backups.first().made, day(99, 15));
        QCOMPARE(backups.at(49).made, day(75, 9));
        QCOMPARE(backups.at(50).made, day(74, 15));
        QCOMPARE(backups.last().made, day(10, 15));
        QCOMPARE(readBytes(backups.first().path), version(199));
    }

    void keepRule_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perDay");
        QTest::addColumn<int>("kept");
        QTest::newRow("few") << 10 << 3 << 10;
        QTest::newRow("fifty in one day") << 60 << 60 << 50;
        QTest::newRow("one a day for 200 days") << 200 << 1 << 90;
    }

    void keepRule()
    {
        QFETCH(int, count);
        QFETCH(int, perDay);
        const QDateTime now = day(300);
        QList<QDateTime> times;
        for (int i = 0; i < count; ++i)
            times << now.addDays(-(i / perDay)).addSecs(-60 * (i % perDay));
        const QList<bool> kept = backupsKept(times, now);
        QTEST(int(kept.count(true)), "kept");
    }

    void restoredByteForByte()
    {
        TemporaryHome home;
        const QString path = home.projects() + QStringLiteral("/Alpha.json");
        QVERIFY(writeBytes(path, version(1)));
        {
            const ScopedClock clock(day(0, 9));
            save(path, 2);
        }
        const Backup first = backupsOf(QStringLiteral("Alpha.json")).first();
        {
            const ScopedClock clock(day(0, 10));
            restoreBackup(first, path);
        }
        QCOMPARE(readBytes(path), version(1));
        // What the restore replaced is kept too.
        QCOMPARE(readBytes(backupsOf(QStringLiteral("Alpha.json")).first().path), version(2));
    }

    // A backup that cannot be written stops the save: the document keeps its bytes, and nothing is
    // made in the backups folder.
    void aFailedBackupStopsTheSave()
    {
        TemporaryHome home;
        const QString path = home.projects() + QStringLiteral("/Alpha.json");
        QVERIFY(writeBytes(path, version(1)));
        QVERIFY(writeBytes(home.workspace() + QStringLiteral("/backups"), "in the way"));
        QVERIFY_THROWS_EXCEPTION(FileWriteError, save(path, 2));
        QCOMPARE(readBytes(path), version(1));
        QVERIFY(QFileInfo(home.workspace() + QStringLiteral("/backups")).isFile());
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "test_backups.moc"
