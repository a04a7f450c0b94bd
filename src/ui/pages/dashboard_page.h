#pragma once

// The first page: totals over all projects, the ring chart, the goal, recent activity, the streak.

#include <QWidget>

class QVBoxLayout;

namespace quillmark {

class DashBoardPage : public QWidget
{
    Q_OBJECT
public:
    explicit DashBoardPage(QWidget *parent = nullptr);

private:
    QVBoxLayout *m_layout;
};

} // namespace quillmark
