/*
 * Both commands read a project file into ReportContent, render it and write the result through an
 * atomic write. They catch nothing, so an exception from any step goes to the caller, and a wrong
 * argument count returns 2 before any file is touched.
 */
#include "bench_commands.h"

#include "troff_report.h"

#include "core/json_file.h"
#include "report/report_content.h"
#include "report/report_pdf.h"

#include <QElapsedTimer>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace quillmark::bench {

int reportCommand(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    // The time covers reading, building and writing; it is taken before the JSON line is formatted
    // and printed.
    QElapsedTimer clock;
    clock.start();
    const ReportContent content = ReportContent::fromDocument(readJsonFile(args[0]));
    std::size_t pages = 0;
    const QByteArray pdf = buildReportPdf(content, &pages);
    writeFileAtomically(args[1], pdf);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    const nlohmann::ordered_json out{
        {"seconds", seconds}, {"pages", pages}, {"bytes", pdf.size()}, {"weeks", content.weeks.size()}};
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

int troffCommand(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    const ReportContent content = ReportContent::fromDocument(readJsonFile(args[0]));
    writeFileAtomically(args[1], troffDocument(content));
    return 0;
}

} // namespace quillmark::bench
