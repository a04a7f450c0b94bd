#include "ui/dashboard/distribution_panel.h"

#include "ui/dashboard/dashboard_style.h"
#include "ui/dashboard/donut_chart.h"
#include "ui/dashboard/legend_line.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillmark {

namespace {
// How long one turn of the event loop may spend building legend lines, past the few lines it always
// builds; the layout and painting that follow each turn stay short too.
constexpr qint64 legendSliceMs = 4;
constexpr qsizetype legendSliceLines = 16;
// A long legend waits about a frame before its first lines, so that the figures shown with it are laid
// out and painted on a turn of their own first.
constexpr int legendStartDelayMs = 16;
} // namespace

// The legend's lines one below the other, 12 apart, as wide as the column: laid out as a vertical box
// layout would, except that adding a line places that line alone, so that a slice of a long legend
// costs the same at its end as at its start.
class LegendColumn : public QWidget
{
public:
    static constexpr int spacing = 12;

    using QWidget::QWidget;

    void append(LegendLine *line)
    {
        const QSize hint = line->sizeHint();
        if (!m_lines.isEmpty())
            m_height += spacing;
        line->setGeometry(0, m_height, width(), hint.height());
        m_height += hint.height();
        m_lines.append(line);
        m_hintWidth = std::max(m_hintWidth, hint.width());
        m_minimumWidth = std::max(m_minimumWidth, line->minimumSizeHint().width());
        line->show();
    }

    void clear()
    {
        qDeleteAll(m_lines);
        m_lines.clear();
        m_height = m_hintWidth = m_minimumWidth = 0;
        updateGeometry();
    }

    QSize sizeHint() const override { return {m_hintWidth, m_height}; }
    QSize minimumSizeHint() const override { return {m_minimumWidth, m_height}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        for (LegendLine *line : std::as_const(m_lines))
            line->resize(width(), line->height());
    }

private:
    QList<LegendLine *> m_lines;
    int m_height = 0;
    int m_hintWidth = 0;
    int m_minimumWidth = 0;
};

DistributionPanel::DistributionPanel(QWidget *parent) : CardFrame(parent, CardFrame::Style::Area)
{
    setObjectName(QStringLiteral("distributionPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->addWidget(dashboard::textLabel(tr("Hours Distribution"), 20, QFont::Bold, colors::primary, this));

    m_empty = dashboard::textLabel(tr("No data to visualize."), AppTheme::bodySize, QFont::Normal,
                                   dashboard::grey, this);
    m_empty->setObjectName(QStringLiteral("noDistributionText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFixedHeight(200);
    layout->addWidget(m_empty);

    m_chartRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_chartRow);
    row->setSpacing(32 - DonutChart::overflow);
    m_chart = new DonutChart(m_chartRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_chart, 0, Qt::AlignVCenter);
    m_legend = new LegendColumn(m_chartRow);
    m_legend->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(m_legend, 1, Qt::AlignVCenter);
    m_chartRow->hide();
    layout->addWidget(m_chartRow);

    m_moreLines.setSingleShot(true);
    connect(&m_moreLines, &QTimer::timeout, this, &DistributionPanel::addLegendLines);
}

void DistributionPanel::setData(const QList<DistributionEntry> &distribution, qint64 totalHours)
{
    m_moreLines.stop();
    m_legend->clear();
    m_entries = distribution;
    m_nextLine = 0;
    m_chart->setData(distribution, totalHours);
    m_empty->setVisible(distribution.isEmpty());
    m_chartRow->setVisible(!distribution.isEmpty());
    // A short legend is whole when this returns; a long one starts after the figures shown with it.
    if (distribution.size() <= legendSliceLines)
        addLegendLines();
    else
        m_moreLines.start(legendStartDelayMs);
}

void DistributionPanel::addLegendLines()
{
    // Each turn builds a few lines at least, then goes on while its time lasts.
    QElapsedTimer slice;
    slice.start();
    const qsizetype sure = m_nextLine + legendSliceLines;
    while (m_nextLine < m_entries.size() && (m_nextLine < sure || !slice.hasExpired(legendSliceMs))) {
        m_legend->append(new LegendLine(m_entries.at(m_nextLine), distributionColor(m_nextLine), m_legend));
        ++m_nextLine;
    }
    m_legend->updateGeometry();
    if (m_nextLine < m_entries.size())
        m_moreLines.start(0);
}

QList<LegendLine *> DistributionPanel::legendLines() const
{
    return m_legend->findChildren<LegendLine *>(Qt::FindDirectChildrenOnly);
}

} // namespace quillmark
