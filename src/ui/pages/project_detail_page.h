#pragma once

// One project: its weeks as rows ("Week N", "N Entries"), adding and deleting weeks, and the way
// to the week pages, the report preview and the project's report settings.

#include "core/project_document.h"
#include "ui/pages/project_settings_dialog.h"
#include "ui/shell/stacked_page.h"

#include <QPointer>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace quillmark {

class FloatingButton;

struct ProjectSettings;

class ProjectDetailPage : public StackedPage
{
    Q_OBJECT
public:
    explicit ProjectDetailPage(const QString &displayName, QWidget *parent = nullptr);

    QString displayName() const { return m_displayName; }
    const ProjectCopy &projectCopy() const { return m_copy; }
    std::vector<WeekRow> rows() const { return m_rows; }

    // Reads the project document into the page's copies and redraws.
    void loadProject();
    // Appends the next week, saves and redraws.
    void addWeek();
    // Asks whether to delete the week at `position` (from 0).
    void confirmDeleteWeek(int position);
    // Removes the week at `position`, renumbers the rest, saves and redraws.
    void deleteWeek(int position);
    // Opens the Project Settings dialog over this page.
    void showSettingsDialog();
    // Stores `settings` in the project document when it exists; `done(ok)` once that completed.
    void saveSettings(const ProjectSettings &settings, std::function<void(bool)> done);

    void openWeek(qint64 weekNumber);
    void openReportPreview();

    ProjectSettingsDialog *settingsDialog() const { return m_settingsDialog; }

Q_SIGNALS:
    // After each completed load or save (tests, assistive tools).
    void projectChanged();

private:
    // Writes the whole document from the page's copy after applying `change` to its weeks. The copy
    // is first brought up to date with the stored document, so nothing the week page or the
    // settings dialog stored meanwhile is lost.
    void saveProject(WeeksChange change);
    void setCopy(const ProjectCopy &copy);
    void rebuildRows();

    const QString m_displayName;
    ProjectCopy m_copy;
    std::vector<WeekRow> m_rows;
    QVBoxLayout *m_rowLayout;
    QLabel *m_emptyText;
    QWidget *m_list;
    FloatingButton *m_addButton;
    QPointer<ProjectSettingsDialog> m_settingsDialog;
    bool m_saving = false;
    bool m_covered = false;
};

} // namespace quillmark
