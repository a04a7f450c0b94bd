#pragma once

// The application settings page.

#include <QWidget>

class QVBoxLayout;

namespace quillmark {

class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *parent = nullptr);

private:
    QVBoxLayout *m_layout;
};

} // namespace quillmark
