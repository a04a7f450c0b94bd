#pragma once

// Gives a test its own HOME (and XDG folders) so that the documents folder lookup lands in a
// fresh temporary directory and nothing touches the real user's files.
//
// On Linux and macOS the new HOME moves the documents folder, and tests may go on steering the
// real lookup through it (a user-dirs.dirs in the temporary home, a relative HOME). Windows asks
// its known-folder service, which no environment variable moves: there the documents folder
// override of core/workspace.h points at the temporary home's "Documents" for as long as this
// object lives. The destructor puts back the override that was in force before (none, unless
// temporary homes are nested) on every platform.

#include "core/workspace.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <optional>

namespace quillmark::testing {

class TemporaryHome
{
public:
    TemporaryHome()
    {
        m_oldOverride = documentsFolderOverride();
        m_oldHome = qgetenv("HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_oldDocuments = qgetenv("XDG_DOCUMENTS_DIR");
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/.config")).toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
        QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
#ifdef Q_OS_WIN
        m_documentsOverride = m_dir.path() + QStringLiteral("/Documents");
#endif
        setDocumentsFolderOverride(m_documentsOverride);
    }
    ~TemporaryHome()
    {
        setDocumentsFolderOverride(m_oldOverride);
        restore("HOME", m_oldHome);
        restore("XDG_CONFIG_HOME", m_oldConfig);
        restore("XDG_DOCUMENTS_DIR", m_oldDocuments);
    }
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    QString path() const
    {
        return m_dir.path();
    }

    // Makes the system answer `relative` (a relative path, or nothing) for the documents folder, so
    // that no workspace path can be formed: on Linux through the user's folder list
    // (user-dirs.dirs), elsewhere through the override, which goes through the same checks.
    void makeDocumentsFolderRelative(const QByteArray &relative)
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        QDir(m_dir.path()).mkpath(QStringLiteral(".config"));
        QFile file(m_dir.path() + QStringLiteral("/.config/user-dirs.dirs"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("XDG_DOCUMENTS_DIR=" + (relative.isEmpty() ? QByteArray() : '"' + relative + '"') +
                       '\n');
#else
        m_documentsOverride = QString::fromUtf8(relative);
        setDocumentsFolderOverride(m_documentsOverride);
#endif
    }
    // The documents folder as the application will see it.
    QString documents() const
    {
        return m_documentsOverride ? *m_documentsOverride
                                   : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QString workspace() const
    {
        return documents() + QStringLiteral("/Quillmark");
    }
    QString projects() const
    {
        return workspace() + QStringLiteral("/projects");
    }
    QString system() const
    {
        return workspace() + QStringLiteral("/system");
    }
    QString exports() const
    {
        return workspace() + QStringLiteral("/exports");
    }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_dir;
    std::optional<QString> m_documentsOverride;
    std::optional<QString> m_oldOverride;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
    QByteArray m_oldDocuments;
};

} // namespace quillmark::testing
