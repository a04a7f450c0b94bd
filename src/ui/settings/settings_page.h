#pragma once

// The application settings page: the eleven settings in four cards, saved to "settings.json" by
// "Save Configuration", and the maintenance box whose "Reset Analytics" deletes the streak history.
// Changes stay in memory until saved; leaving the page or closing the window with unsaved changes
// asks "Discard changes?" first.
//
// The settings can be changed and saved only once the file's read has arrived, so a late read never
// replaces what the user typed, and a save never replaces the file with what the page did not read.
// A file that is there but could not be read is said on the page with "Try Again"; nothing is saved
// until a read succeeds. Another program may change the file meanwhile: a save then sets only the
// settings the user changed in the new file, or refuses when that program changed the same one; and
// while the page holds no unsaved edit it shows the new file as soon as it changes.

#include "core/application_settings.h"
#include "core/document_session.h"

#include <QList>
#include <QWidget>
#include <optional>
#include <utility>

class QPushButton;
class QVBoxLayout;

namespace quillmark {

enum class Glyph : char16_t;
class LoadStatus;
class SettingsCard;
class SettingsChoiceRow;
class SettingsTextField;
class ToggleRow;

class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(QWidget *parent = nullptr);

    // The settings as the page holds them: switches and choices, and the three fields' texts.
    ApplicationSettings settings() const;

    // Whether the settings file's read has arrived and the settings can be changed and saved.
    bool isLoaded() const { return m_session->isRead(); }
    // Whether the page holds settings other than those last read or saved.
    bool hasUnsavedEdits() const { return isLoaded() && settings() != m_stored; }
    LoadStatus *loadStatus() const { return m_status; }
    QWidget *form() const { return m_form; }
    QPushButton *saveButton() const { return m_save; }

private:
    // Reads the file in the background and shows what it holds (started on creation).
    void _loadApplicationSettings();
    // Validates the three fields and, when they pass, writes all settings in the background.
    void _saveApplicationSettings();
    // Asks first, then deletes the streak history in the background.
    void _purgeStreakMetrics();
    void purgeStreakHistoryNow();
    // Takes a read of the file: the settings it holds.
    void takeRead(const Outcome<ApplicationSettingsLoad> &outcome, DocumentSession::ReadKind kind);

    SettingsCard *_buildSettingsCard(const QString &title, Glyph icon);
    ToggleRow *_buildToggleSwitch(const QString &title, const QString &description,
                                  bool ApplicationSettings::*setting);
    SettingsTextField *_buildTextField(QString ApplicationSettings::*setting, Glyph icon,
                                       const QString &label);
    SettingsChoiceRow *buildGoalChoice();
    SettingsChoiceRow *buildFormatChoice();
    QWidget *buildHeader();
    QWidget *buildMaintenance();

    // Marks every field whose text is blank; true when none is.
    bool validateForm();
    // Shows the settings in every control.
    void showSettings();

    // The settings of the switches and choices; the texts live in their fields.
    ApplicationSettings m_settings;
    // The settings as the file holds them: last read, or last saved from this page.
    ApplicationSettings m_stored;
    QList<std::pair<SettingsTextField *, QString ApplicationSettings::*>> m_fields;
    QList<std::pair<ToggleRow *, bool ApplicationSettings::*>> m_toggles;
    SettingsChoiceRow *m_goal = nullptr;
    SettingsChoiceRow *m_format = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_form = nullptr;
    QPushButton *m_save = nullptr;
    LoadStatus *m_status = nullptr;
    // The file's read, version (a save checks that it is still the one last read or saved), watch
    // and the saves waiting for it.
    DocumentSession *m_session = nullptr;
    // After a save refused because another program changed the file: the settings the page had read
    // and the user's, so that the read that follows keeps the user's edits on the new values.
    std::optional<std::pair<ApplicationSettings, ApplicationSettings>> m_keepEdits;
};

} // namespace quillmark
