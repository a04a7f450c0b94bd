#pragma once

// The day entry dialog of the week page, in two modes: "Add Day Entry" (empty fields) and
// "Edit Entry" (the entry's texts). Five fields: the date (typed as DD-MM-YYYY, or a click opens
// the date picker), the working hours, the task title, the challenges and the description, then the
// "Save Entry" button. The dialog only collects the texts; the week page decides what a save does
// and closes the dialog once the week is written. Hours that are not a whole number, and a typed
// date that is no real day, are refused at the field. A click outside or Esc closes the dialog, asking first
// when a field was changed.

#include "core/day_entry.h"
#include "ui/theme/icons.h"
#include "ui/widgets/modal_overlay.h"

class QBoxLayout;
class QLabel;
class QPushButton;

namespace quillmark {

class ModernField;
class ModernTextArea;

class DayEntryDialog : public ModalOverlay
{
    Q_OBJECT
public:
    enum class Mode { Add, Edit };

    static constexpr int width = 700;
    static constexpr int height = 600;

    // `initial` fills the fields (empty when adding).
    DayEntryDialog(QWidget *over, Mode mode, const DayEntryInput &initial = {});

    Mode mode() const { return m_mode; }
    QString title() const;
    // The fields' texts as they stand.
    DayEntryInput input() const;

    ModernField *dateField() const { return m_date; }
    ModernField *hoursField() const { return m_hours; }
    ModernField *taskTitleField() const { return m_title; }
    ModernField *challengesField() const { return m_challenges; }
    ModernTextArea *descriptionField() const { return m_description; }
    QPushButton *saveButton() const { return m_save; }

Q_SIGNALS:
    void saveRequested(const quillmark::DayEntryInput &input);

private:
    Mode m_mode;
    QLabel *m_heading;
    ModernField *m_date;
    ModernField *m_hours;
    ModernField *m_title;
    ModernField *m_challenges;
    ModernTextArea *m_description;
    QPushButton *m_save;
};

} // namespace quillmark
