#pragma once

// The root application object: creates the main window with the home page as its only content and
// applies the light theme. It holds no data.

#include <QApplication>
#include <memory>

namespace quillmark {

class MainWindow;

class QuillmarkApp
{
public:
    QuillmarkApp(int &argc, char **argv);
    ~QuillmarkApp();

    // Shows the main window and runs the event loop until the window closes.
    int run();

    MainWindow *mainWindow() const { return m_window.get(); }

private:
    QApplication m_app;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace quillmark
