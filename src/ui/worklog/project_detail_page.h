#pragma once

// One project: its weeks as rows ("Week N", "N Entries"), adding and deleting weeks, and the way
// to the week pages, the report preview and the project's report settings.
//
// Nothing is written before the document has been read: adding a week and the settings dialog are
// unavailable until then. A document that is there but could not be read is said on the page with
// "Try Again", and nothing is written until a read succeeds. A week's bin and its confirmation name
// the week by a key, not its position: a delete asked for while another change is being saved
// waits for it, then removes that same week, or is refused with a notice when it is gone.

#include "core/document_session.h"
#include "core/project_document.h"
#include "core/project_names.h"
#include "core/record_keys.h"
#include "ui/navigation/stacked_page.h"
#include "ui/worklog/earlier_versions_dialog.h"
#include "ui/worklog/project_settings_dialog.h"

#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace quillmark {

struct DeleteUndo;

class FloatingButton;
class LoadStatus;
class RowList;

struct ProjectSettings;

class ProjectDetailPage : public StackedPage
{
    Q_OBJECT
public:
    // The page of `project`: its document is the file it names.
    explicit ProjectDetailPage(const ProjectFile &project, QWidget *parent = nullptr);
    ~ProjectDetailPage() override;

    // How the last read of the document ended: on its way, read (also when there is no document or
    // its weeks are not valid: the page then shows what it could take, and saves refuse), or failed
    // because the document is there but could not be read.
    using ReadState = DocumentSession::ReadState;

    QString displayName() const { return m_project.displayName; }
    const ProjectFile &project() const { return m_project; }
    const ProjectCopy &projectCopy() const { return m_copy; }
    std::vector<WeekRow> rows() const { return m_rows; }
    ReadState readState() const { return m_session->readState(); }
    LoadStatus *loadStatus() const { return m_status; }
    FloatingButton *addButton() const { return m_addButton; }
    QToolButton *settingsButton() const { return m_settingsButton; }

    // Reads the project document into the page's copies and redraws.
    void loadProject();
    // Appends the next week, saves and redraws (once the document has been read; a press while a
    // week is being added adds nothing more).
    void addWeek();
    // Asks whether to delete the week shown at `position` (from 0).
    void confirmDeleteWeek(int position);
    // Removes the week shown at `position` now, renumbers the rest, saves and redraws; after a save
    // that is still running, when that week still exists.
    void deleteWeek(int position);
    // Opens the Project Settings dialog over this page, once the document has been read.
    void showSettingsDialog();
    // Stores `settings` in the project document when it exists; `done(ok)` once that completed.
    void restoreVersion(const Backup &backup);
    void saveSettings(const ProjectSettings &settings, std::optional<bool> readyForSigning,
                      std::function<void(bool)> done);

    void openWeek(qint64 weekNumber);
    void openReportPreview();

    ProjectSettingsDialog *settingsDialog() const { return m_settingsDialog; }
    // "Earlier Versions…": the project document's backups, to restore one.
    void showEarlierVersions();
    EarlierVersionsDialog *earlierVersionsDialog() const { return m_versionsDialog; }

Q_SIGNALS:
    // After each completed load or save (tests, assistive tools).
    void projectChanged();

private:
    using Key = RecordKeys::Key;

    void confirmDeleteWithKey(Key key);
    void deleteWeekWithKey(Key key);
    // Writes the whole document from the page's copy after applying `change` to its weeks. The copy
    // is first brought up to date with the stored document, so nothing the week page or the
    // settings dialog stored meanwhile is lost. `keys` name the weeks after the change; `addsWeek`
    // says that it is the week being added.
    // `saved` (when given) is called with what undoing the change needs once it was written.
    void saveProject(WeeksChange change, const RecordKeys &keys, bool addsWeek = false,
                     std::function<void(const DeleteUndo &)> saved = {});
    // Puts back the week a delete removed from `position` (the notice's Undo).
    void undoDeleteWeek(const DeleteUndo &undo, std::size_t position);
    // Takes a read of the document: its weeks and settings as stored now.
    void takeRead(const Outcome<ProjectRead> &outcome, DocumentSession::ReadKind kind);
    // Takes `copy` and redraws; `keys` name its weeks when this page's own change made it.
    // `rows` are those of its weeks when they were worked out where it was read or saved.
    void setCopy(const ProjectCopy &copy, const RecordKeys *keys = nullptr,
                 std::optional<std::vector<WeekRow>> rows = std::nullopt);
    bool canChange() const;
    void updateActions();
    void rebuildRows();
    // "No Weeks Created" while the page has no weeks and the document was read.
    void showEmptyText();

    const ProjectFile m_project;
    ProjectCopy m_copy;
    std::vector<WeekRow> m_rows;
    RecordKeys m_keys;
    RowList *m_rowList;
    QLabel *m_emptyText;
    QWidget *m_list;
    FloatingButton *m_addButton;
    QToolButton *m_settingsButton;
    LoadStatus *m_status;
    QPointer<ProjectSettingsDialog> m_settingsDialog;
    QPointer<EarlierVersionsDialog> m_versionsDialog;
    QPointer<QWidget> m_confirm;
    std::optional<Key> m_confirmKey;
    bool m_addingWeek = false;
    // The document's read, version (not known after a settings save), watch and the changes
    // waiting for it.
    DocumentSession *m_session;
};

} // namespace quillmark
