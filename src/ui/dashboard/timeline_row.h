#pragma once

// One row of the "Recent Activity Timeline": a badge, the task title above the project's name
// and the date, and the hours as "+8 Hrs" at the right end.

#include "core/workspace_statistics.h"
#include "ui/widgets/card_frame.h"

class QLabel;

namespace quillmark {

class ElidedLabel;

class TimelineRow : public CardFrame
{
    Q_OBJECT

public:
    explicit TimelineRow(const ActivityEntry &entry, QWidget *parent = nullptr);

    QString taskTitle() const;
    QString projectName() const;
    QString dateText() const;
    QString hoursText() const;

private:
    ElidedLabel *m_title;
    ElidedLabel *m_project;
    QLabel *m_date;
    QLabel *m_hours;
};

} // namespace quillmark
