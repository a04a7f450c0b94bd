#pragma once

// Diagnostic lines for developers: plain text on standard output, one line per call, flushed.

#include <QString>
#include <functional>

namespace quillmark {

void diagnostic(const QString &line);

// Sends the lines to `sink` as well as to standard output (tests); an empty function removes it.
void setDiagnosticSink(std::function<void(const QString &)> sink);

} // namespace quillmark
