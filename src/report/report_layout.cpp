/*
 * Describes the report as a flat list of blocks and has it split into pages. The header comes
 * first, then the weeks in their order, each with its heading, day cards and summary; the
 * functions append to one shared list, so the order of the calls is the order on paper. Fixed
 * spacers and rules between the blocks make up the vertical rhythm. The blocks hold only content
 * and style, while page geometry and font metrics come in at the last step, when paginate() is
 * called.
 */
#include "report/report_layout.h"

#include "report/layout/card_box.h"
#include "report/layout/card_header_line.h"
#include "report/layout/paginate.h"
#include "report/layout/paragraph.h"
#include "report/layout/rule.h"
#include "report/layout/spacer.h"
#include "report/layout/two_column_row.h"

namespace quillmark {

using namespace layout;

namespace {

// The accent colour of the title, the rule below it and the week headings.
constexpr Color kBlue{33, 150, 243};
constexpr Color kGrey{158, 158, 158};
constexpr Color kBlack{0, 0, 0};
constexpr Color kCardFill{245, 245, 245};
constexpr Color kCardBorder{189, 189, 189};
constexpr Color kBadgeFill{227, 242, 253};
constexpr Color kBadgeText{21, 101, 192};

constexpr TextStyle style(FontWeight weight, double size, Color color)
{
    return TextStyle{weight, size, color};
}

// These two make up a header cell: labelled() applies kLabel itself, while its callers choose the
// style of the value runs.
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
    // Label and value are runs of one paragraph, so the label must bring its own line break: "Role
    // \n" followed by the role puts the role on the next line.
    std::vector<TextRun> runs{{label, kLabel}};
    runs.insert(runs.end(), value.begin(), value.end());
    return paragraph(std::move(runs));
}

BlockPtr headerRow(BlockPtr left, BlockPtr right)
{
    return std::make_shared<TwoColumnRow>(std::move(left), std::move(right));
}

void appendHeaderBlocks(const ReportHeader &header, std::vector<BlockPtr> &blocks)
{
    const TextStyle title = style(FontWeight::Bold, 22, kBlue);
    // The prefix and the title are separate runs in the same style and read as one line of text.
    // The prefix repeats the one in ReportHeader::titleLine(), so keep the two alike.
    blocks.push_back(paragraph({{QStringLiteral("Daily Work Report - "), title}, {header.title, title}},
                               Alignment::Center));
    blocks.push_back(spacer(10));
    blocks.push_back(std::make_shared<Rule>(kBlue));
    blocks.push_back(spacer(10));
    blocks.push_back(headerRow(labelled(QStringLiteral("Student Name\n"), {{header.studentName, kValue}}),
                               labelled(QStringLiteral("Company Name\n"), {{header.companyName, kValue}})));
    blocks.push_back(spacer(5));
    const TextStyle dash = style(FontWeight::Bold, 13, kGrey);
    // The duration is three runs, so that the dash can be grey between black dates. It is added
    // whether or not there are dates: with both empty, only the dash remains.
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
    blocks.push_back(paragraph({{QStringLiteral("Quillmark"), style(FontWeight::Bold, 14, kBlack)}}));
    blocks.push_back(spacer(20));
}

// Builds the card from top to bottom: day line with hours badge, task, challenges, description.
// Challenges and description arrive with a dash in place of an empty text, but the task title can
// be empty, which leaves its label alone on the line.
BlockPtr dayCard(const ReportDay &day)
{
    auto dayText = paragraph({{day.dayText(), style(FontWeight::Bold, 12, kBlack)}});
    auto badge = std::make_shared<Paragraph>(
        std::vector<TextRun>{{day.hoursBadge(), style(FontWeight::Bold, 8, kBadgeText)}});
    // Only the fill is set here; the other members of the badge style keep their defaults, as do
    // those of the card style below.
    BadgeStyle badgeStyle;
    badgeStyle.fill = kBadgeFill;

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
    return std::make_shared<CardBox>(std::move(parts), card);
}

// A week without days still gets its heading and summary label, and an empty summary still adds
// its paragraph. The cards follow each other with no spacer between them. The closing rule and
// space also come after the last week.
void appendWeekBlocks(const ReportWeek &week, std::vector<BlockPtr> &blocks)
{
    blocks.push_back(paragraph({{week.heading(), kWeekHeading}}));
    blocks.push_back(spacer(10));
    for (const ReportDay &day : week.days)
        blocks.push_back(dayCard(day));
    blocks.push_back(paragraph({{QStringLiteral("Week Summary : "), kWeekHeading}}));
    blocks.push_back(paragraph({{week.summary, style(FontWeight::Regular, 12, kBlack)}}));
    blocks.push_back(spacer(20));
    blocks.push_back(std::make_shared<Rule>(kBlack));
    blocks.push_back(spacer(20));
}

} // namespace

std::vector<BlockPtr> reportBlocks(const ReportContent &content)
{
    std::vector<BlockPtr> blocks;
    appendHeaderBlocks(content.header, blocks);
    for (const ReportWeek &week : content.weeks)
        appendWeekBlocks(week, blocks);
    return blocks;
}

// The same geometry must go to writePdf() with these pages, because it uses the page height to
// place them. The metrics should be those of the fonts that will draw the text, or measured and
// drawn widths differ.
std::vector<Page> layoutReport(const ReportContent &content, const FontMetrics &metrics,
                               const PageGeometry &geometry)
{
    return paginate(reportBlocks(content), geometry, metrics);
}

} // namespace quillmark
