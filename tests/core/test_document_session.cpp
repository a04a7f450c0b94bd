// The rules a page's hold on its file follows, without a window: when changes run, what a failed
// read does to them, which reads the page takes, and what another program's write brings.

#include "core/document_session.h"
#include "core/file_queue.h"
#include "core/json_file.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace quillmark;

namespace {

// A page in miniature: its file is a text file. A folder where the file should be cannot be read;
// a text starting with "!" is read but not whole.
struct Page
{
    explicit Page(const QString &path) : session(&context), path(path)
    {
        session.setReader(
            [path](const FileVersion &) {
                return [path] {
                    return readFileIfExists(path);
                };
            },
            [](const Outcome<std::optional<QByteArray>> &outcome) {
                ReadFinding finding;
                if (outcome.fileUnreadable()) {
                    finding.kind = ReadFinding::Kind::Unreadable;
                    finding.error = outcome.error();
                } else if (outcome && outcome.value() && outcome.value()->startsWith('!')) {
                    finding.kind = ReadFinding::Kind::NotWhole;
                    finding.error = QStringLiteral("not whole");
                } else if (outcome) {
                    finding.version = FileVersion::of(outcome.value());
                }
                return finding;
            },
            [this](const Outcome<std::optional<QByteArray>> &outcome, DocumentSession::ReadKind kind) {
                shown = outcome.value().value_or(QByteArray());
                taken.append(kind);
            });
        session.setIdleCheck([this] { return !editing; });
    }

    QObject context;
    DocumentSession session;
    QString path;
    QByteArray shown;
    QList<DocumentSession::ReadKind> taken;
    bool editing = false;
};

void writeText(const QString &path, const QByteArray &text)
{
    writeFileAtomically(path, text);
}

// Holds the file queue until released, so that what is posted after it waits.
class QueueHold
{
public:
    QueueHold()
    {
        FileQueue::instance().post([gate = m_gate] { gate->acquire(); });
    }
    ~QueueHold() { release(); }
    void release()
    {
        if (!m_released)
            m_gate->release();
        m_released = true;
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_released = false;
};

void settle()
{
    FileQueue::instance().waitForIdleForTesting();
}

} // namespace

class TestDocumentSession : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(QStringLiteral("document.txt")); }

private Q_SLOTS:
    void init()
    {
        QFile::remove(file());
        QDir(file()).removeRecursively();
    }

    // Changes asked for before the file is read wait for it, then run in order; a change asked for
    // while a save is on its way waits for the save, and acts on what it left.
    void changesWaitForTheReadAndEachSave()
    {
        writeText(file(), "one");
        Page page(file());
        QStringList ran;
        {
            QueueHold hold;
            page.session.load();
            QCOMPARE(page.session.readState(), DocumentSession::ReadState::Reading);
            page.session.whenSettled([&] {
                ran << QStringLiteral("first saw ") + QString::fromUtf8(page.shown);
                page.session.save(
                    [path = file()] {
                        writeText(path, "two");
                        return FileVersion::of(QByteArray("two"));
                    },
                    [&](const Outcome<FileVersion> &saved) {
                        page.session.setVersion(saved.value());
                        page.shown = "two";
                    });
            });
            page.session.whenSettled(
                [&] { ran << QStringLiteral("second saw ") + QString::fromUtf8(page.shown); });
            QVERIFY(ran.isEmpty());
        }
        settle();
        QCOMPARE(ran, QStringList({QStringLiteral("first saw one"), QStringLiteral("second saw two")}));
        QVERIFY(page.session.isSettled());
        QVERIFY(page.session.version() == FileVersion::of(QByteArray("two")));
    }

    // A file there but unreadable: waiting changes are dropped, each taking back its marks, the
    // page is told once; later changes are refused at once; a read that succeeds opens it again.
    void aFailedReadDropsAndRefusesChanges()
    {
        QVERIFY(QDir().mkpath(file())); // a folder where the document should be
        Page page(file());
        QSignalSpy failed(&page.session, &DocumentSession::readFailed);
        QSignalSpy refused(&page.session, &DocumentSession::changeRefused);
        QStringList dropped;
        bool ran = false;
        {
            QueueHold hold;
            page.session.load();
            page.session.whenSettled([&] { ran = true; }, [&] { dropped << QStringLiteral("a"); });
            page.session.whenSettled([&] { ran = true; }, [&] { dropped << QStringLiteral("b"); });
        }
        settle();
        QCOMPARE(page.session.readState(), DocumentSession::ReadState::Failed);
        QCOMPARE(failed.count(), 1);
        QVERIFY(page.session.failure().kind == ReadFinding::Kind::Unreadable);
        QVERIFY(page.taken.isEmpty()); // nothing of an unread file is shown
        QCOMPARE(dropped, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(refused.count(), 1);

        page.session.whenSettled([&] { ran = true; }, [&] { dropped << QStringLiteral("c"); });
        QCOMPARE(dropped.last(), QStringLiteral("c"));
        QCOMPARE(refused.count(), 2);
        QVERIFY(!ran);

        // Try Again, once the file can be read.
        QVERIFY(QDir(file()).removeRecursively());
        writeText(file(), "back");
        page.session.load();
        settle();
        QVERIFY(page.session.isRead());
        QCOMPARE(page.shown, QByteArray("back"));
        page.session.whenSettled([&] { ran = true; });
        QVERIFY(ran);
    }

    // A file read but not whole is shown as far as it could be read, and nothing may change it.
    void aFileNotWholeIsShownButClosed()
    {
        writeText(file(), "!half");
        Page page(file());
        page.session.load();
        settle();
        QCOMPARE(page.session.readState(), DocumentSession::ReadState::Failed);
        QCOMPARE(page.shown, QByteArray("!half"));
        bool ran = false;
        page.session.whenSettled([&] { ran = true; });
        QVERIFY(!ran);
    }

    // Only the newest read counts: Try Again pressed twice, or a load after a refresh was posted.
    void anOlderReadIsIgnored()
    {
        writeText(file(), "old");
        Page page(file());
        page.session.load();
        settle();
        QSignalSpy ended(&page.session, &DocumentSession::readEnded);
        {
            QueueHold hold;
            page.session.refresh();
            page.session.load();
            page.session.load();
        }
        settle();
        QCOMPARE(ended.count(), 1);
    }

    // A refresh is taken only when the file is another version, and only while the page is idle
    // when it arrives; a refresh that cannot read the file leaves the page as it is, one that finds
    // it not whole closes it.
    void refreshTakesOnlyANewVersionWhileIdle()
    {
        writeText(file(), "first");
        Page page(file());
        page.session.load();
        settle();
        page.taken.clear();

        page.session.refresh();
        settle();
        QVERIFY(page.taken.isEmpty()); // the same version

        writeText(file(), "second");
        {
            QueueHold hold;
            page.session.refresh();
            page.editing = true; // a dialog opened while the read was on its way
        }
        settle();
        QVERIFY(page.taken.isEmpty());
        page.session.refresh(); // not idle: no read at all
        settle();
        QVERIFY(page.taken.isEmpty());

        page.editing = false;
        page.session.refresh();
        settle();
        QCOMPARE(page.taken, QList({DocumentSession::ReadKind::Refresh}));
        QCOMPARE(page.shown, QByteArray("second"));
        QVERIFY(page.session.version() == FileVersion::of(QByteArray("second")));

        QFile::remove(file());
        QVERIFY(QDir().mkpath(file()));
        page.session.refresh();
        settle();
        QVERIFY(page.session.isRead());
        QCOMPARE(page.shown, QByteArray("second"));
        QVERIFY(QDir(file()).removeRecursively());

        writeText(file(), "!broken");
        page.session.refresh();
        settle();
        QCOMPARE(page.session.readState(), DocumentSession::ReadState::Failed);
    }

    // The watch starts with the first read (which may have made the folder), and another
    // program's write then shows by itself.
    void anotherProgramsWriteShows()
    {
        const QString folder = m_dir.filePath(QStringLiteral("later"));
        const QString path = folder + QStringLiteral("/document.txt");
        Page page(path);
        page.session.watch([path] { return path; });
        page.session.load();
        settle();
        QVERIFY(page.session.isRead());
        QVERIFY(QDir().mkpath(folder));
        // The folder did not exist at the first read: a second load watches it.
        page.session.load();
        settle();
        writeText(path, "theirs");
        QTRY_COMPARE_WITH_TIMEOUT(page.shown, QByteArray("theirs"), 5000);
    }
};

QTEST_GUILESS_MAIN(TestDocumentSession)
#include "test_document_session.moc"
