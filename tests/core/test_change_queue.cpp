// The queue of a page's changes: in the order asked, one at a time, never while a read or a save of
// the page is on its way, and nothing lost when a change asks for another.

#include "core/change_queue.h"

#include <QStringList>
#include <QTest>

using namespace quillmark;

class TestChangeQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsAtOnceWhenSettled();
    void waitsForASaveThenRunsInOrder();
    void aChangeAskedForByAChangeRunsAfterTheWaitingOnes();
    void clearDropsWhatWaits();
};

void TestChangeQueue::runsAtOnceWhenSettled()
{
    QStringList ran;
    ChangeQueue queue([] { return true; });
    queue.add([&] { ran << QStringLiteral("a"); });
    queue.add([&] { ran << QStringLiteral("b"); });
    QCOMPARE(ran, (QStringList{"a", "b"}));
    QVERIFY(queue.isEmpty());
}

void TestChangeQueue::waitsForASaveThenRunsInOrder()
{
    // Each change starts a save; the page calls run() when the save ends.
    bool reading = true;
    bool saving = false;
    QStringList ran;
    ChangeQueue queue([&] { return !reading && !saving; });
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        queue.add([&, name] {
            ran << name;
            saving = true;
        });
    }
    QVERIFY(ran.isEmpty()); // the read has not arrived

    reading = false;
    queue.run();
    QCOMPARE(ran, QStringList{"a"});
    queue.run(); // still saving: nothing more
    QCOMPARE(ran, QStringList{"a"});

    saving = false;
    queue.run();
    QCOMPARE(ran, (QStringList{"a", "b"}));
    saving = false;
    queue.run();
    QCOMPARE(ran, (QStringList{"a", "b", "c"}));
    QVERIFY(queue.isEmpty());
}

void TestChangeQueue::aChangeAskedForByAChangeRunsAfterTheWaitingOnes()
{
    bool settled = false;
    QStringList ran;
    ChangeQueue queue([&] { return settled; });
    queue.add([&] {
        ran << QStringLiteral("a");
        queue.add([&] { ran << QStringLiteral("a2"); });
    });
    queue.add([&] { ran << QStringLiteral("b"); });
    settled = true;
    queue.run();
    QCOMPARE(ran, (QStringList{"a", "b", "a2"}));
    QVERIFY(queue.isEmpty());
}

void TestChangeQueue::clearDropsWhatWaits()
{
    bool ran = false;
    bool settled = false;
    ChangeQueue queue([&] { return settled; });
    queue.add([&] { ran = true; });
    QVERIFY(!queue.isEmpty());
    queue.clear();
    settled = true;
    queue.run();
    QVERIFY(!ran);
}

QTEST_GUILESS_MAIN(TestChangeQueue)
#include "test_change_queue.moc"
