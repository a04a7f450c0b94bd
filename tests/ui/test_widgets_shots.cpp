// Pictures of the shared controls, to look at them: each control and dialog is grabbed into a PNG
// in the folder named by QUILLMARK_SHOT_DIR. Without that variable there is nothing to do.

#include "test_widgets_support.h"

#include "core/clock.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/modal_overlay.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"
#include "ui/widgets/notice_bar.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// The label has no parent; the layout it is added to gives it one, and with that an owner. The
// colour goes through a style sheet as color.name(), which is #rrggbb, so an alpha value would be
// dropped.
QLabel *heading(const QString &text, qreal size, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setFont(AppTheme::font(size, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

// A dialog header: icon and title in the accent colour, centred.
QWidget *dialogHeader(Glyph glyph, const QString &title)
{
    // Header, icon and title are all made without an owner. The row layout hands the icon and
    // title to the header, and the header belongs to whichever layout the caller adds it to.
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The equal stretches before the icon and after the title share the spare width, which keeps
    // the pair centred however wide the dialog is.
    row->addStretch();
    auto *icon = new QLabel;
    Icons::setLabelIcon(icon, glyph, colors::accent, 28);
    row->addWidget(icon);
    row->addWidget(heading(title, 24, colors::accent));
    row->addStretch();
    return header;
}

} // namespace

// Each test slot builds its own TestWindow on the stack, puts controls or a dialog in it and hands
// the result to save(), so no slot depends on the widgets of another. They share only m_dir, which
// initTestCase fills before the first of them runs. The tests check little beyond the writing of
// the PNG: judging the look is left to a person.
class TestWidgetsShots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other slots, and a skip or failure here keeps all of them from
    // running. That is why the slots can use m_dir without testing it. The theme is applied last,
    // but still before any test creates a widget.
    void initTestCase()
    {
        m_dir = qEnvironmentVariable("QUILLMARK_SHOT_DIR");
        if (m_dir.isEmpty())
            QSKIP("QUILLMARK_SHOT_DIR is not set");
        // mkpath also succeeds when the folder is already there, so pictures from an earlier run
        // are simply written over.
        QVERIFY(QDir().mkpath(m_dir));
        applyTheme();
    }

    void controls();
    void cards();
    void confirmDialog();
    void dayEntryDialogWithNotice();
    void datePicker();

private:
    // Grabs the widget as it looks once pending events are handled, and writes it as name.png in
    // m_dir. The widget must not be null. A failed write marks the test as failed but returns only
    // from this function, so a slot that takes several pictures goes on to the next one.
    void save(QWidget *widget, const QString &name)
    {
        // Widgets added through a layout to a window that is already visible are shown by a queued
        // call. Without this pass over the event queue they could be absent from the picture or
        // not yet laid out.
        QCoreApplication::processEvents();
        const QString path = QDir(m_dir).filePath(name + QStringLiteral(".png"));
        QVERIFY2(widget->grab().save(path), qPrintable(path));
    }

    // Target folder, taken from the environment in initTestCase; an empty value means that the
    // whole run is skipped.
    QString m_dir;
};

void TestWidgetsShots::controls()
{
    TestWindow test({720, 820});
    // The opener is hidden rather than removed, so it keeps its place in the layout, followed by
    // the stretch that TestWindow added.
    test.opener->hide();
    // The cast relies on TestWindow giving its window a QVBoxLayout; insertWidget and insertLayout
    // are not available on a plain QLayout.
    auto *layout = static_cast<QVBoxLayout *>(test.window.layout());
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(14);
    layout->insertWidget(0, heading(QStringLiteral("Fields"), 22, colors::primary));
    auto *empty = modernField(QString(), QStringLiteral("Project Name"), Glyph::DriveFileRenameOutline);
    auto *filled = modernField(QStringLiteral("Site Visit"), QStringLiteral("Project Name"),
                               Glyph::DriveFileRenameOutline);
    auto *hours = modernField(QStringLiteral("7"), QStringLiteral("Working Hours"), Glyph::AccessTime,
                              {.unit = QStringLiteral("hrs")});
    auto *date = dateField(QStringLiteral("05-03-2024"), QStringLiteral("Select Date"));
    auto *area = new ModernTextArea(QStringLiteral("Describe today's work..."), Glyph::Description);
    area->setVisibleLines(3);
    // Next free place in the layout. The heading holds 0, the five fields take 1 to 5, the second
    // heading 6, and the two rows 7 and 8. Inserting at a counted place instead of appending keeps
    // the hidden opener and the stretch last, so spare height collects at the bottom.
    int at = 1;
    for (QWidget *widget : std::initializer_list<QWidget *>{empty, filled, hours, date, area})
        layout->insertWidget(at++, widget);
    layout->insertWidget(at++, heading(QStringLiteral("Buttons"), 22, colors::primary));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(outlinedButton(QStringLiteral("Cancel")));
    buttons->addWidget(accentButton(QStringLiteral("Create Project")));
    buttons->addWidget(destructiveButton(QStringLiteral("Delete"), Glyph::Delete));
    buttons->addWidget(primaryButton(QStringLiteral("Save Configuration"), Glyph::Save));
    layout->insertLayout(at++, buttons);
    auto *icons = new QHBoxLayout;
    icons->addWidget(iconButton(Glyph::Edit, colors::accent, QStringLiteral("Edit day 2")));
    icons->addWidget(deleteIconButton(QStringLiteral("Delete day 2")));
    icons->addWidget(iconButton(Glyph::Settings, colors::primary, QStringLiteral("Project settings")));
    icons->addWidget(iconButton(Glyph::PictureAsPdf, colors::primary, QStringLiteral("Report preview")));
    icons->addStretch();
    layout->insertLayout(at++, icons);
    auto *savePdf =
        new FloatingButton(Glyph::Save, QStringLiteral("Save PDF"), &test.window, QStringLiteral("Save PDF"));
    // This has to come before the second button is moved, since that one takes its position from
    // savePdf. With savePdf at (600, 740), for instance, the add button lands at (520, 732).
    savePdf->placeAtBottomRight(24);
    auto *add = new FloatingButton(Glyph::Add, QStringLiteral("Add project"), &test.window);
    add->setColors(colors::accent, colors::onPrimary);
    add->move(savePdf->x() - 80, savePdf->y() - 8);
    // The floating buttons are in no layout, and a child created after its window was shown stays
    // hidden until it is shown explicitly.
    savePdf->show();
    add->show();
    // The field may not be visible yet, in which case Qt gives it the focus only when it appears.
    // The check below therefore retries while events run, and the picture is taken only once the
    // focus has arrived.
    filled->setFocus();
    QTRY_VERIFY(filled->hasFocus());
    save(&test.window, QStringLiteral("controls"));
}

void TestWidgetsShots::cards()
{
    TestWindow test({720, 520});
    test.opener->hide();
    // The palette is copied, changed and set on this window alone, so the application palette from
    // applyTheme() stays as it is for the other tests.
    QPalette page = test.window.palette();
    page.setColor(QPalette::Window, QColor(0xF7, 0xF9, 0xFC));
    test.window.setPalette(page);
    test.window.setAutoFillBackground(true);
    auto *layout = static_cast<QVBoxLayout *>(test.window.layout());
    layout->setContentsMargins(32, 32, 32, 32);
    layout->insertWidget(0, heading(QStringLiteral("Projects"), 32, colors::primary));
    auto *area = new CardFrame;
    // Two rows need 20 + 64 + 12 + 64 + 20 = 180 pixels, so at this minimum half of the card is
    // left empty below them. The stretch after the loop takes that space and keeps the rows
    // together at the top.
    area->setMinimumHeight(360);
    auto *rows = new QVBoxLayout(area);
    rows->setContentsMargins(20, 20, 20, 20);
    rows->setSpacing(12);
    for (const QString &name : {QStringLiteral("Site Visit"), QStringLiteral("Summer Internship")}) {
        auto *row = new CardFrame(nullptr, CardFrame::Style::Row);
        // The accessible names of the row and its delete button include the project name, so the
        // controls of the two rows can be told apart.
        row->setClickable(true, QStringLiteral("Open project ") + name);
        row->setFixedHeight(64);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(20, 0, 8, 0);
        auto *title = new QLabel(name);
        title->setFont(AppTheme::font(17, QFont::DemiBold));
        line->addWidget(title);
        line->addStretch();
        line->addWidget(deleteIconButton(QStringLiteral("Delete project ") + name));
        rows->addWidget(row);
    }
    rows->addStretch();
    // Place 1 is directly below the heading and pushes the hidden opener and the stretch down.
    layout->insertWidget(1, area);
    save(&test.window, QStringLiteral("cards"));
}

void TestWidgetsShots::confirmDialog()
{
    TestWindow test({900, 600});
    // The callback ignores the answer because none is given: the picture is taken while the
    // question is still open.
    ConfirmDialog::ask(test.opener, QStringLiteral("Delete Project"),
                       QStringLiteral("Are you sure you want to delete "), QStringLiteral("\"Site Visit\""),
                       [](bool) {});
    save(&test.window, QStringLiteral("confirm_dialog"));
}

void TestWidgetsShots::dayEntryDialogWithNotice()
{
    TestWindow test({1000, 760});
    auto *content = new QWidget;
    content->setFixedSize(700, 600);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    layout->addWidget(dialogHeader(Glyph::NoteAdd, QStringLiteral("Add Day Entry")));
    layout->addSpacing(20);
    layout->addWidget(dateField(QString(), QStringLiteral("Select Date")));
    layout->addSpacing(10);
    layout->addWidget(modernField(QString(), QStringLiteral("Working Hours"), Glyph::AccessTime,
                                  {.unit = QStringLiteral("hrs")}));
    layout->addSpacing(10);
    auto *title = modernField(QStringLiteral("Survey of the north site"), QStringLiteral("Task Title"),
                              Glyph::CheckCircle);
    layout->addWidget(title);
    layout->addSpacing(10);
    layout->addWidget(modernField(QString(), QStringLiteral("Challenges Faced"), Glyph::Warning));
    layout->addSpacing(10);
    // The stretch factor of 1 gives the text area all the height that the other rows leave of the
    // fixed 600 pixels.
    layout->addWidget(new ModernTextArea(QStringLiteral("Describe today's work..."), Glyph::Description), 1);
    layout->addSpacing(15);
    auto *saveButton = accentButton(QStringLiteral("Save Entry"));
    saveButton->setFixedHeight(52);
    layout->addWidget(saveButton);

    auto *overlay = new ModalOverlay(test.opener, QStringLiteral("Add Day Entry"));
    overlay->setContent(content);
    overlay->open();
    // Focus is set after the overlay is open, so the title field is the one pictured with the
    // focus.
    title->setFocus();
    showNotice(content, QStringLiteral("Maximum 7 days allowed"));
    save(&test.window, QStringLiteral("day_entry_dialog"));

    showNotice(content, QStringLiteral("Attendance registered! Streak advanced. ⚡"), 2000, QColor(Qt::black));
    // Here the bar alone is grabbed, not the window. save() would dereference a null bar, so a
    // notice has to be showing when current() is asked for it.
    save(NoticeBar::current(&test.window), QStringLiteral("notice_black"));
    showNotice(content,
               QStringLiteral("PDF Saved:\n/home/student/Documents/Quillmark/exports/Site Visit_Report.pdf"));
    save(NoticeBar::current(&test.window), QStringLiteral("notice_two_lines"));
}

void TestWidgetsShots::datePicker()
{
    // Declared before the window, so it is in force when the picker opens and, as locals are
    // destroyed in reverse order, outlives the window too. The fixed date keeps the pictures from
    // depending on the day of the run.
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    TestWindow test({900, 760});
    DatePicker::pickCalendarDate(test.opener, [](std::optional<QDate>) {});
    save(&test.window, QStringLiteral("date_picker"));
    DatePicker *picker = DatePicker::current(&test.window);
    picker->dateEdit()->setFocus();
    // February 2024 has 29 days, so this text has the form of a date without being one. The picker
    // has to stay open after the click on OK, because its card is used for the second picture.
    picker->dateEdit()->setText(QStringLiteral("31-02-2024"));
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    save(picker->card(), QStringLiteral("date_picker_error"));
}

QTEST_MAIN(TestWidgetsShots)
#include "test_widgets_shots.moc"
