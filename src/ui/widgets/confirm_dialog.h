#pragma once

// The delete confirmation: a red bin, a bold title, a grey question naming what goes, and the
// answers "Cancel" (no) and "Delete" (yes). A click outside or Esc answers no.
// The same card asks before a dialog's edits are thrown away: "Discard changes?", with the answers
// "Keep Editing" (no) and "Discard" (yes).

#include "ui/theme/icons.h"
#include "ui/widgets/modal_overlay.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace quillmark {

class ConfirmDialog : public ModalOverlay
{
    Q_OBJECT

public:
    using Answer = std::function<void(bool yes)>;

    // Opens the dialog over the window of `over` and returns at once. The message reads `lead`,
    // then `boldSubject` in bold black, then "?". `answer` is called exactly once, after the dialog
    // has closed. `bin` is the glyph of the bin above the title and on the "Delete" button.
    static ConfirmDialog *ask(QWidget *over, const QString &title, const QString &lead,
                              const QString &boldSubject, Answer answer, Glyph bin = Glyph::Delete);

    // Asks whether the edits of the dialog under it may be thrown away; `answer` gets true for
    // "Discard". "Keep Editing" has the focus, and Esc or a click outside answer it.
    static ConfirmDialog *askToDiscard(QWidget *over, Answer answer);

    // The open confirmation in the window of `anyWidgetInWindow`, or null (tests, assistive tools).
    static ConfirmDialog *current(const QWidget *anyWidgetInWindow);

    QString title() const;
    // The message as plain text: lead + subject + "?".
    QString message() const;
    // The answers no ("Cancel", "Keep Editing") and yes ("Delete", "Discard").
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    struct Texts
    {
        QString title;
        QString lead;
        QString boldSubject;
        QString end; // after the subject
        QString no;
        QString yes;
        Glyph icon; // above the title
        QString iconName;
        std::optional<Glyph> yesIcon;
    };
    ConfirmDialog(QWidget *over, const Texts &texts, Answer answer);
    void deliver(bool yes);

    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_delete = nullptr;
    QString m_plainMessage;
    Answer m_answer;
};

} // namespace quillmark
