// Writes a PNG of every page and dialog into the folder given as the first argument. Run it with a
// HOME whose documents folder holds a sample workspace (scripts/screenshots prepares one).

#include "ui/pages/home_page.h"
#include "ui/quillmark_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/page_stack.h"
#include "ui/shell/stacked_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>

using namespace quillmark;

namespace {

// Lets queued work (file jobs, layouts, animations) settle before a picture is taken.
void settle(int milliseconds = 400)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

struct Shot
{
    QString name;
    std::function<void(MainWindow &)> prepare;
};

} // namespace

int main(int argc, char *argv[])
{
    QuillmarkApp app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quillmark-screenshots OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(args.at(1));
    QDir().mkpath(out.path());

    MainWindow &window = *app.mainWindow();
    window.resize(1280, 800);
    window.show();
    settle();

    const auto select = [](int index) {
        return [index](MainWindow &w) {
            w.homePage()->setSelectedIndex(index);
        };
    };
    const QList<Shot> shots = {
        {QStringLiteral("01-dashboard"), select(HomePage::Dashboard)},
        {QStringLiteral("02-projects"), select(HomePage::Projects)},
        {QStringLiteral("03-settings"), select(HomePage::Settings)},
        {QStringLiteral("04-stacked-page"),
         [](MainWindow &w) {
             w.homePage()->setSelectedIndex(HomePage::Projects);
             w.pageStack()->push(new StackedPage(QStringLiteral("Site Visit Project")));
         }},
    };

    int failures = 0;
    for (const Shot &shot : shots) {
        shot.prepare(window);
        settle();
        const QString file = out.filePath(shot.name + QStringLiteral(".png"));
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            ++failures;
        }
        while (window.pageStack()->depth() > 0)
            window.pageStack()->pop();
        settle(50);
    }
    return failures == 0 ? 0 : 1;
}
