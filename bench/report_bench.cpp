// Speed of the report engine: laying out and encoding projects of growing size. Linear growth is
// expected: a project of 1,000 weeks should take about 1000/52 times as long as one of 52 weeks.
// Peak memory is best read from the whole process, for instance with `/usr/bin/time -v`, running
// one size at a time (--benchmark_filter=.../1000).

#include "report/pdf/font_catalog.h"
#include "report/report_layout.h"
#include "report/report_pdf.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::ordered_json;

// A project of `weeks` weeks with seven entries each, texts of everyday length.
Json project(int weeks)
{
    Json list = Json::array();
    for (int w = 1; w <= weeks; ++w) {
        Json entries = Json::array();
        for (int d = 1; d <= 7; ++d) {
            entries.push_back(
                {{"day", d},
                 {"date", "0" + std::to_string(d) + "-03-2024"},
                 {"hours", 8},
                 {"title", "Cable routing on the east side"},
                 {"challenges", "Access to the trench was blocked until noon by a delivery."},
                 {"description", "Pulled the feeder cables through the ducts, labelled both ends "
                                 "and measured insulation resistance.\nLogged the readings."}});
        }
        list.push_back({{"week", w},
                        {"title", "Week of site work"},
                        {"weekSummary", "Most of the routing is done; testing starts next week."},
                        {"entries", std::move(entries)}});
    }
    return {{"projectName", "Bench"},
            {"weeks", std::move(list)},
            {"settings",
             {{"companyName", "Northwind"},
              {"studentName", "Asha"},
              {"collegeName", "City"},
              {"internshipRole", "Intern"},
              {"startDate", "04-03-2024"},
              {"endDate", "29-03-2024"},
              {"guideName", "R. Iyer"},
              {"title", "Upgrade"}}}};
}

void layoutOnly(benchmark::State &state)
{
    const quillmark::ReportContent content =
        quillmark::ReportContent::fromDocument(project(int(state.range(0))));
    const auto &metrics = quillmark::pdf::reportMetrics();
    std::size_t pages = 0;
    for (auto _ : state) {
        const auto laidOut = quillmark::layoutReport(content, metrics);
        pages = laidOut.size();
        benchmark::DoNotOptimize(laidOut.data());
    }
    state.counters["pages"] = double(pages);
}

void contentLayoutAndEncoding(benchmark::State &state)
{
    const Json document = project(int(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = quillmark::buildReportPdf(document);
        bytes = std::size_t(pdf.size());
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(layoutOnly)->Arg(52)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(contentLayoutAndEncoding)->Arg(52)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
