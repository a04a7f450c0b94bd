#pragma once

// The list of projects: create, open and delete them.

#include <QWidget>

class QVBoxLayout;

namespace quillmark {

class ProjectsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectsPage(QWidget *parent = nullptr);

private:
    QVBoxLayout *m_layout;
};

} // namespace quillmark
