/*
 * Sets up the application's identity, icon and theme, then builds the main window, all in the
 * constructor; run shows the window and enters the event loop.
 */
#include "ui/quillmark_app.h"

#include "ui/shell/main_window.h"
#include "ui/theme/app_theme.h"

#include <QIcon>

namespace quillmark {

QuillmarkApp::QuillmarkApp(int &argc, char **argv) : m_app(argc, argv)
{
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmark"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmark.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillmark.Quillmark"));
    // The theme is applied before the window is made, so its widgets are built with it already in
    // place.
    AppTheme::lightTheme().apply(m_app);
    m_window = std::make_unique<MainWindow>();
}

QuillmarkApp::~QuillmarkApp() = default;

int QuillmarkApp::run()
{
    m_window->show();
    return QApplication::exec();
}

} // namespace quillmark
