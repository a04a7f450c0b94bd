#pragma once

// The root application object: creates the main window with the home page as its only content and
// applies the light theme. It holds no data.

#include <QApplication>
#include <memory>

namespace quillmark {

class MainWindow;

class SingleInstance;

class QuillmarkApp
{
public:
    enum class Instances {
        Any,        // tools and tests: any number side by side
        OnePerUser, // the program: a second launch hands over to the running one
    };

    QuillmarkApp(int &argc, char **argv, Instances instances = Instances::Any);
    ~QuillmarkApp();

    // Shows the main window and runs the event loop until the window closes. A launch that handed
    // over to a running program returns 0 at once.
    int run();

    // Null in a launch that handed over.
    MainWindow *mainWindow() const { return m_window.get(); }

    // Shows `window` in front and active, restored when it was minimised.
    static void bringForward(QWidget *window);

private:
    QApplication m_app;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace quillmark
