// One program per user: a second launch hands over to the running one, which brings its window
// forward, and ends with 0; a socket left by a crashed run is taken over; requests that are not the
// program's own are ignored.

#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/quillmark_app.h"
#include "ui/app/single_instance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <QWidget>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// A name of its own for each test, so that tests running side by side never meet.
QString uniqueName()
{
    return QStringLiteral("quillmark-test-") + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

// Whether something listens on `name`; connects without sending anything.
bool listening(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::socketName(name));
    const bool connected = socket.waitForConnected(200);
    socket.abort();
    return connected;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
#ifdef Q_OS_WIN
        // A pipe's server and its client in one thread: the connection waits on the server's own
        // event loop, which does not run meanwhile.
        if (QTest::currentTestFunction() != QLatin1String("bringForwardRestoresAMinimisedWindow"))
            QSKIP("a pipe server and its client cannot meet within one thread under Wine");
#endif
    }

    void secondHandsOverToTheFirst()
    {
        const QString name = uniqueName();
        SingleInstance first(name);
        QCOMPARE(first.start(), SingleInstance::Start::First);
        QSignalSpy activated(&first, &SingleInstance::activationRequested);

        SingleInstance second(name);
        QCOMPARE(second.start(), SingleInstance::Start::HandedOver);
        QTRY_COMPARE(activated.count(), 1);

        // So does every later launch.
        SingleInstance third(name);
        QCOMPARE(third.start(), SingleInstance::Start::HandedOver);
        QTRY_COMPARE(activated.count(), 2);
    }

    void nameFollowsTheHome()
    {
        const QString before = SingleInstance::defaultName();
        QCOMPARE(SingleInstance::defaultName(), before);
        TemporaryHome home;
#ifdef Q_OS_WIN
        QSKIP("Windows finds the home folder through its profile, which HOME does not move");
#endif
        QVERIFY(SingleInstance::defaultName() != before);
    }

    void strangersAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("another line") << QByteArray("quit\n");
        QTest::newRow("no line end") << QByteArray("activate");
        QTest::newRow("too long") << QByteArray("activate\n").repeated(100);
        QTest::newRow("nothing") << QByteArray();
    }
    void strangersAreIgnored()
    {
        QFETCH(QByteArray, request);
        const QString name = uniqueName();
        SingleInstance first(name);
        QCOMPARE(first.start(), SingleInstance::Start::First);
        QSignalSpy activated(&first, &SingleInstance::activationRequested);

        QLocalSocket socket;
        socket.connectToServer(SingleInstance::socketName(name));
        QVERIFY(socket.waitForConnected(2000));
        socket.write(request);
        socket.waitForBytesWritten(2000);
        QTest::qWait(200);
        socket.abort();
        QTest::qWait(100);
        QCOMPARE(activated.count(), 0);
        // It still listens and answers the program's own request.
        SingleInstance second(name);
        QCOMPARE(second.start(), SingleInstance::Start::HandedOver);
        QTRY_COMPARE(activated.count(), 1);
    }

    void socketOfACrashedRunIsTakenOver()
    {
#ifdef Q_OS_WIN
        QSKIP("named pipes leave nothing behind when a program ends");
#else
        // A crashed run leaves its socket file; nobody answers on it.
        const QString name = uniqueName();
        const QString path = SingleInstance::socketName(name);
        QFile leftover(path);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SingleInstance next(name);
        QCOMPARE(next.start(), SingleInstance::Start::First);
        QVERIFY(listening(name));
#endif
    }

    void bringForwardRestoresAMinimisedWindow()
    {
        QWidget window;
        window.resize(400, 300);
        window.showMinimized();
        QVERIFY(window.isMinimized());
        QuillmarkApp::bringForward(&window);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }

    void secondLaunchOfTheProgramEndsWithZero()
    {
#ifdef Q_OS_WIN
        QSKIP("under Wine the program would open the Wine user's own documents folder");
#else
        TemporaryHome home;
        QProcess first;
        first.setProgram(QStringLiteral(QUILLMARK_PROGRAM));
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start();
        QVERIFY(first.waitForStarted());
        const QString name = SingleInstance::defaultName();
        QTRY_VERIFY_WITH_TIMEOUT(listening(name), 30000);

        QProcess second;
        second.setProgram(QStringLiteral(QUILLMARK_PROGRAM));
        second.start();
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The first one runs on with its window.
        QTest::qWait(300);
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(listening(name));

        first.kill();
        first.waitForFinished(10000);
#endif
    }
};

QUILLMARK_WIDGET_TEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
