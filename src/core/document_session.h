#pragma once

// A page's hold on the one file it shows and changes (a project document, settings.json,
// streak.json). The session owns what every such page needs, so that each page keeps only what it
// shows:
// - the read: whether the file has been read, is being read, or could not be read; a read that
//   failed is tried again only when asked (the page's "Try Again");
// - the version of the file as last read or written, which every save checks against;
// - the changes the page asks for, run one at a time and only while the file is read and no save
//   of the page's is on its way; a change that cannot run (the file could not be read) is dropped,
//   and its `dropped` takes back what it marked on the page;
// - the watch: when another program changes the file while the page holds no edit (the page says
//   when it does), the file is read again and the page takes the new copy.
//
// The file work itself (reading, merging, writing) stays in the page's core functions and runs on
// the file queue; the session only decides when it runs and what its outcome means.

#include "core/change_queue.h"
#include "core/file_queue.h"
#include "core/stored_version.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

namespace quillmark {

class FileWatch;

// What a read found, in the terms the session needs. The page's reader says it for each outcome.
struct ReadFinding
{
    enum class Kind {
        // Taken: also an absent file, or one the page shows as empty (its saves then say why).
        Read,
        // The file is there but could not be read: nothing is known of it and nothing may be written.
        Unreadable,
        // Read, but it holds values the page cannot take whole: the page shows what it could read,
        // and nothing may be written over it.
        NotWhole,
    };
    Kind kind = Kind::Read;
    std::optional<FileVersion> version; // the version read, when the read tells it
    QString error;                      // Unreadable, NotWhole: why
    QString path;                       // NotWhole: the file, to show it in the file manager

    // The finding of a read whose job fails only for a file there but unreadable (the document's
    // weeks and settings are then unknown, not empty), and that says in its value the version it
    // read and, for a file read but not whole, why and where (`found(value)`: {version, invalid,
    // path}).
    template <class T, class Found> static ReadFinding of(const Outcome<T> &outcome, Found found)
    {
        ReadFinding finding;
        if (outcome.fileUnreadable()) {
            finding.kind = Kind::Unreadable;
            finding.error = outcome.error();
        } else if (outcome) {
            const auto [version, invalid, path] = found(outcome.value());
            finding.version = version;
            if (!invalid.isEmpty()) {
                finding.kind = Kind::NotWhole;
                finding.error = invalid;
                finding.path = path;
            }
        }
        return finding;
    }
};

class DocumentSession : public QObject
{
    Q_OBJECT

public:
    enum class ReadState { Reading, Read, Failed };
    // Why a read was made: the page's own load (first, Try Again, after its own undo), or a
    // refresh because the file changed.
    enum class ReadKind { Load, Refresh };

    explicit DocumentSession(QObject *parent);
    ~DocumentSession() override;

    // How the page reads its file. `makeJob(seen)` is called on the page's thread when a read
    // starts and returns the job to run on the file queue (`seen` is the version held for a refresh,
    // unknown for a load). `find(const Outcome<T> &)` says what the outcome means; `take(const
    // Outcome<T> &, ReadKind)` lets the page take it (a Read finding, or what a NotWhole read could
    // give), and is only called when the session has decided the page takes it.
    template <class MakeJob, class Find, class Take> void setReader(MakeJob makeJob, Find find, Take take);
    // What besides the session makes the page busy for a refresh (an open dialog, unsaved edits, a
    // page covered by another).
    void setIdleCheck(std::function<bool()> pageIdle) { m_pageIdle = std::move(pageIdle); }
    // Watches the file `path()` names from the first read that succeeds on (that read may make its
    // folder, and what changed before it is in it). A `path` that throws leaves the file unwatched.
    void watch(std::function<QString()> path);

    // Reads the file in full; the page shows it once read. Changes wait meanwhile.
    void load();
    // Reads the file again while the page is idle; the page takes it only when it is another
    // version than the one held, and only when the page is still idle once it arrives.
    void refresh();

    // Runs `change` once the file has been read and no save is on its way: at once, or after the
    // read or save on its way. While the file could not be read it is refused at once: `dropped`
    // runs instead and changeRefused() is sent. A waiting change dropped by a failed read runs its
    // `dropped` too.
    void whenSettled(std::function<void()> change, std::function<void()> dropped = {});
    // Runs `job` (a save, delete or undo) on the file queue, then `done(Outcome<T>)` on the page's
    // thread; changes wait meanwhile and run after `done`. `done` sets the version written
    // (setVersion), or leaves it as it was when nothing was.
    template <class Job, class Done> void save(Job job, Done done);

    ReadState readState() const { return m_state; }
    bool isRead() const { return m_state == ReadState::Read; }
    // Whether a read has been taken since the session began (the page then has something to show
    // while it reads again).
    bool hasRead() const { return m_hasRead; }
    bool isSaving() const { return m_saving > 0; }
    // Read, no save on its way and no change waiting: a change asked for now runs at once.
    bool isSettled() const { return isRead() && !isSaving() && m_changes.isEmpty(); }
    // Settled, and the page holds no edit of its own.
    bool isIdle() const { return isSettled() && (!m_pageIdle || m_pageIdle()); }
    const FileVersion &version() const { return m_version; }
    void setVersion(const FileVersion &version) { m_version = version; }
    // How the last read that failed ended (the finding of readFailed()).
    const ReadFinding &failure() const { return m_failure; }

Q_SIGNALS:
    // A load began: the page shows that it reads, and closes what would change the file.
    void readStarted();
    // A load was taken: the file is read and changes may run (they run right after this).
    void readEnded();
    // A load (or a refresh that found the file not whole) failed: nothing may be written until a
    // load succeeds. `finding` says why.
    void readFailed(const ReadFinding &finding);
    // Changes the user asked for were dropped (or refused) because the file could not be read: the
    // page says that nothing was changed.
    void changeRefused();

private:
    // Posts a read of `kind`; `post` is set by setReader.
    void startRead(ReadKind kind);
    // A read of `kind` and generation `generation` arrived with `finding`; `take` lets the page take
    // its outcome.
    void arrive(ReadKind kind, unsigned generation, const ReadFinding &finding,
                const std::function<void()> &take);
    void fail(const ReadFinding &finding, const std::function<void()> &take);
    void startWatch();

    std::function<void(ReadKind, unsigned)> m_post;
    std::function<bool()> m_pageIdle;
    std::function<QString()> m_watchPath;
    FileWatch *m_watch = nullptr;
    ReadState m_state = ReadState::Reading;
    bool m_hasRead = false;
    int m_saving = 0;
    // Only the newest read counts: one posted before another began is ignored when it arrives.
    unsigned m_generation = 0;
    FileVersion m_version;
    ReadFinding m_failure;
    ChangeQueue m_changes{[this] {
        return isRead() && !isSaving();
    }};
};

template <class MakeJob, class Find, class Take>
void DocumentSession::setReader(MakeJob makeJob, Find find, Take take)
{
    using Job = std::invoke_result_t<MakeJob &, const FileVersion &>;
    using T = std::invoke_result_t<Job &>;
    m_post = [this, makeJob = std::move(makeJob), find = std::move(find),
              take = std::move(take)](ReadKind kind, unsigned generation) mutable {
        FileQueue::instance().post(this, makeJob(kind == ReadKind::Refresh ? m_version : FileVersion()),
                                   [this, kind, generation, find, take](Outcome<T> outcome) {
                                       arrive(kind, generation, find(std::as_const(outcome)),
                                              [&] { take(std::as_const(outcome), kind); });
                                   });
    };
}

template <class Job, class Done> void DocumentSession::save(Job job, Done done)
{
    using T = std::invoke_result_t<Job &>;
    ++m_saving;
    FileQueue::instance().post(this, std::move(job),
                               [this, done = std::move(done)](Outcome<T> outcome) mutable {
                                   --m_saving;
                                   done(outcome);
                                   m_changes.run();
                               });
}

} // namespace quillmark
