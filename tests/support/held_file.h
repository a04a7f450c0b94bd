#pragma once

// A file held open by another program, as a sync client, a virus scanner or an editor holds it:
// on Windows the program tests/support/hold_file.cpp opens the file without sharing its deletion,
// so that Windows refuses to replace or delete it until the program lets go.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quillmark::testing {

#ifdef QUILLMARK_HOLD_FILE_PROGRAM
class HeldFile
{
public:
    // Holds `path` for `milliseconds` from now on; held() says whether the program got hold of it.
    HeldFile(const QString &path, int milliseconds)
    {
        m_process.start(QStringLiteral(QUILLMARK_HOLD_FILE_PROGRAM), {path, QString::number(milliseconds)});
        m_held = m_process.waitForStarted(30000) && m_process.waitForReadyRead(30000) &&
                 m_process.readLine().trimmed() == "holding";
    }
    ~HeldFile()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool held() const { return m_held; }
    // Waits until the program has let go.
    bool released() { return m_process.waitForFinished(30000); }

private:
    QProcess m_process;
    bool m_held = false;
};
#endif

} // namespace quillmark::testing
