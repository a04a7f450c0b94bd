/*
 * Lets the user choose a day in a modal card, by calendar or by typing, and supplies form fields
 * that open that card. Inside the picker the calendar's selection is the shared state: clicks and
 * complete typed dates move it, and its change signal refreshes the headline and the typed field.
 * OK, Enter and a calendar activation all end in choose(), which stores the day before accepting,
 * and deliver() then passes it to the callback. The fields made by dateField() keep their opening
 * text and a suggested day as dynamic properties, which the tap handler, the check while typing
 * and acceptDateField() read back.
 */
#include "ui/widgets/date_picker.h"

#include "core/calendar_date.h"
#include "core/clock.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/page_layout.h"

#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmark {

namespace {

// Shared by the card and the header band, whose upper corners must follow the same curve.
constexpr int pickerRadius = 20;
constexpr int pickerWidth = 380;

// Dates are named in US English whatever the system's language.
QLocale usEnglish()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// The accent band at the top of the picker, rounded like the card it sits in.
class PickerHeader : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The band is drawn one radius taller than the widget and clipped to it, so only the top
    // corners look round. With a height of 80 the shape is 100 high, and the lower 20, which hold
    // the bottom curves, are cut off.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath band;
        band.addRoundedRect(QRectF(0, 0, width(), height() + pickerRadius), pickerRadius, pickerRadius);
        painter.setClipRect(rect());
        painter.fillPath(band, colors::accent);
    }
};

QString calendarStyleSheet()
{
    return QStringLiteral(R"(
QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }
QCalendarWidget QToolButton {
    color: black; background: transparent; border: none; border-radius: 8px; padding: 4px 8px;
}
QCalendarWidget QToolButton:hover { background: #EEF0FB; }
QCalendarWidget QToolButton:focus { background: #E2E3FA; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }
QCalendarWidget QMenu { background: white; color: black; }
QCalendarWidget QSpinBox { background: #F5F7FA; border: none; border-radius: 6px; padding: 2px 6px; }
QCalendarWidget QAbstractItemView:enabled {
    color: black; background: white; outline: 0;
    selection-background-color: %1; selection-color: white;
}
QCalendarWidget QAbstractItemView:disabled { color: #767676; }
)")
        .arg(colors::accent.name());
}

} // namespace

DatePicker *DatePicker::pick(QWidget *over, const QDate &initial, const QDate &first, const QDate &last,
                             Callback done)
{
    auto *picker = new DatePicker(over, initial, first, last, std::move(done));
    picker->open();
    return picker;
}

DatePicker *DatePicker::pickCalendarDate(QWidget *over, Callback done, const QDate &initial)
{
    // Today is put in here because pick() would start an invalid date on the first day of the
    // range instead.
    return pick(over, initial.isValid() ? initial : Clock::today(), firstSelectableDate(),
                lastSelectableDate(), std::move(done));
}

DatePicker *DatePicker::current(const QWidget *anyWidgetInWindow)
{
    return qobject_cast<DatePicker *>(topmost(anyWidgetInWindow));
}

DatePicker::DatePicker(QWidget *over, const QDate &initial, const QDate &first, const QDate &last,
                       Callback done)
    : ModalOverlay(over, QStringLiteral("Select date")), m_done(std::move(done))
{
    setObjectName(QStringLiteral("datePicker"));
    setCardRadius(pickerRadius);
    // std::clamp needs first to be no later than last. An invalid initial date becomes first; one
    // past the end becomes last.
    const QDate start = std::clamp(initial.isValid() ? initial : first, first, last);

    auto *content = new QWidget;
    content->setFixedWidth(pickerWidth);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);

    auto *header = new PickerHeader(content);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(24, 18, 24, 16);
    headerLayout->setSpacing(4);
    auto *caption = new QLabel(QStringLiteral("SELECT DATE"), header);
    caption->setFont(AppTheme::font(12, QFont::DemiBold));
    caption->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 220);"));
    m_headline = new QLabel(header);
    m_headline->setObjectName(QStringLiteral("datePickerHeadline"));
    m_headline->setFont(AppTheme::font(28, QFont::DemiBold));
    m_headline->setStyleSheet(QStringLiteral("color: white;"));
    headerLayout->addWidget(caption);
    headerLayout->addWidget(m_headline);
    layout->addWidget(header);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 14, 16, 0);
    body->setSpacing(8);

    auto *field = new ModernField(QStringLiteral("DD-MM-YYYY"), Glyph::Event, content);
    field->setObjectName(QStringLiteral("datePickerInput"));
    field->setPadding(QMargins(14, 10, 14, 10));
    field->setAccessibleName(QStringLiteral("Date, DD-MM-YYYY"));
    // Each part is optional from the right, so every step of typing is accepted: "2", "23", "23-",
    // "23-1" up to "23-11-2026". Letters, other separators and a third digit in the day are
    // refused. It checks the shape only, so "99-99-2026" gets through and is left to
    // readTypedDate().
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(\d{0,2}(-\d{0,2}(-\d{0,4})?)?)")), field));
    m_edit = field;
    body->addWidget(field);

    m_error = new QLabel(content);
    m_error->setObjectName(QStringLiteral("datePickerError"));
    m_error->setProperty("qmStyle", QStringLiteral("error"));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(colors::error.name()));
    m_error->setFont(AppTheme::font(12));
    m_error->setWordWrap(true);
    m_error->hide();
    body->addWidget(m_error);

    m_calendar = new QCalendarWidget(content);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setAccessibleName(QStringLiteral("Calendar"));
    m_calendar->setLocale(usEnglish());
    // Weeks start where the user's locale starts them (Monday in most of the world), while the
    // names of the days stay English like every other text.
    m_calendar->setFirstDayOfWeek(QLocale().firstDayOfWeek());
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(start);
    m_calendar->setFont(AppTheme::font(14));
    m_calendar->setStyleSheet(calendarStyleSheet());
    m_calendar->setMinimumHeight(280);
    // The calendar's own editor reads digits as month/day/year: typed digits go to the typed date
    // instead.
    m_calendar->setDateEditEnabled(false);
    // Weekends in the same black as the other days (an empty format drops the default red).
    m_calendar->setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
    m_calendar->setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());
    QTextCharFormat dayNames;
    dayNames.setForeground(colors::secondaryText);
    dayNames.setBackground(colors::surface);
    dayNames.setFontWeight(QFont::DemiBold);
    m_calendar->setHeaderTextFormat(dayNames);
    // The arrows and the day grid are internal children of QCalendarWidget, reachable only by Qt's
    // object names. Each lookup is tested, so a Qt that names them differently merely keeps its
    // default look.
    if (auto *previous = m_calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"))) {
        previous->setIcon(Icons::icon(Glyph::ChevronLeft, colors::text, 24));
        previous->setIconSize(QSize(24, 24));
        previous->setAccessibleName(QStringLiteral("Previous month"));
    }
    if (auto *next = m_calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIcon(Icons::icon(Glyph::ChevronRight, colors::text, 24));
        next->setIconSize(QSize(24, 24));
        next->setAccessibleName(QStringLiteral("Next month"));
    }
    if (auto *days = m_calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"))) {
        days->setAccessibleName(QStringLiteral("Days of the month"));
        // Key presses go to the day grid, which holds the focus inside the calendar, so the filter
        // has to sit on it for typed digits to be caught.
        days->installEventFilter(this);
        if (auto *grid = qobject_cast<QAbstractScrollArea *>(days))
            showFocusRing(grid);
    }
    body->addWidget(m_calendar);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    m_cancel = outlinedButton(QStringLiteral("Cancel"), content);
    m_cancel->setObjectName(QStringLiteral("datePickerCancel"));
    m_ok = accentButton(QStringLiteral("OK"), std::nullopt, content);
    m_ok->setObjectName(QStringLiteral("datePickerOk"));
    for (QPushButton *button : {m_cancel, m_ok}) {
        button->setFixedHeight(40);
        button->setMinimumWidth(96);
        buttons->addWidget(button);
    }
    body->addSpacing(4);
    body->addLayout(buttons);
    layout->addLayout(body);

    setContent(content);
    setInitialFocus(m_calendar);
    // The selection was set before its signal is connected below, so the headline and the field
    // are filled by hand this first time.
    showSelection(start);

    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this] { showSelection(m_calendar->selectedDate()); });
    // Activating a day, by Enter or a double click, chooses it directly and skips whatever stands
    // in the typed field.
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePicker::choose);
    // textEdited rather than textChanged: the setText() in showSelection() must not be read back
    // as typing.
    connect(m_edit, &QLineEdit::textEdited, this, &DatePicker::typed);
    connect(m_edit, &QLineEdit::returnPressed, this, &DatePicker::confirm);
    connect(m_ok, &QPushButton::clicked, this, &DatePicker::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &ModalOverlay::dismiss);
    // m_chosen is read when the signal fires, not now, so choose() has to fill it before it
    // accepts.
    connect(this, &ModalOverlay::accepted, this, [this] { deliver(m_chosen); });
    connect(this, &ModalOverlay::dismissed, this, [this] { deliver(std::nullopt); });
}

QDate DatePicker::selectedDate() const
{
    return m_calendar->selectedDate();
}

QDate DatePicker::minimumDate() const
{
    return m_calendar->minimumDate();
}

QDate DatePicker::maximumDate() const
{
    return m_calendar->maximumDate();
}

QString DatePicker::errorText() const
{
    // isHidden() tells whether the label itself was hidden, so the answer does not depend on the
    // dialog being on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

// Runs on each change of the calendar's selection. The headline always follows, but the field is
// left alone while it has the focus: typing "5-1-2026" moves the calendar, and rewriting the text
// at that moment would disturb the user's typing and cursor.
void DatePicker::showSelection(const QDate &date)
{
    m_headline->setText(usEnglish().toString(date, QStringLiteral("ddd, MMM d, yyyy")));
    if (!m_edit->hasFocus()) {
        m_edit->setText(formatCalendarDate(date));
        m_error->hide();
    }
}

// Sends digits and hyphens pressed in the calendar to the typed field. Everything else, arrow keys
// included, goes on to the overlay's filter. A watched object that is no widget casts to null,
// which the calendar is not an ancestor of, so it passes through too.
bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched != m_edit &&
        m_calendar->isAncestorOf(qobject_cast<QWidget *>(watched))) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool dateCharacter =
            text.size() == 1 && (text.at(0).isDigit() || text.at(0) == QLatin1Char('-'));
        // The keypad flag is masked out so that digits from the number pad count, while a digit
        // with Ctrl or Alt stays a shortcut.
        if (dateCharacter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Typing starts a new date in the typed field, which keeps the focus for the rest.
            m_edit->setFocus(Qt::OtherFocusReason);
            m_edit->clear();
            m_edit->insert(text);
            typed(m_edit->text());
            // The key is used up here; passed on, the calendar would handle it as well.
            return true;
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}

// Follows the typing without complaint: text that is unfinished or out of range leaves the
// calendar where it was, and only confirm() reports it. So "23-11-202" changes nothing, and the
// last digit of "23-11-2026" moves the selection.
void DatePicker::typed(const QString &text)
{
    const std::optional<QDate> date = readTypedDate(text);
    if (date && *date >= minimumDate() && *date <= maximumDate()) {
        // Needed here because showSelection() leaves the error standing while the field has the
        // focus.
        m_error->hide();
        m_calendar->setSelectedDate(*date);
    }
}

void DatePicker::confirm()
{
    // A typed date counts when the field was edited; otherwise the calendar's selection does.
    const QString text = m_edit->text().trimmed();
    // An empty field, or one that still shows the selected day, means that the calendar decides.
    if (text.isEmpty() || text == formatCalendarDate(selectedDate())) {
        choose(selectedDate());
        return;
    }
    // Read again because typed() ignores what it cannot use: the calendar may still be on an
    // earlier day, and taking that one would silently drop what the user typed. On an error the
    // dialog stays open with the focus in the field.
    const std::optional<QDate> date = readTypedDate(text);
    if (!date || *date < minimumDate() || *date > maximumDate()) {
        m_error->setText(QStringLiteral("Enter a date from %1 to %2")
                             .arg(formatCalendarDate(minimumDate()), formatCalendarDate(maximumDate())));
        m_error->show();
        m_edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    choose(*date);
}

void DatePicker::choose(const QDate &date)
{
    // Every way to a choice passes this test, so a day outside the range neither closes the picker
    // nor reaches the callback.
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        return;
    // Stored before accept(), since the accepted handler delivers this value.
    m_chosen = date;
    accept();
}

void DatePicker::deliver(std::optional<QDate> date)
{
    // Taken out of the member before the call, so the callback runs at most once and may itself
    // open another picker.
    Callback done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(date);
}

ModernField *dateField(const QString &text, const QString &hint, QWidget *parent)
{
    auto *field = modernField(text, hint, Glyph::CalendarToday, {}, parent);
    // The text the field starts with. While the field shows exactly this, it is neither flagged
    // nor refused, even if it is not a readable date.
    field->setProperty("qmShownDate", text);
    field->setTapKeysWhileEditable(true);
    field->setInputMethodHints(Qt::ImhPreferNumbers);
    // The picker can outlive the field it was opened from, so the handlers check this pointer,
    // which turns null when the field is destroyed.
    QPointer<ModernField> guard(field);
    field->setOnTap([guard] {
        // A second tap while a picker is the topmost overlay of the window must not stack another
        // on it.
        if (!guard || DatePicker::current(guard))
            return;
        // On the field's date, else on the date the form suggests (the week's latest entry), else
        // on today.
        QDate shown = readTypedDate(guard->text().trimmed()).value_or(QDate());
        if (!shown.isValid())
            shown = guard->property("qmSuggestedDate").toDate();
        DatePicker::pickCalendarDate(
            guard,
            [guard](std::optional<QDate> date) {
                if (guard && date)
                    guard->setText(formatCalendarDate(*date));
            },
            shown);
    });
    // Checked as typed: a character no date holds, or a whole day-month-year that is no real day,
    // is said at once; a date still being typed is left alone.
    static const QRegularExpression partial(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(\d{0,2}([-./]\d{0,2}([-./]\d{0,4})?)?|\d{3,4}(-\d{0,2}(-\d{0,2})?)?)")));
    // The backreference asks for the same separator twice: "5.1.2026" is whole, "5.1-2026" is not
    // and counts as unfinished. With the year first, the day needs two digits, so "2026-1-2" is
    // still taken as being typed, as "2026-1-23" may follow. Both patterns are static and so built
    // once for all fields.
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(\d{1,2}([-./])\d{1,2}\1\d{4}|\d{4}-\d{1,2}-\d{2})")));
    QObject::connect(field, &QLineEdit::textChanged, field, [guard](const QString &now) {
        if (!guard)
            return;
        const QString typed = now.trimmed();
        if (typed.isEmpty() || now == guard->property("qmShownDate").toString())
            return;
        // "31-02-20" is partial and not whole, so nothing is said. "31-02-2026" is whole but no
        // real day, and "12x" fits neither pattern, so both get the message.
        const bool unfinished = partial.match(typed).hasMatch() && !whole.match(typed).hasMatch();
        if (!unfinished && !readTypedDate(typed))
            guard->setValidationMessage(dateExpectedMessage());
    });
    return field;
}

void suggestPickerDate(ModernField *field, const QDate &date)
{
    // Read only when the field is tapped and its own text gives no date, so it can be set or
    // replaced at any time before that.
    field->setProperty("qmSuggestedDate", date);
}

QString dateExpectedMessage()
{
    return QStringLiteral("Enter a real date as DD-MM-YYYY, such as 23-11-2026");
}

// The order of the tests matters: untouched text passes first and unchanged, so a form with an old
// unreadable date can still be saved. Then blanks become an empty text, and a real date is
// rewritten in the standard form, "5-1-2026" as "05-01-2026". The field's text may therefore
// differ after a true result, and callers should read it after this call.
bool acceptDateField(ModernField *field)
{
    const QString typed = field->text().trimmed();
    if (field->text() == field->property("qmShownDate").toString())
        return true;
    if (typed.isEmpty()) {
        field->setText(QString());
        return true;
    }
    if (const std::optional<QDate> date = readTypedDate(typed)) {
        field->setText(formatCalendarDate(*date));
        return true;
    }
    field->setValidationMessage(dateExpectedMessage());
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace quillmark
