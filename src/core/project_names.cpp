#include "core/project_names.h"

#include <QDir>

namespace quillmark {

QString projectFileName(const QString &displayName)
{
    QString name = displayName;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name + QStringLiteral(".json");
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

QStringList listProjectDisplayNames(const QString &folder)
{
    QStringList names = listProjectFileNames(folder);
    for (QString &name : names)
        name = displayNameFromFileName(name);
    return names;
}

std::optional<QString> projectNameProblem(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("A project name cannot contain \"/\" or \"\\\"");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("A project name cannot contain control characters");
    }
    return std::nullopt;
}

} // namespace quillmark
