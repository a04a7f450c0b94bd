#include "bench_commands.h"

#include "troff_report.h"

#include "core/json_file.h"
#include "report/report_content.h"
#include "report/pdf/font_catalog.h"
#include "report/report_layout.h"
#include "report/report_pdf.h"

#include <QElapsedTimer>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace quillmark::bench {

int reportCommand(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    QElapsedTimer clock;
    clock.start();
    const ReportContent content = ReportContent::fromDocument(readJsonFile(args[0]));
    const QByteArray pdf = buildReportPdf(content);
    writeFileAtomically(args[1], pdf);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // The page objects sit in compressed object streams: the pages are counted by laying the report
    // out once more, after the timing.
    const std::size_t pages = layoutReport(content, pdf::reportMetrics()).size();

    const nlohmann::ordered_json out{{"seconds", seconds},
                                     {"pages", pages},
                                     {"bytes", pdf.size()},
                                     {"weeks", content.weeks.size()}};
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
