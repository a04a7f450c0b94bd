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

#include <QList>
#include <QWidget>
#include <optional>
#include <utility>

class QPushButton;
class QVBoxLayout;

namespace quillmark {

enum class Glyph : char16_t;
class FileWatch;
class LoadStatus;
class SettingsCard;
class SettingsChoiceRow;
class SettingsTextField;
class SettingsToggleRow;

class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(QWidget *parent = nullptr);

    // The settings as the page holds them: switches and choices, and the three fields' texts.
    ApplicationSettings settings() const;

    // Whether the settings file's read has arrived and the settings can be changed and saved.
    bool isLoaded() const { return m_loaded; }
    // Whether the page holds settings other than those last read or saved.
    bool hasUnsavedEdits() const { return m_loaded && settings() != m_stored; }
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
    // Reads the file again when another program changed it while the page holds no unsaved edit,
    // and shows what it holds now.
    void refreshFromDisk();

    SettingsCard *_buildSettingsCard(const QString &title, Glyph icon);
    SettingsToggleRow *_buildToggleSwitch(const QString &title, const QString &description,
                                          bool ApplicationSettings::*setting);
    SettingsTextField *_buildTextField(QString ApplicationSettings::*setting, Glyph icon,
                                       const QString &label);
    SettingsChoiceRow *buildGoalChoice();
    SettingsChoiceRow *buildFormatChoice();
    QWidget *buildHeader();
    QWidget *buildMaintenance();

    // Shows a file that was read but is not settings whole, closed to edits and saves.
    void showFileNotReadWhole(const ApplicationSettingsLoad &load);
    // Marks every field whose text is blank; true when none is.
    bool validateForm();
    // Shows the settings in every control.
    void showSettings();

    // The settings of the switches and choices; the texts live in their fields.
    ApplicationSettings m_settings;
    // The settings as the file holds them: last read, or last saved from this page.
    ApplicationSettings m_stored;
    // The file as last read or saved: a save checks that it is still this one.
    FileVersion m_version;
    QList<std::pair<SettingsTextField *, QString ApplicationSettings::*>> m_fields;
    QList<std::pair<SettingsToggleRow *, bool ApplicationSettings::*>> m_toggles;
    SettingsChoiceRow *m_goal = nullptr;
    SettingsChoiceRow *m_format = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_form = nullptr;
    QPushButton *m_save = nullptr;
    LoadStatus *m_status = nullptr;
    bool m_loaded = false;
    FileWatch *m_watch = nullptr;
    // After a save refused because another program changed the file: the settings the page had read
    // and the user's, so that the read that follows keeps the user's edits on the new values.
    std::optional<std::pair<ApplicationSettings, ApplicationSettings>> m_keepEdits;
};

} // namespace quillmark
