#pragma once

// The calendar date picker, in an in-window dialog: pick a day with the mouse or the arrow keys
// (Enter chooses, Esc cancels), or type it as DD-MM-YYYY (read by readTypedDate: one or two digits
// for the day and the month, four for the year, a real day only). Digits typed while the calendar
// holds the focus go to the typed date. It reports a date or nothing.

#include "ui/widgets/modal_overlay.h"

#include <QDate>
#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillmark {

class ModernField;

class DatePicker : public ModalOverlay
{
    Q_OBJECT

public:
    using Callback = std::function<void(std::optional<QDate>)>;

    // Opens the picker over the window of `over` on `initial` (brought into [first, last]) and
    // returns at once. `done` is called exactly once, after the picker has closed: with the chosen
    // date, or with nothing when the picker was cancelled or dismissed.
    static DatePicker *pick(QWidget *over, const QDate &initial, const QDate &first, const QDate &last,
                            Callback done);
    // The application's date picker: on `initial` (today when that is no date), from 1 January
    // 2020 to 1 January 2100.
    static DatePicker *pickCalendarDate(QWidget *over, Callback done, const QDate &initial = {});

    // The open picker in the window of `anyWidgetInWindow`, or null.
    static DatePicker *current(const QWidget *anyWidgetInWindow);

    QDate selectedDate() const;
    QDate minimumDate() const;
    QDate maximumDate() const;
    QCalendarWidget *calendar() const { return m_calendar; }
    QLineEdit *dateEdit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The message under the typed date when it is not a date in range; empty otherwise.
    QString errorText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DatePicker(QWidget *over, const QDate &initial, const QDate &first, const QDate &last, Callback done);
    void choose(const QDate &date);
    void confirm();
    void typed(const QString &text);
    void showSelection(const QDate &date);
    void deliver(std::optional<QDate> date);

    QCalendarWidget *m_calendar = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_headline = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    std::optional<QDate> m_chosen;
    Callback m_done;
};

// A labelled field with a calendar icon that takes a date typed as DD-MM-YYYY, checked as typed:
// a text that cannot become a date shows a message at the field. Its click (or Enter, Space,
// Alt+Down) opens the application's date picker on the field's date, or today; a chosen date
// replaces its text, a cancelled pick leaves the text as it was.
ModernField *dateField(const QString &text, const QString &hint, QWidget *parent = nullptr);

// Checks `field` (made by dateField) before its text is saved: an empty text, the text it was made
// with, or a real date (then written as DD-MM-YYYY) pass; any other text is refused with its
// message at the field, which takes the focus.
bool acceptDateField(ModernField *field);

// The message at a date field whose text is not a date.
// The date the picker of `field` opens on while the field holds none (an invalid date: today).
void suggestPickerDate(ModernField *field, const QDate &date);

QString dateExpectedMessage();

} // namespace quillmark
