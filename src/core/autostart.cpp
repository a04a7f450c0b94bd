/*
 * Registers a program to start at login, removes that entry, and reads back which program it
 * names. The preprocessor picks one of three stores: a registry value on Windows, a launch agent
 * plist on macOS, a desktop entry elsewhere. Writing and reading are a pair: the quoting or
 * escaping that setLaunchOnStartup puts around the path is undone by launchOnStartupProgram, so a
 * change to one needs the matching change in the other. Nothing is held in memory between calls;
 * each call goes to the stored entry itself.
 */
#include "core/autostart.h"

#include "core/display_path.h"
#include "core/errors.h"
#include "core/file_replace.h"
#include "core/json_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace quillmark {

namespace {

#if defined(Q_OS_WIN)
const QString runKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString valueName = QStringLiteral("Quillmark");
#elif defined(Q_OS_MACOS)
QString entryPath()
{
    return QDir::homePath() + QStringLiteral("/Library/LaunchAgents/app.quillmark.Quillmark.plist");
}

// The path sits inside a plist string element, where a raw "<" or "&" would break the XML. The
// four entities this can produce are the ones launchOnStartupProgram turns back.
QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}
#else
QString entryPath()
{
    // GenericConfigLocation is the configuration folder shared by all applications, without an
    // application name added, which is where desktops look for "autostart".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/quillmark.desktop");
}
#endif

} // namespace

QString desktopEntryExec(const QString &program)
{
    // Inside double quotes, `"`, `` ` ``, `$` and `\` take a backslash; `%` is doubled, as field codes
    // begin with it.
    QString quoted;
    // The backslash goes in before the character and the second percent sign after it, so
    // /opt/a$b%c comes out as "/opt/a\$b%%c" with the quotes included.
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString autostartEntryLocation()
{
#if defined(Q_OS_WIN)
    return runKey + QStringLiteral("\\") + valueName;
#else
    return displayPath(entryPath());
#endif
}

void setLaunchOnStartup(bool on, const QString &program)
{
#if defined(Q_OS_WIN)
    QSettings run(runKey, QSettings::NativeFormat);
    if (on)
        run.setValue(valueName, QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"'));
    else
        run.remove(valueName);
    // QSettings may hold changes back, so they are pushed out here; only then does status() tell
    // whether the registry took them.
    run.sync();
    if (run.status() != QSettings::NoError)
        throw QuillmarkError(
            QStringLiteral("The start-up entry %1 could not be written").arg(autostartEntryLocation()));
#else
    const QString path = entryPath();
    if (!on) {
        // A missing entry already is the wanted state, so only an existing file that will not go
        // is an error.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw QuillmarkError(
                QStringLiteral("The start-up entry %1 could not be removed").arg(displayPath(path)));
        return;
    }
    // mkpath also succeeds when the folder is already there, so this fails only when it truly
    // cannot be made.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw QuillmarkError(
            QStringLiteral("The folder of the start-up entry %1 cannot be made").arg(displayPath(path)));
#if defined(Q_OS_MACOS)
    const QByteArray text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict>\n"
                       "  <key>Label</key>\n  <string>app.quillmark.Quillmark</string>\n"
                       "  <key>ProgramArguments</key>\n  <array>\n    <string>%1</string>\n"
                       "  </array>\n  <key>RunAtLoad</key>\n  <true/>\n</dict>\n</plist>\n")
            .arg(xmlEscaped(program))
            .toUtf8();
#else
    const QByteArray text = (QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Quillmark\n"
                                            "Comment=Internship work log and reports\n"
                                            "Exec=") +
                             desktopEntryExec(program) +
                             QStringLiteral("\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n"))
                                .toUtf8();
#endif
    writeFileAtomically(path, text);
#endif
}

QString launchOnStartupProgram()
{
#if defined(Q_OS_WIN)
    QSettings run(runKey, QSettings::NativeFormat);
    QString value = run.value(valueName).toString();
    // The size test keeps a value of one lone quote from counting as both the opening and the
    // closing one. A value without quotes is taken as it is.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return QDir::fromNativeSeparators(value);
#else
    QFile file(entryPath());
    // No entry, or one that cannot be opened, reads as no program.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
#if defined(Q_OS_MACOS)
    // The first string of the array is the program. The match can stop at the next "<" because
    // xmlEscaped leaves none in the path.
    static const QRegularExpression argument(QStringLiteral("<array>\\s*<string>([^<]*)</string>"));
    const QRegularExpressionMatch match = argument.match(text);
    if (!match.hasMatch())
        return {};
    QString program = match.captured(1);
    // The ampersand must come last: a path holding the text "&lt;" is stored as "&amp;lt;", and
    // undoing "&amp;" first would turn it into "<".
    program.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return program;
#else
    // With the multiline option "^" and "$" match at each line, so Exec is found anywhere in the
    // file. The greedy group runs to the last quote of the line and so keeps escaped quotes inside
    // the path. An Exec line without quotes is not recognised and gives an empty result.
    static const QRegularExpression exec(QStringLiteral("^Exec=\"(.*)\"$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = exec.match(text);
    if (!match.hasMatch())
        return {};
    QString program;
    const QString quoted = match.captured(1);
    // Undoes desktopEntryExec in one pass: the first character of an escape is skipped and the
    // second taken as it stands, so "\$" gives "$" and "%%" gives "%". A single pass matters,
    // since an escaped backslash must not start another escape. A lone percent sign is kept.
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        if (quoted.at(i) == QLatin1Char('\\') && i + 1 < quoted.size())
            ++i;
        else if (quoted.at(i) == QLatin1Char('%') && i + 1 < quoted.size() &&
                 quoted.at(i + 1) == QLatin1Char('%'))
            ++i;
        program += quoted.at(i);
    }
    return program;
#endif
#endif
}

} // namespace quillmark
