// The serial file queue: jobs run one at a time in the order posted, off the calling thread;
// results arrive later on the calling thread; errors arrive as messages; a destroyed context
// receives nothing.

#include "core/errors.h"
#include "core/file_access.h"
#include "core/file_queue.h"
#include "core/json_file.h"
#include "support/diagnostic_lines.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

using namespace quillmark;
using quillmark::testing::TemporaryHome;

// Drives the shared FileQueue with small jobs and checks what each one brings back. A test posts a
// context object, a job that runs off the test's thread and a receiver that gets an Outcome on the
// test's thread once its event loop runs. waitForIdleForTesting then ends the jobs and delivers
// their results, so the assertions after it can read locals that the lambdas filled by reference.
// Where timing matters, semaphores fix the order between the two threads.
class TestFileQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, even when an assertion
    // returned early. The queue is shared, so jobs left over from one test would otherwise run
    // into the next.
    void cleanup() { FileQueue::instance().waitForIdleForTesting(); }
    void runsInOrderOneAtATime();
    void deliversOnTheCallingThreadAfterPostReturns();
    void errorsArriveAsMessages_data();
    void errorsArriveAsMessages();
    void destroyedContextWhileJobRuns();
    void destroyedContextAfterJobEnded();
    void contextDestroyedByItsOwnDelivery();
    void failingDeliveryDoesNotEscape();
    void deliveryMayPostMore();
    void writesOfOneFileKeepTheirOrder();
    void unreadableFileIsToldApart_data();
    void unreadableFileIsToldApart();
    void resultThatCannotBeStoredArrivesAsFailure();
};

void TestFileQueue::runsInOrderOneAtATime()
{
    QObject context;
    constexpr int count = 200;
    // Only jobs write this vector, and it has no lock: it relies on the queue running one job at a
    // time and is read only after the wait. `delivered` belongs to the test's thread alone.
    std::vector<int> ran;
    std::vector<int> delivered;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    QThread *const mainThread = QThread::currentThread();
    std::atomic<int> onMainThread{0};

    for (int i = 0; i < count; ++i) {
        FileQueue::instance().post(
            &context,
            [&, i] {
                // fetch_add returns the count before the addition, so anything but 0 means another
                // job is between this line and fetch_sub. Breaches are counted rather than
                // asserted here, because the bare return inside QVERIFY does not fit a lambda that
                // returns int.
                if (running.fetch_add(1) != 0)
                    ++overlaps;
                if (QThread::currentThread() == mainThread)
                    ++onMainThread;
                if (i % 50 == 0)
                    QThread::msleep(5); // give a later job every chance to overtake
                ran.push_back(i);
                running.fetch_sub(1);
                return i * 2;
            },
            [&](Outcome<int> outcome) {
                // A failed check leaves only this lambda, not the test function; Qt Test still
                // records the failure.
                QVERIFY(outcome.ok());
                QCOMPARE(QThread::currentThread(), mainThread);
                // Halving undoes the job's doubling: job 7 returns 14 and 7 is stored. This shows
                // that each receiver gets the result of its own job.
                delivered.push_back(outcome.value() / 2);
            });
    }
    FileQueue::instance().waitForIdleForTesting();

    std::vector<int> expected(count);
    for (int i = 0; i < count; ++i)
        expected[std::size_t(i)] = i;
    QCOMPARE(ran, expected);
    QCOMPARE(delivered, expected);
    QCOMPARE(overlaps.load(), 0);
    QCOMPARE(onMainThread.load(), 0);
}

void TestFileQueue::deliversOnTheCallingThreadAfterPostReturns()
{
    QObject context;
    bool delivered = false;
    QSemaphore jobDone;
    FileQueue::instance().post(
        &context, [&] { jobDone.release(); },
        [&](Outcome<void> outcome) {
            QVERIFY(outcome.ok());
            delivered = true;
        });
    // The job has ended, but its result waits for the event loop.
    jobDone.acquire();
    // Sleeping does not run the event loop. It gives the queue time to hand over the result, so a
    // receiver called directly from the queue's thread would show up in the next check.
    QThread::msleep(20);
    QVERIFY(!delivered);
    // Runs the event loop until the flag is set or the macro's timeout passes.
    QTRY_VERIFY(delivered);
}

void TestFileQueue::errorsArriveAsMessages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");

    // `kind` selects the throwing branch in the test below, and `message` is the exact text the
    // receiver must see.
    QTest::newRow("QuillmarkError") << 0 << "Cannot write /x: disk full";
    QTest::newRow("standard error") << 1 << "bad thing";
    QTest::newRow("json error") << 2 << "[json.exception.type_error.302] type must be string, but is number";
    QTest::newRow("missing file") << 3
                                  << QStringLiteral("File not found: ") +
                                         QDir::toNativeSeparators("/nowhere.json");
    // The job throws an int, which has no message to pass on, so a fixed text takes its place.
    QTest::newRow("anything else") << 4 << "Unknown error";
}

void TestFileQueue::errorsArriveAsMessages()
{
    QFETCH(int, kind);
    QFETCH(QString, message);

    QObject context;
    // Stays empty if the receiver never runs, which keeps a lost delivery apart from a delivered
    // failure.
    std::optional<Outcome<QString>> received;
    FileQueue::instance().post(
        &context,
        [kind]() -> QString {
            switch (kind) {
            case 0:
                throw QuillmarkError(QStringLiteral("Cannot write /x: disk full"));
            case 1:
                throw std::runtime_error("bad thing");
            case 2:
                // Asking a JSON number for a string throws inside get(), so no value is returned.
                return QString::fromStdString(nlohmann::json(5).get<std::string>());
            case 3:
                readJsonFile(QStringLiteral("/nowhere.json"));
                // Reached only if the read does not throw. The successful outcome then fails the
                // ok() check, where falling through would throw 42 and blur the cause.
                return {};
            default:
                throw 42;
            }
        },
        [&](Outcome<QString> outcome) { received = std::move(outcome); });
    FileQueue::instance().waitForIdleForTesting();

    QVERIFY(received.has_value());
    QVERIFY(!received->ok());
    QCOMPARE(received->error(), message);

    // The queue keeps working after a failed job.
    bool next = false;
    FileQueue::instance().post(
        &context, [] { return 1; }, [&](Outcome<int> outcome) { next = outcome.ok(); });
    FileQueue::instance().waitForIdleForTesting();
    QVERIFY(next);
}

void TestFileQueue::destroyedContextWhileJobRuns()
{
    auto context = std::make_unique<QObject>();
    QSemaphore started;
    QSemaphore release;
    bool delivered = false;
    FileQueue::instance().post(
        context.get(),
        [&] {
            started.release();
            release.acquire();
            return 1;
        },
        [&](Outcome<int>) { delivered = true; });
    // Once this returns the job is running and blocked on `release`, so the context is destroyed
    // in the middle of the job. Releasing before the reset would let the job end first.
    started.acquire();
    context.reset();
    release.release();
    FileQueue::instance().waitForIdleForTesting();
    // Runs whatever is still queued for this thread, so a late delivery would set the flag before
    // it is checked.
    QCoreApplication::processEvents();
    QVERIFY(!delivered);
}

void TestFileQueue::destroyedContextAfterJobEnded()
{
    auto context = std::make_unique<QObject>();
    bool delivered = false;
    FileQueue::instance().post(
        context.get(), [] { return 1; }, [&](Outcome<int>) { delivered = true; });
    // A later job runs only after the first one has ended, so its result is on its way.
    QSemaphore secondRan;
    // This overload takes neither context nor receiver. The semaphore wait does not run the event
    // loop, so the first result cannot have been delivered when the context is reset.
    FileQueue::instance().post([&] { secondRan.release(); });
    secondRan.acquire();
    context.reset();
    FileQueue::instance().waitForIdleForTesting();
    QCoreApplication::processEvents();
    QVERIFY(!delivered);
}

void TestFileQueue::contextDestroyedByItsOwnDelivery()
{
    // QPointer turns null when its object is deleted, which the last check uses.
    QPointer<QObject> context = new QObject;
    bool delivered = false;
    FileQueue::instance().post(
        context.data(), [] { return 1; },
        [&](Outcome<int>) {
            delivered = true;
            // The context dies while its own receiver is still running, so the queue must not use
            // it after the receiver returns.
            delete context.data();
        });
    FileQueue::instance().waitForIdleForTesting();
    QVERIFY(delivered);
    QVERIFY(context.isNull());
}

void TestFileQueue::failingDeliveryDoesNotEscape()
{
    QStringList lines;
    {
        const testing::DiagnosticLines diagnostics;
        QObject context;
        FileQueue::instance().post(
            &context, [] { return 1; },
            [](Outcome<int>) { throw QuillmarkError(QStringLiteral("receiver failed")); });
        FileQueue::instance().waitForIdleForTesting();
        // The lines are copied out so that the checks run after the collector and the context are
        // gone.
        lines = diagnostics.lines();
    }
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().endsWith(QStringLiteral("receiver failed")), qPrintable(lines.first()));
}

void TestFileQueue::deliveryMayPostMore()
{
    QObject context;
    QStringList steps;
    FileQueue::instance().post(
        &context, [] { return QStringLiteral("read"); },
        [&](Outcome<QString> first) {
            steps.append(first.value());
            // Posted from inside a delivery, so this job does not exist yet when the wait below
            // begins. One wait must still cover both, or `steps` would hold only "read".
            FileQueue::instance().post(
                &context, [] { return QStringLiteral("write"); },
                [&](Outcome<QString> second) { steps.append(second.value()); });
        });
    FileQueue::instance().waitForIdleForTesting();
    QCOMPARE(steps, QStringList({"read", "write"}));
}

void TestFileQueue::writesOfOneFileKeepTheirOrder()
{
    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/Site_Visit.json");
    QObject context;
    int written = 0;
    for (int i = 1; i <= 50; ++i) {
        nlohmann::ordered_json document = nlohmann::ordered_json::object();
        document["n"] = i;
        // The padding shrinks from 4900 characters at i = 1 to none at i = 50. Leftover bytes of a
        // longer write would therefore break the JSON that is read at the end.
        document["padding"] = std::string(std::size_t(5000 - i * 100), 'x'); // later writes are shorter
        // Path and document are captured by value because the loop's document is gone before the
        // job needs it.
        FileQueue::instance().post(
            &context, [path, document] { writeJsonFile(path, document); },
            [&](Outcome<void> outcome) {
                QVERIFY(outcome.ok());
                ++written;
            });
    }
    std::optional<nlohmann::ordered_json> read;
    // Posted after the fifty writes, so serial order makes it see the last one, with n = 50.
    FileQueue::instance().post(
        &context, [path] { return readJsonFile(path); },
        [&](Outcome<nlohmann::ordered_json> outcome) { read = outcome.value(); });
    FileQueue::instance().waitForIdleForTesting();
    QCOMPARE(written, 50);
    QVERIFY(read.has_value());
    QCOMPARE((*read)["n"].get<int>(), 50);
}

void TestFileQueue::unreadableFileIsToldApart_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the file's content; empty: no file
    QTest::addColumn<bool>("readFails");   // the file is held by another program
    QTest::addColumn<QString>("result");   // "value", "none", "error" or "unreadable"

    QTest::newRow("a document") << QByteArray("{}") << false << "value";
    // readFails is true on purpose: the hook would throw if it were called, so "none" shows that
    // absence is settled before any read.
    QTest::newRow("no file") << QByteArray() << true << "none";
    QTest::newRow("not JSON") << QByteArray("{") << false << "error";
    QTest::newRow("held by another program") << QByteArray("{}") << true << "unreadable";
}

void TestFileQueue::unreadableFileIsToldApart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readFails);
    QFETCH(QString, result);

    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/document.json");
    if (!bytes.isEmpty()) {
        QVERIFY(testing::writeBytes(path, bytes));
    }
    // Atomic because the hook runs on the queue's thread while the test reads the count on its
    // own.
    std::atomic<int> calls{0};
    setFileAccessHook([&](FileOperation operation, const QString &) {
        ++calls;
        if (readFails && operation == FileOperation::Read)
            throw FileReadError(QStringLiteral("Cannot read: in use"));
    });
    QObject context;
    std::optional<Outcome<bool>> received;
    FileQueue::instance().post(
        &context, [path] { return readJsonFileIfExists(path).has_value(); },
        [&](Outcome<bool> outcome) { received = std::move(outcome); });
    FileQueue::instance().waitForIdleForTesting();
    // The hook holds references to locals of this function, so it is removed before any check can
    // return early, and only after the job has ended.
    setFileAccessHook({});

    QVERIFY(received.has_value());
    const QString got = received->ok()               ? (received->value() ? "value" : "none")
                        : received->fileUnreadable() ? "unreadable"
                                                     : "error";
    QCOMPARE(got, result);
    // An absent file is never read, so it can never look held.
    QCOMPARE(calls.load(), bytes.isEmpty() ? 0 : 1);
}

namespace {

// A value whose second move throws: the job's result is made, but cannot be stored for delivery.
struct Fragile
{
    int moves = 0;
    Fragile() = default;
    // The count travels with the value: the first move makes 1, the second makes 2 and throws.
    // `return Fragile()` builds the result in place and uses up no move.
    Fragile(Fragile &&other) : moves(other.moves + 1)
    {
        if (moves >= 2)
            throw std::runtime_error("cannot move");
    }
    Fragile &operator=(Fragile &&) = delete;
};

} // namespace

void TestFileQueue::resultThatCannotBeStoredArrivesAsFailure()
{
    QObject context;
    std::optional<bool> ok;
    FileQueue::instance().post(
        &context, [] { return Fragile(); }, [&](Outcome<Fragile> outcome) { ok = outcome.ok(); });
    FileQueue::instance().waitForIdleForTesting();
    // An optional that is still empty also fails this comparison, so the failure must really
    // arrive and not just be dropped.
    QCOMPARE(ok, std::optional<bool>(false));
}

QTEST_GUILESS_MAIN(TestFileQueue)
#include "test_file_queue.moc"
