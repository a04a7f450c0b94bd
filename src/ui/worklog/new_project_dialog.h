#pragma once

// The New Project dialog of the projects page: one name field, "Cancel" and "Create Project".
// Enter in the field does not create; only the button does. The page decides what a click on
// "Create Project" does (see ProjectsPage).

#include "ui/widgets/modal_overlay.h"

class QPushButton;

namespace quillmark {

class ModernField;

class NewProjectDialog : public ModalOverlay
{
    Q_OBJECT
public:
    explicit NewProjectDialog(QWidget *over);

    ModernField *nameField() const { return m_name; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *cancelButton() const { return m_cancel; }

    // While busy, further clicks on "Create Project" are ignored.
    void setBusy(bool busy)
    {
        m_busy = busy;
        setSaving(busy);
    }
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void createRequested(const QString &typedName);

private:
    ModernField *m_name;
    QPushButton *m_cancel;
    QPushButton *m_create;
    bool m_busy = false;
};

} // namespace quillmark
