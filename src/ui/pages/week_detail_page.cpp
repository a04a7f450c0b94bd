/*
 * Shows one week of a project as a column of day cards and turns edits into saved changes. The
 * week is read on the file queue and its reply fills m_week, from which the title and cards are
 * rebuilt. An edit goes from a dialog to a proposed copy of the week, then through applyChange and
 * saveWeekData to the file; m_week and the cards follow only when the write has succeeded. The
 * flags m_loaded and m_saving turn away changes before the first read has ended and while a write
 * is on its way.
 */
#include "ui/pages/week_detail_page.h"

#include "core/day_entry.h"
#include "core/day_entry_texts.h"
#include "core/diagnostics.h"
#include "core/errors.h"
#include "core/file_queue.h"
#include "core/json_file.h"
#include "core/workspace.h"
#include "ui/pages/day_entry_card.h"
#include "ui/pages/day_entry_dialog.h"
#include "ui/pages/week_details_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/notice_bar.h"

#include <QKeySequence>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace quillmark {

// The title starts as the bare week number, since the week's own title is known only after
// loadWeekData has its reply. That call comes last because the reply fills widgets created above
// it.
WeekDetailPage::WeekDetailPage(const QString &displayName, qint64 weekNumber, QWidget *parent)
    : StackedPage(titleText(weekNumber, QString()), parent), m_displayName(displayName),
      m_weekNumber(weekNumber)
{
    setObjectName(QStringLiteral("weekDetailPage"));

    m_editWeekButton = iconButton(Glyph::Edit, colors::onPrimary, tr("Edit week details"));
    m_editWeekButton->setObjectName(QStringLiteral("editWeekButton"));
    addTitleBarAction(m_editWeekButton);
    connect(m_editWeekButton, &QToolButton::clicked, this, &WeekDetailPage::editWeekTitle);

    m_scroll = new QScrollArea(this);
    // The scroll area takes the focus so the keyboard can scroll it; it says what it holds.
    m_scroll->setAccessibleName(tr("Day entries"));
    m_scroll->setObjectName(QStringLiteral("entryList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    // Room at the bottom so the plus button never covers the last card's buttons.
    layout->setContentsMargins(24, 24, 24, 104);
    layout->setSpacing(0);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(16);
    layout->addLayout(m_cards);
    // The stretch takes up spare height, so a few cards stay together at the top instead of
    // spreading over the viewport.
    layout->addStretch(1);
    m_scroll->setWidget(content);
    bodyLayout()->addWidget(m_scroll);

    m_addButton = new FloatingButton(Glyph::Add, tr("Add day entry"), this);
    m_addButton->setObjectName(QStringLiteral("addEntryButton"));
    m_addButton->setToolTip(tr("Add day entry (Ctrl+N)"));
    m_addButton->placeAtBottomRight();
    connect(m_addButton, &FloatingButton::clicked, this, [this] { showEntryDialog(); });
    auto *shortcut = new QShortcut(QKeySequence::New, this);
    // The shortcut works only while the focus is on the page or one of its children.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { showEntryDialog(); });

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

int WeekDetailPage::entryCount() const
{
    return int(m_week.entries->size());
}

// Builds "Week 3 - Setup" from 3 and "Setup". A title that is empty or only spaces gives just
// "Week 3"; otherwise the title is added as typed, untrimmed.
QString WeekDetailPage::titleText(qint64 weekNumber, const QString &weekTitle)
{
    QString text = tr("Week %1").arg(weekNumber);
    if (!weekTitle.trimmed().isEmpty())
        text += QStringLiteral(" - ") + weekTitle;
    return text;
}

QString WeekDetailPage::getProjectFile() const
{
    return projectFilePath(m_displayName, CreateMode::DontCreate);
}

// The job takes copies of the name and number rather than the page, because it runs on the queue
// and may outlast the page. The reply runs with the page as its context and may touch members.
void WeekDetailPage::loadWeekData()
{
    FileQueue::instance().post(
        this,
        [name = m_displayName, number = m_weekNumber]() -> std::optional<WeekData> {
            const std::optional<nlohmann::ordered_json> document =
                readJsonFileIfExists(projectFilePath(name, CreateMode::DontCreate));
            if (!document)
                return std::nullopt;
            return readWeekData(*document, number);
        },
        [this](Outcome<std::optional<WeekData>> outcome) {
            // A missing or unreadable document leaves the empty week on view, without a message.
            if (outcome && outcome.value()) {
                m_week = *outcome.value();
                refresh();
            }
            // Set whether or not a week was found, so edits wait for the read to end, not for it
            // to succeed.
            m_loaded = true;
            Q_EMIT weekLoaded();
        });
}

// Replaces one week inside the project document and reports the result to `done`. Callers check
// m_saving first; this method only sets it. The job works on its own copy of the week, so later
// changes to the page cannot alter what is being written.
void WeekDetailPage::saveWeekData(const WeekData &week, std::function<void(const Outcome<void> &)> done)
{
    m_saving = true;
    FileQueue::instance().post(
        this,
        [name = m_displayName, number = m_weekNumber, week] {
            const QString path = projectFilePath(name, CreateMode::DontCreate);
            // The document is read again for each save, so that everything outside this week is
            // written back as it stands on disk now, not as it was when the page opened.
            nlohmann::ordered_json document = readJsonFile(path);
            // The stored week must be one the page can read: replacing a title or entry list of
            // another type would throw away what the page never showed.
            readWeekData(document, number);
            storeWeekData(document, number, week);
            writeJsonFile(path, document);
            diagnostic(QStringLiteral("Saved Week ") + QString::number(number));
        },
        [this, done = std::move(done)](Outcome<void> outcome) {
            // Cleared before `done` runs, so a handler reacting to the result can already start
            // the next save.
            m_saving = false;
            done(outcome);
        });
}

// Removes the entry from a proposed week and saves that. A failed removal is reported like a
// failed write, and m_week stays as it was.
void WeekDetailPage::deleteEntry(int index)
{
    if (m_saving || !m_loaded)
        return;
    WeekData proposed = m_week;
    try {
        removeDayEntry(*proposed.entries, index);
    } catch (const std::exception &error) {
        reportSaveFailure(errorMessage(error));
        return;
    }
    // The focus goes to the card that moves into the gap, or to the new last one. Deleting index 2
    // of three entries gives min(2, 1) = 1; deleting the only entry gives min(0, -1) = -1, which
    // means no card.
    applyChange(proposed, nullptr, std::min(index, int(proposed.entries->size()) - 1));
}

// Asks before deleting. The index is checked here because the entry's day text is read for the
// question; deleteEntry then checks the save and load flags again when the answer comes.
void WeekDetailPage::confirmDeleteEntry(int index)
{
    if (anyDialogOpen() || index < 0 || index >= entryCount())
        return;
    const QString day = dayEntryTexts(m_week.entries->at(std::size_t(index))).day;
    // The confirmation lives over the window and could answer after the page is gone, so its
    // callback holds a guarded pointer instead of `this`.
    QPointer<WeekDetailPage> guard(this);
    m_confirm = ConfirmDialog::ask(
        this, tr("Delete Day"), tr("Are you sure you want to delete "), tr("Day %1").arg(day),
        [guard, index](bool yes) {
            if (yes && guard)
                guard->deleteEntry(index);
        },
        Glyph::DeleteOutline);
}

// Opens the dialog for adding when there is no editIndex, and for editing otherwise. An index
// outside the current entries opens nothing. When adding, the form starts blank even if an entry
// was passed.
void WeekDetailPage::showEntryDialog(const JsonValue &entry, std::optional<int> editIndex)
{
    if (anyDialogOpen())
        return;
    if (editIndex && (*editIndex < 0 || *editIndex >= entryCount()))
        return;
    const auto mode = editIndex ? DayEntryDialog::Mode::Edit : DayEntryDialog::Mode::Add;
    // Edit mode without an entry given edits the entry at that position as it stands.
    const nlohmann::ordered_json &edited =
        editIndex && entry->is_null() ? m_week.entries->at(std::size_t(*editIndex)) : *entry;
    const DayEntryInput initial = editIndex ? dayEntryInput(dayEntryTexts(edited)) : DayEntryInput();
    m_entryDialog = new DayEntryDialog(this, mode, initial);
    // The index travels with the connection, so saveEntry knows whether to replace that entry or
    // add a new one.
    connect(m_entryDialog, &DayEntryDialog::saveRequested, this,
            [this, editIndex](const DayEntryInput &input) { saveEntry(input, editIndex); });
    m_entryDialog->open();
}

void WeekDetailPage::editWeekTitle()
{
    if (anyDialogOpen())
        return;
    m_detailsDialog = new WeekDetailsDialog(this, m_week.title, m_week.summary);
    connect(m_detailsDialog, &WeekDetailsDialog::saveRequested, this, &WeekDetailPage::saveDetails);
    m_detailsDialog->open();
}

// Applies the dialog's input to a proposed week, replacing or adding by editIndex. None of the
// early returns closes the dialog here; only a successful write does, in applyChange, so what was
// typed is still there after a refusal.
void WeekDetailPage::saveEntry(const DayEntryInput &input, std::optional<int> editIndex)
{
    if (m_saving || !m_loaded)
        return;
    // The limit is checked before anything changes, and only when adding.
    if (!editIndex && weekIsFull(*m_week.entries)) {
        showNotice(this, tr("Maximum 7 days allowed"));
        return;
    }
    WeekData proposed = m_week;
    try {
        if (editIndex)
            replaceDayEntry(*proposed.entries, *editIndex, input);
        else
            addDayEntry(*proposed.entries, input);
    } catch (const std::exception &error) {
        reportSaveFailure(errorMessage(error));
        return;
    }
    // An edit gives the focus back to the edited card; -1 after an addition names no card, leaving
    // the choice to focusCard.
    const int focusIndex = editIndex ? *editIndex : -1;
    applyChange(proposed, QPointer<ModalOverlay>(m_entryDialog.data()), focusIndex);
}

// Changes the title and summary together and takes the entries over from m_week, so the whole week
// is still written in one save.
void WeekDetailPage::saveDetails(const QString &title, const QString &summary)
{
    if (m_saving || !m_loaded)
        return;
    WeekData proposed = m_week;
    proposed.title = title;
    proposed.summary = summary;
    applyChange(proposed, QPointer<ModalOverlay>(m_detailsDialog.data()), -1);
}

// The common end of every change: write first, then show. On failure the page keeps its old week
// and cards, and the dialog is not accepted.
void WeekDetailPage::applyChange(const WeekData &proposed, QPointer<ModalOverlay> dialog, int focusIndex)
{
    saveWeekData(proposed, [this, proposed, dialog, focusIndex](const Outcome<void> &outcome) {
        if (!outcome) {
            reportSaveFailure(outcome.error());
            return;
        }
        m_week = proposed;
        // The cards are rebuilt before focusCard, which looks its target up among the new ones.
        refresh();
        // The write ends later than the call, so the dialog may be gone by now; a deletion passes
        // none at all.
        if (dialog)
            dialog->accept();
        focusCard(focusIndex);
        Q_EMIT weekSaved();
    });
}

// Serves both edits refused before any file was touched and writes that failed, so weekSaved and
// saveFailed are the two possible ends of a change that was attempted.
void WeekDetailPage::reportSaveFailure(const QString &reason)
{
    showNotice(this, tr("Could not save the week: %1").arg(reason));
    Q_EMIT saveFailed(reason);
}

bool WeekDetailPage::anyDialogOpen() const
{
    // A closed dialog lingers until its deferred deletion; only an open one counts.
    const auto open = [](const ModalOverlay *dialog) {
        return dialog && dialog->isOpen();
    };
    return open(m_entryDialog) || open(m_detailsDialog) || open(m_confirm);
}

void WeekDetailPage::refresh()
{
    setTitle(titleText(m_weekNumber, m_week.title));
    rebuildCards();
}

// Throws all cards away and creates them anew from m_week. Each card's handlers hold its position,
// which stays right only because every change to the entries is followed by a rebuild.
void WeekDetailPage::rebuildCards()
{
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        // takeAt hands over the layout item, and deleting the item does not delete its widget, so
        // both have to go.
        delete item->widget();
        delete item;
    }
    QWidget *parent = m_scroll->widget();
    QWidget *previous = m_editWeekButton;
    const nlohmann::ordered_json &entries = *m_week.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int index = int(i);
        auto *card = new DayEntryCard(dayEntryTexts(entries[i]), parent);
        m_cards->addWidget(card);
        card->show(); // now, so the height below counts it
        connect(card, &DayEntryCard::editRequested, this, [this, index] {
            if (index < entryCount())
                showEntryDialog(m_week.entries->at(std::size_t(index)), index);
        });
        connect(card, &DayEntryCard::deleteRequested, this, [this, index] { confirmDeleteEntry(index); });
        // Tab follows the reading order: each card, its pencil and its bin, then the plus button.
        for (QWidget *next : {static_cast<QWidget *>(card), static_cast<QWidget *>(card->editButton()),
                              static_cast<QWidget *>(card->deleteButton())}) {
            // setTabOrder places the second widget right after the first, so the chain must be
            // built link by link. With one card it runs: edit week, card, pencil, bin, plus
            // button.
            setTabOrder(previous, next);
            previous = next;
        }
    }
    setTabOrder(previous, m_addButton);

    // Give the list its new height at once. Left to the scroll area, the new cards would first be
    // laid out (and painted) squeezed into the old height until its next layout pass.
    const int width = m_scroll->viewport()->width();
    QLayout *layout = parent->layout();
    // Works out the layout now, so the totals below include the cards just added.
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalMinimumSize().height();
    // Never lower than the viewport: cards needing 300 in a viewport of 500 give 500, while cards
    // needing 900 give 900 and the area scrolls.
    parent->resize(width, std::max(height, m_scroll->viewport()->height()));
}

// Collects the cards from the layout in entry order. The pointers are good only until the next
// rebuildCards, which deletes the cards.
QList<DayEntryCard *> WeekDetailPage::cards() const
{
    QList<DayEntryCard *> result;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (auto *card = qobject_cast<DayEntryCard *>(m_cards->itemAt(i)->widget()))
            result.append(card);
    }
    return result;
}

// A dialog that has been closed can still be returned until its deferred deletion, so a non-null
// result does not mean it is open.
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

// Without a valid index the focus stays where it is if that widget is still visible; otherwise the
// plus button takes it, so the keyboard is not left without a place on the page.
void WeekDetailPage::focusCard(int index)
{
    // The card that held the focus was rebuilt: give it to the same place again.
    const QList<DayEntryCard *> all = cards();
    if (index >= 0 && index < all.size()) {
        all.at(index)->setFocus(Qt::OtherFocusReason);
        m_scroll->ensureWidgetVisible(all.at(index));
    } else if (!focusWidget() || !focusWidget()->isVisible()) {
        m_addButton->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace quillmark
