// Speed of the report engine: laying out and encoding projects of growing size. Linear growth is
// expected: a project of 1,000 weeks should take about 1000/52 times as long as one of 52 weeks.
// Peak memory is best read from the whole process, for instance with `/usr/bin/time -v`, running
// one size at a time (--benchmark_filter=.../1000).
//
// The "mixedScripts" benchmarks time the same 52-week project with every text in mixed scripts
// (Polish, Greek, Cyrillic, Hebrew, Arabic, Hindi, Tamil, Thai, Korean, Chinese, Japanese, symbols
// and emoji, each text about as long as its Latin-1 counterpart) beside it in Latin-1, and report
// both PDFs' sizes; "mixedScriptsAgainstLatin1" gives the ratio of the two times:
//   report_bench --benchmark_filter='52$|mixedScripts'
// Every iteration after the first makes a report again, as the preview and then "Save PDF" do: it
// reuses the shaped texts and font subsets the engine keeps. bench/compare-report gives the ratio
// for a report made in a fresh process.
//
// "longCluster" times a one-week report whose description is N emoji joined by ZWJ, which is a
// single cluster of 2N characters: it should grow about linearly with N; "longMarkRun" does the
// same with one letter and N combining marks.

#include "report/pdf/font_catalog.h"
#include "report/report_layout.h"
#include "report/report_pdf.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::ordered_json;

struct Texts
{
    std::string title, challenges, description, weekTitle, summary;
};

const Texts kLatin1{"Cable routing on the east side",
                    "Access to the trench was blocked until noon by a delivery.",
                    "Pulled the feeder cables through the ducts, labelled both ends "
                    "and measured insulation resistance.\nLogged the readings.",
                    "Week of site work", "Most of the routing is done; testing starts next week."};

const Texts kMixed{
    "Trasa kabli \u0142\u00F3d\u017A \u2013 \u0645\u0633\u0627\u0631 \u4E1C\u4FA7",
    "\u0414\u043E\u0441\u0442\u0443\u043F \u043A \u0442\u0440\u0430\u043D\u0448\u0435\u0435 "
    "\u05D7\u05E1\u05D5\u05DD \u0905\u0935\u0930\u0941\u0926\u094D\u0927 \u5230\u4E2D\u5348 "
    "\u0395\u03C0\u03B9\u03C3\u03C4\u03C1\u03BF\u03C6\u03AE \U0001F69A \u0BA4\u0BAE\u0BBF\u0BB4\u0BCD "
    "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \uD55C\uAD6D\uC5B4",
    "\u0915\u0947\u092C\u0932 \u0916\u0940\u0902\u091A\u0947, \u0645\u0644\u0635\u0642\u0627\u062A "
    "\u0639\u0644\u0649 \u0627\u0644\u0637\u0631\u0641\u064A\u0646 \u7EDD\u7F18\u7535\u963B "
    "\u6E2C\u5B9A\u3057\u307E\u3057\u305F \u2713 \u20B9500.\n\u0417\u0430\u043F\u0438\u0441\u0430\u043B "
    "\u0434\u0430\u043D\u043D\u044B\u0435 \u2014 \u0158\u00EDjen.",
    "Tydzie\u0144 \u0440\u0430\u0431\u043E\u0442 \u0939\u092B\u094D\u0924\u093E",
    "\u05E8\u05D5\u05D1 \u05D4\u05E2\u05D1\u05D5\u05D3\u05D4 \u0627\u0643\u062A\u0645\u0644\u062A; "
    "\u6D4B\u8BD5\u4E0B\u5468\u5F00\u59CB \u0394\u03BF\u03BA\u03B9\u03BC\u03AE."};

// A project of `weeks` weeks with seven entries each, texts of everyday length.
Json project(int weeks, const Texts &texts = kLatin1)
{
    Json list = Json::array();
    for (int w = 1; w <= weeks; ++w) {
        Json entries = Json::array();
        for (int d = 1; d <= 7; ++d) {
            entries.push_back({{"day", d},
                               {"date", "0" + std::to_string(d) + "-03-2024"},
                               {"hours", 8},
                               {"title", texts.title},
                               {"challenges", texts.challenges},
                               {"description", texts.description}});
        }
        list.push_back({{"week", w},
                        {"title", texts.weekTitle},
                        {"weekSummary", texts.summary},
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

// Builds the report of `document` in every iteration and counts the bytes of the PDF.
void buildRepeatedly(benchmark::State &state, const Json &document)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = quillmark::buildReportPdf(document);
        bytes = std::size_t(pdf.size());
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = double(bytes);
}

void contentLayoutAndEncoding(benchmark::State &state)
{
    buildRepeatedly(state, project(int(state.range(0))));
}

} // namespace

// Argument 0: the texts in Latin-1; 1: in mixed scripts.
void mixedScripts(benchmark::State &state)
{
    buildRepeatedly(state, project(52, state.range(0) ? kMixed : kLatin1));
}

// The 52-week report in mixed scripts and in Latin-1, built in turn in every iteration; the
// counter "mixed/latin1" is the ratio of their times (the target is at most 2). The peak memory of
// a 500-week report in both is compared by bench/compare-report, as one process each.
void mixedScriptsAgainstLatin1(benchmark::State &state)
{
    const Json mixed = project(52, kMixed);
    const Json latin1 = project(52, kLatin1);
    std::chrono::duration<double> mixedTime{0};
    std::chrono::duration<double> latin1Time{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(quillmark::buildReportPdf(mixed).size());
        const auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(quillmark::buildReportPdf(latin1).size());
        const auto end = std::chrono::steady_clock::now();
        mixedTime += middle - start;
        latin1Time += end - middle;
    }
    state.counters["mixed/latin1"] = latin1Time.count() > 0 ? mixedTime.count() / latin1Time.count() : 0;
}

BENCHMARK(layoutOnly)->Arg(52)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(contentLayoutAndEncoding)->Arg(52)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK(mixedScripts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(mixedScriptsAgainstLatin1)->Unit(benchmark::kMillisecond);

void longCluster(benchmark::State &state)
{
    Texts texts = kLatin1;
    texts.description.clear();
    for (int i = 0; i < state.range(0); ++i)
        texts.description += "\U0001F469\u200D";
    Json document = project(1, texts);
    Json &entries = document["weeks"][0]["entries"];
    const Json first = entries[0];
    entries = Json::array({first}); // one entry holds the cluster
    buildRepeatedly(state, document);
}
BENCHMARK(longCluster)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// One letter with N combining marks: it should grow about linearly with N (the shaper alone would
// take time that grows with N squared).
void longMarkRun(benchmark::State &state)
{
    Texts texts = kLatin1;
    texts.description = std::string(1, 'a');
    for (int i = 0; i < state.range(0); ++i)
        texts.description += "\u0301";
    Json document = project(1, texts);
    Json &entries = document["weeks"][0]["entries"];
    const Json first = entries[0];
    entries = Json::array({first});
    buildRepeatedly(state, document);
}
BENCHMARK(longMarkRun)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
