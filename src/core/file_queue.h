#pragma once

// The one serial background queue for all file work: reads, writes, deletions, listings and folder
// creation run on a single background thread, one after another, in the order they were posted,
// so two writes of the same file never interleave or overtake each other.
//
// A job's result comes back on the thread of the context object (the UI thread) through the event
// loop, never inside post() itself. When the context is destroyed before the result arrives,
// nothing is delivered. An exception thrown by a job is caught on the background thread and
// delivered as a failed Outcome carrying its message; nothing escapes into the event loop.
//
//     FileQueue::instance().post(this,
//         [path] { return readJsonFile(path); },
//         [this](Outcome<nlohmann::ordered_json> outcome) { ... });

#include "core/errors.h"
#include "core/outcome.h"
#include "core/stored_version.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillmark {

class FileQueue
{
public:
    // The application's queue. At exit, jobs already posted still run to their end before the
    // application object is gone; their results are not delivered.
    static FileQueue &instance();

    // Runs `job` (T job()) on the queue, then `done(Outcome<T>)` on the context's thread if
    // `context` still exists. Must be called on `context`'s thread. `context` may be null for a job
    // whose result nobody waits for.
    template <class Job, class Done> void post(QObject *context, Job job, Done done);

    // Runs `job` on the queue; its result and any error are dropped.
    template <class Job> void post(Job job)
    {
        post(nullptr, std::move(job), [](auto) {});
    }

    // Blocks the calling thread until every job posted so far has run; their results are not
    // delivered. Only for the end of the user's session, when the system ends the program right
    // after: application code otherwise never blocks on the queue.
    void finishPostedWork();

    // For tests only: blocks the calling thread until every job posted so far, and every job that
    // their deliveries post in turn, has run and been delivered (delivering the results by
    // dispatching this thread's posted events). Application code never blocks on the queue.
    void waitForIdleForTesting();

    ~FileQueue();
    FileQueue(const FileQueue &) = delete;
    FileQueue &operator=(const FileQueue &) = delete;

private:
    FileQueue();
    void enqueue(QObject *context, std::function<void()> work, std::function<void()> deliver);

    template <class T, class Job> static Outcome<T> runJob(Job &job)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                job();
                return Outcome<void>::success();
            } else {
                return Outcome<T>::success(job());
            }
        } catch (const ChangedElsewhereError &error) {
            return Outcome<T>::failure(errorMessage(error), FailureKind::ChangedElsewhere);
        } catch (const FileReadError &error) {
            return Outcome<T>::failure(errorMessage(error), FailureKind::FileUnreadable);
        } catch (const std::exception &error) {
            return Outcome<T>::failure(errorMessage(error));
        } catch (...) {
            return Outcome<T>::failure(QStringLiteral("Unknown error"));
        }
    }

    struct Private;
    std::unique_ptr<Private> d;
};

template <class Job, class Done> void FileQueue::post(QObject *context, Job job, Done done)
{
    using T = std::invoke_result_t<Job &>;
    // Written by the job on the background thread, read by the delivery afterwards.
    auto result = std::make_shared<std::optional<Outcome<T>>>();
    std::function<void()> deliver;
    if (context) {
        deliver = [result, done = std::move(done)]() mutable {
            // A job that never ran (the pool refused it, or storing its result failed) has no
            // result: it is delivered as a failure, never read as an empty value.
            if (!result->has_value()) {
                done(Outcome<T>::failure(QStringLiteral("The file operation did not run")));
                return;
            }
            done(std::move(**result));
        };
    }
    enqueue(
        context, [result, job = std::move(job)]() mutable { result->emplace(runJob<T>(job)); },
        std::move(deliver));
}

} // namespace quillmark
