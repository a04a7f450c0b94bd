#pragma once

// Starting Quillmark when the user logs in, as the settings' "Launch on Windows Startup" asks: on
// Windows the value "Quillmark" under HKCU\Software\Microsoft\Windows\CurrentVersion\Run, holding
// the program's quoted path; on Linux and the other XDG desktops the entry "quillmark.desktop" in
// the user's autostart folder ($XDG_CONFIG_HOME/autostart); on macOS a launch agent
// (~/Library/LaunchAgents/app.quillmark.Quillmark.plist). Only the user's own start-up is touched.

#include <QString>

namespace quillmark {

// Where the entry is kept on this system, as the user would look for it.
QString autostartEntryLocation();

// Adds the entry starting `program` (its full path), replacing an earlier one, or, with `on` false,
// removes it (nothing when there is none). Throws QuillmarkError naming the place when it cannot.
void setLaunchOnStartup(bool on, const QString &program);

// Whether the entry is there, and the program it starts ("" when none).
QString launchOnStartupProgram();

// The command line of a desktop entry's Exec key for `program`: quoted, with the characters the
// desktop entry format reserves escaped.
QString desktopEntryExec(const QString &program);

} // namespace quillmark
