#pragma once

// The "Hours Distribution" panel: "No data to visualize." while no project has hours, otherwise
// the ring chart with the legend beside it. A long legend (a workspace of a thousand projects) is
// built a few lines at a time on the event loop, so the window keeps answering while it grows.

#include "core/workspace_statistics.h"
#include "ui/widgets/card_frame.h"

#include <QTimer>

class QLabel;

namespace quillmark {

class DonutChart;
class LegendColumn;
class LegendLine;

class DistributionPanel : public CardFrame
{
    Q_OBJECT

public:
    explicit DistributionPanel(QWidget *parent = nullptr);

    // Replaces the chart and the legend; lines not yet built from earlier data are dropped.
    void setData(const QList<DistributionEntry> &distribution, qint64 totalHours);

    QLabel *emptyText() const { return m_empty; }
    DonutChart *chart() const { return m_chart; }
    // The legend's lines built so far, in the order of the distribution.
    QList<LegendLine *> legendLines() const;
    // Whether every line of the legend has been built.
    bool isLegendComplete() const { return m_nextLine >= m_entries.size(); }

private:
    void addLegendLines();

    QLabel *m_empty;
    QWidget *m_chartRow;
    DonutChart *m_chart;
    LegendColumn *m_legend;
    QList<DistributionEntry> m_entries;
    qsizetype m_nextLine = 0;
    QTimer m_moreLines;
};

} // namespace quillmark
