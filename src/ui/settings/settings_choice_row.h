#pragma once

// A choice row of the settings page: its label on the left, taking the free width (size 14,
// grey-blue), and a drop-down list on the right showing the current value.
//
// A value that is not among the choices (a goal of 35 hours read from the file) is shown as one
// more entry at the end of the list, so it stays the value until the user picks another.

#include <QVariant>
#include <QWidget>

class QComboBox;

namespace quillmark {

class SettingsChoiceRow : public QWidget
{
    Q_OBJECT

public:
    struct Choice
    {
        QString text;
        QVariant value;
    };

    SettingsChoiceRow(const QString &label, const QList<Choice> &choices, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QComboBox *list() const { return m_list; }

    QVariant value() const;
    // Shows `value`; when it is not among the list's entries, an entry `text` is added for it. Not
    // reported as a pick.
    void setValue(const QVariant &value, const QString &text);

Q_SIGNALS:
    // The user picked an entry.
    void picked(const QVariant &value);

private:
    QString m_label;
    QComboBox *m_list;
};

} // namespace quillmark
