#include "core/project_names.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>

namespace quillmark {

QString projectFileName(const QString &displayName)
{
    QString name = displayName;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name + QStringLiteral(".json");
}

QString reportFileName(const QString &displayName)
{
    return displayName + QStringLiteral("_Report.pdf");
}

QString displayNameFromFileName(const QString &fileName)
{
    QString name = fileName;
    name.remove(QStringLiteral(".json"), Qt::CaseSensitive);
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name;
}

QStringList listProjectFileNames(const QString &folder)
{
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList names;
    for (const QString &entry : entries) {
        if (entry.endsWith(QStringLiteral(".json"), Qt::CaseSensitive))
            names.append(entry);
    }
    return names;
}

ProjectFile ProjectFile::listed(const QString &fileName)
{
    ProjectFile project;
    project.displayName = displayNameFromFileName(fileName);
    project.fileName = fileName;
    return project;
}

QList<ProjectFile> listProjects(const QString &folder)
{
    QList<ProjectFile> projects;
    const QDir dir(folder);
    for (const QString &fileName : listProjectFileNames(folder)) {
        ProjectFile project = ProjectFile::listed(fileName);
        // Asked of the system itself: Qt counts a link to a FIFO or a device as a file.
        std::error_code error;
        project.notRegularFile =
            !std::filesystem::is_regular_file(QFileInfo(dir.filePath(fileName)).filesystemFilePath(), error);
        projects.append(project);
    }
    return projects;
}

QStringList listProjectDisplayNames(const QString &folder)
{
    QStringList names = listProjectFileNames(folder);
    for (QString &name : names)
        name = displayNameFromFileName(name);
    return names;
}

namespace {

// Whether Windows takes a file name for one of its devices. It looks at the part before the
// first dot, whatever follows it ("nul.json" and "COM1.old.json" are devices too), in any case.
bool isWindowsDeviceName(const QString &fileName)
{
    static const QStringList devices = [] {
        QStringList names{QStringLiteral("CON"), QStringLiteral("PRN"),    QStringLiteral("AUX"),
                          QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
        for (const QString &port : {QStringLiteral("COM"), QStringLiteral("LPT")}) {
            for (const QString &digit :
                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                  QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("\u00b9"),
                  QStringLiteral("\u00b2"), QStringLiteral("\u00b3")})
                names.append(port + digit);
        }
        return names;
    }();
    return devices.contains(fileName.section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive);
}

} // namespace

std::optional<QString> projectNameProblem(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("A project name cannot contain \"/\" or \"\\\"");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("A project name cannot contain control characters");
    }
    // Characters Windows does not allow in a file name (a ":" would even store the document in a
    // hidden stream of another file), refused everywhere so that a workspace can be copied
    // between systems.
    static const QString notOnWindows = QStringLiteral("<>:\"|?*");
    for (const QChar c : name) {
        if (notOnWindows.contains(c))
            return QStringLiteral("A project name cannot contain any of < > : \" | ? *");
    }
    if (name.contains(QStringLiteral(".json")))
        return QStringLiteral("A project name cannot contain \".json\"");
    if (projectFileName(name).toUtf8().size() > fileNameByteLimit ||
        reportFileName(name).toUtf8().size() > fileNameByteLimit)
        return QStringLiteral("This name is too long to be a file name: use a shorter one");
    if (isWindowsDeviceName(projectFileName(name)))
        return QStringLiteral("\"%1\" is the name of a device on Windows")
            .arg(name.section(QLatin1Char('.'), 0, 0));
    return std::nullopt;
}

} // namespace quillmark
