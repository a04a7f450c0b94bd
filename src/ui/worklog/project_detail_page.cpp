#include "ui/worklog/project_detail_page.h"

#include "core/backups.h"
#include "ui/worklog/earlier_versions_dialog.h"

#include "core/delete_undo.h"
#include "core/diagnostics.h"
#include "core/file_queue.h"
#include "core/project_settings.h"
#include "core/workspace.h"
#include "ui/navigation/page_stack.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/page_layout.h"
#include "ui/widgets/row_list.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/project_settings_dialog.h"
#include "ui/worklog/week_detail_page.h"
#include "ui/worklog/week_details_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmark {

namespace {

// What a change of the weeks saved: the document's copy as written, what undoing it needs, and
// the rows of its weeks.
struct SavedWeeks
{
    ProjectCopy copy;
    DeleteUndo undo;
    std::vector<WeekRow> rows;
};

// A week's row; its bin is the row's one tool button.
QWidget *weekRow(const WeekRow &week, ProjectDetailPage *page, QWidget *parent)
{
    const QString weekText = ProjectDetailPage::tr("Week %1").arg(week.number);
    auto *row = new CardFrame(parent, CardFrame::Style::Row);
    row->setClickable(
        true, ProjectDetailPage::tr("Open week %1, %2 entries").arg(week.number).arg(week.entryCount));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 8, 10);
    layout->setSpacing(16);
    auto *icon = new QLabel(row);
    Icons::setLabelIcon(icon, Glyph::CalendarToday, colors::primary, 28);
    layout->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(weekText, row);
    title->setFont(AppTheme::font(16, QFont::DemiBold));
    texts->addWidget(title);
    auto *count = new QLabel(ProjectDetailPage::tr("%1 Entries").arg(week.entryCount), row);
    count->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(count);
    layout->addLayout(texts, 1);
    // Delete on the focused row (or its bin) asks to delete the week, as the bin does.
    addRowDeleteButton(row, layout, ProjectDetailPage::tr("Delete week %1").arg(week.number),
                       ProjectDetailPage::tr("Delete week %1 (Delete)").arg(week.number));
    const qint64 number = week.number;
    QObject::connect(row, &CardFrame::clicked, page, [page, number] { page->openWeek(number); });
    return row;
}

} // namespace

ProjectDetailPage::ProjectDetailPage(const ProjectFile &project, QWidget *parent)
    : StackedPage(tr("%1 Project").arg(project.displayName), parent), m_project(project)
{
    setObjectName(QStringLiteral("projectDetailPage"));

    m_settingsButton = iconButton(Glyph::Settings, colors::onPrimary, tr("Project settings"));
    m_settingsButton->setObjectName(QStringLiteral("projectSettingsButton"));
    connect(m_settingsButton, &QToolButton::clicked, this, &ProjectDetailPage::showSettingsDialog);
    addTitleBarAction(m_settingsButton);
    auto *versions = iconButton(Glyph::Schedule, colors::onPrimary, tr("Earlier Versions…"));
    versions->setObjectName(QStringLiteral("earlierVersionsButton"));
    connect(versions, &QToolButton::clicked, this, &ProjectDetailPage::showEarlierVersions);
    addTitleBarAction(versions);
    auto *report = iconButton(Glyph::PictureAsPdf, colors::onPrimary, tr("Report preview"));
    report->setObjectName(QStringLiteral("reportPreviewButton"));
    connect(report, &QToolButton::clicked, this, &ProjectDetailPage::openReportPreview);
    addTitleBarAction(report);

    m_status = new LoadStatus(tr("This project could not be read"), this);
    this->bodyLayout()->addWidget(m_status);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(20, 20, 20, 20);
    auto *area = new CardFrame(body, CardFrame::Style::Area);
    area->setObjectName(QStringLiteral("weeksArea"));
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(4, 4, 4, 4);
    m_emptyText = new QLabel(tr("No Weeks Created"), area);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setFont(AppTheme::font(16));
    m_emptyText->setForegroundRole(QPalette::PlaceholderText);
    areaLayout->addWidget(m_emptyText, 1);

    QScrollArea *scroll = makeScrollArea(tr("Weeks"), area);
    m_list = scroll;
    scroll->setObjectName(QStringLiteral("weeksList"));
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(16, 16, 16, 88);
    listLayout->setSpacing(12);
    m_rowList = new RowList(12, list);
    m_rowList->setObjectName(QStringLiteral("weekRows"));
    m_rowList->setAccessibleName(tr("Week list"));
    listLayout->addWidget(m_rowList);
    listLayout->addStretch(1);
    scroll->setWidget(list);
    areaLayout->addWidget(scroll, 1);
    bodyLayout->addWidget(area);
    this->bodyLayout()->addWidget(body);

    m_addButton = makeAddButton(this, tr("Add week"), tr("Add week (Ctrl+N)"), [this] { addWeek(); });
    // The plus button comes after the rows in the Tab order.
    m_rowList->setNextInTabOrder(m_addButton);

    m_session = new DocumentSession(this);
    m_session->setReader(
        [this](const FileVersion &seen) {
            return [project = m_project, start = m_copy, seen] {
                return readProjectCopyVersion(project, start, seen);
            };
        },
        // Unreadable: the document is there, its weeks and settings are unknown, not empty.
        [](const Outcome<ProjectRead> &outcome) {
            return ReadFinding::of(outcome, [](const ProjectRead &read) {
                return std::tuple(read.version, read.invalid, read.path);
            });
        },
        [this](const Outcome<ProjectRead> &outcome, DocumentSession::ReadKind kind) {
            takeRead(outcome, kind);
        });
    m_session->setIdleCheck([this] {
        const auto open = [](QWidget *dialog) {
            auto *overlay = qobject_cast<ModalOverlay *>(dialog);
            return overlay && overlay->isOpen();
        };
        // A page covered by the week page reads the document again when it is on top once more.
        return isVisible() && !open(m_settingsDialog) && !open(m_confirm);
    });
    m_session->watch([this] { return projectFilePath(m_project, CreateMode::DontCreate); });
    m_status->follow(m_session);
    connect(m_session, &DocumentSession::readStarted, this, &ProjectDetailPage::updateActions);
    const auto readOver = [this] {
        updateActions();
        showEmptyText();
        Q_EMIT projectChanged();
    };
    connect(m_session, &DocumentSession::readEnded, this, readOver);
    connect(m_session, &DocumentSession::readFailed, this, readOver);
    connect(m_session, &DocumentSession::changeRefused, this,
            [this] { showNotice(this, tr("The project could not be read: nothing was changed.")); });

    rebuildRows();
    loadProject();
}

ProjectDetailPage::~ProjectDetailPage()
{
    // Leaving the page of a large project frees its document away from the window's thread.
    releaseElsewhere(std::move(m_copy.weeks));
}

void ProjectDetailPage::loadProject()
{
    m_session->load();
}

void ProjectDetailPage::takeRead(const Outcome<ProjectRead> &outcome, DocumentSession::ReadKind kind)
{
    // An absent document, or one whose weeks cannot be taken, leaves the empty weeks and default
    // settings; saving then creates the document or refuses with the reason.
    if (outcome && outcome.value().copy)
        setCopy(*outcome.value().copy, nullptr, outcome.value().rows);
    if (kind == DocumentSession::ReadKind::Refresh)
        Q_EMIT projectChanged();
}

void ProjectDetailPage::setCopy(const ProjectCopy &copy, const RecordKeys *keys,
                                std::optional<std::vector<WeekRow>> rows)
{
    const std::vector<WeekRow> before = m_rows;
    // The weeks as they were may be held by nothing else: a large document is freed away from the
    // window's thread.
    releaseElsewhere(std::move(m_copy.weeks));
    m_copy = copy;
    m_rows = rows ? std::move(*rows) : weekRowsOrNone(*m_copy.weeks);
    // Weeks read again keep their keys while they are the same weeks in the same order; after this
    // page's own change, the keys come with it.
    const auto sameNumbers = [](const WeekRow &a, const WeekRow &b) {
        return a.number == b.number;
    };
    if (keys && keys->size() == m_rows.size())
        m_keys = *keys;
    else if (m_keys.size() != m_rows.size() ||
             !std::equal(before.begin(), before.end(), m_rows.begin(), m_rows.end(), sameNumbers))
        m_keys.reset(m_rows.size());
    rebuildRows();
    // A confirmation whose week is gone closes.
    if (m_confirmKey && !m_keys.positionOf(*m_confirmKey) && m_confirm) {
        m_confirmKey.reset();
        if (auto *dialog = qobject_cast<ModalOverlay *>(m_confirm.data()); dialog && dialog->isOpen()) {
            dialog->dismiss();
            showNotice(this, tr("That week was deleted meanwhile."));
        }
    }
}

void ProjectDetailPage::showEmptyText()
{
    // A document that could not be read is not an empty one: the failure panel says what it is.
    m_emptyText->setVisible(m_rows.empty() && m_session->readState() != ReadState::Failed);
}

bool ProjectDetailPage::canChange() const
{
    // Once read, the page stays usable while it reads the document again (back from a week page):
    // what is asked for meanwhile waits for that read.
    return m_session->isRead() || (m_session->readState() == ReadState::Reading && m_session->hasRead());
}

void ProjectDetailPage::updateActions()
{
    m_addButton->setEnabled(canChange());
    m_settingsButton->setEnabled(canChange());
}

void ProjectDetailPage::rebuildRows()
{
    showEmptyText();
    m_list->setVisible(!m_rows.empty());
    m_rowList->reset(int(m_rows.size()), [this](int index, QWidget *parent) {
        QWidget *row = weekRow(m_rows[size_t(index)], this, parent);
        // The bin names its week by key: it deletes that week wherever it is by then.
        const Key key = m_keys.at(size_t(index));
        connect(row->findChild<QToolButton *>(), &QToolButton::clicked, this,
                [this, key] { confirmDeleteWithKey(key); });
        return row;
    });
}

void ProjectDetailPage::addWeek()
{
    // A second press while a week is being added must not add two weeks.
    if (m_addingWeek || !canChange())
        return;
    m_addingWeek = true;
    m_session->whenSettled(
        [this] {
            RecordKeys keys = m_keys;
            keys.insert(keys.size());
            saveProject(appendWeekChange(), keys, true);
        },
        [this] { m_addingWeek = false; });
}

void ProjectDetailPage::confirmDeleteWeek(int position)
{
    if (position < 0 || size_t(position) >= m_keys.size())
        return;
    confirmDeleteWithKey(m_keys.at(size_t(position)));
}

void ProjectDetailPage::confirmDeleteWithKey(Key key)
{
    const std::optional<std::size_t> position = m_keys.positionOf(key);
    if (!position || !canChange())
        return;
    QPointer<ProjectDetailPage> self(this);
    m_confirmKey = key;
    m_confirm = ConfirmDialog::ask(this, tr("Delete Week"), tr("Are you sure you want to delete "),
                                   tr("Week %1").arg(m_rows[*position].number), [self, key](bool yes) {
                                       if (!self)
                                           return;
                                       if (self->m_confirmKey == key)
                                           self->m_confirmKey.reset();
                                       if (yes)
                                           self->deleteWeekWithKey(key);
                                   });
}

void ProjectDetailPage::deleteWeek(int position)
{
    if (position < 0 || size_t(position) >= m_keys.size())
        return;
    deleteWeekWithKey(m_keys.at(size_t(position)));
}

void ProjectDetailPage::deleteWeekWithKey(Key key)
{
    m_session->whenSettled([this, key] {
        const std::optional<std::size_t> position = m_keys.positionOf(key);
        if (!position) {
            showNotice(this, tr("That week was already deleted."));
            return;
        }
        RecordKeys keys = m_keys;
        keys.erase(*position);
        // The weeks as shown: the stored list must still be this one, or nothing is deleted.
        const qint64 number = m_rows[*position].number;
        saveProject(removeSeenWeekChange(int(*position), m_rows), keys, false,
                    [this, number, position = *position](const DeleteUndo &undo) {
                        // The bin that had the keyboard focus is gone: the row now in its place (or
                        // the one before it, or the plus button) takes it.
                        if (!QApplication::focusWidget() && isVisible()) {
                            const int count = m_rowList->count();
                            QWidget *next = count > 0 ? m_rowList->showRow(std::min(int(position), count - 1))
                                                      : m_addButton;
                            if (next)
                                next->setFocus(Qt::OtherFocusReason);
                        }
                        QPointer<ProjectDetailPage> self(this);
                        showUndoNotice(this, tr("Week %1 deleted").arg(number), [self, undo, position] {
                            if (self)
                                self->undoDeleteWeek(undo, position);
                        });
                    });
    });
}

void ProjectDetailPage::saveProject(WeeksChange change, const RecordKeys &keys, bool addsWeek,
                                    std::function<void(const DeleteUndo &)> saved)
{
    m_session->save(
        // A document that exists but cannot be read is never overwritten: the error stops there.
        [project = m_project, start = m_copy, change] {
            SavedWeeks result;
            result.copy = saveProjectChange(project, start, change, &result.undo);
            // Worked out here, not on the window's thread.
            result.rows = weekRowsOrNone(*result.copy.weeks);
            return result;
        },
        [this, keys, addsWeek, saved](const Outcome<SavedWeeks> &outcome) {
            if (addsWeek)
                m_addingWeek = false;
            if (outcome) {
                m_session->setVersion(outcome.value().undo.after);
                setCopy(outcome.value().copy, &keys, outcome.value().rows);
                if (saved)
                    saved(outcome.value().undo);
            } else {
                showNotice(this, tr("Could not save the project: %1").arg(outcome.error()));
            }
            Q_EMIT projectChanged();
        });
}

void ProjectDetailPage::undoDeleteWeek(const DeleteUndo &undo, std::size_t position)
{
    m_session->whenSettled([this, undo, position] {
        m_session->save([undo, position] { return undoDelete(undo, restoreWeekByKey(position)); },
                        [this](const Outcome<UndoKind> &outcome) {
                            if (outcome.changedElsewhere())
                                showNotice(this,
                                           tr("The week could not be restored: %1").arg(outcome.error()));
                            else if (!outcome)
                                showNotice(this, tr("Could not restore the week: %1").arg(outcome.error()));
                            else if (outcome.value() == UndoKind::ByKey)
                                showNotice(this, tr("Week restored into the project as it is now."));
                            Q_EMIT projectChanged();
                            // The weeks as stored now, the week back in its place.
                            loadProject();
                        });
    });
}

void ProjectDetailPage::showSettingsDialog()
{
    // Before the document has been read the dialog would show empty fields, and its save would
    // replace every stored value with them.
    if (m_settingsDialog || !canChange())
        return;
    // A value of another type than text shows as its JSON text, so that saving keeps it.
    m_settingsDialog =
        new ProjectSettingsDialog(this, projectSettingsTexts(*m_copy.settings), m_copy.readyForSigning);
    connect(m_settingsDialog, &ProjectSettingsDialog::saveRequested, this,
            [this](const ProjectSettings &settings) {
                m_settingsDialog->setBusy(true);
                // The switch is written only when the user moved it, so that a document that never
                // had it keeps its text, and another program's choice stands where the user made none.
                const std::optional<bool> ready = m_settingsDialog->readyForSigningChanged()
                                                      ? std::optional(m_settingsDialog->readyForSigning())
                                                      : std::nullopt;
                // After the read or save on its way; dropped when that read fails, and the dialog
                // then takes its Save again.
                m_session->whenSettled(
                    [this, settings, ready] {
                        saveSettings(settings, ready, [this](bool) {
                            if (m_settingsDialog) {
                                m_settingsDialog->setBusy(false);
                                m_settingsDialog->accept();
                            }
                        });
                    },
                    [this] {
                        if (m_settingsDialog)
                            m_settingsDialog->setBusy(false);
                    });
            });
    m_settingsDialog->open();
}

void ProjectDetailPage::showEarlierVersions()
{
    if (m_versionsDialog)
        return;
    FileQueue::instance().post(
        this, [fileName = m_project.fileName] { return projectBackupSummaries(fileName); },
        [this](const Outcome<QList<BackupSummary>> &listed) {
            if (m_versionsDialog)
                return;
            if (!listed) {
                showNotice(this, tr("The earlier versions could not be listed: %1").arg(listed.error()));
                return;
            }
            m_versionsDialog = new EarlierVersionsDialog(this, listed.value());
            connect(m_versionsDialog, &EarlierVersionsDialog::restoreRequested, this,
                    &ProjectDetailPage::restoreVersion);
            m_versionsDialog->open();
        });
}

void ProjectDetailPage::restoreVersion(const Backup &backup)
{
    if (m_versionsDialog)
        m_versionsDialog->accept();
    // After the read or save on its way, as every change of the document.
    m_session->whenSettled([this, backup] {
        m_session->save(
            [project = m_project, backup] {
                restoreBackup(backup, projectFilePath(project, CreateMode::CreateMissing));
                return true;
            },
            [this, backup](const Outcome<bool> &restored) {
                if (!restored) {
                    showNotice(this, tr("Could not restore the earlier version: %1").arg(restored.error()));
                    return;
                }
                showNotice(this,
                           tr("Restored the version of %1. The version it replaced was kept as an earlier "
                              "version.")
                               .arg(backup.made.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"))));
                m_session->setVersion(FileVersion());
                loadProject();
                Q_EMIT projectChanged();
            });
    });
}

void ProjectDetailPage::saveSettings(const ProjectSettings &settings, std::optional<bool> readyForSigning,
                                     std::function<void(bool)> done)
{
    // The record the dialog started from: only what the user changed in it is written over a record
    // another program changed meanwhile.
    const JsonValue seen = m_copy.settings;
    setCopySettings(m_copy, settings);
    m_session->save(
        [project = m_project, seen, settings, readyForSigning] {
            // Without a document there is nothing to store into: the values live in the page's copy.
            std::optional<JsonValue> written =
                saveProjectSettingsChange(project, *seen, settings, readyForSigning);
            if (written)
                diagnostic(QStringLiteral("saved setting"));
            return written;
        },
        [this, done, settings, seen, readyForSigning](const Outcome<std::optional<JsonValue>> &outcome) {
            if (outcome.changedElsewhere()) {
                m_copy.settings = seen;
                showNotice(this,
                           tr("The project settings were changed by another program: your changes were not "
                              "saved (%1). The fields you did not change show the new values.")
                               .arg(outcome.error()));
                // The page reads the document again. The dialog stays open with what the user typed;
                // the fields the user left as they were show the new values, so that a second save
                // is the user's choice over the new settings, never the old copy.
                const ProjectSettings before = projectSettingsTexts(*seen);
                auto connection = std::make_shared<QMetaObject::Connection>();
                *connection =
                    connect(this, &ProjectDetailPage::projectChanged, this, [this, before, connection] {
                        disconnect(*connection);
                        if (!m_settingsDialog)
                            return;
                        const ProjectSettings now = projectSettingsTexts(*m_copy.settings);
                        for (const ProjectSettingsField &field : projectSettingsFields()) {
                            const QString key = QString::fromLatin1(field.key);
                            ModernField *edit = m_settingsDialog->field(key);
                            if (edit && edit->text() == before.value(key))
                                edit->setText(now.value(key));
                        }
                        m_settingsDialog->setBusy(false);
                    });
                loadProject();
                return;
            }
            if (!outcome) {
                // Nothing was written: the page's copy holds the stored settings again, so the
                // dialog reopened and the next week added show and keep what is stored.
                m_copy.settings = seen;
                showNotice(this, tr("Could not save the settings: %1").arg(outcome.error()));
                if (m_settingsDialog)
                    m_settingsDialog->setBusy(false);
                return;
            }
            // Written elsewhere in the document: read it again in full.
            m_session->setVersion(FileVersion());
            // A week added or deleted just before may have delivered its copy since, holding the
            // settings it read before this write: the page's copy must show what was saved.
            if (outcome.value())
                m_copy.settings = *outcome.value();
            else
                setCopySettings(m_copy, settings);
            if (readyForSigning)
                m_copy.readyForSigning = *readyForSigning;
            done(bool(outcome.value()));
        });
}

void ProjectDetailPage::openWeek(qint64 weekNumber)
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    auto *page = new WeekDetailPage(m_project, weekNumber);
    stack->push(page);
    // The week page writes the document; reading it again as soon as this page is on top once
    // more keeps the copy and the entry counts current.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(stack, &PageStack::topChanged, this, [this, connection](QWidget *top) {
        if (top != this)
            return;
        disconnect(*connection);
        loadProject();
    });
}

void ProjectDetailPage::openReportPreview()
{
    if (PageStack *stack = PageStack::of(this))
        stack->push(new PdfPreviewPage(m_project));
}

} // namespace quillmark
