// The start-up entry: written for programs whose paths hold blanks and the characters a desktop
// entry reserves, read back as the same program, replaced, and removed. Under Wine the entry is the
// Run value of the user's registry.

#include "core/autostart.h"
#include "support/temporary_home.h"

#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

using namespace quillmark;
using namespace quillmark::testing;

class TestAutostart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("program");
#ifdef Q_OS_WIN
        QTest::newRow("plain") << QStringLiteral("C:/Program Files/Quillmark/quillmark.exe");
        QTest::newRow("non-ASCII") << QStringLiteral("C:/Users/Zoë/Apps/Quillmark/quillmark.exe");
#else
        QTest::newRow("plain") << QStringLiteral("/opt/quillmark/bin/quillmark");
        QTest::newRow("blanks") << QStringLiteral("/home/ann/My Apps/quillmark");
        QTest::newRow("reserved characters") << QStringLiteral("/home/ann/a\"b`c$d\\e%f/quillmark");
        QTest::newRow("non-ASCII") << QStringLiteral("/home/zoë/Программы/quillmark");
#endif
    }

    void roundTrip()
    {
        QFETCH(QString, program);
        TemporaryHome home;
        // Never left behind, whatever fails below (under Wine the entry would start at every boot).
        const auto cleanup = qScopeGuard([&] { setLaunchOnStartup(false, program); });
        setLaunchOnStartup(false, program);
        QVERIFY(launchOnStartupProgram().isEmpty());
        setLaunchOnStartup(true, program);
        QCOMPARE(launchOnStartupProgram(), program);
#ifndef Q_OS_WIN
        const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              QStringLiteral("/autostart/quillmark.desktop");
        QVERIFY(entry.startsWith(home.path()));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=" + desktopEntryExec(program).toUtf8() + "\n"));
        file.close();
#endif
        // Turned on again with another program, it starts that one.
        setLaunchOnStartup(true, program + QStringLiteral("-2"));
        QCOMPARE(launchOnStartupProgram(), program + QStringLiteral("-2"));
        setLaunchOnStartup(false, program);
        QVERIFY(launchOnStartupProgram().isEmpty());
        setLaunchOnStartup(false, program); // nothing to remove: nothing happens
    }

    void desktopEntryQuoting()
    {
        QCOMPARE(desktopEntryExec(QStringLiteral("/a b/c")), QStringLiteral("\"/a b/c\""));
        QCOMPARE(desktopEntryExec(QStringLiteral("/a\"$`\\%")), QStringLiteral("\"/a\\\"\\$\\`\\\\%%\""));
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
