/*
 * Lays out a form for one day entry, in an adding or an editing variant, and hands the typed texts
 * to its owner by a signal. The constructor fills the fields from the initial entry; from then on
 * the fields themselves hold the state, and input() reads them afresh. Pressing save checks the
 * date, then the hours, and emits only when both pass; storing the entry is left to whoever
 * receives the signal.
 */
#include "ui/worklog/day_entry_dialog.h"

#include "ui/widgets/dialog_header.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmark {

DayEntryDialog::DayEntryDialog(QWidget *over, Mode mode, const DayEntryInput &initial)
    : ModalOverlay(over, mode == Mode::Add ? tr("Add Day Entry") : tr("Edit Entry")), m_mode(mode)
{
    setObjectName(QStringLiteral("dayEntryDialog"));
    // The fields scroll in a window too small for the whole dialog; the button stays in view.
    auto *content = new QWidget;
    content->setFixedWidth(width);
    // Bottom margin 0, because the button row is a separate widget outside this layout and brings
    // its own 15 pixels above the button.
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 0);
    layout->setSpacing(0);

    const bool adding = mode == Mode::Add;
    m_heading = addDialogHeader(layout, adding ? Glyph::NoteAdd : Glyph::EditNote,
                                adding ? tr("Add Day Entry") : tr("Edit Entry"), content);
    layout->addSpacing(20);

    m_date = quillmark::dateField(initial.date, tr("Select Date"), content);
    m_date->setObjectName(QStringLiteral("dateField"));
    layout->addWidget(m_date);
    // Only the date and the hours get a message line beneath them, since these are the two fields
    // the save handler can refuse. The other texts are passed on as typed.
    layout->addWidget(fieldMessageLabel(m_date, content));
    layout->addSpacing(10);

    m_hours =
        modernField(initial.hours, tr("Working Hours"), Glyph::AccessTime, {.unit = tr("hrs")}, content);
    m_hours->setObjectName(QStringLiteral("hoursField"));
    // This only suggests a keyboard layout to input methods and does not stop other characters
    // from being typed, so the hours still have to be checked on saving.
    m_hours->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    layout->addWidget(m_hours);
    layout->addWidget(fieldMessageLabel(m_hours, content));
    layout->addSpacing(10);

    m_title = modernField(initial.title, tr("Task Title"), Glyph::TaskAlt, {}, content);
    m_title->setObjectName(QStringLiteral("taskTitleField"));
    layout->addWidget(m_title);
    layout->addSpacing(10);

    m_challenges = modernField(initial.challenges, tr("Challenges Faced"), Glyph::WarningAmber, {}, content);
    m_challenges->setObjectName(QStringLiteral("challengesField"));
    layout->addWidget(m_challenges);
    layout->addSpacing(10);

    // The description takes all the height left between the challenges and the button.
    m_description = new ModernTextArea(tr("Describe today's work..."), Glyph::Description, content);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_description->setText(initial.description);
    layout->addWidget(m_description, 1);

    // Kept apart from `content` and handed over separately in setContent, which is what lets the
    // fields scroll while the button stays put.
    auto *buttonRow = new QWidget;
    auto *buttonLayout = new QVBoxLayout(buttonRow);
    buttonLayout->setContentsMargins(20, 15, 20, 20);
    m_save = accentButton(tr("Save Entry"), std::nullopt, buttonRow);
    m_save->setObjectName(QStringLiteral("saveEntryButton"));
    m_save->setFixedHeight(52);
    m_save->setAutoDefault(false);
    buttonLayout->addWidget(m_save);
    bindSaveShortcut(m_save, this, tr("Save"));

    // Hours that are not whole, or more than a day holds, are refused here, with the text kept,
    // rather than stored; the stored value's own text, left as shown, is written back as stored.
    const QString shownHours = mode == Mode::Edit ? initial.hours : QString();
    // `shownHours` is captured by value because `initial` is a reference that may be gone when the
    // button is clicked. When adding, it is a null string, as there is no stored text to exempt.
    connect(m_save, &QPushButton::clicked, this, [this, shownHours] {
        // The first refusal ends the attempt, so with both fields wrong the hours are not looked
        // at until the date is accepted.
        if (!acceptDateField(m_date))
            return;
        if (const std::optional<QString> problem = hoursProblem(m_hours->text(), shownHours)) {
            m_hours->setValidationMessage(*problem);
            m_hours->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The dialog does not close itself here; the receiver of the signal decides what follows.
        Q_EMIT saveRequested(input());
    });
    setContent(content, buttonRow);
    setPreferredCardHeight(height);
    setAsksBeforeDiscarding(true);
    setInitialFocus(m_date);
}

QString DayEntryDialog::title() const
{
    // The dialog's heading, not the task title, which is in m_title.
    return m_heading->text();
}

DayEntryInput DayEntryDialog::input() const
{
    // Filled by position: date, hours, title, challenges, description. Keep this in step with the
    // order of DayEntryInput's members, as swapped texts could still compile.
    return {m_date->text(), m_hours->text(), m_title->text(), m_challenges->text(), m_description->text()};
}

} // namespace quillmark
