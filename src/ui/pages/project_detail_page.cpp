/*
 * Shows a project's weeks as rows and handles the actions on them. Reads and writes are posted to
 * FileQueue; a ProjectCopy that comes back goes to setCopy(), which derives m_rows from it and has
 * rebuildRows() draw them. addWeek() and deleteWeek() hand a change to saveProject(), which lets
 * one save run at a time. Settings take their own path, which updates the settings in the page's
 * copy and leaves the rows alone. Opening a week pushes another page and loads the project again
 * on return.
 */
#include "ui/pages/project_detail_page.h"

#include "core/diagnostics.h"
#include "core/file_queue.h"
#include "core/project_settings.h"
#include "ui/pages/day_entry_dialog.h"
#include "ui/pages/pdf_preview_page.h"
#include "ui/pages/project_settings_dialog.h"
#include "ui/pages/week_detail_page.h"
#include "ui/pages/week_details_dialog.h"
#include "ui/shell/page_stack.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/notice_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

// Builds one row and connects it to the page. Opening goes by the week's number, deleting by its
// index in the page's rows, so a row fits only the list it was built from; rebuildRows() makes new
// rows whenever that list is replaced.
QWidget *weekRow(const WeekRow &week, int position, ProjectDetailPage *page, QWidget *parent)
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
    auto *remove = deleteIconButton(ProjectDetailPage::tr("Delete week %1").arg(week.number), row);
    layout->addWidget(remove);
    // Copied out because the handler outlives this call, while `week` refers to an element of the
    // page's rows that the next setCopy() replaces.
    const qint64 number = week.number;
    QObject::connect(row, &CardFrame::clicked, page, [page, number] { page->openWeek(number); });
    QObject::connect(remove, &QToolButton::clicked, page,
                     [page, position] { page->confirmDeleteWeek(position); });
    // Delete on the focused row (or its bin) asks to delete the week, as the bin does.
    remove->setToolTip(ProjectDetailPage::tr("Delete week %1 (Delete)").arg(week.number));
    auto *deleteKey = new QShortcut(QKeySequence::Delete, row);
    // Each row has its own Delete shortcut; this context lets only the row holding the focus
    // react. With a window-wide context the rows would make the key ambiguous.
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(deleteKey, &QShortcut::activated, remove, &QToolButton::click);
    return row;
}

} // namespace

ProjectDetailPage::ProjectDetailPage(const QString &displayName, QWidget *parent)
    : StackedPage(tr("%1 Project").arg(displayName), parent), m_displayName(displayName)
{
    setObjectName(QStringLiteral("projectDetailPage"));

    auto *settings = iconButton(Glyph::Settings, colors::onPrimary, tr("Project settings"));
    settings->setObjectName(QStringLiteral("projectSettingsButton"));
    connect(settings, &QToolButton::clicked, this, &ProjectDetailPage::showSettingsDialog);
    addTitleBarAction(settings);
    auto *report = iconButton(Glyph::PictureAsPdf, colors::onPrimary, tr("Report preview"));
    report->setObjectName(QStringLiteral("reportPreviewButton"));
    connect(report, &QToolButton::clicked, this, &ProjectDetailPage::openReportPreview);
    addTitleBarAction(report);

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

    auto *scroll = new QScrollArea(area);
    // The scroll area takes the focus so the keyboard can scroll it; it says what it holds.
    scroll->setAccessibleName(tr("Weeks"));
    m_list = scroll;
    scroll->setObjectName(QStringLiteral("weeksList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    // The large bottom margin leaves space below the last row, where the add button floats over
    // the list.
    listLayout->setContentsMargins(16, 16, 16, 88);
    listLayout->setSpacing(12);
    // The rows get a layout of their own, so rebuildRows() can empty it completely without losing
    // the stretch that keeps them at the top.
    m_rowLayout = new QVBoxLayout;
    m_rowLayout->setSpacing(12);
    listLayout->addLayout(m_rowLayout);
    listLayout->addStretch(1);
    scroll->setWidget(list);
    areaLayout->addWidget(scroll, 1);
    bodyLayout->addWidget(area);
    // The local variable of the same name hides the base class method, hence the explicit `this`.
    this->bodyLayout()->addWidget(body);

    m_addButton = new FloatingButton(Glyph::Add, tr("Add week"), this);
    m_addButton->setToolTip(tr("Add week (Ctrl+N)"));
    m_addButton->placeAtBottomRight();
    connect(m_addButton, &FloatingButton::clicked, this, &ProjectDetailPage::addWeek);
    auto *shortcut = new QShortcut(QKeySequence::New, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &ProjectDetailPage::addWeek);

    // Shows the empty state first, as m_rows is still empty; the rows follow when the queued load
    // delivers its result.
    rebuildRows();
    loadProject();
}

void ProjectDetailPage::loadProject()
{
    const QString name = m_displayName;
    ProjectCopy start = m_copy;
    FileQueue::instance().post(
        this,
        [name, start] { return readProjectCopy(name, start); },
        [this](Outcome<std::optional<ProjectCopy>> outcome) {
            // An absent or unreadable document leaves the empty weeks and default settings.
            if (outcome && outcome.value())
                setCopy(*outcome.value());
            // Emitted after a failed load too, so a listener waiting for the load to end is not
            // left hanging.
            Q_EMIT projectChanged();
        });
}

void ProjectDetailPage::setCopy(const ProjectCopy &copy)
{
    m_copy = copy;
    // Weeks that cannot be turned into rows leave the list empty, while m_copy still keeps the
    // content that was delivered.
    try {
        m_rows = weekRows(*m_copy.weeks);
    } catch (const std::exception &) {
        m_rows.clear();
    }
    rebuildRows();
}

void ProjectDetailPage::rebuildRows()
{
    // takeAt() hands over the layout item, and deleting an item does not delete its widget, so
    // both are deleted here.
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Exactly one of the two is visible; both were added with stretch 1, so whichever shows fills
    // the area.
    m_emptyText->setVisible(m_rows.empty());
    m_list->setVisible(!m_rows.empty());
    // Three rows are chained 0 to 1, 1 to 2, and 2 to the add button. Without rows this stays null
    // and the Tab order is left as it is.
    QWidget *previous = nullptr;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        QWidget *row = weekRow(m_rows[i], int(i), this, m_rowLayout->parentWidget());
        m_rowLayout->addWidget(row);
        if (previous)
            setTabOrder(previous, row);
        previous = row;
    }
    // The plus button, made before the rows, comes after them in the Tab order.
    if (previous)
        setTabOrder(previous, m_addButton);
}

void ProjectDetailPage::addWeek()
{
    // Only passes on the change. The new row appears once the save has delivered its copy to
    // setCopy(); after a failed save there is none.
    saveProject([](nlohmann::ordered_json &weeks) { appendWeek(weeks); });
}

void ProjectDetailPage::confirmDeleteWeek(int position)
{
    // With three rows, positions 0 to 2 pass; anything else returns before m_rows is indexed for
    // the question's text.
    if (position < 0 || size_t(position) >= m_rows.size())
        return;
    // The answer comes through a callback, and the page may have been closed and deleted by then.
    QPointer<ProjectDetailPage> self(this);
    ConfirmDialog::ask(this, tr("Delete Week"), tr("Are you sure you want to delete "),
                       tr("Week %1").arg(m_rows[size_t(position)].number), [self, position](bool yes) {
                           if (yes && self)
                               self->deleteWeek(position);
                       });
}

void ProjectDetailPage::deleteWeek(int position)
{
    saveProject([position](nlohmann::ordered_json &weeks) { removeWeek(weeks, position); });
}

void ProjectDetailPage::saveProject(WeeksChange change)
{
    // A change arriving during a save is dropped, not queued, and this holds for adding and
    // deleting alike.
    if (m_saving)
        return; // one change at a time: a second click while saving must not add two weeks
    m_saving = true;
    const QString name = m_displayName;
    ProjectCopy start = m_copy;
    FileQueue::instance().post(
        this,
        // A document that exists but cannot be read is never overwritten: the error stops there.
        [name, start, change] { return saveProjectChange(name, start, change); },
        [this](Outcome<ProjectCopy> outcome) {
            // Cleared before the outcome is looked at, so a failed save does not block later
            // changes, and a listener of projectChanged() may start the next one.
            m_saving = false;
            // On failure setCopy() is not called, so the rows on screen stay as they were.
            if (outcome)
                setCopy(outcome.value());
            else
                showNotice(this, tr("Could not save the project: %1").arg(outcome.error()));
            Q_EMIT projectChanged();
        });
}

void ProjectDetailPage::showSettingsDialog()
{
    // The pointer is a QPointer and becomes null when the dialog is destroyed; until then a second
    // call opens nothing.
    if (m_settingsDialog)
        return;
    // A value of another type than text shows as its JSON text, so that saving keeps it.
    m_settingsDialog = new ProjectSettingsDialog(this, projectSettingsTexts(*m_copy.settings));
    connect(m_settingsDialog, &ProjectSettingsDialog::saveRequested, this,
            [this](const ProjectSettings &settings) {
                m_settingsDialog->setBusy(true);
                // The flag is ignored: false means there was no document to write, and the values
                // then live in the page's copy, so the dialog closes either way. After an error
                // this callback does not run at all.
                saveSettings(settings, [this](bool) {
                    // The dialog may be gone by the time the write completes.
                    if (m_settingsDialog) {
                        m_settingsDialog->setBusy(false);
                        m_settingsDialog->accept();
                    }
                });
            });
    m_settingsDialog->open();
}

void ProjectDetailPage::saveSettings(const ProjectSettings &settings, std::function<void(bool)> done)
{
    // One record serves the page's copy, the queued write and the completion handler, so all three
    // work with the same values.
    const nlohmann::ordered_json record = settingsRecord(settings);
    *m_copy.settings = record;
    const QString name = m_displayName;
    FileQueue::instance().post(
        this,
        [name, record] {
            // Without a document there is nothing to store into: the values live in the page's copy.
            if (!saveProjectSettings(name, record))
                return false;
            diagnostic(QStringLiteral("saved setting"));
            return true;
        },
        [this, done, record](Outcome<bool> outcome) {
            // An error ends here without calling `done`: the dialog only leaves its busy state and
            // stays open with what was typed, ready for another try.
            if (!outcome) {
                showNotice(this, tr("Could not save the settings: %1").arg(outcome.error()));
                if (m_settingsDialog)
                    m_settingsDialog->setBusy(false);
                return;
            }
            // A week added or deleted just before may have delivered its copy since, holding the
            // settings it read before this write: the page's copy must show what was saved.
            *m_copy.settings = record;
            done(outcome.value());
        });
}

void ProjectDetailPage::openWeek(qint64 weekNumber)
{
    PageStack *stack = PageStack::of(this);
    // Checked before the week page is created, since that page has no parent and gets its owner
    // only through push().
    if (!stack)
        return;
    auto *page = new WeekDetailPage(m_displayName, weekNumber);
    stack->push(page);
    // The week page writes the document; reading it again as soon as this page is on top once
    // more keeps the copy and the entry counts current.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(stack, &PageStack::topChanged, this, [this, connection](QWidget *top) {
        // Other changes of the top page, such as one pushed over the week page, are passed over,
        // and the wait goes on.
        if (top != this)
            return;
        // Ends the wait, so each opened week causes one reload; otherwise the return from a third
        // week would load three times. The handle is shared because it gets its value only after
        // connect() has taken the lambda.
        disconnect(*connection);
        loadProject();
    });
}

void ProjectDetailPage::openReportPreview()
{
    // Unlike openWeek(), this sets up no reload for when the pushed page closes.
    if (PageStack *stack = PageStack::of(this))
        stack->push(new PdfPreviewPage(m_displayName));
}

} // namespace quillmark
