#pragma once

// Gives a test its own HOME (and XDG folders) so that the documents folder lookup lands in a
// fresh temporary directory and nothing touches the real user's files.

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace quillmark::testing {

class TemporaryHome
{
public:
    TemporaryHome()
    {
        m_oldHome = qgetenv("HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_oldDocuments = qgetenv("XDG_DOCUMENTS_DIR");
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/.config")).toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
        QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
    }
    ~TemporaryHome()
    {
        restore("HOME", m_oldHome);
        restore("XDG_CONFIG_HOME", m_oldConfig);
        restore("XDG_DOCUMENTS_DIR", m_oldDocuments);
    }
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    QString path() const { return m_dir.path(); }
    // The documents folder as the application will see it.
    QString documents() const { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
    QString workspace() const { return documents() + QStringLiteral("/Quillmark"); }
    QString projects() const { return workspace() + QStringLiteral("/projects"); }
    QString system() const { return workspace() + QStringLiteral("/system"); }
    QString exports() const { return workspace() + QStringLiteral("/exports"); }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
    QByteArray m_oldDocuments;
};

} // namespace quillmark::testing
