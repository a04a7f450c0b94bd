/*
 * Sets up the main window with the home page as the root of a page stack, and holds back closing
 * while there are unsaved edits until the user agrees to discard them.
 */
#include "ui/app/main_window.h"

#include "ui/app/home_page.h"
#include "ui/navigation/page_stack.h"
#include "ui/widgets/confirm_dialog.h"

#include <QCloseEvent>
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
    m_stack->setRoot(m_home, [this] { m_home->focusCurrentPage(); });
}

bool MainWindow::hasUnsavedEdits() const
{
    for (const ModalOverlay *dialog : findChildren<ModalOverlay *>(Qt::FindDirectChildrenOnly)) {
        if (dialog->asksBeforeDiscarding() && dialog->hasEdits())
            return true;
    }
    // The home page counts only at depth 0, when no other page is stacked on it.
    return m_stack->depth() == 0 && m_home->hasUnsavedEdits();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_discardConfirmed || !hasUnsavedEdits()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    const ModalOverlay *top = ModalOverlay::topmost(this);
    if (top && top->objectName() == QLatin1String("discardQuestion"))
        return; // already asking
    ConfirmDialog::askToDiscard(this, [this](bool discard) {
        if (!discard)
            return;
        // Set before close(), which runs closeEvent() again; the edits are still there, so without
        // the flag the question would come up once more.
        m_discardConfirmed = true;
        close();
    });
}

} // namespace quillmark
