#pragma once

// The end of the user's session ends the program as closing its window does: the writes on their
// way reach their files first. On Unix SIGTERM and SIGHUP (a log-out, a shutdown, a closed
// terminal) end the event loop through a pipe the signal handler writes to; on Windows the writes
// are finished when the system says the session ends (WM_ENDSESSION), before it ends the program.

namespace quillmark {

// Installs the handlers for the application's lifetime; call once, after the application object
// exists.
void installSessionEndHandlers();

// The name of the mark a running Quillmark holds on Windows (a named mutex of the user's session):
// the installer and the uninstaller look for it, ask the program to close (as its window's close
// does, WM_CLOSE to the window titled "Quillmark") and wait until it has ended.
inline constexpr const wchar_t *runningMarkName = L"Local\\QuillmarkRunning";
// Holds that mark for the program's lifetime (the system takes it back when the program ends). Does
// nothing elsewhere.
void markProgramRunning();

} // namespace quillmark
