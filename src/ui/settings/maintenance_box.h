#pragma once

// The maintenance box of the settings page: a box with a red border holding the title "Purge
// Cached Productivity Streaks" and its warning on the left and the red outlined "Reset Analytics"
// button on the right.

#include <QFrame>

class QPushButton;

namespace quillmark {

class MaintenanceBox : public QFrame
{
    Q_OBJECT

public:
    explicit MaintenanceBox(QWidget *parent = nullptr);

    QPushButton *resetButton() const { return m_reset; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_reset;
};

} // namespace quillmark
