#pragma once

// One line of the ring chart's legend: a dot in the project's colour, the project's name on one
// line (cut with an ellipsis when too long) and, at the right end, its hours as "18h".

#include "core/workspace_statistics.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace quillmark {

class ElidedLabel;

class LegendLine : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dotSize = 12;

    LegendLine(const DistributionEntry &entry, const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    ElidedLabel *nameLabel() const { return m_name; }
    QString valueText() const;

    // The value as a whole number, its fraction dropped, followed by "h".
    static QString hoursText(double value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    ElidedLabel *m_name;
    QLabel *m_value;
};

} // namespace quillmark
