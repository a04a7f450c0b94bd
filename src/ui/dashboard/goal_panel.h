#pragma once

// The "Productivity Goal" panel: the hours of all projects against the fixed goal of 40 hours,
// with a progress bar and a message that changes once the goal is reached.

#include <QWidget>

class QLabel;

namespace quillmark {

class GoalPanel : public QWidget
{
    Q_OBJECT

public:
    // Fixed: the "Weekly Hours Target" of the application settings does not change it.
    static constexpr int productivityGoalHours = 40;
    static constexpr int panelHeight = 280;

    explicit GoalPanel(QWidget *parent = nullptr);

    void setTotalHours(qint64 totalHours);

    // The bar's fill: total / 40, clamped to 0..1.
    static double progress(qint64 totalHours);
    static QString message(qint64 totalHours);

    double shownProgress() const { return m_progress; }
    QString figureText() const;
    QString goalText() const;
    QString messageText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_figure;
    QLabel *m_goal;
    QWidget *m_bar;
    QLabel *m_message;
    double m_progress = 0;
};

} // namespace quillmark
