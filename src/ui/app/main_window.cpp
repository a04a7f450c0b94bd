/*
 * Sets the window's title and sizes, then fills it edge to edge with a page stack. The home page
 * is created as the stack's child and then made its root.
 */
#include "ui/app/main_window.h"

#include "ui/app/home_page.h"
#include "ui/navigation/page_stack.h"

#include <QVBoxLayout>

namespace quillmark {

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quillmark"));
    setMinimumSize(960, 600);
    resize(1280, 800);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new PageStack(this);
    layout->addWidget(m_stack);

    m_home = new HomePage(m_stack);
    m_stack->setRoot(m_home);
}

} // namespace quillmark
