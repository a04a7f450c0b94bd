#pragma once

// A switch row of the settings page and the dialogs: the title (size 14, bold, dark blue) above its
// description (size 12, grey-blue) on the left, the switch on the right.

#include <QWidget>

class QVBoxLayout;

namespace quillmark {

class ToggleSwitch;

class ToggleRow : public QWidget
{
    Q_OBJECT

public:
    ToggleRow(const QString &title, const QString &description, bool value, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    ToggleSwitch *toggle() const { return m_switch; }

    // A plain sentence under the description, saying what the switch does where the description
    // leaves it unclear.
    void setNote(const QString &note);

    bool value() const;
    // Shows `value` without reporting it as a move of the switch.
    void setValue(bool value);

Q_SIGNALS:
    // The user moved the switch.
    void moved(bool value);

private:
    QString m_title;
    QVBoxLayout *m_texts;
    ToggleSwitch *m_switch;
};

} // namespace quillmark
