#include "core/file_queue.h"

#include "core/diagnostics.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <atomic>

namespace quillmark {

struct FileQueue::Private
{
    QThreadPool pool;
    // Results that were posted with a context and are neither delivered nor dropped yet.
    std::atomic<int> pendingDeliveries{0};
};

namespace {

void deliverCaught(const std::function<void()> &deliver)
{
    // The receiver handles its own errors; this is the last guard before the event loop.
    try {
        deliver();
    } catch (const std::exception &error) {
        diagnostic(QStringLiteral("Unhandled error after a file operation: ") + errorMessage(error));
    } catch (...) {
        diagnostic(QStringLiteral("Unhandled error after a file operation"));
    }
}

} // namespace

FileQueue::FileQueue() : d(std::make_unique<Private>())
{
    // One thread: the jobs run strictly one after another, in the order they were posted.
    d->pool.setMaxThreadCount(1);
}

FileQueue::~FileQueue()
{
    d->pool.waitForDone();
}

FileQueue &FileQueue::instance()
{
    static FileQueue queue;
    static const bool registered = [] {
        // Let posted writes end while the application object still exists. Their results are not
        // delivered: the event loop has ended.
        qAddPostRoutine([] { instance().d->pool.waitForDone(); });
        return true;
    }();
    Q_UNUSED(registered);
    return queue;
}

void FileQueue::enqueue(QObject *context, std::function<void()> work, std::function<void()> deliver)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();

    if (context && deliver) {
        Q_ASSERT(context->thread() == QThread::currentThread());
        // The watcher is a child of the context: destroying the context destroys the watcher,
        // which detaches it from the future under the future's lock, so a result that arrives
        // later reaches nobody. The watcher is connected before the job starts, so the result is
        // always delivered through the event loop, never inside this call.
        auto *watcher = new QFutureWatcher<void>(context);
        d->pendingDeliveries.fetch_add(1);
        auto settled = std::make_shared<bool>(false);
        auto settle = [this, settled] {
            if (!*settled) {
                *settled = true;
                d->pendingDeliveries.fetch_sub(1);
            }
        };
        QObject::connect(watcher, &QObject::destroyed, settle);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [watcher, settle, deliver = std::move(deliver)] {
                             settle();
                             // The receiver may destroy the context while handling the result;
                             // the watcher must not die in the middle of its own signal.
                             watcher->setParent(nullptr);
                             watcher->deleteLater();
                             deliverCaught(deliver);
                         });
        watcher->setFuture(promise->future());
    }

    d->pool.start([promise, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            // work() reports its own errors through the outcome.
        }
        promise->finish();
    });
}

void FileQueue::finishPostedWork()
{
    d->pool.waitForDone();
}

void FileQueue::waitForIdleForTesting()
{
    for (;;) {
        d->pool.waitForDone();
        if (d->pendingDeliveries.load() == 0)
            return;
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace quillmark
