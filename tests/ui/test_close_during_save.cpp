// Closing the window while a save is on its way: the program ends only once the save has reached
// the file. The program runs as a process of its own (close_during_save.cpp), over the sample
// workspace in a temporary home.

#include "page_test_support.h"
#include "support/temporary_home.h"
#include "support/test_main.h"

#include <QProcess>
#include <QTest>

using namespace quillmark::testing;

class TestCloseDuringSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveLandsBeforeTheProgramEnds()
    {
        TemporaryHome home;
        copySampleWorkspace(home);
        const QString document = home.projects() + QStringLiteral("/Site_Visit.json");
        QVERIFY(!readBytes(document).contains("Saved while closing"));

#ifdef Q_OS_WIN
        QSKIP("under Wine the program would open the Wine user's own documents folder");
#else
        QProcess program;
        program.setProgram(QStringLiteral(QUILLMARK_CLOSE_DURING_SAVE_PROGRAM));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        QVERIFY(program.waitForStarted());
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(readBytes(document).contains("\"title\": \"Saved while closing\""),
                 "the program ended before its save reached the file");
#endif
    }

    // The end of the user's session (SIGTERM, as at a log-out or a shutdown) ends the program as
    // closing its window does: the save on its way reaches the file first.
    void saveLandsWhenTheSessionEnds()
    {
        TemporaryHome home;
        copySampleWorkspace(home);
        const QString document = home.projects() + QStringLiteral("/Site_Visit.json");
#ifdef Q_OS_WIN
        QSKIP("under Wine the program would open the Wine user's own documents folder");
#else
        QProcess program;
        program.setProgram(QStringLiteral(QUILLMARK_CLOSE_DURING_SAVE_PROGRAM));
        program.setArguments({QStringLiteral("--until-terminated")});
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.setReadChannel(QProcess::StandardOutput);
        program.start();
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() == QProcess::NotRunning, 30000);
        QCOMPARE(program.readLine().trimmed(), QByteArray("saving"));
        program.terminate();
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(readBytes(document).contains("\"title\": \"Saved while closing\""),
                 "the program ended before its save reached the file");
#endif
    }
};

QUILLMARK_WIDGET_TEST_MAIN(TestCloseDuringSave)
#include "test_close_during_save.moc"
