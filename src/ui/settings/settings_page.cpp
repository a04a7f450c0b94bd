/*
 * Builds the settings form and moves settings between its controls and the file through a
 * DocumentSession. Switches and lists write a change straight into m_settings, while typed text
 * stays in its field until settings() combines the two. A read arrives in takeRead(), which sets
 * m_stored, the baseline for unsaved edits, and then refills the controls. A save checks the text
 * fields, waits for the session to settle, hands over baseline, wanted values and file version,
 * and takes what was written as the new baseline. Deleting the streak history goes through
 * FileQueue instead and touches none of this state.
 */
#include "ui/settings/settings_page.h"

#include "core/autostart.h"
#include "core/errors.h"
#include "core/file_queue.h"
#include "core/workspace.h"
#include "ui/settings/maintenance_box.h"
#include "ui/settings/settings_card.h"
#include "ui/settings/settings_choice_row.h"
#include "ui/settings/settings_events.h"
#include "ui/settings/settings_text_field.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/page_heading.h"
#include "ui/widgets/page_layout.h"
#include "ui/widgets/toggle_row.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmark {

namespace {

constexpr int sectionGap = 36;
constexpr int columnGap = 24;
constexpr int rowGap = 20;
// Only the notice of a plain successful save passes this; notices that report an error or a merge
// leave the duration to showNotice.
constexpr int savedNoticeDuration = 2000;

// Used both for the listed goals and for a goal outside the list, so a stored 35 reads "35 Hours"
// in the same form as the rest.
QString goalText(qint64 hours)
{
    return QStringLiteral("%1 Hours").arg(hours);
}

} // namespace

SettingsPage::SettingsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll = makeScrollArea(tr("System settings"), this);
    // With no sideways scrolling the content has to fit the window's width, which is why the
    // columns are stacked in a narrow one.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("settingsContent"));
    content->setAutoFillBackground(true);
    m_layout = new QVBoxLayout(content);
    // The left and right margins are read back further down and passed to stackWhenNarrow as their
    // sum, 40 + 40 = 80, so that figure follows a change made here.
    m_layout->setContentsMargins(40, 40, 40, 40);
    // With no spacing of its own, the layout has gaps only where addSpacing puts them or a widget
    // brings its own margin.
    m_layout->setSpacing(0);
    scroll->setWidget(content);

    m_session = new DocumentSession(this);
    // The first function gets the version already seen and returns the job that does the read; the
    // job copies `seen`, because the reference may be gone by the time it runs. An unknown version
    // becomes nullopt. The second function sorts the result into a finding for the session, and
    // the third hands it to the page.
    m_session->setReader(
        [](const FileVersion &seen) {
            return [seen] {
                return loadApplicationSettings(seen.isKnown() ? std::optional(seen) : std::nullopt);
            };
        },
        [](const Outcome<ApplicationSettingsLoad> &outcome) {
            // The order of the tests matters: value() may be used only once the outcome is known
            // to hold one, and an unreadable file is reported as such before its content is
            // judged. The version is passed on only for a read that is neither unreadable nor
            // invalid and has no error text.
            ReadFinding finding;
            if (!outcome || outcome.value().unreadable) {
                // The file is there but unread: what the page shows is not what it holds.
                finding.kind = ReadFinding::Kind::Unreadable;
                finding.error = outcome ? outcome.value().error : outcome.error();
            } else if (outcome.value().invalid) {
                finding.kind = ReadFinding::Kind::NotWhole;
                finding.error = outcome.value().error;
                finding.path = outcome.value().path;
            } else if (outcome.value().error.isEmpty()) {
                finding.version = outcome.value().version;
            }
            return finding;
        },
        [this](const Outcome<ApplicationSettingsLoad> &outcome, DocumentSession::ReadKind kind) {
            takeRead(outcome, kind);
        });
    // hasUnsavedEdits() is false until a read has arrived, so the page also counts as idle before
    // then.
    m_session->setIdleCheck([this] { return !hasUnsavedEdits(); });
    // The first read makes the system folder: from then on the file can be watched.
    m_session->watch([] { return settingsFilePath(CreateMode::DontCreate); });
    m_layout->addWidget(buildHeader());
    m_status = new LoadStatus(tr("The settings could not be read"), content);
    // The gap of 16 above the message lies inside the widget, so it takes no room while the widget
    // is hidden.
    m_status->layout()->setContentsMargins(0, 16, 0, 0);
    // The form and the save open only while the file is read whole: nothing is saved over a file
    // the page could not read, or could read only in part (it shows that part).
    m_status->follow(m_session);
    // One handler serves both signals by asking isLoaded() afresh each time. It uses m_form, which
    // is created only further down, so no read may be started before that point.
    for (auto signal : {&DocumentSession::readStarted, &DocumentSession::readEnded})
        connect(m_session, signal, this, [this] {
            m_form->setEnabled(isLoaded());
            m_save->setEnabled(isLoaded());
        });
    // A failed read also drops edits put aside by a refused save, so a later successful read shows
    // the file's values alone.
    connect(m_session, &DocumentSession::readFailed, this, [this] {
        m_form->setEnabled(false);
        m_save->setEnabled(false);
        m_keepEdits.reset();
    });
    connect(m_session, &DocumentSession::changeRefused, this,
            [this] { showNotice(this, tr("The settings could not be read: nothing was saved.")); });
    m_layout->addWidget(m_status);
    m_layout->addSpacing(sectionGap);
    // The cards take input only once the file's read has arrived.
    m_form = new QWidget(content);
    m_form->setEnabled(false);

    SettingsCard *profile = _buildSettingsCard(tr("User Profile & Identity"), Glyph::Person);
    profile->addRow(_buildTextField(&ApplicationSettings::username, Glyph::Badge, tr("Display Username")));
    profile->addGap(rowGap);
    profile->addRow(_buildTextField(&ApplicationSettings::email, Glyph::AlternateEmail,
                                    tr("Notification Email Address")));

    SettingsCard *metrics = _buildSettingsCard(tr("Metrics & Goal Engineering"), Glyph::Insights);
    metrics->addRow(buildGoalChoice());
    metrics->addDivider();
    metrics->addRow(_buildToggleSwitch(tr("Allow Overtime Tracking"),
                                       tr("Permit project hours to exceed the set goal milestone."),
                                       &ApplicationSettings::enableOvertimeTracking));
    metrics->addDivider();
    ToggleRow *weekends = _buildToggleSwitch(tr("Auto Attendance (Weekends)"),
                                             tr("Automatically log active weekend registry blocks."),
                                             &ApplicationSettings::autoMarkWeekendAttendance);
    weekends->setNote(tr("Saturdays and Sundays never break your attendance streak."));
    metrics->addRow(weekends);

    SettingsCard *report = _buildSettingsCard(tr("Report & File Compilation"), Glyph::FolderOpen);
    report->addRow(buildFormatChoice());
    report->addDivider();
    ToggleRow *empty = _buildToggleSwitch(tr("Include Empty Activity Iterations"),
                                          tr("Export dates even if no contextual tasks exist."),
                                          &ApplicationSettings::includeEmptyWeeksInReports);
    empty->setNote(tr("JSON and CSV exports keep weeks and days without entries."));
    report->addRow(empty);
    report->addGap(rowGap);
    report->addRow(_buildTextField(&ApplicationSettings::customExportPath, Glyph::Computer,
                                   tr("Compilation Output Root Target Directory")));

    SettingsCard *system = _buildSettingsCard(tr("System Operations & Maintenance"), Glyph::Tune);
    ToggleRow *startup =
        _buildToggleSwitch(tr("Launch on Windows Startup"),
                           tr("Boot process runtime window on operating system lifecycle initialization."),
                           &ApplicationSettings::launchOnSystemStartup);
    startup->setNote(tr("Starts Quillmark when you log in."));
    system->addRow(startup);
    system->addDivider();
    ToggleRow *reminders = _buildToggleSwitch(tr("Desktop Push Reminders"),
                                              tr("Alert workstation task lifecycle parameters on schedule."),
                                              &ApplicationSettings::enableDesktopNotifications);
    reminders->setNote(tr("At 17:00, reminds you when nothing is logged for today."));
    system->addRow(reminders);
    system->addDivider();
    system->addRow(
        _buildToggleSwitch(tr("Automated System Local Engine Backups"),
                           tr("Save database mirror file configurations locally on execution cycles."),
                           &ApplicationSettings::automaticLocalBackup));

    // Two columns of equal width, aligned at the top.
    auto *columns = new QHBoxLayout(m_form);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(columnGap);
    // The outer list gives the columns from left to right, the inner lists their cards from top to
    // bottom.
    const QList<QList<SettingsCard *>> cardsByColumn = {{profile, metrics}, {report, system}};
    for (const QList<SettingsCard *> &cards : cardsByColumn) {
        auto *column = new QVBoxLayout;
        column->setSpacing(columnGap);
        for (SettingsCard *card : cards)
            column->addWidget(card);
        // The stretch takes the spare height of the shorter column, so its cards stay at the top
        // instead of spreading out.
        column->addStretch(1);
        columns->addLayout(column, 1);
    }
    m_layout->addWidget(m_form);
    // In a narrow window the two columns become one.
    stackWhenNarrow(columns, scroll->viewport(),
                    m_layout->contentsMargins().left() + m_layout->contentsMargins().right());
    m_layout->addSpacing(sectionGap);
    m_layout->addWidget(buildMaintenance());
    m_layout->addStretch(1);

    // Fills the controls from the initial m_settings, so the disabled form is not blank while the
    // read is under way. Both calls come last: showSettings() uses m_goal and m_format without a
    // null check, and the read's handlers need the form and the save button.
    showSettings();
    _loadApplicationSettings();
}

ApplicationSettings SettingsPage::settings() const
{
    // The text members of m_settings can lag behind the fields: after reading "Ann" and typing
    // "Anna", m_settings.username is still "Ann" and only this copy holds "Anna". Code that needs
    // the current values must call settings() rather than use m_settings.
    ApplicationSettings settings = m_settings;
    for (const auto &[field, setting] : m_fields)
        settings.*setting = field->text();
    return settings;
}

QWidget *SettingsPage::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(createPageHeading(tr("System Settings"), header), 1);
    m_save = primaryButton(tr("Save Configuration"), Glyph::Save, header);
    m_save->setObjectName(QStringLiteral("saveConfigurationButton"));
    // Starts disabled like the form; the handlers of the session's read signals enable it.
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, &SettingsPage::_saveApplicationSettings);
    row->addWidget(m_save, 0, Qt::AlignVCenter);
    bindSaveShortcut(m_save, this, tr("Save configuration"));
    return header;
}

QWidget *SettingsPage::buildMaintenance()
{
    auto *section = new QWidget(this);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *heading = new QLabel(tr("Data Engine Maintenance Operations"), section);
    heading->setObjectName(QStringLiteral("maintenanceHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(AppTheme::font(20, QFont::Bold));
    // The label's palette can't be changed in place, so the colour is set on a copy that is then
    // given back. The other colours stay as they were.
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, colors::primary);
    heading->setPalette(palette);
    layout->addWidget(heading);
    auto *box = new MaintenanceBox(section);
    connect(box->resetButton(), &QPushButton::clicked, this, &SettingsPage::_purgeStreakMetrics);
    layout->addWidget(box);
    return section;
}

SettingsCard *SettingsPage::_buildSettingsCard(const QString &title, Glyph icon)
{
    return new SettingsCard(title, icon, this);
}

// The pointer to member lets one function bind a switch to any bool setting. The row starts with
// the current value and writes each move back to m_settings; its entry in m_toggles is what lets
// showSettings() refresh it after a read.
ToggleRow *SettingsPage::_buildToggleSwitch(const QString &title, const QString &description,
                                            bool ApplicationSettings::*setting)
{
    auto *row = new ToggleRow(title, description, m_settings.*setting, this);
    connect(row, &ToggleRow::moved, this, [this, setting](bool value) { m_settings.*setting = value; });
    m_toggles.append({row, setting});
    return row;
}

// Nothing is connected here, as the text is fetched from the field when needed. The entry in
// m_fields puts the field into settings(), showSettings() and validateForm(), so a field added
// through this function also becomes one that must not be blank.
SettingsTextField *SettingsPage::_buildTextField(QString ApplicationSettings::*setting, Glyph icon,
                                                 const QString &label)
{
    auto *field = new SettingsTextField(label, icon, this);
    m_fields.append({field, setting});
    return field;
}

// Each choice pairs a text with the hours as a qint64, for example "40 Hours" with 40. The handler
// reads that same type back from the QVariant, so the displayed text is never parsed.
SettingsChoiceRow *SettingsPage::buildGoalChoice()
{
    QList<SettingsChoiceRow::Choice> choices;
    for (qint64 hours : weeklyHoursGoalChoices())
        choices.append({goalText(hours), QVariant::fromValue(hours)});
    m_goal = new SettingsChoiceRow(tr("Weekly Hours Target"), choices, this);
    connect(m_goal, &SettingsChoiceRow::picked, this,
            [this](const QVariant &value) { m_settings.weeklyHoursGoal = value.value<qint64>(); });
    return m_goal;
}

// The format's name is both the text shown and the value stored, so it is left untranslated; a
// translated name would end up in the settings.
SettingsChoiceRow *SettingsPage::buildFormatChoice()
{
    QList<SettingsChoiceRow::Choice> choices;
    for (const QString &format : exportFormatChoices())
        choices.append({format, format});
    m_format = new SettingsChoiceRow(tr("Default Compilation Format"), choices, this);
    connect(m_format, &SettingsChoiceRow::picked, this,
            [this](const QVariant &value) { m_settings.defaultExportFormat = value.toString(); });
    return m_format;
}

// Copies m_settings over whatever the controls show, including text being typed. Callers must
// therefore put the values they want to keep into m_settings first, as takeRead() does with the
// edits it keeps.
void SettingsPage::showSettings()
{
    for (const auto &[field, setting] : m_fields)
        field->setText(m_settings.*setting);
    for (const auto &[row, setting] : m_toggles)
        row->setValue(m_settings.*setting);
    m_goal->setValue(QVariant::fromValue(m_settings.weeklyHoursGoal), goalText(m_settings.weeklyHoursGoal));
    m_format->setValue(m_settings.defaultExportFormat, m_settings.defaultExportFormat);
}

void SettingsPage::_loadApplicationSettings()
{
    m_session->load();
}

void SettingsPage::takeRead(const Outcome<ApplicationSettingsLoad> &outcome, DocumentSession::ReadKind kind)
{
    if (!outcome)
        return;
    m_settings = outcome.value().settings;
    // The baseline is taken before kept edits are laid over the new values, so those edits still
    // count as unsaved. If the page had read a goal of 40, the user chose 45 and the file still
    // says 40, m_settings ends with 45 and m_stored with 40.
    m_stored = m_settings;
    if (kind == DocumentSession::ReadKind::Load && m_keepEdits && !outcome.value().invalid)
        m_settings = keepChangedSettings(m_keepEdits->first, m_keepEdits->second, m_settings);
    // Kept edits serve one read only, whether or not they were applied; otherwise a later read
    // would bring them back.
    m_keepEdits.reset();
    showSettings();
}

// Goes through all the fields without stopping at the first blank one, so each gets its message
// set or cleared in the same pass. Text of spaces only counts as blank, but trimming is just for
// this test: the field and the saved value keep their spaces.
bool SettingsPage::validateForm()
{
    bool valid = true;
    for (const auto &[field, setting] : m_fields) {
        const bool blank = field->text().trimmed().isEmpty();
        field->setValidationMessage(blank ? tr("Field parameter cannot be empty") : QString());
        valid = valid && !blank;
    }
    return valid;
}

void SettingsPage::_saveApplicationSettings()
{
    // The read is checked first, so a page that is not loaded gets no validation messages.
    if (!isLoaded() || !validateForm())
        return;
    // A second press while a save is on its way saves after it, from what it wrote.
    m_session->whenSettled([this, mine = settings()] {
        // `mine` was fixed at the press, whereas m_stored and the version are taken here, after
        // earlier work has settled; taken at the press, they would describe the file before the
        // previous save. The job receives copies of everything and does not touch the page's
        // members.
        m_session->save(
            [seen = m_stored, mine, version = m_session->version(),
             program = QCoreApplication::applicationFilePath()] {
                return saveApplicationSettingsAndStartup(seen, mine, version, program);
            },
            [this](const Outcome<ApplicationSettingsSave> &saved) {
                // This must be tested before the general failure below, which would otherwise
                // catch it too and skip the new read. It differs from value().changedElsewhere
                // further down, which reports a save that did succeed together with the other
                // program's changes.
                if (saved.changedElsewhere()) {
                    // Nothing was written. The page reads the file again and shows it with the
                    // user's edits still on it: a second save is the user's choice over the new
                    // settings.
                    showNotice(this, tr("The settings were changed by another program: your changes were not "
                                        "saved (%1). The settings you did not change show the new values.")
                                         .arg(saved.error()));
                    // Set before the load, since takeRead() looks for it when the result arrives.
                    // settings() is called again here, so edits made since the press are kept as
                    // well.
                    m_keepEdits.emplace(m_stored, settings());
                    _loadApplicationSettings();
                    return;
                }
                // A save can fail in two ways: the outcome holds no value, or its value says
                // nothing was saved. The message comes from whichever of the two carries the
                // error.
                if (!saved || !saved.value().saved) {
                    // Nothing was written: the page keeps the user's values, unsaved, and says why.
                    showNotice(this, tr("Could not save the settings: %1")
                                         .arg(saved ? saved.value().error : saved.error()));
                    return;
                }
                // Only the baseline moves; m_settings and the fields are left alone, so an edit
                // made while the save was running still counts as unsaved. The new version is what
                // the next save is checked against.
                m_stored = saved.value().settings;
                m_session->setVersion(saved.value().version);
                // Sent before the autostart result is looked at, because the file has been written
                // even if that step failed.
                Q_EMIT SettingsEvents::instance().saved();
                if (!saved.value().autostartError.isEmpty()) {
                    showNotice(this,
                               tr("The settings were saved, but starting Quillmark with the system could "
                                  "not be set: %1")
                                   .arg(saved.value().autostartError));
                    return;
                }
                if (saved.value().changedElsewhere) {
                    // The other program's changes of the settings the user left alone are kept and
                    // shown.
                    m_settings = m_stored;
                    showSettings();
                    showNotice(this, tr("The settings were changed by another program: your changes were "
                                        "added to them and saved."));
                    return;
                }
                showNotice(this, tr("Configuration updated and saved successfully! 💾"), savedNoticeDuration,
                           QColor(Qt::black));
            });
    });
}

void SettingsPage::_purgeStreakMetrics()
{
    // While a confirmation is already open, another press does nothing, so questions do not pile
    // up.
    if (ConfirmDialog::current(this))
        return;
    // The answer comes through a callback, by which time the page may be gone. The QPointer is
    // then null and the answer is ignored.
    QPointer<SettingsPage> self(this);
    ConfirmDialog::ask(this, tr("Reset Analytics"), tr("Are you sure you want to delete "),
                       tr("the attendance streak history"), [self](bool yes) {
                           if (self && yes)
                               self->purgeStreakHistoryNow();
                       });
}

// Runs without asking, so it should be reached only through the confirmation. The deletion is a
// job on the file queue, and the second function receives its result.
void SettingsPage::purgeStreakHistoryNow()
{
    FileQueue::instance().post(
        this, [] { return purgeStreakHistory(); },
        [this](Outcome<StreakPurge> purge) {
            // An error may come from the outcome itself or from within its value, and either is
            // shown. If there was no error but nothing was deleted, no notice appears.
            if (!purge || !purge.value().error.isEmpty()) {
                showNotice(this, tr("Could not clear the streak history: %1")
                                     .arg(purge ? purge.value().error : purge.error()));
            } else if (purge.value().deleted) {
                showNotice(this, tr("Streak history cleared. Restart dashboard to reflect metrics."));
            }
        });
}

} // namespace quillmark
