#include "core/workspace_statistics.h"

#include "core/calendar_date.h"
#include "core/diagnostics.h"
#include "core/display_path.h"
#include "core/errors.h"
#include "core/json_file.h"
#include "core/json_read.h"
#include "core/scan_defaults.h"
#include "core/scan_fast_path.h"
#include "core/workspace.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

namespace quillmark {

namespace {

const QString unnamedProject = detail::unnamedProjectText();
const QString untitledTask = detail::untitledTaskText();
const QString noDate = detail::noDateText();

const nlohmann::ordered_json &emptyList()
{
    static const nlohmann::ordered_json list = nlohmann::ordered_json::array();
    return list;
}

// The date-time of a text that holds no usable date; it sorts as 1 January 1970.
QDateTime unusableDate()
{
    return QDateTime::fromMSecsSinceEpoch(0);
}

// What a scan gathers; shared by all files so that a faulty file keeps its contributions. The
// exact scan keeps every activity entry and sorts them at the end; the fast scan keeps only the
// newest as it goes.
class Accumulators
{
public:
    enum class Activity { KeepAll, KeepNewest };

    explicit Accumulators(Activity activity) : m_activity(activity) {}

    WorkspaceStatistics statistics;
    // The exact hours total; `statistics.totalHours` receives it, cut to 64 bits, at the end.
    detail::HoursSum totalHours;

    void addActivity(ActivityEntry entry, const QString &dateText)
    {
        auto it = m_parsedDates.constFind(dateText);
        if (it == m_parsedDates.constEnd()) {
            const QDateTime date = parseDate(dateText);
            it = m_parsedDates.insert(dateText, {date, date.toMSecsSinceEpoch()});
        }
        if (m_activity == Activity::KeepNewest) {
            if (m_newest.admits(it->second)) {
                entry.dateObj = it->first;
                m_newest.add(it->second, std::move(entry));
            }
            return;
        }
        entry.dateObj = it->first;
        m_instants.push_back(it->second);
        statistics.recentActivity.append(std::move(entry));
    }

    // A document read whole by the fast reader.
    void addDocument(detail::DocumentSummary &document)
    {
        statistics.totalTasks += document.tasks;
        totalHours.add(document.hours);
        for (auto &[instant, entry] : document.newest.items())
            m_newest.add(instant, std::move(entry));
        if (document.hours.isPositive())
            statistics.hoursDistribution.append(
                DistributionEntry{document.projectName, document.hours.value()});
    }

    WorkspaceStatistics finish()
    {
        statistics.totalHours = totalHours.clamped();
        QList<ActivityEntry> &activity = statistics.recentActivity;
        if (m_activity == Activity::KeepNewest) {
            activity.clear();
            for (auto &[instant, entry] : m_newest.items())
                activity.append(std::move(entry));
            return std::move(statistics);
        }
        // Newest first; entries of the same date keep the order in which they were read.
        std::vector<qsizetype> order(size_t(activity.size()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = qsizetype(i);
        const std::vector<qint64> &instants = m_instants;
        std::stable_sort(order.begin(), order.end(), [&instants](qsizetype a, qsizetype b) {
            return instants[size_t(a)] > instants[size_t(b)];
        });
        QList<ActivityEntry> sorted;
        const qsizetype kept = std::min(activity.size(), WorkspaceStatistics::recentActivityLimit);
        sorted.reserve(kept);
        for (qsizetype i = 0; i < kept; ++i)
            sorted.append(std::move(activity[order[size_t(i)]]));
        activity = std::move(sorted);
        return std::move(statistics);
    }

private:
    Activity m_activity;
    // KeepAll: the instant of each activity entry's date, for sorting.
    std::vector<qint64> m_instants;
    // KeepNewest: the newest entries so far.
    detail::NewestFirst<ActivityEntry> m_newest{WorkspaceStatistics::recentActivityLimit};
    // Turning a local date-time into an instant asks the time zone rules, so it is done once per
    // distinct date text.
    QHash<QString, std::pair<QDateTime, qint64>> m_parsedDates;
};

// Runs `step`; a fault in it is reported with `place` ("Week 2, entry 3") in front. The place is
// formed only then, so that the scan of a well-formed document formats no text.
template <class Step, class Place> void at(Place place, Step step)
{
    try {
        step();
    } catch (const std::exception &error) {
        throw QuillmarkError(QStringLiteral("%1: %2").arg(place(), errorMessage(error)));
    }
}

// A task title is taken over as it is; a value that is not text (only in a hand-edited file) is
// shown as its JSON text.
QString taskTitleOf(const nlohmann::ordered_json &entry)
{
    const auto it = entry.find("title");
    if (it == entry.end() || it->is_null())
        return untitledTask;
    return valueText(*it);
}

// Adds one project document to the accumulators, in the order the figures are defined: the tasks
// of a week all at once, then entry by entry its hours, its activity entry and the project's sum.
// Throws at the first value of a wrong type; what was added before stays.
void scanDocument(const nlohmann::ordered_json &document, Accumulators &into)
{
    WorkspaceStatistics &statistics = into.statistics;
    requireObject(document, QStringLiteral("The project document"));
    const QString projectName = stringMember(document, "projectName", unnamedProject);
    detail::HoursSum projectHours;
    const nlohmann::ordered_json *weeks = arrayMember(document, "weeks");
    if (!weeks)
        weeks = &emptyList();
    for (size_t w = 0; w < weeks->size(); ++w) {
        const nlohmann::ordered_json &week = (*weeks)[w];
        const auto weekPlace = [w] {
            return QStringLiteral("Week %1").arg(w + 1);
        };
        const nlohmann::ordered_json *entries = nullptr;
        at(weekPlace, [&] {
            requireObject(week, QStringLiteral("The week"));
            entries = arrayMember(week, "entries");
        });
        if (!entries)
            continue;
        statistics.totalTasks += qint64(entries->size());
        for (size_t e = 0; e < entries->size(); ++e) {
            const nlohmann::ordered_json &entry = (*entries)[e];
            at([&] { return QStringLiteral("%1, entry %2").arg(weekPlace()).arg(e + 1); },
               [&] {
                   requireObject(entry, QStringLiteral("The entry"));
                   const qint64 hours = integerMember(entry, "hours", 0);
                   into.totalHours.add(hours);
                   const std::optional<QString> date = optionalStringMember(entry, "date");
                   into.addActivity(
                       ActivityEntry{projectName, taskTitleOf(entry), date.value_or(noDate), {}, hours},
                       date.value_or(QString()));
                   projectHours.add(hours);
               });
        }
    }
    if (projectHours.isPositive())
        statistics.hoursDistribution.append(DistributionEntry{projectName, projectHours.value()});
}

void scanFile(const QString &path, Accumulators &into)
{
    try {
        // Read errors already name the file.
        const nlohmann::ordered_json document = readJsonFile(path);
        try {
            scanDocument(document, into);
        } catch (const std::exception &error) {
            throw QuillmarkError(QStringLiteral("%1: %2").arg(displayPath(path), errorMessage(error)));
        }
    } catch (const std::exception &error) {
        diagnostic(QStringLiteral("Skipping corrupted node: ") + errorMessage(error));
    }
}

// The project documents in `folder` in listing order: files (or links to files) whose name ends
// with ".json" exactly.
QStringList listDocuments(const QString &folder)
{
    std::error_code error;
    std::filesystem::directory_iterator it(QFileInfo(folder).filesystemFilePath(), error);
    QStringList paths;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const QString name = QFileInfo(it->path()).fileName();
        if (name.endsWith(QStringLiteral(".json"), Qt::CaseSensitive))
            paths.append(folder + QLatin1Char('/') + name);
    }
    if (error) {
        throw QuillmarkError(QStringLiteral("Cannot list %1: %2")
                                 .arg(displayPath(folder), QString::fromLocal8Bit(error.message().c_str())));
    }
    return paths;
}

} // namespace

QDateTime parseDate(const QString &text)
{
    const std::optional<QDate> date = readStatisticsDate(text);
    return date ? QDateTime(*date, QTime(0, 0)) : unusableDate();
}

WorkspaceStatistics scanProjectsFolder(const QString &folder, const std::atomic_bool *stop)
{
    Accumulators accumulators(Accumulators::Activity::KeepNewest);
    detail::FastDocumentReader reader;
    detail::DocumentSummary document;
    for (const QString &path : listDocuments(folder)) {
        if (stop && stop->load())
            break;
        // A file counts as a project before it is read, so an unreadable one counts too.
        ++accumulators.statistics.totalProjects;
        if (reader.read(path, document))
            accumulators.addDocument(document);
        else
            scanFile(path, accumulators);
    }
    return accumulators.finish();
}

namespace detail {

WorkspaceStatistics scanProjectsFolderReference(const QString &folder, const std::atomic_bool *stop)
{
    Accumulators accumulators(Accumulators::Activity::KeepAll);
    for (const QString &path : listDocuments(folder)) {
        if (stop && stop->load())
            break;
        ++accumulators.statistics.totalProjects;
        scanFile(path, accumulators);
    }
    return accumulators.finish();
}

} // namespace detail

std::optional<WorkspaceStatistics> compileWorkspaceStatistics(const std::atomic_bool *stop)
{
    const QString folder = projectsDirectory(CreateMode::DontCreate);
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    return scanProjectsFolder(folder, stop);
}

} // namespace quillmark
