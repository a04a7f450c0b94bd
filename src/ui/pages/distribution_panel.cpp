/*
 * Shows either a text for the empty case or a chart with its legend, and builds the legend in
 * slices so that a long list does not block the event loop. setData() replaces the entries,
 * updates the chart and runs the first slice. addLegendLines() carries on from m_nextLine through
 * a timer until the entries are used up, then signals completion.
 */
#include "ui/pages/distribution_panel.h"

#include "ui/pages/dashboard_style.h"
#include "ui/pages/donut_chart.h"
#include "ui/pages/legend_line.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillmark {

namespace {
// How long one turn of the event loop may spend building legend lines, past the few lines it always
// builds; the layout and painting that follow each turn stay short too.
constexpr qint64 legendSliceMs = 8;
constexpr qsizetype legendSliceLines = 16;
} // namespace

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
    auto *legend = new QWidget(m_chartRow);
    m_legend = new QVBoxLayout(legend);
    m_legend->setContentsMargins(0, 0, 0, 0);
    m_legend->setSpacing(12);
    row->addWidget(legend, 1, Qt::AlignVCenter);
    m_chartRow->hide();
    layout->addWidget(m_chartRow);

    // Single shot, since each slice decides for itself whether another is needed; the interval of
    // 0 lets the event loop run between two slices.
    m_moreLines.setSingleShot(true);
    m_moreLines.setInterval(0);
    connect(&m_moreLines, &QTimer::timeout, this, &DistributionPanel::addLegendLines);
}

void DistributionPanel::setData(const QList<DistributionEntry> &distribution, qint64 totalHours)
{
    // A slice still pending for the old data could otherwise run after the new legend is complete
    // and signal its end twice.
    m_moreLines.stop();
    // Deleted at once and not with deleteLater(), because legendLines() looks up child widgets and
    // would still return the old lines.
    for (LegendLine *line : legendLines())
        delete line;
    m_entries = distribution;
    m_nextLine = 0;
    m_chart->setData(distribution, totalHours);
    m_empty->setVisible(distribution.isEmpty());
    m_chartRow->setVisible(!distribution.isEmpty());
    addLegendLines();
}

void DistributionPanel::addLegendLines()
{
    // The first slice is built at once, so a short legend is whole when setData returns; the rest
    // follows slice by slice.
    QElapsedTimer slice;
    slice.start();
    const qsizetype sure = m_nextLine + legendSliceLines;
    while (m_nextLine < m_entries.size() && (m_nextLine < sure || !slice.hasExpired(legendSliceMs))) {
        m_legend->addWidget(new LegendLine(m_entries.at(m_nextLine), distributionColor(m_nextLine),
                                           m_legend->parentWidget()));
        ++m_nextLine;
    }
    if (m_nextLine < m_entries.size()) {
        m_moreLines.start();
        return;
    }
    // For an empty or short list this is emitted before setData() returns, so a listener must be
    // connected beforehand.
    Q_EMIT legendCompleted();
}

QList<LegendLine *> DistributionPanel::legendLines() const
{
    return m_legend->parentWidget()->findChildren<LegendLine *>(Qt::FindDirectChildrenOnly);
}

} // namespace quillmark
