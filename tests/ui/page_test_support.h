#pragma once

// Small helpers shared by the page tests: a window to put pages in, file access and waiting for
// the background file queue.

#include "core/file_queue.h"
#include "ui/widgets/notice_bar.h"

#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace quillmark::testing {

// Runs every queued file job and delivers its result.
inline void drainFileQueue()
{
    FileQueue::instance().waitForIdleForTesting();
    QCoreApplication::processEvents();
    FileQueue::instance().waitForIdleForTesting();
}

// The text of the notice on view in the window of `widget`, or an empty text.
inline QString noticeText(const QWidget *widget)
{
    NoticeBar *notice = NoticeBar::current(widget);
    return notice ? notice->text() : QString();
}

// Copies the sample workspace of the fixtures into the documents folder of `home`.
inline void copySampleWorkspace(const TemporaryHome &home)
{
    const QString source = QStringLiteral(QUILLMARK_FIXTURES_DIR "/sample-workspace/Quillmark");
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QVERIFY(writeBytes(home.workspace() + path.mid(source.size()), readBytes(path)));
    }
}

// Runs queued file jobs, deletes closed pages and delivers what is pending.
inline void settle()
{
    drainFileQueue();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace quillmark::testing
