#pragma once

// A project has two names: the display name (shown, and passed between pages, e.g. "Site Visit")
// and the file name of its project document in the projects folder (e.g. "Site_Visit.json").

#include <QString>
#include <QStringList>
#include <optional>

namespace quillmark {

// Every blank (U+0020) becomes "_", then ".json" is appended. Nothing else changes: letter case is
// kept and nothing is trimmed.
QString projectFileName(const QString &displayName);

// The report file of a project: the display name (blanks kept) + "_Report.pdf".
QString reportFileName(const QString &displayName);

// The longest file name the file systems Quillmark runs on store, in bytes of UTF-8.
constexpr int fileNameByteLimit = 255;

// Every occurrence of ".json" is removed (not only the last one), then every "_" becomes a blank.
// So "x.json.json" gives "x", and "site_visit.json" gives "site visit".
QString displayNameFromFileName(const QString &fileName);

// A project as the pages pass it between them: the name it shows and the file of its document.
// A project listed from the projects folder keeps the file it was listed from, for two files may
// show the same name ("a b.json" and "a_b.json" both show "a b") and each row must act on its own.
// A project known only by its name (one being created, a test) has the file the naming rule gives.
struct ProjectFile
{
    ProjectFile() = default;
    // The project `displayName` in projectFileName(displayName). Not explicit: wherever a name
    // is given, the naming rule tells its file.
    ProjectFile(const QString &displayName) : displayName(displayName), fileName(projectFileName(displayName))
    {
    }
    // The project of the listed document `fileName`, shown as displayNameFromFileName(fileName).
    static ProjectFile listed(const QString &fileName);

    QString displayName;
    QString fileName;
    // Listed, but what the name leads to is not a regular file (a link to a FIFO or a device): it
    // can be neither read nor written, and the list says so.
    bool notRegularFile = false;

    bool operator==(const ProjectFile &) const = default;
};

// The names of the project documents in `folder`, in the order the listing returns them (no
// sorting): files only, not folders, whose name ends with ".json" exactly (case-sensitive, so
// "notes.JSON" is not a project). Hidden files are listed like any other file, since the name rule
// makes no exception for them. A folder that cannot be listed gives an empty list.
QStringList listProjectFileNames(const QString &folder);

// listProjectFileNames mapped through displayNameFromFileName, in the same order.
QStringList listProjectDisplayNames(const QString &folder);
// listProjectFileNames as listed projects, in the same order, each marked when it is not a regular
// file (found without opening it).
QList<ProjectFile> listProjects(const QString &folder);

// Why a (trimmed) name typed into the New Project dialog must be refused, or nothing when it may be
// used. A name holding "/", "\" or a control character is refused, so that the project document
// always lies directly in the projects folder and its name stays printable. So is, on every
// system, a name that Windows could not store: one holding < > : " | ? or *, or one whose file
// name Windows takes for a device (CON, PRN, AUX, NUL, COM0-9, LPT0-9, in any case, alone or
// before a dot: "nul", "COM1.old"), so that a workspace can be copied between systems. A trailing
// dot or blank needs no rule: blanks are trimmed and the file name always ends in ".json". "." and
// ".." are accepted: their documents "..json" and "...json" lie in the projects folder like any
// other. A name holding ".json" is refused, for the list would show its document under another
// name (".json" is taken out of listed names wherever it stands), and so is a name whose document
// or report file name is longer than fileNameByteLimit: its report could never be saved. The empty
// name is not judged here: the dialog ignores it.
std::optional<QString> projectNameProblem(const QString &name);

} // namespace quillmark
