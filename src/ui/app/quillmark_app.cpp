#include "ui/app/quillmark_app.h"

#include "core/file_queue.h"
#include "core/workspace.h"
#include "ui/app/day_reminder.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/app/session_end.h"
#include "ui/app/single_instance.h"
#include "ui/app/window_placement.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <functional>

namespace quillmark {

namespace {

// Runs `work` once `window` has been painted for the first time, after that frame is complete.
class AfterFirstFrame : public QObject
{
public:
    AfterFirstFrame(QWidget *window, std::function<void()> work) : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_work();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

QuillmarkApp::QuillmarkApp(int &argc, char **argv, Instances instances) : m_app(argc, argv)
{
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmark"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillmark.Quillmark"));
    if (instances == Instances::OnePerUser) {
        m_instance = std::make_unique<SingleInstance>();
        if (m_instance->start() == SingleInstance::Start::HandedOver)
            return;
        // The one program of this user: an installer finds it by this mark.
        markProgramRunning();
    }
    AppTheme::lightTheme().apply(m_app);
    m_window = std::make_unique<MainWindow>();
    if (m_instance) {
        QObject::connect(m_instance.get(), &SingleInstance::activationRequested, m_window.get(),
                         [window = m_window.get()] { bringForward(window); });
    }
    // The window icon is not part of the window's content: reading and decoding it (which first
    // loads the image format plugins) waits until the first frame is on the screen.
    new AfterFirstFrame(m_window.get(), [] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmark.png")));
        // What saves cut off by a crash or a kill left beside the documents goes, on the file queue
        // like every other file work (a running save of another program holds its file locked).
        FileQueue::instance().post([] { removeWorkspaceSaveLeftovers(); });
    });
    // The daily reminder, once the window is on the screen; a click on it shows the projects page
    // (when no page is open over the home page, whose work it would otherwise leave).
    auto *reminder = new DayReminder(
        [window = m_window.get()] {
            if (window->pageStack()->depth() == 0)
                window->homePage()->setSelectedIndex(HomePage::Projects);
            bringForward(window);
        },
        m_window.get());
    new AfterFirstFrame(m_window.get(), [reminder] { reminder->start(); });
    installSessionEndHandlers();
    // Where the window stood, kept for the next run (also when the session's end closes it).
    QObject::connect(&m_app, &QCoreApplication::aboutToQuit, m_window.get(),
                     [window = m_window.get()] { rememberWindowPlacement(window); });
}

QuillmarkApp::~QuillmarkApp() = default;

int QuillmarkApp::run()
{
    if (!m_window)
        return 0;
    // At most the work area of its screen, where it stood last time if that is on a screen now.
    if (applyWindowPlacement(m_window.get()))
        m_window->showMaximized();
    else
        m_window->show();
    new AfterFirstFrame(m_window.get(), [window = m_window.get()] { keepWindowOnScreen(window); });
    return QApplication::exec();
}

void QuillmarkApp::bringForward(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace quillmark
