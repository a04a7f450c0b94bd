/*
 * Builds the report's blocks on demand from one shared ReportContent. The constructor gives the
 * row list a block count and a factory, and the list later calls makeBlock with an index, which
 * picks the header, a week or the total. The block count, makeBlock and makeWeek each depend on
 * readyForSigning or on the number of weeks, so a new kind of block needs a change in both the
 * count and the dispatch. Texts are SheetText widgets, day cards draw themselves, and the two
 * local widget classes paint the rules and the signature boxes.
 */
#include "ui/preview/report_sheet.h"

#include "ui/preview/column_layout.h"
#include "ui/preview/preview_day_card.h"
#include "ui/preview/preview_style.h"
#include "ui/preview/sheet_text.h"
#include "ui/widgets/page_layout.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace quillmark {

namespace {

using namespace preview;

// A horizontal line across the sheet, centred in a band of fixed height.
class SheetRule : public QWidget
{
public:
    SheetRule(qreal thickness, const QColor &color, QWidget *parent)
        : QWidget(parent), m_thickness(thickness), m_color(color)
    {
        setFixedHeight(ruleBand);
        // The width hint is ignored, so a rule takes whatever width its block has and never widens
        // it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // In the 16 high band, a rule 2 thick starts at (16 - 2) / 2 = 7 and one 1 thick at 7.5.
        painter.fillRect(QRectF(0, (height() - m_thickness) / 2, width(), m_thickness), m_color);
    }

private:
    qreal m_thickness;
    QColor m_color;
};

// The row of signature boxes under a week of the report ready for signing, drawn as the PDF draws
// it: two boxes, each with its title and a name, a line to sign on, "Date:" and room for a stamp.
class SheetSignatureRow : public QWidget
{
public:
    SheetSignatureRow(const QString &guide, const QString &college, QWidget *parent)
        : QWidget(parent), m_boxes{{{QStringLiteral("Guide"), guide}, {QStringLiteral("College"), college}}}
    {
        setFixedHeight(boxHeight);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setAccessibleName(tr("Signature boxes: Guide, College"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The boxes share the width left by a gap of 16: at a width of 816 each is 400 wide and
        // the second starts at 416. The top at 0.5 and the height less 1 keep the outline's 1 wide
        // pen inside the widget's top and bottom edges.
        const qreal box = (width() - 16) / 2.0;
        for (int i = 0; i < 2; ++i)
            drawBox(painter, QRectF(i * (box + 16), 0.5, box, boxHeight - 1), m_boxes[i].first,
                    m_boxes[i].second);
    }

private:
    static constexpr int boxHeight = 190;

    // Splits a box into a writing column at the left and a stamp field at the right. The column
    // takes 62 percent of the width inside the margins of 18: for a box 400 wide, (400 - 36) *
    // 0.62 = 225.68. The stamp field starts 14 after it and gets the remaining 124.32. Heights are
    // offsets fitted to boxHeight, so a change there means checking them all.
    static void drawBox(QPainter &painter, const QRectF &area, const QString &title, const QString &name)
    {
        const QColor line(97, 97, 97);
        const QColor quiet(117, 117, 117);
        painter.setPen(QPen(QColor(189, 189, 189), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, 6, 6);
        const qreal left = area.left() + 18;
        const qreal writing = (area.width() - 36) * 0.62;
        painter.setPen(ink);
        painter.setFont(bold(16));
        painter.drawText(QRectF(left, area.top() + 16, writing, 24), Qt::AlignLeft | Qt::AlignTop, title);
        painter.setFont(regular(15));
        // The name stays on one line, cut with an ellipsis at the column's width. The painter's
        // metrics follow its current font, so the font has to be set before this call.
        painter.drawText(QRectF(left, area.top() + 40, writing, 22), Qt::AlignLeft | Qt::AlignTop,
                         painter.fontMetrics().elidedText(name, Qt::ElideRight, int(writing)));
        const qreal signLine = area.top() + 113;
        painter.setPen(QPen(line, 1));
        painter.drawLine(QPointF(left, signLine), QPointF(left + writing, signLine));
        painter.setPen(quiet);
        painter.setFont(regular(13));
        painter.drawText(QRectF(left, signLine + 3, writing, 20), Qt::AlignLeft | Qt::AlignTop,
                         tr("Signature"));
        painter.setPen(ink);
        painter.setFont(bold(15));
        // Measured from the bottom of the box: with an area 189 high, the date line starts 149
        // below the top, clear of the "Signature" label that ends at 136.
        const qreal dateTop = area.bottom() - 40;
        painter.drawText(QRectF(left, dateTop, writing, 22), Qt::AlignLeft | Qt::AlignTop, tr("Date:"));
        painter.setPen(QPen(line, 1));
        painter.drawLine(QPointF(left + 48, dateTop + 18), QPointF(left + writing, dateTop + 18));
        const QRectF stamp(left + writing + 14, area.top() + 18, area.right() - 18 - (left + writing + 14),
                           area.height() - 36);
        painter.setPen(QPen(QColor(224, 224, 224), 1));
        painter.drawRoundedRect(stamp, 6, 6);
        painter.setPen(quiet);
        painter.setFont(regular(13));
        painter.drawText(stamp.adjusted(8, 6, -8, -6), Qt::AlignLeft | Qt::AlignTop, tr("Stamp"));
    }

    // Hides the tr inherited from QWidget. This class has no Q_OBJECT, so the inherited one would
    // look its texts up under QWidget's context.
    static QString tr(const char *text) { return QCoreApplication::translate("ReportSheet", text); }

    // The left box first, then the right; paintEvent takes the index as the position.
    std::array<std::pair<QString, QString>, 2> m_boxes;
};

// Label and value are two runs of one text: the line break at the end of the label's run puts the
// value on the next line.
SheetText *headerCell(const QString &label, const QString &value, QWidget *parent)
{
    auto *cell = new SheetText({{label + QLatin1Char('\n'), regular(22), grey}, {value, semiBold(23), ink}},
                               Qt::AlignLeft | Qt::AlignVCenter, parent);
    // The two cells of a row share the width equally, whatever their texts.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // setSizePolicy replaces the whole policy and a new one starts without this flag, so it is set
    // here: a narrower cell may wrap its value and need more height.
    policy.setHeightForWidth(true);
    cell->setSizePolicy(policy);
    return cell;
}

// A header row of two cells, each a label on a line of its own with the value below it. The cells
// are made left first, so they are met in reading order.
QHBoxLayout *headerRow(const QString &leftLabel, const QString &leftValue, const QString &rightLabel,
                       const QString &rightValue, QWidget *parent)
{
    // Made without a parent; addLayout in makeHeader hands the row to the block's layout, which
    // then owns it. The cells get their parent widget directly.
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(headerCell(leftLabel, leftValue, parent), 1);
    row->addWidget(headerCell(rightLabel, rightValue, parent), 1);
    return row;
}

} // namespace

// `content` must not be null. It is moved into m_content first, so the body reads m_content and
// not the emptied parameter.
ReportSheet::ReportSheet(std::shared_ptr<const ReportContent> content, QWidget *parent)
    : RowScrollArea(0, parent), m_content(std::move(content))
{
    setObjectName(QStringLiteral("reportSheetArea"));
    setAccessibleName(tr("Report preview"));
    setFrameShape(QFrame::NoFrame);
    showFocusRing(this);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, sheet);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    rows()->setObjectName(QStringLiteral("reportSheet"));
    // Room at the bottom so the floating button never hides the last lines.
    rows()->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding + 64);
    rows()->setMadeLimit(madeBlocksLimit);
    // weekBlock(n) is n + 1, so it also counts the header and n weeks: 3 weeks give 4 blocks, or 5
    // with the total.
    const int blocks = weekBlock(int(m_content->weeks.size())) + (m_content->readyForSigning ? 1 : 0);
    // The factory runs again whenever a block is needed, long after this constructor, so it reads
    // the content through `this`; the shared pointer keeps that content alive as long as the
    // sheet.
    rows()->reset(blocks, [this](int index, QWidget *parent) { return makeBlock(index, parent); });
}

QWidget *ReportSheet::makeBlock(int index, QWidget *parent) const
{
    if (index == headerBlock)
        return makeHeader(parent);
    // With 3 weeks, indexes 1 to 3 give weeks 0 to 2, and index 4 gives 3, which is past the end
    // and falls through to the total. The header must be handled before this, as its -1 would turn
    // into a huge unsigned number and be taken for the total.
    if (const auto week = std::size_t(index - weekBlock(0)); week < m_content->weeks.size())
        return makeWeek(m_content->weeks[week], parent);
    auto *total = new SheetText(m_content->totalLine(), bold(22), ink, parent);
    total->setObjectName(QStringLiteral("reportTotal"));
    return total;
}

QWidget *ReportSheet::makeHeader(QWidget *parent) const
{
    const ReportHeader &header = m_content->header;
    auto *block = new QWidget(parent);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    // No spacing of the layout's own, so the addSpacing calls alone set the gaps.
    layout->setSpacing(0);
    auto *title =
        new SheetText({{m_content->titleLine(), bold(42), blue}}, Qt::AlignHCenter | Qt::AlignTop, block);
    title->setObjectName(QStringLiteral("reportTitle"));
    layout->addWidget(title);
    layout->addSpacing(20);
    layout->addWidget(new SheetRule(2, blue, block));
    layout->addSpacing(20);

    layout->addLayout(
        headerRow(tr("Student Name"), header.studentName, tr("Company Name"), header.companyName, block));
    layout->addLayout(headerRow(tr("Role : "), header.internshipRole, tr("Duration : "),
                                header.startDate + QStringLiteral(" - ") + header.endDate, block));
    layout->addLayout(
        headerRow(tr("College Name"), header.collegeName, tr("Guide Name"), header.guideName, block));

    layout->addSpacing(20);
    layout->addWidget(new SheetRule(2, ruleColor, block));
    layout->addSpacing(20);
    layout->addWidget(new SheetText(
        m_content->readyForSigning ? m_content->projectHeading() : tr("Quillmark"), bold(22), ink, block));
    layout->addSpacing(20);
    return block;
}

QWidget *ReportSheet::makeWeek(const ReportWeek &week, QWidget *parent) const

{
    auto *block = new QWidget(parent);
    auto *layout = new ColumnLayout(block);
    layout->addWidget(new SheetText(week.heading(), bold(22), blue, block));
    // The line is empty unless the report is ready for signing, and then its gap is left out with
    // it.
    if (const QString line = m_content->readyForSigning ? week.signingLine() : QString(); !line.isEmpty()) {
        layout->addSpacing(5);
        auto *weekLine = new SheetText(line, regular(18), QColor(66, 66, 66), block);
        weekLine->setObjectName(QStringLiteral("weekLine"));
        layout->addWidget(weekLine);
    }
    layout->addSpacing(15);
    for (const ReportDay &day : week.days) {
        layout->addWidget(new PreviewDayCard(day, block));
        // The last card gets this gap too, which sets it off from "Week Summary : ".
        layout->addSpacing(cardGapBelow);
    }
    layout->addWidget(new SheetText(tr("Week Summary : "), bold(22), blue, block));
    layout->addWidget(new SheetText(week.summary, regular(22), ink, block));
    if (m_content->readyForSigning) {
        layout->addSpacing(22);
        auto *signatures =
            new SheetSignatureRow(m_content->header.guideName, m_content->header.collegeName, block);
        signatures->setObjectName(QStringLiteral("signatureRow"));
        layout->addWidget(signatures);
    }
    layout->addSpacing(20);
    // The closing rule belongs to the week's own block, so it also stands between the last week
    // and the total.
    layout->addWidget(new SheetRule(1, ruleColor, block));
    layout->addSpacing(20);
    return block;
}

} // namespace quillmark
