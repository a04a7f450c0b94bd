/*
 * Paints a rounded card in the primary colour and keeps its figures, bar and message in step with
 * one hour count. Every change goes through setTotalHours, which asks the ProductivityGoal for the
 * count to show, the progress and whether the goal is reached. setGoal swaps the goal and runs the
 * same path again with the stored count. The bar keeps no value of its own: it reads the panel's
 * m_progress each time it paints.
 */
#include "ui/dashboard/goal_panel.h"

#include "ui/dashboard/dashboard_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmark {

namespace {

constexpr int radius = 20;
constexpr int barHeight = 12;

// The progress bar: a track of white at 10 % with a light-blue fill, both with round ends.
class GoalBar : public QWidget
{
public:
    GoalBar(const double *progress, QWidget *parent) : QWidget(parent), m_progress(progress)
    {
        setObjectName(QStringLiteral("goalBar"));
        setFixedHeight(barHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track(rect());
        // Half the height, 6 for a bar of 12, turns both ends into half circles.
        const qreal round = track.height() / 2;
        painter.setBrush(QColor(255, 255, 255, 26));
        painter.drawRoundedRect(track, round, round);
        if (*m_progress > 0) {
            QRectF fill = track;
            // The fill is at least as wide as it is high, so its round ends keep their shape: on a
            // track of 300 by 12, a progress of 0.01 would give 3 and is drawn as 12.
            fill.setWidth(std::max(track.height(), track.width() * *m_progress));
            painter.setBrush(dashboard::barFill);
            painter.drawRoundedRect(fill, round, round);
        }
    }

private:
    // Points into the parent panel; a new value shows only after update() is called on the bar.
    const double *m_progress;
};

} // namespace

GoalPanel::GoalPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goalPanel"));
    setFixedHeight(panelHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(0);

    auto *rocket = new QLabel(this);
    Icons::setLabelIcon(rocket, Glyph::RocketLaunch, Qt::white, 36);
    layout->addWidget(rocket, 0, Qt::AlignLeft);
    layout->addStretch(1);

    layout->addWidget(
        dashboard::textLabel(tr("Productivity Goal"), 18, QFont::Normal, dashboard::lightBlue, this));
    layout->addSpacing(4);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(8);
    m_figure = dashboard::textLabel(QStringLiteral("0"), 48, QFont::Bold, Qt::white, this);
    m_figure->setObjectName(QStringLiteral("goalFigure"));
    figures->addWidget(m_figure, 0, Qt::AlignBaseline);
    m_goalText =
        dashboard::textLabel(tr("/ %1 Hrs").arg(m_goal.hours), 16, QFont::Normal, dashboard::lightBlue, this);
    figures->addWidget(m_goalText, 0, Qt::AlignBaseline);
    figures->addStretch(1);
    layout->addLayout(figures);
    layout->addSpacing(14);
    m_bar = new GoalBar(&m_progress, this);
    layout->addWidget(m_bar);
    layout->addSpacing(14);
    m_message = dashboard::textLabel(message(0), 13, QFont::Normal, QColor(255, 255, 255, 179), this);
    m_message->setObjectName(QStringLiteral("goalMessage"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    // Needs all the labels and the bar to exist, so it comes last; it also sets the first
    // accessible name.
    setTotalHours(0);
}

void GoalPanel::setTotalHours(qint64 totalHours)
{
    // The raw count is kept, not the shown one, so that setGoal can work from it: with 50 stored,
    // a goal raised from 40 to 60 is measured against 50.
    m_totalHours = totalHours;
    const qint64 shown = m_goal.shownHours(totalHours);
    m_progress = m_goal.progress(totalHours);
    m_figure->setText(QString::number(shown));
    m_goalText->setText(tr("/ %1 Hrs").arg(m_goal.hours));
    m_message->setText(message(totalHours));
    setAccessibleName(tr("Productivity Goal: %1 of %2 hours").arg(shown).arg(m_goal.hours));
    m_bar->update();
}

void GoalPanel::setGoal(const ProductivityGoal &goal)
{
    m_goal = goal;
    setTotalHours(m_totalHours);
}

QString GoalPanel::message(qint64 totalHours) const
{
    return m_goal.reached(totalHours) ? tr("Goal Achieved! Amazing work. 🎉")
                                      : tr("Keep logging to reach your milestone.");
}

QString GoalPanel::figureText() const
{
    return m_figure->text();
}

QString GoalPanel::goalText() const
{
    return m_goalText->text();
}

QString GoalPanel::messageText() const
{
    return m_message->text();
}

void GoalPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors::primary);
    // The corners outside the curve stay unpainted and show what lies behind the panel.
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace quillmark
