#pragma once

// Commands of the benchmark driver beyond generate and scan.
//   quillmark-bench report PROJECT.json OUT.pdf
//       lays out and writes the report as the preview's "Save PDF" does (read the document, its
//       report content, the PDF, an atomic write) and prints the time taken and the page count as
//       JSON.
//   quillmark-bench troff PROJECT.json OUT.tr
//       writes the same report as a troff document for groff (see troff_report.h).
//   quillmark-bench start [RUNS] | stalls ...
//       run by quillmark-bench-ui, the part that links the widgets (see ui_bench.cpp), which lies
//       beside this program.

#include <QStringList>

namespace quillmark::bench {

int reportCommand(const QStringList &args);
int troffCommand(const QStringList &args);
// Runs quillmark-bench-ui with the command and its arguments, passing its output through; returns
// its exit code.
int uiCommand(const QString &command, const QStringList &args);

} // namespace quillmark::bench
