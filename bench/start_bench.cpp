// quillmark-bench start: the time from starting the process to the first painted frame of its
// window, for the application's main window and for a minimal widget window (a label), measured
// the same way in the same run. Each start is a child process of this one, started with a HOME of
// its own; the child prints a line when its window has been painted for the first time and
// exits, and the time is taken here from just before the start to the arrival of that line.

#include "ui_bench.h"

#include "ui/app/quillmark_app.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quillmark::bench {

namespace {

// Watches the paint events of the application: when a window has been painted for the first time,
// prints "painted" and the milliseconds since `clock` started, and ends the event loop. The line is
// printed once the event that painted the window has been handled, so the whole frame (children
// included) has been drawn and flushed.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(const QElapsedTimer &clock) : m_clock(clock) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("painted %.3f\n", double(m_clock.nsecsElapsed()) / 1e6);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    bool m_seen = false;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void copyTree(const QString &source, const QString &target)
{
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString copy = target + path.mid(source.size());
        QDir().mkpath(QFileInfo(copy).absolutePath());
        if (!QFile::copy(path, copy))
            throw std::runtime_error("cannot copy the sample workspace");
    }
}

// A HOME of its own with an empty Documents folder, as a fresh user has it.
struct Home
{
    QTemporaryDir dir;
    Home()
    {
        if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("Documents")))
            throw std::runtime_error("cannot make a temporary home");
    }
    QString documents() const { return dir.path() + QStringLiteral("/Documents"); }
};

struct Child
{
    double wallMs = 0;  // from before the start to the line, seen from here
    double innerMs = 0; // from the child's main() to its first frame, as the child measured it
};

Child runChild(const QString &kind, const Home &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.dir.path() + QStringLiteral("/.config"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    // The child's warnings (the offscreen platform has a few) are shown only when it fails.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({QStringLiteral("start-child"), kind});

    QElapsedTimer clock;
    clock.start();
    process.start();
    const auto failed = [&process](const std::string &what) {
        const QByteArray errors = process.readAllStandardError();
        std::fwrite(errors.constData(), 1, std::size_t(errors.size()), stderr);
        return std::runtime_error(what);
    };
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(30000))
            throw failed("the child printed no first frame: " + kind.toStdString());
    }
    Child child;
    child.wallMs = double(clock.nsecsElapsed()) / 1e6;
    const QList<QByteArray> words = process.readLine().trimmed().split(' ');
    if (words.value(0) != "painted")
        throw failed("unexpected line from the child");
    child.innerMs = words.value(1).toDouble();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        throw failed("the child did not end well: " + kind.toStdString());
    return child;
}

} // namespace

int startChild(int &argc, char **argv, const QStringList &args)
{
    QElapsedTimer clock;
    clock.start();
    const QString kind = args.value(0);
    if (kind == QLatin1String("minimal")) {
        QApplication app(argc, argv);
        FirstFrame frame(clock);
        app.installEventFilter(&frame);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Quillmark"), &window));
        window.resize(1280, 800); // the main window's size
        window.show();
        return app.exec();
    }
    if (kind == QLatin1String("app")) {
        // As the application's main() does.
        QuillmarkApp app(argc, argv);
        FirstFrame frame(clock);
        qApp->installEventFilter(&frame);
        return app.run();
    }
    return 2;
}

int startCommand(int &argc, char **argv, const QStringList &args)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, args.value(0, QStringLiteral("10")).toInt());
    Home empty;
    Home sample;
    copyTree(QStringLiteral(QUILLMARK_SAMPLE_WORKSPACE), sample.documents() + QStringLiteral("/Quillmark"));

    struct Case
    {
        const char *name;
        QString kind;
        const Home *home;
        std::vector<double> wall, inner;
    };
    std::vector<Case> cases{{"minimal", QStringLiteral("minimal"), &empty, {}, {}},
                            {"app", QStringLiteral("app"), &empty, {}, {}},
                            {"appSampleWorkspace", QStringLiteral("app"), &sample, {}, {}}};
    runChild(QStringLiteral("minimal"), empty); // warms the file cache; not counted
    runChild(QStringLiteral("app"), empty);
    for (int run = 0; run < runs; ++run) {
        // Alternating the order spreads any drift of the machine over all cases alike.
        for (std::size_t i = 0; i < cases.size(); ++i) {
            Case &c = cases[run % 2 ? cases.size() - 1 - i : i];
            const Child child = runChild(c.kind, *c.home);
            c.wall.push_back(child.wallMs);
            c.inner.push_back(child.innerMs);
        }
    }

    nlohmann::ordered_json out{{"runs", runs}};
    for (const Case &c : cases) {
        out[c.name] = {{"firstFrameMs", median(c.wall)}, {"inProcessMs", median(c.inner)}};
    }
    const double minimal = median(cases[0].wall);
    out["ratioApp"] = median(cases[1].wall) / minimal;
    out["ratioAppSampleWorkspace"] = median(cases[2].wall) / minimal;
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

} // namespace quillmark::bench
