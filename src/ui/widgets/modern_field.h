#pragma once

// The labelled input field of the dialogs: a filled, rounded single-line field with its hint shown
// inside while empty and an icon in the accent colour at its start.

#include "ui/theme/icons.h"

#include <QLineEdit>
#include <QMargins>
#include <functional>

class QLabel;

namespace quillmark {

class ModernField : public QLineEdit
{
    Q_OBJECT

public:
    // Inner spacing between the field's edge and its content.
    static constexpr QMargins defaultPadding{16, 18, 16, 18};
    static constexpr int radius = 14;
    static constexpr int iconSize = 22;
    static constexpr int iconGap = 12;

    ModernField(const QString &hint, Glyph icon, QWidget *parent = nullptr);

    QString hint() const { return placeholderText(); }
    Glyph icon() const { return m_icon; }

    // A fixed text after the input, such as a unit ("hrs").
    void setUnit(const QString &unit);
    QString unit() const { return m_unit; }

    // Runs `action` each time the field is clicked, or activated by Enter or Space while it is
    // read-only (and Alt+Down). The caller may set the text from the action; the field shows it at once.
    void setOnTap(std::function<void()> action);
    bool hasTapAction() const { return bool(m_onTap); }
    // With this set, Enter, Space and Alt+Down run the tap action although the field takes typing
    // (a date field, whose texts hold neither a blank nor a line break).
    void setTapKeysWhileEditable(bool taps) { m_tapKeysWhileEditable = taps; }

    void setPadding(const QMargins &padding);
    QMargins padding() const { return m_padding; }

    // The hint is on view while the field holds no text.
    bool isHintShown() const { return text().isEmpty(); }
    // The accent outline is drawn while the field has the keyboard focus.
    bool isOutlineShown() const { return hasFocus(); }

    // Says what the field expects after its text was refused: the outline turns to the error
    // colour, assistive tools read the message as the field's description, and a label made by
    // fieldMessageLabel shows it. Any change of the text clears it; an empty message clears it.
    void setValidationMessage(const QString &message);
    QString validationMessage() const { return m_message; }

Q_SIGNALS:
    // Emitted just before the tap action runs.
    void tapped();
    void validationMessageChanged(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateMargins();
    void runTap();

    Glyph m_icon;
    QString m_unit;
    QMargins m_padding = defaultPadding;
    std::function<void()> m_onTap;
    QString m_message;
    bool m_pressedInside = false;
    bool m_tapKeysWhileEditable = false;
};

// A label in the error colour that shows `field`'s validation message under it, hidden while there
// is none. Put it in the layout right below the field.
QLabel *fieldMessageLabel(ModernField *field, QWidget *parent);

// The optional, named arguments of modernField.
struct ModernFieldOptions
{
    std::function<void()> onTap = {};
    bool readOnly = false;
    QString unit = {};
};

// Builds a labelled input field holding `text`, showing `hint` while empty, with `icon` at its
// start: modernField(text, "Start Date", Glyph::CalendarToday, {.onTap = pick, .readOnly = true}).
ModernField *modernField(const QString &text, const QString &hint, Glyph icon,
                         ModernFieldOptions options = {}, QWidget *parent = nullptr);

} // namespace quillmark
