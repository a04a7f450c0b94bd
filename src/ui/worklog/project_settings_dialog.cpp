/*
 * Builds the form for a project's report settings and hands the edited values to whoever listens;
 * it stores nothing itself. `addField` fills `m_fields` under the same keys the settings use, and
 * `values()` walks that map to build the settings again, so a text is loaded and collected through
 * one key. A press on the save button checks both dates, then emits `saveRequested`. The signing
 * switch stays outside the map and the signal: a receiver asks the dialog for it. The code that
 * runs the save calls `setBusy`, which holds back further presses.
 */
#include "ui/worklog/project_settings_dialog.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/dialog_header.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/page_layout.h"
#include "ui/widgets/toggle_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmark {

ProjectSettingsDialog::ProjectSettingsDialog(QWidget *over, const ProjectSettings &initial,
                                             bool readyForSigning)
    : ModalOverlay(over, tr("Project Settings")), m_initialReadyForSigning(readyForSigning)
{
    setObjectName(QStringLiteral("projectSettingsDialog"));
    auto *content = new QWidget;
    content->setFixedWidth(600);
    auto *layout = new QVBoxLayout(content);
    // No bottom margin here: the button row below brings its own 14 above the button.
    layout->setContentsMargins(24, 18, 24, 0);
    layout->setSpacing(14);

    addDialogHeader(layout, Glyph::Settings, tr("Project Settings"), content);

    // The fields scroll when the window is too small for the whole dialog.
    QScrollArea *scroll = makeScrollArea(tr("Report settings"), content);
    auto *fields = new QWidget;
    auto *fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->setSpacing(8);
    fieldsLayout->addWidget(
        addField(QStringLiteral("companyName"), tr("Company Name"), Glyph::Computer, initial, false));
    fieldsLayout->addWidget(
        addField(QStringLiteral("title"), tr("Report Title"), Glyph::Description, initial, false));
    fieldsLayout->addWidget(
        addField(QStringLiteral("studentName"), tr("Student Name"), Glyph::Person, initial, false));
    fieldsLayout->addWidget(
        addField(QStringLiteral("collegeName"), tr("College Name"), Glyph::Badge, initial, false));
    fieldsLayout->addWidget(
        addField(QStringLiteral("internshipRole"), tr("Internship Role"), Glyph::TaskAlt, initial, false));
    fieldsLayout->addWidget(
        addField(QStringLiteral("guideName"), tr("Guide Name"), Glyph::Person, initial, false));
    auto *dates = new QHBoxLayout;
    dates->setSpacing(8);
    // Both dates take the field path with `isDate` set, and equal stretch gives the two columns
    // the same share of the width. The message label sits in the column of its own date, so a
    // message stands under the date it is about.
    for (const auto &[key, hint] : {std::pair{QStringLiteral("startDate"), tr("Start Date")},
                                    std::pair{QStringLiteral("endDate"), tr("End Date")}}) {
        auto *column = new QVBoxLayout;
        column->setSpacing(0);
        ModernField *date = addField(key, hint, Glyph::CalendarToday, initial, true);
        column->addWidget(date);
        column->addWidget(fieldMessageLabel(date, fields));
        dates->addLayout(column, 1);
    }
    fieldsLayout->addLayout(dates, 0);
    // Below the dates, above the button: how the report is made, not what its header says.
    m_readyForSigning = new ToggleRow(
        tr("Ready for Signing"),
        tr("Adds page numbers, week dates and hours, signature boxes and totals to the report."),
        readyForSigning, fields);
    m_readyForSigning->setObjectName(QStringLiteral("readyForSigningRow"));
    fieldsLayout->addSpacing(6);
    fieldsLayout->addWidget(m_readyForSigning);
    fieldsLayout->addStretch(1);
    scroll->setWidget(fields);
    layout->addWidget(scroll, 1);

    // The button stays in view below the fields at any window size.
    auto *buttonRow = new QWidget;
    auto *buttonLayout = new QVBoxLayout(buttonRow);
    buttonLayout->setContentsMargins(24, 14, 24, 20);
    m_save = accentButton(tr("Save Settings"), std::nullopt, buttonRow);
    m_save->setObjectName(QStringLiteral("saveSettingsButton"));
    m_save->setFixedHeight(52);
    m_save->setFont(AppTheme::font(16, QFont::DemiBold));
    buttonLayout->addWidget(m_save);
    bindSaveShortcut(m_save, this, tr("Save"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        // A press while a save is running emits nothing, so one save is not asked for twice.
        if (m_busy)
            return;
        // Start is checked before end, and the first date refused stops the save. With both wrong,
        // the end date is not looked at until the start date is accepted.
        for (const QString &key : {QStringLiteral("startDate"), QStringLiteral("endDate")}) {
            if (!acceptDateField(m_fields.value(key)))
                return;
        }
        // The signal carries the field texts alone; the receiver reads the switch through
        // `readyForSigning()`.
        Q_EMIT saveRequested(values());
    });

    setContent(content, buttonRow);
    setPreferredCardHeight(680);
    setAsksBeforeDiscarding(true);
    // Needs the fields added above: looking up a key that is not in the map gives a null pointer.
    setInitialFocus(m_fields.value(QStringLiteral("companyName")));
}

// Use a key once: a second field under the same key would take the first one's place in the map,
// and `values()` would no longer see the first. `icon` has no effect when `isDate` is set.
ModernField *ProjectSettingsDialog::addField(const QString &key, const QString &hint, Glyph icon,
                                             const ProjectSettings &initial, bool isDate)
{
    // The date fields take a typed DD-MM-YYYY; a click opens the picker on the field's date.
    ModernField *field =
        isDate ? dateField(initial.value(key), hint) : modernField(initial.value(key), hint, icon);
    field->setObjectName(key + QStringLiteral("Field"));
    m_fields.insert(key, field);
    return field;
}

bool ProjectSettingsDialog::readyForSigning() const
{
    return m_readyForSigning->value();
}

bool ProjectSettingsDialog::readyForSigningChanged() const
{
    // Compares with the opening state and does not count moves: opened off, switched on and off
    // again, it reads as unchanged.
    return readyForSigning() != m_initialReadyForSigning;
}

ProjectSettings ProjectSettingsDialog::values() const
{
    ProjectSettings settings;
    // Starts from empty settings, so a key of the opening settings that has no field here is not
    // in the result.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        settings.setValue(it.key(), it.value()->text());
    return settings;
}

} // namespace quillmark
