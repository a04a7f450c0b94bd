/*
 * Builds a report as a list of blocks and has it broken into pages. The blocks come from a source
 * that hands out the header, then one week per call, then the total when the report is ready for
 * signing; layoutReport collects them all and passes them to paginate. The readyForSigning flag
 * chooses between two forms of week and day card and also sets the pagination rules, so the two
 * stay in step. The footer is drawn apart from this, since it needs the final number of pages.
 */
#include "report/report_layout.h"

#include "report/layout/card_box.h"
#include "report/layout/card_header_line.h"
#include "report/layout/paginate.h"
#include "report/layout/paragraph.h"
#include "report/layout/rule.h"
#include "report/layout/signature_row.h"
#include "report/layout/spacer.h"
#include "report/layout/two_column_row.h"

namespace quillmark {

using namespace layout;

namespace {

constexpr Color kBlue{33, 150, 243};
constexpr Color kGrey{158, 158, 158};
constexpr Color kBlack{0, 0, 0};
constexpr Color kCardFill{245, 245, 245};
constexpr Color kCardBorder{189, 189, 189};
constexpr Color kBadgeFill{227, 242, 253};
constexpr Color kBadgeText{21, 101, 192};
constexpr Color kWeekLine{66, 66, 66};
constexpr Color kFooter{117, 117, 117};

constexpr TextStyle style(FontWeight weight, double size, Color color)
{
    return TextStyle{weight, size, color};
}

constexpr TextStyle kLabel = style(FontWeight::Bold, 12, kGrey);
constexpr TextStyle kValue = style(FontWeight::Bold, 13, kBlack);
constexpr TextStyle kWeekHeading = style(FontWeight::Bold, 12, kBlue);
constexpr TextStyle kCardBold = style(FontWeight::Bold, 8, kBlack);
constexpr TextStyle kCardText = style(FontWeight::Regular, 8, kBlack);

BlockPtr paragraph(std::vector<TextRun> runs, Alignment alignment = Alignment::Left)
{
    return std::make_shared<Paragraph>(std::move(runs), alignment);
}

BlockPtr spacer(double height)
{
    return std::make_shared<Spacer>(height);
}

// A header cell: the label on its own line, the value below it.
BlockPtr labelled(const QString &label, std::vector<TextRun> value)
{
    // The label has to bring its own line break, as "Role \n" does; nothing is put between it and
    // the value.
    std::vector<TextRun> runs{{label, kLabel}};
    runs.insert(runs.end(), value.begin(), value.end());
    return paragraph(std::move(runs));
}

BlockPtr headerRow(BlockPtr left, BlockPtr right)
{
    return std::make_shared<TwoColumnRow>(std::move(left), std::move(right));
}

BlockPtr keptWithNext(BlockPtr block)
{
    return std::make_shared<KeptWithNext>(std::move(block));
}

void appendHeaderBlocks(const ReportContent &content, std::vector<BlockPtr> &blocks)
{
    const ReportHeader &header = content.header;
    const TextStyle title = style(FontWeight::Bold, 22, kBlue);
    // Only the report ready for signing drops the dash for an empty title; the plain one keeps
    // "Daily Work Report - " as it stands.
    if (content.readyForSigning && header.title.isEmpty())
        blocks.push_back(paragraph({{content.titleLine(), title}}, Alignment::Center));
    else
        blocks.push_back(paragraph({{QStringLiteral("Daily Work Report - "), title}, {header.title, title}},
                                   Alignment::Center));
    blocks.push_back(spacer(10));
    blocks.push_back(std::make_shared<Rule>(kBlue));
    blocks.push_back(spacer(10));
    blocks.push_back(headerRow(labelled(QStringLiteral("Student Name\n"), {{header.studentName, kValue}}),
                               labelled(QStringLiteral("Company Name\n"), {{header.companyName, kValue}})));
    blocks.push_back(spacer(5));
    const TextStyle dash = style(FontWeight::Bold, 13, kGrey);
    // The dash between the dates is a run of its own, grey but in the size of the values. It is
    // drawn even when both dates are empty.
    blocks.push_back(headerRow(
        labelled(QStringLiteral("Role \n"), {{header.internshipRole, kValue}}),
        labelled(QStringLiteral("Duration \n"),
                 {{header.startDate, kValue}, {QStringLiteral(" - "), dash}, {header.endDate, kValue}})));
    blocks.push_back(spacer(5));
    blocks.push_back(headerRow(labelled(QStringLiteral("College Name\n"), {{header.collegeName, kValue}}),
                               labelled(QStringLiteral("Guide Name\n"), {{header.guideName, kValue}})));
    blocks.push_back(spacer(10));
    blocks.push_back(std::make_shared<Rule>(kBlack));
    blocks.push_back(spacer(5));
    blocks.push_back(paragraph({{content.projectHeading(), style(FontWeight::Bold, 14, kBlack)}}));
    blocks.push_back(spacer(20));
}

// `printReady` adds the rules for splitting a card over pages. Without it the card has the same
// parts, but no label is tied to its text and no heading is given for a continued box.
BlockPtr dayCard(const ReportDay &day, bool printReady)
{
    auto dayText = paragraph({{day.dayText(), style(FontWeight::Bold, 12, kBlack)}});
    auto badge = std::make_shared<Paragraph>(
        std::vector<TextRun>{{day.hoursBadge(), style(FontWeight::Bold, 8, kBadgeText)}});
    BadgeStyle badgeStyle;
    badgeStyle.fill = kBadgeFill;

    // The order matters beyond the look: parts[4] and parts[8] below are the "Challenges" and
    // "Description" labels. A part added or removed before them shifts these positions, and the
    // wrong block would be kept with its next.
    std::vector<BlockPtr> parts{
        std::make_shared<CardHeaderLine>(std::move(dayText), std::move(badge), badgeStyle),
        spacer(4),
        paragraph({{QStringLiteral("Task: "), kCardBold}, {day.taskTitle, kCardText}}),
        spacer(8),
        paragraph({{QStringLiteral("Challenges"), kCardBold}}),
        spacer(2),
        paragraph({{day.challenges, kCardText}}),
        spacer(12),
        paragraph({{QStringLiteral("Description"), kCardBold}}),
        spacer(2),
        paragraph({{day.description, kCardText}}),
    };
    CardStyle card;
    card.fill = kCardFill;
    card.border = kCardBorder;
    if (!printReady)
        return std::make_shared<CardBox>(std::move(parts), card);
    // Print-ready: a label never ends a box without its text, and a box the card goes on in begins
    // with the day it belongs to.
    parts[4] = keptWithNext(parts[4]);
    parts[8] = keptWithNext(parts[8]);
    // Reads like "Day 2 | Tuesday , 05-03-2024 (continued)". It is kept with what follows, so that
    // it does not stand alone in a box.
    BlockPtr continued = keptWithNext(
        paragraph({{day.dayText() + QStringLiteral(" (continued)"), style(FontWeight::Bold, 12, kBlack)}}));
    return std::make_shared<CardBox>(std::move(parts), card, std::move(continued));
}

// A week without days still gets its heading, summary label and closing rule, and an empty summary
// still adds its paragraph.
void appendWeekBlocks(const ReportWeek &week, std::vector<BlockPtr> &blocks)
{
    blocks.push_back(paragraph({{week.heading(), kWeekHeading}}));
    blocks.push_back(spacer(10));
    for (const ReportDay &day : week.days)
        blocks.push_back(dayCard(day, false));
    blocks.push_back(paragraph({{QStringLiteral("Week Summary : "), kWeekHeading}}));
    blocks.push_back(paragraph({{week.summary, style(FontWeight::Regular, 12, kBlack)}}));
    blocks.push_back(spacer(20));
    blocks.push_back(std::make_shared<Rule>(kBlack));
    blocks.push_back(spacer(20));
}

// The week of the report ready for signing: its heading with the line of its dates and hours kept
// with its first card, the summary's label and the summary kept with the row the guide and the
// college sign in.
void appendSigningWeekBlocks(const ReportWeek &week, const BlockPtr &signatures,
                             std::vector<BlockPtr> &blocks)
{
    blocks.push_back(keptWithNext(paragraph({{week.heading(), kWeekHeading}})));
    // A week with neither dates nor hours gets neither the line nor the gap of 3 above it.
    if (const QString line = week.signingLine(); !line.isEmpty()) {
        blocks.push_back(keptWithNext(spacer(3)));
        blocks.push_back(keptWithNext(paragraph({{line, style(FontWeight::Regular, 10, kWeekLine)}})));
    }
    blocks.push_back(spacer(10));
    for (const ReportDay &day : week.days)
        blocks.push_back(dayCard(day, true));
    blocks.push_back(keptWithNext(paragraph({{QStringLiteral("Week Summary : "), kWeekHeading}})));
    // The summary stays with the row under it: the guide signs what the page shows.
    blocks.push_back(keptWithNext(paragraph({{week.summary, style(FontWeight::Regular, 12, kBlack)}})));
    blocks.push_back(spacer(12));
    // The same block object goes under every week, so it can show only what is equal for all of
    // them, such as the guide's and the college's names.
    blocks.push_back(signatures);
    blocks.push_back(spacer(8));
    blocks.push_back(std::make_shared<Rule>(kBlack));
    blocks.push_back(spacer(20));
}

} // namespace

// The source refers to `content` and does not copy it, so `content` must outlive it and keep its
// weeks unchanged while blocks are drawn. How far it has come is held in the source itself, so
// each call of this function starts again at the header.
BlockSource reportBlockSource(const ReportContent &content)
{
    // One row of signature boxes under every week: drawn once, placed under each.
    const BlockPtr signatures =
        content.readyForSigning
            ? std::make_shared<SignatureRow>(
                  SignatureRow::Box{QStringLiteral("Guide"), content.header.guideName},
                  SignatureRow::Box{QStringLiteral("College"), content.header.collegeName})
            : nullptr;
    // Each call appends the next piece and returns true; false means that nothing was added and
    // the report is over. With 3 weeks, ready for signing, call 1 gives the header, calls 2 to 4
    // the weeks, call 5 the total, and call 6 returns false. The plain report ends at call 5.
    return [&content, signatures, next = std::size_t(0), headerDone = false,
            ended = false](std::vector<BlockPtr> &blocks) mutable {
        if (ended)
            return false;
        if (!headerDone) {
            headerDone = true;
            appendHeaderBlocks(content, blocks);
            return true;
        }
        if (next < content.weeks.size()) {
            const ReportWeek &week = content.weeks[next++];
            if (content.readyForSigning)
                appendSigningWeekBlocks(week, signatures, blocks);
            else
                appendWeekBlocks(week, blocks);
            return true;
        }
        // Set before the total is added, so that a further call cannot add it twice.
        ended = true;
        if (!content.readyForSigning)
            return false;
        blocks.push_back(paragraph({{content.totalLine(), style(FontWeight::Bold, 12, kBlack)}}));
        return true;
    };
}

// The source appends and does not clear, so the blocks gather here in report order. The source is
// used up within this call, so its reference to `content` does not outlast it.
std::vector<BlockPtr> reportBlocks(const ReportContent &content)
{
    std::vector<BlockPtr> blocks;
    const BlockSource source = reportBlockSource(content);
    while (source(blocks)) {
    }
    return blocks;
}

// The flag that adds the kept-together blocks and the continued headings also sets the rule for
// paginate; setting one without the other would make the cards and the page breaks disagree.
PaginateRules paginateRules(const ReportContent &content)
{
    PaginateRules rules;
    rules.printReady = content.readyForSigning;
    return rules;
}

std::vector<Page> layoutReport(const ReportContent &content, const FontMetrics &metrics,
                               const PageGeometry &geometry)
{
    return paginate(reportBlocks(content), geometry, metrics, paginateRules(content));
}

// `index` counts from 0, so index 0 of 12 reads "Page 1 of 12". The page returned holds the
// footer's items alone, to be laid over a page of the report.
Page reportFooter(const ReportContent &content, std::size_t index, std::size_t count,
                  const FontMetrics &metrics, const PageGeometry &geometry)
{
    Page page;
    const TextStyle footer = style(FontWeight::Regular, 8, kFooter);
    const Paragraph number({{QStringLiteral("Page %1 of %2").arg(index + 1).arg(count), footer}});
    const double numberWidth = number.naturalWidth(metrics);
    // Inside the bottom margin, a third of the way down it.
    const double top = geometry.height - geometry.margin + geometry.margin / 3;
    const double right = geometry.margin + geometry.contentWidth();
    // Starts at its own width before the right margin, so that numbers of any length end at the
    // same edge. The extra 1 is slack against rounding, which could otherwise wrap the last word.
    number.draw(right - numberWidth, top, numberWidth + 1, metrics, page.items);
    // The name gets what the number leaves, less a gap of 24: a content width of 535 and a number
    // 45 wide leave 466. With nothing left, or no name, the number stands alone.
    const double nameWidth = geometry.contentWidth() - numberWidth - 24;
    if (!content.header.studentName.isEmpty() && nameWidth > 0) {
        // One line: a name too long for it is cut at the line's end.
        Paragraph({{content.header.studentName, footer}})
            .drawFirstLine(geometry.margin, top, nameWidth, metrics, page.items);
    }
    return page;
}

} // namespace quillmark
