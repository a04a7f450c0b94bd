#pragma once

// The "Productivity Goal" panel: the hours of all projects against the weekly hours target of the
// settings (40 unless the user chose another), with a progress bar and a message that changes once
// the goal is reached. Without overtime tracking the count shown stops at the goal.

#include "core/productivity_goal.h"

#include <QWidget>

class QLabel;

namespace quillmark {

class GoalPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelHeight = 280;

    explicit GoalPanel(QWidget *parent = nullptr);

    void setTotalHours(qint64 totalHours);
    void setGoal(const ProductivityGoal &goal);

    QString message(qint64 totalHours) const;

    double shownProgress() const { return m_progress; }
    QString figureText() const;
    QString goalText() const;
    QString messageText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_figure;
    QLabel *m_goalText;
    QWidget *m_bar;
    QLabel *m_message;
    double m_progress = 0;
    qint64 m_totalHours = 0;
    ProductivityGoal m_goal;
};

} // namespace quillmark
