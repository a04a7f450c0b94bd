/*
 * Shows the project documents of the projects folder as rows and creates, deletes and restores
 * them. File work is posted to the `FileQueue` as a pair of functions: the first touches the
 * files, the second takes the outcome and updates the page. After a delete, an undo, a restore or
 * a successful create, the second one calls `loadProjects`, so the rows come from a fresh listing
 * and not from what the change was expected to do. `loadProjects` replaces `m_projects` and
 * `m_deleted`, rebuilds both sets of rows and emits `projectsLoaded`, which a create waits for
 * before it closes its dialog.
 */
#include "ui/worklog/projects_page.h"

#include "core/backups.h"

#include "core/delete_undo.h"
#include "core/diagnostics.h"
#include "core/display_path.h"
#include "core/file_queue.h"
#include "core/project_document.h"
#include "core/project_names.h"
#include "core/workspace.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/page_heading.h"
#include "ui/widgets/page_layout.h"
#include "ui/widgets/row_list.h"
#include "ui/worklog/new_project_dialog.h"
#include "ui/worklog/project_detail_page.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmark {

namespace {

constexpr int minimumAreaHeight = 600;

// The area of the rows: at least 600 high, and as high as its rows need. (A minimum height set on
// it would win over the rows' own, and squeeze them into each other once more are listed than fit.)
class ProjectsArea : public CardFrame
{
public:
    using CardFrame::CardFrame;
    QSize minimumSizeHint() const override { return atLeastTheArea(CardFrame::minimumSizeHint()); }
    QSize sizeHint() const override { return atLeastTheArea(CardFrame::sizeHint()); }

private:
    // Raises the height alone and leaves the width: a hint of 400 becomes 600, one of 900 stays
    // 900. Both hints go through here, so the preferred height cannot fall below the floor the
    // minimum has.
    static QSize atLeastTheArea(QSize size)
    {
        size.setHeight(std::max(size.height(), minimumAreaHeight));
        return size;
    }
};

// A project's row. When another file shows the same name, its file name stands under the name, and
// the row's names for assistive tools say it too.
QWidget *projectRow(const ProjectFile &project, bool nameShared, ProjectsPage *page, QWidget *parent)
{
    const QString name = project.displayName;
    // For two files that both show "a b", the row of "a_b.json" is spoken as "a b (a_b.json)". The
    // same text goes into the tooltip and the names of the row and its bin.
    QString spoken = nameShared ? QStringLiteral("%1 (%2)").arg(name, project.fileName) : name;
    if (project.notRegularFile)
        spoken += ProjectsPage::tr(", cannot be read");
    auto *row = new CardFrame(parent, CardFrame::Style::Row);
    row->setClickable(true, ProjectsPage::tr("Open project %1").arg(spoken));
    row->setMinimumHeight(64);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 8, 8, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // A long name ends in an ellipsis; the bin stays in view.
    auto *title = new ElidedLabel(name, row);
    // Names come from files, so text that looks like markup is shown as it stands.
    title->setTextFormat(Qt::PlainText);
    title->setFont(AppTheme::font(16, QFont::DemiBold));
    // With the width ignored, the layout does not count the text's length, so a long name cannot
    // push the row wider.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setToolTip(spoken);
    texts->addWidget(title);
    // There is one second line at most, and the problem goes before the file name. A shared name
    // is still told apart by the tooltip and the spoken name.
    if (project.notRegularFile) {
        auto *problem = new ElidedLabel(ProjectsPage::tr("Cannot be read: not a regular file"), row);
        problem->setObjectName(QStringLiteral("projectFileProblem"));
        problem->setTextFormat(Qt::PlainText);
        QPalette palette = problem->palette();
        palette.setColor(QPalette::WindowText, colors::error);
        problem->setPalette(palette);
        problem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(problem);
    } else if (nameShared) {
        auto *file = new ElidedLabel(project.fileName, row);
        file->setObjectName(QStringLiteral("projectFileName"));
        file->setTextFormat(Qt::PlainText);
        file->setForegroundRole(QPalette::PlaceholderText);
        file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(file);
    }
    layout->addLayout(texts, 1);
    // Delete on the focused row (or its bin) asks to delete the project, as the bin does.
    QToolButton *remove = addRowDeleteButton(row, layout, ProjectsPage::tr("Delete project %1").arg(spoken),
                                             ProjectsPage::tr("Delete project %1 (Delete)").arg(spoken));
    // The handlers hold a copy of `project`, not its index, so a row keeps acting on its own file
    // even after `m_projects` was replaced.
    QObject::connect(row, &CardFrame::clicked, page, [page, project] { page->openProject(project); });
    QObject::connect(remove, &QToolButton::clicked, page,
                     [page, project] { page->confirmDeleteProject(project); });
    return row;
}

} // namespace

ProjectsPage::ProjectsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("projectsPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // The whole page scrolls as one piece.
    QScrollArea *scroll = makeScrollArea(tr("Projects"), this);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(32, 32, 32, 96);
    layout->setSpacing(24);
    layout->addWidget(createPageHeading(tr("Projects"), content));

    auto *area = new ProjectsArea(content, CardFrame::Style::Area);
    area->setObjectName(QStringLiteral("projectsArea"));
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(20, 20, 20, 20);
    m_emptyText = new QLabel(tr("No Projects Found"), area);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setFont(AppTheme::font(16));
    m_emptyText->setForegroundRole(QPalette::PlaceholderText);
    // Stretch 1 gives the text the free height of the area, which centres it while there are no
    // rows.
    areaLayout->addWidget(m_emptyText, 1);
    m_rows = new RowList(12, area);
    m_rows->setObjectName(QStringLiteral("projectRows"));
    m_rows->setAccessibleName(tr("Project list"));
    areaLayout->addWidget(m_rows);
    // Stretch 0 yields to the empty text while that is visible; with the text hidden, this spacer
    // can take up the height left below the rows.
    areaLayout->addStretch(0);
    layout->addWidget(area);
    // Projects deleted whose earlier versions are kept, to bring back.
    m_deletedSection = new QWidget(content);
    m_deletedSection->setObjectName(QStringLiteral("deletedProjects"));
    auto *deletedLayout = new QVBoxLayout(m_deletedSection);
    deletedLayout->setContentsMargins(0, 0, 0, 0);
    deletedLayout->setSpacing(8);
    auto *deletedHeading = new QLabel(tr("Deleted projects with earlier versions"), m_deletedSection);
    deletedHeading->setFont(AppTheme::font(16, QFont::DemiBold));
    deletedLayout->addWidget(deletedHeading);
    m_deletedRows = new QVBoxLayout;
    m_deletedRows->setSpacing(6);
    deletedLayout->addLayout(m_deletedRows);
    // Stays hidden until a listing finds deleted projects; `rebuildDeletedRows` decides that from
    // then on.
    m_deletedSection->hide();
    layout->addWidget(m_deletedSection);
    layout->addStretch(1);
    scroll->setWidget(content);

    m_addButton =
        makeAddButton(this, tr("Add project"), tr("New project (Ctrl+N)"), [this] { addProject(); });
    // Tab goes row, its bin, next row, ..., and then the plus button.
    m_rows->setNextInTabOrder(m_addButton);

    // `m_projects` is still empty here, so this shows the empty text until the first listing
    // arrives.
    rebuildRows();
    loadProjects();
}

void ProjectsPage::loadProjects()
{
    using Listing = std::pair<QList<ProjectFile>, QStringList>;
    // One job takes both lists, and the members change in its completion. Code that needs the new
    // rows waits for `projectsLoaded` instead of reading them after this call.
    FileQueue::instance().post(
        this,
        [] {
            return Listing{listProjects(projectsDirectory(CreateMode::CreateMissing)),
                           deletedProjectsWithBackups()};
        },
        [this](Outcome<Listing> outcome) {
            // A folder that cannot be determined or created leaves the list as it was.
            if (outcome) {
                // The lists are replaced before the rebuilds, which read them.
                m_projects = outcome.value().first;
                m_deleted = outcome.value().second;
                rebuildRows();
                rebuildDeletedRows();
            }
            // Emitted after a failed listing too: the New Project dialog waits for it and would
            // otherwise stay busy.
            Q_EMIT projectsLoaded();
        });
}

// A name two files show appears twice; `confirmDeleteProject` counts on that to find shared names.
QStringList ProjectsPage::projects() const
{
    QStringList names;
    for (const ProjectFile &project : m_projects)
        names.append(project.displayName);
    return names;
}

void ProjectsPage::rebuildRows()
{
    m_emptyText->setVisible(m_projects.isEmpty());
    // How many rows show each name, counted once: a name two files show is told apart by them.
    auto shown = std::make_shared<QHash<QString, int>>();
    // "a b.json" and "a_b.json" both show "a b", which makes its count 2, so both rows get their
    // file name.
    for (const ProjectFile &project : std::as_const(m_projects))
        ++(*shown)[project.displayName];
    // The row builder shares ownership of the counts, so they last as long as the row list keeps
    // it. It reads `m_projects` by index when it is called, so a change of that list has to be
    // followed by a reset here.
    m_rows->reset(int(m_projects.size()), [this, shown](int index, QWidget *parent) {
        const ProjectFile &project = m_projects.at(index);
        return projectRow(project, shown->value(project.displayName) > 1, this, parent);
    });
}

void ProjectsPage::rebuildDeletedRows()
{
    // The old rows go first; otherwise each reload would add the same projects again below them.
    deleteLayoutItems(m_deletedRows);
    m_deletedSection->setVisible(!m_deleted.isEmpty());
    for (const QString &fileName : std::as_const(m_deleted)) {
        auto *row = new QWidget(m_deletedSection);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        const QString name = displayNameFromFileName(fileName);
        auto *label = new QLabel(name, row);
        label->setTextFormat(Qt::PlainText);
        label->setFont(AppTheme::font(14));
        rowLayout->addWidget(label, 1);
        QPushButton *restore = accentButton(tr("Restore"), std::nullopt, row);
        restore->setObjectName(QStringLiteral("restoreDeletedProject"));
        restore->setAccessibleName(tr("Restore the deleted project \"%1\"").arg(name));
        // Restores by file name, since different file names can give the same display name.
        connect(restore, &QPushButton::clicked, this, [this, fileName] { restoreDeletedProject(fileName); });
        rowLayout->addWidget(restore);
        m_deletedRows->addWidget(row);
    }
}

void ProjectsPage::restoreDeletedProject(const QString &fileName)
{
    // The qualified name reaches the free function that does the file work; unqualified, it would
    // find this method.
    FileQueue::instance().post(
        this, [fileName] { quillmark::restoreDeletedProject(fileName); },
        [this, fileName](const Outcome<void> &restored) {
            const QString name = displayNameFromFileName(fileName);
            if (restored)
                showNotice(this, tr("Project \"%1\" restored from its latest earlier version.").arg(name));
            else if (restored.changedElsewhere())
                showNotice(this,
                           tr("A project \"%1\" is there now: the deleted one was not restored.").arg(name));
            else
                showNotice(this, tr("Could not restore the project: %1").arg(restored.error()));
            // Reloads after a refusal as well: a project that took the place meanwhile may not be
            // in the list yet.
            loadProjects();
        });
}

void ProjectsPage::addProject()
{
    // One dialog at a time. `m_dialog` turns null by itself when the dialog is destroyed, and the
    // next call can open a new one.
    if (m_dialog)
        return;
    m_dialog = new NewProjectDialog(this);
    connect(m_dialog, &NewProjectDialog::createRequested, this, &ProjectsPage::createProject);
    m_dialog->open();
}

void ProjectsPage::createProject(const QString &typedName)
{
    // The trimmed name is what gets checked and created, so " Demo " becomes "Demo". Blank input
    // ends here without a message.
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        return;
    // Said at the field, which keeps the text to mend.
    if (const auto problem = projectNameProblem(name)) {
        if (m_dialog) {
            m_dialog->nameField()->setValidationMessage(*problem);
            m_dialog->nameField()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // Compares with the names shown by the last listing, so "a b" is refused when "a_b.json" is
    // listed under that name. A file that appeared since then is met when the document is created.
    if (projects().contains(name)) {
        showNotice(this, tr("Project already exists"));
        return;
    }
    createProjectFile(name);
}

void ProjectsPage::createProjectFile(const QString &name)
{
    // Expects the dialog to be there: this is reached from the dialog's own signal, through
    // `createProject`. The completions below check the pointer again, because the dialog can be
    // gone by then.
    m_dialog->setBusy(true);
    FileQueue::instance().post(
        this,
        [name] {
            // An existing document is never replaced: nothing comes back for it.
            const std::optional<QString> path = createProjectDocument(name);
            if (path)
                diagnostic(QStringLiteral("Project Created: ") + displayPath(*path));
            return path.has_value();
        },
        [this](Outcome<bool> outcome) {
            // Busy ends before the outcome is looked at, so after a failure or a name already
            // taken the dialog can be used again.
            if (m_dialog)
                m_dialog->setBusy(false);
            if (!outcome) {
                showNotice(this, tr("Could not create the project: %1").arg(outcome.error()));
                return;
            }
            if (!outcome.value()) {
                showNotice(this, tr("Project already exists"));
                return;
            }
            // Busy again for the reload, so the same name is not sent a second time while the
            // dialog is still open.
            if (m_dialog)
                m_dialog->setBusy(true);
            // The dialog closes last, once the list shows the new project.
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = connect(this, &ProjectsPage::projectsLoaded, this, [this, connection] {
                // Works for one reload. The handle is shared because the lambda is made before
                // `connect` returns it. Left connected, it would run at later reloads too and
                // could accept a dialog opened since.
                disconnect(*connection);
                if (m_dialog)
                    m_dialog->accept();
            });
            // Posted after connecting, so the signal this reload ends with is not missed.
            loadProjects();
        });
}

void ProjectsPage::confirmDeleteProject(const ProjectFile &project)
{
    // The answer comes later, and the page may be destroyed by then; the guarded pointer turns a
    // late yes into nothing.
    QPointer<ProjectsPage> self(this);
    // The file name is added to the question when more than one row shows this name, so the user
    // sees which of them is meant.
    const bool nameShared = projects().count(project.displayName) > 1;
    const QString named = nameShared
                              ? QStringLiteral("\"%1\" (%2)").arg(project.displayName, project.fileName)
                              : QStringLiteral("\"%1\"").arg(project.displayName);
    ConfirmDialog::ask(this, tr("Delete Project"), tr("Are you sure you want to delete "), named,
                       [self, project](bool yes) {
                           if (yes && self)
                               self->deleteProject(project);
                       });
}

void ProjectsPage::deleteProject(const ProjectFile &project)
{
    FileQueue::instance().post(
        this, [project] { return deleteProjectDocumentWithUndo(project); },
        [this, project](Outcome<DeleteUndo> outcome) {
            // Three ways out: an error is told, a deletion that has something to put back offers
            // Undo, and one where `before` is not set, as for a file already gone, says nothing.
            // The list is reloaded in all three.
            if (!outcome) {
                showNotice(this, tr("Could not delete the project: %1").arg(outcome.error()));
            } else if (outcome.value().before) {
                // The notice keeps its own copy of the undo data and a guarded pointer to the
                // page, as Undo may be pressed long after this completion has ended.
                QPointer<ProjectsPage> self(this);
                showUndoNotice(this, tr("Project \"%1\" deleted").arg(project.displayName),
                               [self, undo = outcome.value()] {
                                   if (self)
                                       self->undoDeleteProject(undo);
                               });
            }
            loadProjects();
        });
}

void ProjectsPage::undoDeleteProject(const DeleteUndo &undo)
{
    // Success has no notice, since the reload brings the row back; the kind of undo that was done
    // is not looked at. After a failure the list is read again too.
    FileQueue::instance().post(
        this, [undo] { return undoDelete(undo, refuseRestoreByKey()); },
        [this](Outcome<UndoKind> outcome) {
            if (!outcome)
                showNotice(this, tr("The project could not be restored: %1").arg(outcome.error()));
            loadProjects();
        });
}

void ProjectsPage::openProject(const ProjectFile &project)
{
    // The page is built once a stack is found; when this widget is in none, nothing opens.
    if (PageStack *stack = PageStack::of(this))
        stack->push(new ProjectDetailPage(project));
}

} // namespace quillmark
