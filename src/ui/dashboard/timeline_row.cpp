/*
 * Builds one activity row from an entry, entirely in the constructor; afterwards the row is only
 * read. The outer layout holds badge, texts and hours side by side, and the texts nest a second
 * line of project, separator and date. The getters return what the labels hold, so no copy of the
 * entry is kept.
 */
#include "ui/dashboard/timeline_row.h"

#include "ui/dashboard/dashboard_style.h"
#include "ui/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillmark {

namespace {

// Counterpart of dashboard::textLabel for texts that may be too long for the row; the colour is
// set for all palette groups at once.
ElidedLabel *elidedLabel(const QString &text, qreal size, QFont::Weight weight, const QColor &color,
                         QWidget *parent)
{
    auto *label = new ElidedLabel(text, parent);
    label->setFont(AppTheme::font(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

TimelineRow::TimelineRow(const ActivityEntry &entry, QWidget *parent)
    : CardFrame(parent, CardFrame::Style::Area)
{
    setObjectName(QStringLiteral("timelineRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(16);

    auto *badge = new QLabel(this);
    Icons::setLabelIcon(badge, Glyph::Commit, colors::primary, 22);
    // The radius of 21 in the style sheet is half this size, which makes the badge a circle;
    // change both together.
    badge->setFixedSize(42, 42);
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 21px;").arg(dashboard::paleBlue.name()));
    layout->addWidget(badge);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = elidedLabel(entry.taskTitle, 16, QFont::Bold, colors::primary, this);
    texts->addWidget(m_title);
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    m_project = elidedLabel(entry.projectName, 13, QFont::DemiBold, dashboard::projectBlue, this);
    // The project name gives way first, so that the date stays readable.
    m_project->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Keeps a piece of the name visible however narrow the row gets.
    m_project->setMinimumWidth(40);
    line->addWidget(m_project, 0);
    line->addWidget(dashboard::textLabel(QStringLiteral("  •  "), 13, QFont::Normal, dashboard::grey, this));
    m_date = dashboard::textLabel(entry.dateStr, 13, QFont::Normal, dashboard::greyBlue, this);
    line->addWidget(m_date);
    // Absorbs the spare width, so that after a short project name the separator and date follow
    // directly instead of drifting right.
    line->addStretch(1);
    texts->addLayout(line);
    // The texts get all remaining width, which holds the hours at the right end.
    layout->addLayout(texts, 1);

    m_hours = dashboard::textLabel(QStringLiteral("+%1 Hrs").arg(entry.hours), 14, QFont::Bold,
                                   colors::primary, this);
    m_hours->setObjectName(QStringLiteral("timelineHours"));
    // The padding makes the label a pill around its text, so it grows with the number of digits.
    m_hours->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; padding: 6px 12px;")
                               .arg(dashboard::paleBlue.name()));
    layout->addWidget(m_hours, 0, Qt::AlignVCenter);

    // One arg call fills all four places in a single pass, so a title containing "%2" stays as it
    // is. The hours are read back from the label, which must therefore be built first.
    setAccessibleName(QStringLiteral("%1, %2, %3, %4")
                          .arg(entry.taskTitle, entry.projectName, entry.dateStr, m_hours->text()));
}

QString TimelineRow::taskTitle() const
{
    return m_title->text();
}

QString TimelineRow::projectName() const
{
    return m_project->text();
}

QString TimelineRow::dateText() const
{
    return m_date->text();
}

QString TimelineRow::hoursText() const
{
    return m_hours->text();
}

} // namespace quillmark
