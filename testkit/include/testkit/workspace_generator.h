#pragma once

// A generated workspace for benchmarks and tests: project documents as the application writes them,
// seven day entries a week from 1 January 2024 on, texts of varying length with non-ASCII letters
// and multi-line descriptions. The same seed always gives the same files.

#include <QString>

namespace quillmark::testkit {

// Writes `projects` documents of `weeks` weeks each into DIR/Quillmark/projects, named
// "Project 0001 Ünit" and so on. Returns false when the folder cannot be created; throws
// QuillmarkError when a document cannot be written.
bool generateWorkspace(const QString &dir, int projects, int weeks, unsigned seed = 1);

} // namespace quillmark::testkit
