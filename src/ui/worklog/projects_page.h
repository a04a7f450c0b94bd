#pragma once

// The list of projects: one row per project document in the projects folder, in the folder's
// order. Creates projects, deletes them after a confirmation and opens a project's page. Each row
// acts on the file it was listed from: two files that show the same name ("a b.json" and
// "a_b.json") are both listed, each with its file name under it.

#include "core/project_names.h"
#include "ui/worklog/new_project_dialog.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quillmark {

struct DeleteUndo;

class FloatingButton;
class RowList;

class ProjectsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectsPage(QWidget *parent = nullptr);

    // The display names shown, in the listing's order.
    QStringList projects() const;
    // The projects listed, with their files, in the same order.
    const QList<ProjectFile> &projectFiles() const { return m_projects; }

    // Rebuilds the list from the projects folder (created when missing) and redraws.
    void loadProjects();
    // Opens the New Project dialog.
    void addProject();
    // Asks whether to delete the project, then deletes its document and reloads.
    void confirmDeleteProject(const ProjectFile &project);
    // Deletes the project's document (a file already gone is no error) and reloads; the notice that
    // says so offers Undo.
    void deleteProject(const ProjectFile &project);
    // Puts a deleted document back byte for byte, unless a file took its place meanwhile.
    void undoDeleteProject(const DeleteUndo &undo);
    // Opens the project page for `project` over the window.
    void openProject(const ProjectFile &project);
    // Brings the deleted project of `fileName` back from its newest earlier version.
    void restoreDeletedProject(const QString &fileName);
    const QStringList &deletedProjects() const { return m_deleted; }

    NewProjectDialog *newProjectDialog() const { return m_dialog; }

Q_SIGNALS:
    // After each reload of the list (tests, assistive tools).
    void projectsLoaded();

private:
    void createProject(const QString &typedName);
    void createProjectFile(const QString &name);
    void rebuildRows();
    void rebuildDeletedRows();

    QList<ProjectFile> m_projects;
    QStringList m_deleted; // file names of deleted projects whose earlier versions are kept
    QWidget *m_deletedSection;
    QVBoxLayout *m_deletedRows;
    RowList *m_rows;
    QLabel *m_emptyText;
    FloatingButton *m_addButton;
    QPointer<NewProjectDialog> m_dialog;
};

} // namespace quillmark
