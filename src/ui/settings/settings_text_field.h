#pragma once

// A text field of the settings page: a filled single-line field with its icon at the start and its
// label inside, which moves above the text while the field has the focus or holds text; under it a
// validation message, shown only while one is set.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace quillmark {

enum class Glyph : char16_t;

class SettingsTextField : public QWidget
{
    Q_OBJECT

public:
    SettingsTextField(const QString &label, Glyph icon, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QLineEdit *edit() const { return m_edit; }

    QString text() const;
    void setText(const QString &text);

    // The message under the field; an empty text removes it.
    void setValidationMessage(const QString &message);
    QString validationMessage() const;
    bool isValidationMessageShown() const;

private:
    QString m_label;
    QLineEdit *m_edit;
    QLabel *m_message;
};

} // namespace quillmark
