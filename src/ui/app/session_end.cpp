#include "ui/app/session_end.h"

#include "core/file_queue.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <windows.h>
#else
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quillmark {

namespace {

#ifdef Q_OS_WIN

class SessionEndFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        // The system ends the program soon after this message is answered: the writes on their
        // way are finished before it is.
        if (msg->message == WM_ENDSESSION && msg->wParam)
            FileQueue::instance().finishPostedWork();
        return false;
    }
};

#else

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only what is safe in a signal handler: the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

#endif

} // namespace

void installSessionEndHandlers()
{
#ifdef Q_OS_WIN
    static SessionEndFilter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
#else
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        // As when the window closes: the event loop ends, and the writes posted so far run to
        // their end before the program does.
        QCoreApplication::quit();
    });
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
#endif
}

void markProgramRunning()
{
#ifdef Q_OS_WIN
    // Never closed: the mark must last as long as the program, and goes with it.
    static const HANDLE mark = CreateMutexW(nullptr, FALSE, runningMarkName);
    Q_UNUSED(mark);
#endif
}

} // namespace quillmark
