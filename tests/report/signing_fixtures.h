#pragma once

// Projects for the tests of the report in both forms (as it is, and ready for signing): small and
// large ones, and ones made so that a page break falls where the print-ready rules matter (a label
// at a page's foot, a week's closing rule at a page's top). Those are found by laying out the plain
// report with more and more filler text until the break falls there, so they stay right whatever
// the fonts measure.

#include "layout_test_support.h"
#include "report/pdf/font_catalog.h"
#include "report/report_layout.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace quillmark::testing {

using SigningJson = nlohmann::ordered_json;

// `count` words of plain prose.
inline std::string proseWords(int count, int seed = 0)
{
    static const char *const words[] = {"surveyed", "the",     "site",     "with",    "our",      "team",
                                        "and",      "checked", "drawings", "against", "measured", "levels",
                                        "before",   "pouring", "concrete", "for",     "footings"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += words[(i + seed) % 17];
    }
    return text;
}

inline SigningJson signingSettings()
{
    return {{"companyName", "Skyline Constructions"},
            {"studentName", "Aarav Mehta"},
            {"collegeName", "Institute of Technology"},
            {"internshipRole", "Civil Engineering Intern"},
            {"startDate", "07-12-2026"},
            {"endDate", "26-02-2027"},
            {"guideName", "Dr. Priya Nair"},
            {"title", "Internship at Skyline"}};
}

// Week `number`, its entries on the weekdays from `firstDay` of December 2026 on (Monday 7th for
// week 1), with `words` words in each description and 8 hours a day.
inline SigningJson signingWeek(int number, int entries, int words, int challengesWords = 6)
{
    SigningJson list = SigningJson::array();
    for (int day = 1; day <= entries; ++day) {
        const QDate date = QDate(2026, 12, 7).addDays(7 * (number - 1) + (day - 1));
        list.push_back({{"day", day},
                        {"date", date.toString(QStringLiteral("dd-MM-yyyy")).toStdString()},
                        {"hours", 8},
                        {"title", "Task " + std::to_string(day)},
                        {"challenges", proseWords(challengesWords, day)},
                        {"description", proseWords(words, number + day)}});
    }
    return {{"week", number},
            {"title", number % 2 ? "Site work" : ""},
            {"weekSummary", proseWords(24, number)},
            {"entries", std::move(list)}};
}

inline SigningJson signingProject(int weeks, int entries, int words)
{
    SigningJson list = SigningJson::array();
    for (int number = 1; number <= weeks; ++number)
        list.push_back(signingWeek(number, entries, words));
    return {{"projectName", "Site Visit"}, {"weeks", std::move(list)}, {"settings", signingSettings()}};
}

// The pages of the plain report of `document`, as the PDF lays them out.
inline std::vector<layout::Page> plainPages(const SigningJson &document)
{
    return layoutReport(ReportContent::fromDocument(document), pdf::reportMetrics());
}

// A page that goes on with a card whose box begins with a label right after the day's line.
inline bool labelMovedOn(const std::vector<layout::Page> &pages)
{
    for (std::size_t i = 1; i < pages.size(); ++i) {
        const QStringList lines = textLines(pages[i].items);
        for (qsizetype line = 0; line + 1 < lines.size() && line < 3; ++line) {
            if (lines[line].endsWith(QLatin1String(" (continued)")) &&
                (lines[line + 1] == QLatin1String("Challenges") ||
                 lines[line + 1] == QLatin1String("Description")))
                return true;
        }
    }
    return false;
}

// The first document of `make(0)`, `make(1)`, ... whose plain pages satisfy `wanted` (or, with
// `labelMoved`, whose pages as laid out show a label moved on with its text).
inline SigningJson firstWhere(const std::function<SigningJson(int)> &make,
                              const std::function<bool(const std::vector<layout::Page> &)> &wanted,
                              bool labelMoved = false)
{
    for (int shift = 0; shift < 400; ++shift) {
        SigningJson document = make(shift);
        if (labelMoved
                ? labelMovedOn(layoutReport(ReportContent::fromDocument(document), pdf::reportMetrics()))
                : wanted(plainPages(document)))
            return document;
    }
    qFatal("no fixture found");
}

// A page's text lines, as the layout tests read them.
inline QStringList pageText(const layout::Page &page)
{
    return textLines(page.items);
}

// The report projects of the table, by name; `signed` finds the break-sensitive ones for the report
// ready for signing, whose pages break elsewhere.
inline SigningJson signingFixture(const QString &name, bool signedForm = false)
{
    if (signedForm && name == QLatin1String("label at a page foot")) {
        // A label that would have ended a page: it went on to the next box, after the day's line.
        return firstWhere(
            [](int shift) {
                SigningJson document = signingProject(1, 5, 40);
                document["weeks"][0]["entries"][0]["description"] = proseWords(40 + 4 * shift);
                document["reportOptions"] = {{"readyForSigning", true}};
                return document;
            },
            [](const std::vector<layout::Page> &) { return false; }, true);
    }
    if (name == QLatin1String("one week"))
        return signingProject(1, 3, 20);
    if (name == QLatin1String("three weeks"))
        return signingProject(3, 5, 30);
    if (name == QLatin1String("card longer than a page"))
        return signingProject(1, 1, 2500);
    if (name == QLatin1String("label at a page foot")) {
        // More and more words in the first card until a page ends on a card's label.
        return firstWhere(
            [](int shift) {
                SigningJson document = signingProject(1, 5, 40);
                document["weeks"][0]["entries"][0]["description"] = proseWords(40 + 4 * shift);
                return document;
            },
            [](const std::vector<layout::Page> &pages) {
                for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
                    const QStringList lines = pageText(pages[i]);
                    if (!lines.isEmpty() && (lines.last() == QLatin1String("Description") ||
                                             lines.last() == QLatin1String("Challenges")))
                        return true;
                }
                return false;
            });
    }
    if (name == QLatin1String("closing rule at a page top")) {
        // More and more words in the week's summary until the page after it begins with its rule.
        return firstWhere(
            [](int shift) {
                SigningJson document = signingProject(2, 4, 60);
                document["weeks"][0]["weekSummary"] = proseWords(10 + 3 * shift);
                return document;
            },
            [](const std::vector<layout::Page> &pages) {
                for (std::size_t i = 1; i < pages.size(); ++i) {
                    if (!pages[i].items.empty() &&
                        std::holds_alternative<layout::LineItem>(pages[i].items.front()))
                        return true;
                }
                return false;
            });
    }
    if (name == QLatin1String("summary longer than a page")) {
        SigningJson document = signingProject(2, 2, 20);
        document["weeks"][0]["weekSummary"] = proseWords(1200);
        return document;
    }
    if (name == QLatin1String("week without entries")) {
        SigningJson document = signingProject(3, 4, 50);
        document["weeks"][1]["entries"] = SigningJson::array();
        return document;
    }
    if (name == QLatin1String("200 pages"))
        return signingProject(100, 7, 90);
    qFatal("unknown fixture");
}

} // namespace quillmark::testing
