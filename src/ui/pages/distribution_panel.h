#pragma once

// The "Hours Distribution" panel: "No data to visualize." while no project has hours, otherwise
// the ring chart with the legend beside it.

#include "core/workspace_statistics.h"
#include "ui/widgets/card_frame.h"

class QLabel;
class QVBoxLayout;

namespace quillmark {

class DonutChart;
class LegendLine;

class DistributionPanel : public CardFrame
{
    Q_OBJECT

public:
    explicit DistributionPanel(QWidget *parent = nullptr);

    void setData(const QList<DistributionEntry> &distribution, qint64 totalHours);

    QLabel *emptyText() const { return m_empty; }
    DonutChart *chart() const { return m_chart; }
    QList<LegendLine *> legendLines() const;

private:
    QLabel *m_empty;
    QWidget *m_chartRow;
    DonutChart *m_chart;
    QVBoxLayout *m_legend;
};

} // namespace quillmark
