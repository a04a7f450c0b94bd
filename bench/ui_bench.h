#pragma once

// The widget benchmarks of quillmark-bench, in a program of their own (quillmark-bench-ui) since
// they link the widgets. All of them run offscreen.
//   start [RUNS]
//       time from process start to the first painted frame of the main window, against a minimal
//       widget window, over an empty workspace and over the sample workspace; medians and ratios.
//   start-child app|minimal
//       one start, measured by `start`: prints "painted MS" at the first frame and exits.
//   stalls dashboard DIR
//       the dashboard over the workspace DIR (DIR/Quillmark/projects): the longest the window's
//       thread stood still until the figures were shown.
//   stalls export PROJECT.json
//       the report preview of the project: loading, the complete sheet, "Save PDF" and its notice,
//       with the longest stall of each step, and the peak memory.
//   stalls projects DIR
//       the projects page over the workspace DIR: the time until its first rows were painted, then a
//       jump to the end of the list and back to its middle; the longest stall and the peak memory.
//   stalls project PROJECT.json
//       the same for the project page of the project (its weeks).

#include <QStringList>

namespace quillmark::bench {

int startCommand(int &argc, char **argv, const QStringList &args);
int startChild(int &argc, char **argv, const QStringList &args);
int stallsCommand(int &argc, char **argv, const QStringList &args);

} // namespace quillmark::bench
