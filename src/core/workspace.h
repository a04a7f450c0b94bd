#pragma once

// Where the workspace lives: the documents folder (asked of the system afresh by every call, never
// cached) + "/Quillmark" with the folders "projects", "system" and "exports". Paths are formed by
// appending "/"-joined parts to the documents folder's path text exactly as the system returns it.
//
// Every lookup takes a CreateMode: CreateMissing first asks whether the folder exists and, only when
// it does not, creates it with all missing parents; a folder that came into being meanwhile is no
// error. DontCreate never touches the file system.
//
// Failures throw: DocumentsFolderUnknownError when the documents folder cannot be determined (no
// path, or a relative one), QuillmarkError when a folder cannot be created.

#include "core/project_names.h"

#include <QString>
#include <optional>

namespace quillmark {

enum class CreateMode { CreateMissing, DontCreate };

// The documents folder's path text, as the system gives it (or as the override below says).
QString documentsDirectory();

// Test seam: while an override is set, documentsDirectory() answers with it instead of asking the
// system, with the same checks (an empty or relative path is "documents folder unknown"). Tests
// need it where a temporary HOME does not move the documents folder: on Windows the folder comes
// from the known-folder service, whatever HOME says. std::nullopt restores the system's answer.
// Safe to call from any thread; the application itself never sets it.
void setDocumentsFolderOverride(std::optional<QString> path);
// The override in force, if any.
std::optional<QString> documentsFolderOverride();

// D + "/Quillmark"
QString workspaceDirectory(CreateMode mode);
// D + "/Quillmark/projects"
QString projectsDirectory(CreateMode mode);
// D + "/Quillmark/system"
QString systemDirectory(CreateMode mode);
// D + "/Quillmark/exports"
QString exportsDirectory(CreateMode mode);

// The project document: projects folder + "/" + its file name (for a project given by its display
// name: blanks to "_", ".json" appended). The mode applies to the projects folder; the document
// itself is never created.
QString projectFilePath(const ProjectFile &project, CreateMode mode);

// System folder + "/streak.json" and system folder + "/settings.json".
QString streakFilePath(CreateMode mode);
QString settingsFilePath(CreateMode mode);

// The report file: exports folder + "/" + display name (blanks kept) + "_Report.pdf". Creates the
// exports folder when it is missing.
QString reportFilePath(const QString &displayName);

// The exports folder as shown for the default export target, with the system's separators;
// creates nothing.
QString defaultExportPathText();

// Removes what saves cut off by a crash or a kill left in the projects, system and exports folders
// (core/file_replace.h: only names of that form, only files no running save holds). Creates no
// folder; never throws.
void removeWorkspaceSaveLeftovers();

// Creates `path` with its missing parents unless it already is a folder. Throws QuillmarkError with
// the reason when it cannot be created (for instance because a file stands in the way).
void ensureDirectory(const QString &path);

} // namespace quillmark
