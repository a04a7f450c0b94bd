#include "ui/preview/report_sheet.h"

#include "ui/preview/column_layout.h"
#include "ui/preview/preview_day_card.h"
#include "ui/preview/preview_style.h"
#include "ui/preview/sheet_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace quillmark {

namespace {

using namespace preview;

// How much one slice of building may add: making the cards is quick, laying them out and drawing
// them afterwards is what takes the time, so the cards are counted as well as the time.
constexpr qint64 sliceMilliseconds = 8;
constexpr int cardsPerSlice = 12;
// How many slices share a group.
constexpr int boxesPerGroup = 32;

// A horizontal line across the sheet, centred in a band of fixed height.
class SheetRule : public QWidget
{
public:
    SheetRule(qreal thickness, const QColor &color, QWidget *parent)
        : QWidget(parent), m_thickness(thickness), m_color(color)
    {
        setFixedHeight(ruleBand);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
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
        const qreal box = (width() - 16) / 2.0;
        for (int i = 0; i < 2; ++i)
            drawBox(painter, QRectF(i * (box + 16), 0.5, box, boxHeight - 1), m_boxes[i].first,
                    m_boxes[i].second);
    }

private:
    static constexpr int boxHeight = 190;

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

    static QString tr(const char *text) { return QCoreApplication::translate("ReportSheet", text); }

    std::array<std::pair<QString, QString>, 2> m_boxes;
};

SheetText *headerCell(const QString &label, const QString &value, QWidget *parent)
{
    auto *cell = new SheetText({{label + QLatin1Char('\n'), regular(22), grey}, {value, semiBold(23), ink}},
                               Qt::AlignLeft | Qt::AlignVCenter, parent);
    // The two cells of a row share the width equally, whatever their texts.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    cell->setSizePolicy(policy);
    return cell;
}

// A header row of two cells, each a label on a line of its own with the value below it. The cells
// are made left first, so they are met in reading order.
QHBoxLayout *headerRow(const QString &leftLabel, const QString &leftValue, const QString &rightLabel,
                       const QString &rightValue, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(headerCell(leftLabel, leftValue, parent), 1);
    row->addWidget(headerCell(rightLabel, rightValue, parent), 1);
    return row;
}

} // namespace

ReportSheet::ReportSheet(std::shared_ptr<const ReportContent> content, QWidget *parent)
    : QWidget(parent), m_content(std::move(content)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("reportSheet"));
    // The sheet grows and shrinks at its foot: what it shows above stays.
    setAttribute(Qt::WA_StaticContents);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, sheet);
    setPalette(palette);
    // Room at the bottom so the floating button never hides the last lines.
    m_layout->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding + 64);
    m_layout->setSpacing(0);
    addHeader();
    m_layout->addStretch(1);
    for (const ReportWeek &week : m_content->weeks)
        m_totalParts += week.days.size() + 1;
    scheduleSlice();
}

void ReportSheet::addHeader()
{
    const ReportHeader &header = m_content->header;
    auto *title =
        new SheetText({{m_content->titleLine(), bold(42), blue}}, Qt::AlignHCenter | Qt::AlignTop, this);
    title->setObjectName(QStringLiteral("reportTitle"));
    m_layout->addWidget(title);
    m_layout->addSpacing(20);
    m_layout->addWidget(new SheetRule(2, blue, this));
    m_layout->addSpacing(20);

    m_layout->addLayout(
        headerRow(tr("Student Name"), header.studentName, tr("Company Name"), header.companyName, this));
    m_layout->addLayout(headerRow(tr("Role : "), header.internshipRole, tr("Duration : "),
                                  header.startDate + QStringLiteral(" - ") + header.endDate, this));
    m_layout->addLayout(
        headerRow(tr("College Name"), header.collegeName, tr("Guide Name"), header.guideName, this));

    m_layout->addSpacing(20);
    m_layout->addWidget(new SheetRule(2, ruleColor, this));
    m_layout->addSpacing(20);
    m_layout->addWidget(new SheetText(
        m_content->readyForSigning ? m_content->projectHeading() : tr("Quillmark"), bold(22), ink, this));
    m_layout->addSpacing(20);
}

void ReportSheet::scheduleSlice()
{
    QTimer::singleShot(0, this, &ReportSheet::addSlice);
}

void ReportSheet::addBox(QWidget *box)
{
    // Made at the width it will have, the box lays its cards out once rather than first at a
    // default width.
    if (const int width = m_layout->contentsRect().width(); width > 0)
        box->resize(width, box->height());
    // The boxes are kept in groups, so showing one lays out its group and the list of groups, never
    // every box of a long sheet.
    if (m_group && m_groupSize < boxesPerGroup) {
        m_groupLayout->addWidget(box);
        ++m_groupSize;
        return;
    }
    m_group = new QWidget;
    // A group grows at its foot only: what it shows already stays and needs no repainting.
    m_group->setAttribute(Qt::WA_StaticContents);
    m_groupLayout = new ColumnLayout(m_group);
    m_groupLayout->addWidget(box);
    m_groupSize = 1;
    m_layout->insertWidget(m_layout->count() - 1, m_group); // before the stretch at the end
}

void ReportSheet::reserveRoom()
{
    const int width = this->width();
    if (width <= 0 || m_partsAdded == 0)
        return;
    const int built = m_layout->totalHeightForWidth(width);
    if (built < minimumHeight() - minimumHeight() / 20)
        return; // enough room is left
    // What is left is taken to be like what is built, plus a tenth, so that the estimate is seldom
    // renewed.
    const double done = double(m_partsAdded) / double(m_totalParts);
    setMinimumHeight(int(std::min(double(QWIDGETSIZE_MAX), built / done * 1.1)));
    m_roomKept = true;
}

void ReportSheet::addSlice()
{
    // What this slice adds goes into a box of its own that is shown only when full: a widget made
    // inside a shown parent shows itself, and every show lays out the whole sheet again.
    auto *box = new QWidget;
    auto *layout = new ColumnLayout(box);

    QElapsedTimer clock;
    clock.start();
    const std::vector<ReportWeek> &weeks = m_content->weeks;
    int cards = 0;
    while (m_week < weeks.size() && cards < cardsPerSlice && clock.elapsed() < sliceMilliseconds) {
        const ReportWeek &week = weeks[m_week];
        if (!m_weekStarted) {
            layout->addWidget(new SheetText(week.heading(), bold(22), blue, box));
            if (const QString line = m_content->readyForSigning ? week.signingLine() : QString();
                !line.isEmpty()) {
                layout->addSpacing(5);
                auto *weekLine = new SheetText(line, regular(18), QColor(66, 66, 66), box);
                weekLine->setObjectName(QStringLiteral("weekLine"));
                layout->addWidget(weekLine);
            }
            layout->addSpacing(15);
            m_weekStarted = true;
        }
        if (m_day < week.days.size()) {
            layout->addWidget(new PreviewDayCard(week.days[m_day], box));
            layout->addSpacing(cardGapBelow);
            ++m_day;
            ++cards;
            ++m_partsAdded;
            continue;
        }
        layout->addWidget(new SheetText(tr("Week Summary : "), bold(22), blue, box));
        layout->addWidget(new SheetText(week.summary, regular(22), ink, box));
        if (m_content->readyForSigning) {
            layout->addSpacing(22);
            auto *signatures =
                new SheetSignatureRow(m_content->header.guideName, m_content->header.collegeName, box);
            signatures->setObjectName(QStringLiteral("signatureRow"));
            layout->addWidget(signatures);
        }
        layout->addSpacing(20);
        layout->addWidget(new SheetRule(1, ruleColor, box));
        layout->addSpacing(20);
        m_weekStarted = false;
        m_day = 0;
        ++m_week;
        ++m_partsAdded;
    }
    if (m_week == weeks.size() && m_content->readyForSigning) {
        auto *total = new SheetText(m_content->totalLine(), bold(22), ink, box);
        total->setObjectName(QStringLiteral("reportTotal"));
        layout->addWidget(total);
    }
    if (layout->count() == 0)
        delete box; // a project without weeks
    else
        addBox(box);

    if (m_week < weeks.size()) {
        reserveRoom();
        scheduleSlice();
        return;
    }
    // The room kept is given back: the sheet is now as high as its content.
    if (m_roomKept) {
        setMinimumHeight(0); // the layout sets the minimum again
        m_layout->invalidate();
    }
    m_complete = true;
    Q_EMIT completed();
}

} // namespace quillmark
