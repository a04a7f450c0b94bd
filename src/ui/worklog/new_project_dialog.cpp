#include "ui/worklog/new_project_dialog.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_header.h"
#include "ui/widgets/modern_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmark {

NewProjectDialog::NewProjectDialog(QWidget *over) : ModalOverlay(over, tr("New Project"))
{
    setObjectName(QStringLiteral("newProjectDialog"));
    auto *content = new QWidget;
    content->setFixedWidth(500);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 0);
    layout->setSpacing(20);

    addDialogHeader(layout, Glyph::Folder, tr("New Project"), content);

    m_name = modernField(QString(), tr("Project Name"), Glyph::DriveFileRenameOutline, {}, content);
    m_name->setObjectName(QStringLiteral("projectNameField"));
    // The field and the reason a name is refused (hidden while there is none) stand together.
    auto *named = new QVBoxLayout;
    named->setSpacing(4);
    named->addWidget(m_name);
    named->addWidget(fieldMessageLabel(m_name, content));
    layout->addLayout(named);

    // The buttons stay in view when the window is too small for the whole dialog.
    auto *buttonRow = new QWidget;
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(24, 20, 24, 24);
    buttons->setSpacing(12);
    m_cancel = outlinedButton(tr("Cancel"), buttonRow);
    m_create = accentButton(tr("Create Project"), std::nullopt, buttonRow);
    m_create->setObjectName(QStringLiteral("createProjectButton"));
    // Enter in the name field must not create the project: no button is a default button.
    m_cancel->setAutoDefault(false);
    m_create->setAutoDefault(false);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_create, 1);

    connect(m_cancel, &QPushButton::clicked, this, &ModalOverlay::dismiss);
    connect(m_create, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            Q_EMIT createRequested(m_name->text());
    });

    setContent(content, buttonRow);
    setAsksBeforeDiscarding(true);
    setInitialFocus(m_name);
}

} // namespace quillmark
