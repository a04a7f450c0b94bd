#include "ui/widgets/show_in_folder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace quillmark {

namespace {

std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> current;
    return current;
}

} // namespace

void setShowInFolderHandler(std::function<void(const QString &path)> next)
{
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
#endif
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace quillmark
