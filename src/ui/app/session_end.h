#pragma once

// The end of the user's session ends the program as closing its window does: the writes on their
// way reach their files first. On Unix SIGTERM and SIGHUP (a log-out, a shutdown, a closed
// terminal) end the event loop through a pipe the signal handler writes to; on Windows the writes
// are finished when the system says the session ends (WM_ENDSESSION), before it ends the program.

namespace quillmark {

// Installs the handlers for the application's lifetime; call once, after the application object
// exists.
void installSessionEndHandlers();

} // namespace quillmark
