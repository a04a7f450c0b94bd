#include "core/document_session.h"

#include "core/file_watch.h"

namespace quillmark {

DocumentSession::DocumentSession(QObject *parent) : QObject(parent) {}

DocumentSession::~DocumentSession() = default;

void DocumentSession::watch(std::function<QString()> path)
{
    m_watchPath = std::move(path);
    if (m_hasRead)
        startWatch();
}

void DocumentSession::startWatch()
{
    if (m_watch) {
        m_watch->watch();
        return;
    }
    if (!m_watchPath)
        return;
    try {
        m_watch = new FileWatch(m_watchPath(), this);
    } catch (const std::exception &) {
        // No documents folder: there is no file to watch, and every read says so.
        return;
    }
    connect(m_watch, &FileWatch::changed, this, &DocumentSession::refresh);
}

void DocumentSession::load()
{
    m_state = ReadState::Reading;
    Q_EMIT readStarted();
    startRead(ReadKind::Load);
}

void DocumentSession::refresh()
{
    if (isIdle())
        startRead(ReadKind::Refresh);
}

void DocumentSession::startRead(ReadKind kind)
{
    if (m_post)
        m_post(kind, ++m_generation);
}

void DocumentSession::arrive(ReadKind kind, unsigned generation, const ReadFinding &finding,
                             const std::function<void()> &take)
{
    if (generation != m_generation)
        return;
    if (kind == ReadKind::Refresh) {
        // A failed refresh leaves the page as it is: its next save reads and checks the file again.
        // A page that took an edit meanwhile takes nothing; the edit's save merges with the file.
        if (finding.kind == ReadFinding::Kind::Unreadable || !isIdle())
            return;
        if (finding.kind == ReadFinding::Kind::NotWhole) {
            fail(finding, take);
            return;
        }
        if (!finding.version || *finding.version == m_version)
            return;
        m_version = *finding.version;
        take();
        return;
    }
    if (finding.kind != ReadFinding::Kind::Read) {
        fail(finding, finding.kind == ReadFinding::Kind::NotWhole ? take : std::function<void()>());
        return;
    }
    if (finding.version)
        m_version = *finding.version;
    take();
    m_state = ReadState::Read;
    m_hasRead = true;
    startWatch();
    Q_EMIT readEnded();
    m_changes.run();
}

void DocumentSession::fail(const ReadFinding &finding, const std::function<void()> &take)
{
    m_state = ReadState::Failed;
    m_failure = finding;
    // What a file not read whole could give is shown; nothing of it is ever written.
    if (take)
        take();
    const bool dropped = !m_changes.isEmpty();
    m_changes.clear();
    Q_EMIT readFailed(finding);
    if (dropped)
        Q_EMIT changeRefused();
}

void DocumentSession::whenSettled(std::function<void()> change, std::function<void()> dropped)
{
    if (m_state == ReadState::Failed) {
        if (dropped)
            dropped();
        Q_EMIT changeRefused();
        return;
    }
    m_changes.add(std::move(change), std::move(dropped));
}

} // namespace quillmark
