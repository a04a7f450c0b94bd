#include "ui/worklog/week_detail_page.h"

#include "core/day_entry.h"
#include "core/day_entry_texts.h"
#include "core/delete_undo.h"
#include "core/diagnostics.h"
#include "core/errors.h"
#include "core/file_queue.h"
#include "core/workspace.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/page_layout.h"
#include "ui/widgets/row_list.h"
#include "ui/worklog/day_entry_card.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/week_details_dialog.h"

#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmark {

WeekDetailPage::WeekDetailPage(const ProjectFile &project, qint64 weekNumber, QWidget *parent)
    : StackedPage(titleText(weekNumber, QString()), parent), m_project(project), m_weekNumber(weekNumber)
{
    setObjectName(QStringLiteral("weekDetailPage"));

    m_editWeekButton = iconButton(Glyph::Edit, colors::onPrimary, tr("Edit week details"));
    m_editWeekButton->setObjectName(QStringLiteral("editWeekButton"));
    addTitleBarAction(m_editWeekButton);
    connect(m_editWeekButton, &QToolButton::clicked, this, &WeekDetailPage::editWeekTitle);

    m_status = new LoadStatus(tr("This week could not be read"), this);
    bodyLayout()->addWidget(m_status);

    m_scroll = makeScrollArea(tr("Day entries"), this);
    m_scroll->setObjectName(QStringLiteral("entryList"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    // Room at the bottom so the plus button never covers the last card's buttons.
    layout->setContentsMargins(24, 24, 24, 104);
    layout->setSpacing(0);
    m_cards = new RowList(16, content);
    m_cards->setObjectName(QStringLiteral("entryCards"));
    m_cards->setAccessibleName(tr("Day entry list"));
    layout->addWidget(m_cards);
    layout->addStretch(1);
    m_scroll->setWidget(content);
    bodyLayout()->addWidget(m_scroll);

    m_addButton =
        makeAddButton(this, tr("Add day entry"), tr("Add day entry (Ctrl+N)"), [this] { showEntryDialog(); });
    m_addButton->setObjectName(QStringLiteral("addEntryButton"));
    // Tab follows the reading order: each card, its pencil and its bin, then the plus button.
    m_cards->setPreviousInTabOrder(m_editWeekButton);
    m_cards->setNextInTabOrder(m_addButton);

    m_session = new DocumentSession(this);
    m_session->setReader(
        [project = m_project, number = m_weekNumber](const FileVersion &seen) {
            return [project, number, seen] {
                return readStoredWeekVersion(project, number, seen);
            };
        },
        // Not an empty week when unreadable: the document is there. Nothing may be written over it
        // from what this page does not know.
        [](const Outcome<StoredWeek> &outcome) {
            return ReadFinding::of(outcome, [](const StoredWeek &read) {
                return std::tuple(read.version, read.invalid, read.path);
            });
        },
        [this](const Outcome<StoredWeek> &outcome, DocumentSession::ReadKind kind) {
            takeRead(outcome, kind);
        });
    // A change another program made shows while the page holds no edit: no dialog open, no change
    // waiting or being saved.
    m_session->setIdleCheck([this] { return !anyDialogOpen(); });
    m_session->watch([this] { return getProjectFile(); });
    m_status->follow(m_session);
    connect(m_session, &DocumentSession::readStarted, this, &WeekDetailPage::updateActions);
    connect(m_session, &DocumentSession::readEnded, this, [this] {
        updateActions();
        closeDialogsOfGoneEntries();
        Q_EMIT weekLoaded();
    });
    connect(m_session, &DocumentSession::readFailed, this, [this] {
        updateActions();
        Q_EMIT weekLoaded();
    });
    connect(m_session, &DocumentSession::changeRefused, this,
            [this] { showNotice(this, tr("The week could not be read: nothing was changed.")); });
    loadWeekData();
}

WeekDetailPage::~WeekDetailPage()
{
    // The dialogs live over the window, not inside the page: they go with it.
    if (m_entryDialog)
        m_entryDialog->dismiss();
    if (m_detailsDialog)
        m_detailsDialog->dismiss();
    if (m_confirm)
        m_confirm->dismiss();
}

// The qualifier picks the free function; the bare name would find this method, which takes no
// argument.
int WeekDetailPage::entryCount() const
{
    return int(quillmark::entryCount(m_week));
}

// Week 3 titled "Setup" gives "Week 3 - Setup", while a title of spaces gives "Week 3". It must
// not use members, because the constructor calls it before the base class is built.
QString WeekDetailPage::titleText(qint64 weekNumber, const QString &weekTitle)
{
    QString text = tr("Week %1").arg(weekNumber);
    if (!weekTitle.trimmed().isEmpty())
        text += QStringLiteral(" - ") + weekTitle;
    return text;
}

QString WeekDetailPage::getProjectFile() const
{
    return projectFilePath(m_project, CreateMode::DontCreate);
}

void WeekDetailPage::loadWeekData()
{
    m_session->load();
}

void WeekDetailPage::takeRead(const Outcome<StoredWeek> &outcome, DocumentSession::ReadKind kind)
{
    // A missing document, or one that is not a valid week, leaves the week on view as it was,
    // without a message; saving then refuses with the reason.
    if (outcome && outcome.value().week) {
        // Entries read unchanged keep their keys, so an open dialog or a waiting change still finds
        // its entry.
        const WeekData &read = *outcome.value().week;
        const std::vector<std::optional<std::size_t>> matches = matchEntries(m_week, read);
        m_keys.rematch(matches);
        m_week = read;
        refresh();
        // An edit refused because another program changed its entry stays open on that entry as it
        // is now: a second save is the user's informed choice. Only an entry that matches none read
        // before is that entry changed; one that matches is a neighbour moved into its place, and
        // the dialog closes once the read is taken.
        if (m_keepEditAt && m_editKey && !m_keys.positionOf(*m_editKey) && *m_keepEditAt < matches.size() &&
            !matches[*m_keepEditAt])
            m_editKey = m_keys.at(*m_keepEditAt);
        if (kind == DocumentSession::ReadKind::Refresh && isVisible())
            focusCard(std::nullopt); // a card that had the focus was rebuilt
    }
    if (kind == DocumentSession::ReadKind::Load)
        m_keepEditAt.reset();
}

void WeekDetailPage::saveWeekData(const WeekData &week, const WeekChange &change,
                                  std::function<void(const Outcome<WeekSave> &)> done)
{
    m_session->save(
        [project = m_project, number = m_weekNumber, seen = m_session->version(), week, change] {
            WeekSave save = saveWeekChange(project, number, seen, week, change);
            diagnostic(QStringLiteral("Saved Week ") + QString::number(number));
            return save;
        },
        [this, done = std::move(done)](const Outcome<WeekSave> &outcome) {
            if (outcome)
                m_session->setVersion(outcome.value().version);
            done(outcome);
        });
}

// Turns the position into a key at once, because positions can shift while the change waits. With
// entries A, B, C and the delete of A still being saved, deleteEntry(2) remembers C; when its turn
// comes C stands at position 1, and C is what goes.
void WeekDetailPage::deleteEntry(int index)
{
    if (index < 0 || std::size_t(index) >= m_keys.size())
        return;
    deleteEntryWithKey(m_keys.at(std::size_t(index)));
}

void WeekDetailPage::deleteEntryWithKey(Key key)
{
    m_session->whenSettled([this, key] {
        const std::optional<std::size_t> position = m_keys.positionOf(key);
        if (!position) {
            showNotice(this, tr("That day entry was already deleted."));
            return;
        }
        WeekData proposed = m_week;
        RecordKeys keys = m_keys;
        const WeekChange change = removeEntryChange(m_week, *position);
        try {
            change(proposed);
            keys.erase(*position);
        } catch (const std::exception &error) {
            reportSaveFailure(errorMessage(error));
            return;
        }
        // The focus goes to the card that takes the deleted one's place, or the one before it.
        std::optional<Key> focus;
        if (keys.size() > 0)
            focus = keys.at(std::min(*position, keys.size() - 1));
        const QString day = entryTexts(m_week, *position).day;
        const RestoreByKey restore = restoreEntryByKey(m_weekNumber, m_week, *position);
        applyChange(proposed, change, keys, nullptr, focus, [this, day, restore](const WeekSave &save) {
            const DeleteUndo undo = save.undo;
            QPointer<WeekDetailPage> self(this);
            const QString text =
                save.changedElsewhere
                    ? tr("Day %1 deleted. The week was changed by another program meanwhile: "
                         "its changes were kept.")
                          .arg(day)
                    : tr("Day %1 deleted").arg(day);
            showUndoNotice(this, text, [self, undo, restore] {
                if (self)
                    self->undoDelete(undo, restore);
            });
        });
    });
}

void WeekDetailPage::undoDelete(const DeleteUndo &undo, const RestoreByKey &restore)
{
    m_session->whenSettled([this, undo, restore] {
        m_session->save(
            [undo, restore] { return quillmark::undoDelete(undo, restore); },
            [this](const Outcome<UndoKind> &outcome) {
                if (outcome.changedElsewhere())
                    showNotice(this, tr("The day entry could not be restored: %1").arg(outcome.error()));
                else if (!outcome)
                    showNotice(this, tr("Could not restore the day entry: %1").arg(outcome.error()));
                else if (outcome.value() == UndoKind::ByKey)
                    showNotice(this, tr("Day entry restored into the week as it is now."));
                // The week as it is stored now, the entry back in its place.
                loadWeekData();
            });
    });
}

void WeekDetailPage::confirmDeleteEntry(int index)
{
    if (index < 0 || std::size_t(index) >= m_keys.size())
        return;
    confirmDeleteWithKey(m_keys.at(std::size_t(index)));
}

void WeekDetailPage::confirmDeleteWithKey(Key key)
{
    const std::optional<std::size_t> position = m_keys.positionOf(key);
    if (anyDialogOpen() || !position || !m_session->isRead())
        return;
    const QString day = entryTexts(m_week, *position).day;
    QPointer<WeekDetailPage> guard(this);
    m_confirmKey = key;
    m_confirm = ConfirmDialog::ask(
        this, tr("Delete Day"), tr("Are you sure you want to delete "), tr("Day %1").arg(day),
        [guard, key](bool yes) {
            if (!guard)
                return;
            guard->m_confirmKey.reset();
            if (yes)
                guard->deleteEntryWithKey(key);
        },
        Glyph::DeleteOutline);
}

void WeekDetailPage::showEntryDialog(const JsonValue &entry, std::optional<int> editIndex)
{
    if (anyDialogOpen() || !m_session->isRead())
        return;
    if (editIndex && (*editIndex < 0 || std::size_t(*editIndex) >= m_keys.size()))
        return;
    // A full week says so at once, before anything is typed in vain.
    if (!editIndex && weekIsFull(m_week)) {
        showNotice(this, tr("Maximum 7 days allowed"));
        return;
    }
    const auto mode = editIndex ? DayEntryDialog::Mode::Edit : DayEntryDialog::Mode::Add;
    // Edit mode without an entry given edits the entry at that position as it stands.
    DayEntryInput initial;
    if (editIndex)
        initial = dayEntryInput(entry.isNull() ? entryTexts(m_week, std::size_t(*editIndex))
                                               : dayEntryTexts(*entry));
    std::optional<Key> key;
    if (editIndex)
        key = m_keys.at(std::size_t(*editIndex));
    m_editKey = key;
    m_entryDialog = new DayEntryDialog(this, mode, initial);
    // Its picker opens near the week's work: on the week's latest entry's date, while the field
    // holds none.
    suggestPickerDate(m_entryDialog->dateField(), latestEntryDate(m_week));
    QPointer<ModalOverlay> dialog(m_entryDialog.data());
    connect(m_entryDialog, &DayEntryDialog::saveRequested, this,
            [this, dialog](const DayEntryInput &input) { saveEntry(input, m_editKey, dialog); });
    // A change another program made while the dialog was open shows once it is closed.
    connect(m_entryDialog, &ModalOverlay::dismissed, m_session, &DocumentSession::refresh);
    m_entryDialog->open();
}

void WeekDetailPage::editWeekTitle()
{
    if (anyDialogOpen() || !m_session->isRead())
        return;
    m_detailsDialog = new WeekDetailsDialog(this, m_week.title, m_week.summary);
    connect(m_detailsDialog, &WeekDetailsDialog::saveRequested, this, &WeekDetailPage::saveDetails);
    connect(m_detailsDialog, &ModalOverlay::dismissed, m_session, &DocumentSession::refresh);
    m_detailsDialog->open();
}

void WeekDetailPage::saveEntry(const DayEntryInput &input, std::optional<Key> editKey,
                               QPointer<ModalOverlay> dialog)
{
    // A second press while the first is still being saved adds nothing twice.
    if (dialog && dialog == m_dialogSaving)
        return;
    setDialogSaving(dialog);
    m_session->whenSettled(
        [this, input, editKey, dialog] {
            if (!dialog || !dialog->isOpen()) {
                setDialogSaving(nullptr);
                return;
            }
            std::optional<std::size_t> position;
            if (editKey) {
                position = m_keys.positionOf(*editKey);
                if (!position) {
                    setDialogSaving(nullptr);
                    dialog->dismiss();
                    showNotice(this, tr("That day entry was deleted meanwhile: the changes were not saved."));
                    return;
                }
            }
            // The limit is checked before anything changes, and only when adding.
            if (!editKey && weekIsFull(m_week)) {
                setDialogSaving(nullptr);
                showNotice(this, tr("Maximum 7 days allowed"));
                return;
            }
            WeekData proposed = m_week;
            RecordKeys keys = m_keys;
            std::optional<Key> focus = editKey;
            const WeekChange change =
                position ? replaceEntryChange(m_week, *position, input) : addEntryChange(input);
            try {
                change(proposed);
                if (!position)
                    keys.insert(keys.size());
            } catch (const std::exception &error) {
                setDialogSaving(nullptr);
                reportSaveFailure(errorMessage(error));
                return;
            }
            applyChange(proposed, change, keys, dialog, focus);
        },
        [this, dialog] { releaseDialog(dialog); });
}

void WeekDetailPage::saveDetails(const QString &title, const QString &summary)
{
    QPointer<ModalOverlay> dialog(m_detailsDialog.data());
    if (dialog && dialog == m_dialogSaving)
        return;
    setDialogSaving(dialog);
    m_session->whenSettled(
        [this, title, summary, dialog] {
            if (!dialog || !dialog->isOpen()) {
                setDialogSaving(nullptr);
                return;
            }
            WeekData proposed = m_week;
            const WeekChange change = detailsChange(m_week.title, m_week.summary, title, summary);
            change(proposed);
            applyChange(proposed, change, m_keys, dialog, std::nullopt);
        },
        [this, dialog] { releaseDialog(dialog); });
}

void WeekDetailPage::setDialogSaving(ModalOverlay *dialog)
{
    if (m_dialogSaving)
        m_dialogSaving->setSaving(false);
    m_dialogSaving = dialog;
    if (dialog)
        dialog->setSaving(true);
}

void WeekDetailPage::releaseDialog(const QPointer<ModalOverlay> &dialog)
{
    // A dialog whose save was dropped takes presses of its button again, and its text counts as an
    // edit again (closing it asks first).
    if (dialog && dialog == m_dialogSaving)
        setDialogSaving(nullptr);
}

void WeekDetailPage::applyChange(const WeekData &proposed, const WeekChange &change, const RecordKeys &keys,
                                 QPointer<ModalOverlay> dialog, std::optional<Key> focusKey,
                                 std::function<void(const WeekSave &)> saved)
{
    saveWeekData(
        proposed, change, [this, proposed, keys, dialog, focusKey, saved](const Outcome<WeekSave> &outcome) {
            if (dialog == m_dialogSaving)
                setDialogSaving(nullptr);
            if (outcome.changedElsewhere()) {
                // Nothing was written: show the new copy; the dialog stays open with what was typed
                // while its entry is still there.
                showNotice(this,
                           tr("This week was changed by another program: your change was not saved (%1). "
                              "The week is shown as it is now.")
                               .arg(outcome.error()));
                Q_EMIT saveFailed(outcome.error());
                m_keepEditAt = m_editKey ? m_keys.positionOf(*m_editKey) : std::nullopt;
                loadWeekData();
                return;
            }
            if (!outcome) {
                reportSaveFailure(outcome.error());
                return;
            }
            const WeekSave &save = outcome.value();
            m_keys = keys;
            if (save.changedElsewhere) {
                // Written into the copy another program left: its changes stay, and are shown.
                m_keys.rematch(matchEntries(proposed, save.week));
                m_week = save.week;
                showNotice(this,
                           tr("This week was changed by another program: your change was added to it."));
            } else {
                m_week = proposed;
            }
            refresh();
            if (dialog)
                dialog->accept();
            if (saved)
                saved(save);
            closeDialogsOfGoneEntries();
            focusCard(focusKey);
            Q_EMIT weekSaved();
        });
}

// Serves both a change that could not be made and a save that failed; in either case m_week is
// unchanged.
void WeekDetailPage::reportSaveFailure(const QString &reason)
{
    showNotice(this, tr("Could not save the week: %1").arg(reason));
    Q_EMIT saveFailed(reason);
}

// Called after a read and after a successful save, the two moments when keys can vanish. An empty
// key never counts as gone. The key is reset before the dialog is dismissed, so it no longer
// refers to the vanished entry.
void WeekDetailPage::closeDialogsOfGoneEntries()
{
    const auto gone = [this](const std::optional<Key> &key) {
        return key && !m_keys.positionOf(*key);
    };
    if (m_confirm && m_confirm->isOpen() && gone(m_confirmKey)) {
        m_confirmKey.reset();
        m_confirm->dismiss();
        showNotice(this, tr("That day entry was deleted meanwhile."));
    }
    if (m_entryDialog && m_entryDialog->isOpen() && gone(m_editKey)) {
        m_editKey.reset();
        m_entryDialog->dismiss();
        showNotice(this, tr("That day entry was deleted meanwhile: the changes were not saved."));
    }
}

void WeekDetailPage::updateActions()
{
    const bool canChange = m_session->isRead();
    m_addButton->setEnabled(canChange);
    m_editWeekButton->setEnabled(canChange);
}

bool WeekDetailPage::anyDialogOpen() const
{
    // A closed dialog lingers until its deferred deletion; only an open one counts.
    const auto open = [](const ModalOverlay *dialog) {
        return dialog && dialog->isOpen();
    };
    return open(m_entryDialog) || open(m_detailsDialog) || open(m_confirm);
}

// Expects m_week and m_keys to be in step already.
void WeekDetailPage::refresh()
{
    setTitle(titleText(m_weekNumber, m_week.title));
    rebuildCards();
}

void WeekDetailPage::rebuildCards()
{
    m_cards->reset(int(quillmark::entryCount(m_week)), [this](int index, QWidget *parent) {
        // The card's buttons name its entry by key: they act on that entry wherever it is then.
        const Key key = m_keys.at(std::size_t(index));
        auto *card = new DayEntryCard(entryTexts(m_week, std::size_t(index)), parent);
        connect(card, &DayEntryCard::editRequested, this, [this, key] {
            if (const std::optional<std::size_t> position = m_keys.positionOf(key))
                showEntryDialog(JsonValue(), int(*position));
        });
        connect(card, &DayEntryCard::deleteRequested, this, [this, key] { confirmDeleteWithKey(key); });
        return card;
    });

    // Give the list its new height at once. Left to the scroll area, the new cards would first be
    // laid out (and painted) squeezed into the old height until its next layout pass.
    QWidget *content = m_scroll->widget();
    const int width = m_scroll->viewport()->width();
    QLayout *layout = content->layout();
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalMinimumSize().height();
    content->resize(width, std::max(height, m_scroll->viewport()->height()));
}

QList<DayEntryCard *> WeekDetailPage::cards() const
{
    QList<DayEntryCard *> result;
    for (QWidget *row : m_cards->madeRows()) {
        if (auto *card = qobject_cast<DayEntryCard *>(row))
            result.append(card);
    }
    return result;
}

// Null before the first opening and after deletion. A closed dialog may still be returned for a
// while, so check isOpen() as well.
DayEntryDialog *WeekDetailPage::entryDialog() const
{
    return m_entryDialog;
}

WeekDetailsDialog *WeekDetailPage::detailsDialog() const
{
    return m_detailsDialog;
}

ConfirmDialog *WeekDetailPage::deleteConfirmation() const
{
    return m_confirm;
}

void WeekDetailPage::focusCard(std::optional<Key> key)
{
    // The card that held the focus was rebuilt: give it to the same entry again.
    const std::optional<std::size_t> position = key ? m_keys.positionOf(*key) : std::nullopt;
    if (QWidget *card = position ? m_cards->showRow(int(*position)) : nullptr) {
        card->setFocus(Qt::OtherFocusReason);
        m_scroll->ensureWidgetVisible(card);
    } else if (!focusWidget() || !focusWidget()->isVisible()) {
        m_addButton->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace quillmark
