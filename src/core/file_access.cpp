/*
 * Keeps one shared hook behind a mutex; an empty function is stored as a null pointer, which means
 * no hook.
 */
#include "core/file_access.h"

#include <QMutex>
#include <memory>

namespace quillmark {

namespace {

QMutex hookMutex;
std::shared_ptr<const FileAccessHook> currentHook;

} // namespace

void setFileAccessHook(FileAccessHook hook)
{
    auto next = hook ? std::make_shared<const FileAccessHook>(std::move(hook)) : nullptr;
    const QMutexLocker lock(&hookMutex);
    currentHook = std::move(next);
}

void checkFileAccess(FileOperation operation, const QString &path)
{
    std::shared_ptr<const FileAccessHook> hook;
    {
        // Only the pointer is copied under the lock, so a blocking hook does not hold up other
        // threads.
        const QMutexLocker lock(&hookMutex);
        hook = currentHook;
    }
    if (hook)
        (*hook)(operation, path);
}

} // namespace quillmark
