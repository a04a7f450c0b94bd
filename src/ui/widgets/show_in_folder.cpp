/*
 * Sends a path to the desktop through two entry points, each of which first looks at its own
 * process-wide handler slot and, when that is filled, calls it and does nothing else. Otherwise,
 * showing a file goes through the one platform branch compiled in, and a missing file or a failed
 * launch falls through to opening the folder. The D-Bus branch learns of a failed call only later,
 * so its fallback runs from a callback.
 */
#include "ui/widgets/show_in_folder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#if defined(QUILLMARK_FILE_MANAGER_OVER_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#endif

namespace quillmark {

namespace {

// Returned by reference, so the setter fills the same object the caller tests. It is built on
// first use and starts empty, which means no override.
std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> current;
    return current;
}

std::function<void(const QString &)> &openHandler()
{
    static std::function<void(const QString &)> current;
    return current;
}

void openFolderOf(const QFileInfo &info)
{
    // absolutePath() drops the last component without touching the disk, so a file that is gone
    // still gives its folder: /home/a/b.pdf opens /home/a.
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace

void setShowInFolderHandler(std::function<void(const QString &path)> next)
{
    // Passing an empty function restores the real file manager.
    handler() = std::move(next);
}

void showFileInFolder(const QString &path)
{
    if (handler()) {
        handler()(path);
        return;
    }
    const QFileInfo info(path);
#if defined(Q_OS_WIN)
    if (info.exists() && QProcess::startDetached(QStringLiteral("explorer.exe"),
                                                 {QStringLiteral("/select,") +
                                                  QDir::toNativeSeparators(info.absoluteFilePath())}))
        return;
#elif defined(Q_OS_MACOS)
    if (info.exists() &&
        QProcess::startDetached(QStringLiteral("open"), {QStringLiteral("-R"), info.absoluteFilePath()}))
        return;
#elif defined(QUILLMARK_FILE_MANAGER_OVER_DBUS)
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (info.exists() && bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        // Answered without waiting: where no file manager answers, the folder opens instead.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000));
        // The function has returned by the time this runs, so `info` is captured by copy. No
        // answer within 3000 ms counts as an error too. The watcher has no parent and must delete
        // itself, deferred because it is still emitting the signal.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, info] {
            if (watcher->isError())
                openFolderOf(info);
            watcher->deleteLater();
        });
        return;
    }
#endif
    openFolderOf(info);
}

void setOpenFileHandler(std::function<void(const QString &path)> next)
{
    openHandler() = std::move(next);
}

void openFileInItsProgram(const QString &path)
{
    if (openHandler()) {
        openHandler()(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace quillmark
