#pragma once

// The week page: one week of one project. The title bar reads "Week N" or "Week N - Title" and
// carries the pencil that opens the week details dialog; the body lists the week's day entries
// as cards, each with a pencil (the day entry dialog in edit mode) and a red bin (the Delete Day
// confirmation); the round plus button (or Ctrl+N) opens the day entry dialog to add an entry.
//
// Every change goes one way: the page works out the week as it would be after the change, saves
// that week into the stored document (read afresh, only this week's "title", "weekSummary" and
// "entries" replaced), and only once the write has completed takes it as its state, redraws and
// closes the dialog that asked for it. A save that fails shows a notice saying why and changes
// nothing on screen: the dialog stays open with its input, and a second try adds nothing twice.
//
// The folder may be slow (cloud-synced, on a network) and the user may go on meanwhile:
// - nothing is written before the week has been read: adding and editing are unavailable until
//   then, and a read that takes longer than a moment shows a spinner;
// - a read that failed although the document is there (held by another program, an I/O error) is
//   said on the page with "Try Again", and nothing is written until a read succeeds;
// - every card, confirmation and dialog names its entry by a key, not by its position: a change
//   asked for while another one is being saved waits for it, then acts on that same entry, or is
//   refused with a notice when the entry is gone. A dialog whose entry is gone closes with a notice.
// - another program may change the document (a sync client, an editor): a save then applies its
//   change to the new copy or refuses (see saveWeekData), and while the page holds no edit it shows
//   the new copy as soon as the file changes.

#include "core/delete_undo.h"
#include "core/document_session.h"
#include "core/json_value.h"
#include "core/outcome.h"
#include "core/project_document.h"
#include "core/project_names.h"
#include "core/record_keys.h"
#include "core/stored_version.h"
#include "core/week_change.h"
#include "ui/navigation/stacked_page.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quillmark {

class ConfirmDialog;
class DayEntryCard;
class DayEntryDialog;
class FloatingButton;
class LoadStatus;
class RowList;
class ModalOverlay;
class WeekDetailsDialog;
struct DayEntryInput;

class WeekDetailPage : public StackedPage
{
    Q_OBJECT
public:
    // Opens week `weekNumber` of `project` and starts loading it.
    WeekDetailPage(const ProjectFile &project, qint64 weekNumber, QWidget *parent = nullptr);
    ~WeekDetailPage() override;

    QString displayName() const { return m_project.displayName; }
    qint64 weekNumber() const { return m_weekNumber; }

    // How the last read of the document ended: still on its way, read (also when the document is
    // missing, not JSON or of other types: the page then shows an empty week and saves refuse), or
    // failed because the document is there but could not be read.
    using ReadState = DocumentSession::ReadState;

    // The page state: the week's title, summary and entry list as last loaded or saved.
    const WeekData &week() const { return m_week; }
    int entryCount() const;
    ReadState readState() const { return m_session->readState(); }
    // Whether a read has arrived (also when the document was missing or not readable as a week).
    bool isLoaded() const { return m_session->isRead(); }
    // Whether a save is running; further changes wait until it ends.
    bool isSaving() const { return m_session->isSaving(); }

    // "Week N", followed by " - " and the title when the title is more than blanks.
    static QString titleText(qint64 weekNumber, const QString &weekTitle);

    // The project document's path (the projects folder is not created). Throws when the documents
    // folder cannot be determined.
    QString getProjectFile() const;

    // Reads the week from the project document and shows it. A missing document leaves the page
    // empty and creates nothing; a document that is not a valid week leaves it as it was; one that
    // could not be read at all shows the failure and keeps every change unavailable.
    void loadWeekData();

    // Writes `week` (the page's copy with `change` made) as this week's title, summary and entries
    // into the document as stored now, logs "Saved Week N", then calls `done` on this page's thread
    // (not when the page is gone). When another program changed the document since the page read or
    // wrote it, `change` is applied to the week of the new copy instead, or refused (changedElsewhere)
    // when the entry it changes is no longer there as the user saw it: an older copy is never written.
    // Fails, writing nothing, when the document is missing or unreadable, holds no such week, or
    // its stored week has values the page cannot read (it never overwrites what it did not show).
    void saveWeekData(const WeekData &week, const WeekChange &change,
                      std::function<void(const Outcome<WeekSave> &)> done);

    // Removes the entry at `index`, renumbers the rest 1..n, saves and redraws.
    void deleteEntry(int index);
    // Asks "Delete Day" for the entry at `index`; only "Delete" deletes it.
    void confirmDeleteEntry(int index);

    // Opens the day entry dialog: without arguments to add an entry, with the entry and its
    // position to edit it.
    void showEntryDialog(const JsonValue &entry = JsonValue(), std::optional<int> editIndex = std::nullopt);
    // Opens the week details dialog on the week's title and summary.
    void editWeekTitle();

    // The controls on view (tests, assistive tools).
    QList<DayEntryCard *> cards() const;
    DayEntryDialog *entryDialog() const;
    WeekDetailsDialog *detailsDialog() const;
    ConfirmDialog *deleteConfirmation() const;
    FloatingButton *addButton() const { return m_addButton; }
    QToolButton *editWeekButton() const { return m_editWeekButton; }
    LoadStatus *loadStatus() const { return m_status; }

Q_SIGNALS:
    // After the first load has ended, whatever its result.
    void weekLoaded();
    // After a change was written and the page redrawn.
    void weekSaved();
    // After a save failed; `reason` is what the notice says after "Could not save the week: ".
    void saveFailed(const QString &reason);

private:
    using Key = RecordKeys::Key;

    void deleteEntryWithKey(Key key);
    void confirmDeleteWithKey(Key key);
    void saveEntry(const DayEntryInput &input, std::optional<Key> editKey, QPointer<ModalOverlay> dialog);
    void saveDetails(const QString &title, const QString &summary);
    // Marks `dialog` (or none) as the one whose save is on its way.
    void setDialogSaving(ModalOverlay *dialog);
    // Takes back the saving state of `dialog` after its change was dropped.
    void releaseDialog(const QPointer<ModalOverlay> &dialog);
    // Saves `proposed` (with `keys` naming its entries); on success takes both as the state,
    // redraws, closes `dialog` and puts the keyboard focus on the card of `focusKey` (or the plus
    // button), then calls `saved` with what was written.
    void applyChange(const WeekData &proposed, const WeekChange &change, const RecordKeys &keys,
                     QPointer<ModalOverlay> dialog, std::optional<Key> focusKey,
                     std::function<void(const WeekSave &)> saved = {});
    // Puts back the entry a delete removed (the notice's Undo).
    void undoDelete(const DeleteUndo &undo, const RestoreByKey &restore);
    void reportSaveFailure(const QString &reason);
    // Closes a confirmation or edit dialog whose entry is gone, saying so.
    void closeDialogsOfGoneEntries();
    void updateActions();
    bool anyDialogOpen() const;
    // Takes a read of the document: the week as it is stored now.
    void takeRead(const Outcome<StoredWeek> &outcome, DocumentSession::ReadKind kind);
    void refresh();
    void rebuildCards();
    void focusCard(std::optional<Key> key);

    const ProjectFile m_project;
    const qint64 m_weekNumber;
    WeekData m_week;
    RecordKeys m_keys;
    // The document's read, version, watch and the changes waiting for it.
    DocumentSession *m_session;
    // The dialog whose save is waiting or running: further presses of its button add nothing.
    // The dialog whose save is on its way (its texts then count as kept).
    QPointer<ModalOverlay> m_dialogSaving;
    std::optional<Key> m_editKey; // the entry the open edit dialog is about
    // The position of that entry while the week is read again after another program changed it.
    std::optional<std::size_t> m_keepEditAt;
    std::optional<Key> m_confirmKey; // the entry the open confirmation is about
    LoadStatus *m_status;

    QToolButton *m_editWeekButton;
    QScrollArea *m_scroll;
    RowList *m_cards;
    FloatingButton *m_addButton;
    QPointer<DayEntryDialog> m_entryDialog;
    QPointer<WeekDetailsDialog> m_detailsDialog;
    QPointer<ConfirmDialog> m_confirm;
};

} // namespace quillmark
