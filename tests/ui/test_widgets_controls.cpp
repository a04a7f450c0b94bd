// Theme, icons, notices, buttons, the floating button and cards.

#include "support/test_main.h"
#include "test_widgets_support.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/shadow_effect.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace quillmark;
using namespace quillmark::testing;

Q_DECLARE_METATYPE(quillmark::Glyph)

namespace {

// The bounding box of the pixels that are not transparent.
QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The shadow of an empty widget of `size` with a black ShadowEffect and no offset, rendered over
// white at the pixel ratio `dpr`, with a margin wider than the blur around it: the alpha of every
// device pixel (0 where there is no shadow, 255 where it is solid).
QList<QList<int>> shadowAlpha(QSize size, qreal corner, qreal blur, qreal dpr)
{
    const int margin = int(blur) + 8;
    QWidget host;
    host.resize(size + QSize(2 * margin, 2 * margin));
    auto *widget = new QWidget(&host);
    widget->setGeometry(QRect(QPoint(margin, margin), size));
    widget->setGraphicsEffect(new ShadowEffect(corner, blur, QPointF(0, 0), Qt::black, widget));
    QImage image(host.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    host.render(&image);
    QList<QList<int>> alpha(image.height(), QList<int>(image.width()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            alpha[y][x] = 255 - qRed(image.pixel(x, y));
    return alpha;
}

} // namespace

class TestWidgetsControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTheme(); }

    void themeSetsTheLightLook();
    void everyGlyphIsInTheIconFont_data();
    void everyGlyphIsInTheIconFont();
    void glyphTableNamesEveryGlyph();
    void iconsAreSharpAtEveryPixelRatio_data();
    void iconsAreSharpAtEveryPixelRatio();

    void noticeShowsAndGoesAway();
    void newNoticeReplacesTheOld();
    void noticeColours();
    void noticeIsAnAlert();

    void buttonsAnswerSpaceAndEnter_data();
    void buttonsAnswerSpaceAndEnter();
    void floatingButtonSitsBottomRight();
    void clickableCardActsLikeAButton();
    void everyFocusableControlHasAName();

    void shadowFadesSmoothlyAroundTheShape_data();
    void shadowFadesSmoothlyAroundTheShape();
};

void TestWidgetsControls::themeSetsTheLightLook()
{
    const AppTheme &theme = AppTheme::lightTheme();
    QCOMPARE(&theme, &AppTheme::lightTheme());
    QCOMPARE(qApp->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(qApp->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(qApp->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(qApp->palette().color(QPalette::Highlight), QColor(0x0D, 0x47, 0xA1));
    QCOMPARE(colors::primary.rgba(), 0xFF0D47A1u);
    QCOMPARE(colors::accent.rgba(), 0xFF4F46E5u);
    QCOMPARE(colors::fieldFill.rgba(), 0xFFF5F7FAu);
    QCOMPARE(colors::error.rgba(), 0xFFB00020u);
    // Every placeholder of the style sheet was filled in with a colour.
    QVERIFY2(!theme.styleSheet.contains(QLatin1Char('@')), qPrintable(theme.styleSheet));
    QCOMPARE(qApp->styleSheet(), theme.styleSheet);
    // A size in the interface's units is as many device-independent pixels at the reference dpi.
    QCOMPARE(AppTheme::font(16).pointSizeF(), 12.0);
    QCOMPARE(QFontInfo(qApp->font()).family(), QStringLiteral("DejaVu Sans"));
}

// Every named glyph, by its name in the icon font.
namespace {
const std::pair<const char *, Glyph> glyphTable[] = {
    {"access_time", Glyph::AccessTime},
    {"add", Glyph::Add},
    {"alternate_email", Glyph::AlternateEmail},
    {"arrow_back", Glyph::ArrowBack},
    {"assignment_turned_in", Glyph::AssignmentTurnedIn},
    {"badge", Glyph::Badge},
    {"bar_chart", Glyph::BarChart},
    {"bolt", Glyph::Bolt},
    {"calendar_month", Glyph::CalendarMonth},
    {"calendar_today", Glyph::CalendarToday},
    {"check", Glyph::Check},
    {"check_circle", Glyph::CheckCircle},
    {"chevron_left", Glyph::ChevronLeft},
    {"chevron_right", Glyph::ChevronRight},
    {"cleaning_services", Glyph::CleaningServices},
    {"close", Glyph::Close},
    {"commit", Glyph::Commit},
    {"computer", Glyph::Computer},
    {"dashboard", Glyph::Dashboard},
    {"date_range", Glyph::DateRange},
    {"delete", Glyph::Delete},
    {"delete_outline", Glyph::DeleteOutline},
    {"delete_sweep", Glyph::DeleteSweep},
    {"description", Glyph::Description},
    {"drive_file_rename_outline", Glyph::DriveFileRenameOutline},
    {"edit", Glyph::Edit},
    {"edit_calendar", Glyph::EditCalendar},
    {"edit_note", Glyph::EditNote},
    {"emoji_events", Glyph::EmojiEvents},
    {"event", Glyph::Event},
    {"expand_more", Glyph::ExpandMore},
    {"folder", Glyph::Folder},
    {"folder_open", Glyph::FolderOpen},
    {"grid_view", Glyph::GridView},
    {"hourglass_empty", Glyph::HourglassEmpty},
    {"info", Glyph::Info},
    {"info_outline", Glyph::InfoOutline},
    {"insights", Glyph::Insights},
    {"local_fire_department", Glyph::LocalFireDepartment},
    {"note_add", Glyph::NoteAdd},
    {"notes", Glyph::Notes},
    {"person", Glyph::Person},
    {"picture_as_pdf", Glyph::PictureAsPdf},
    {"rocket_launch", Glyph::RocketLaunch},
    {"save", Glyph::Save},
    {"schedule", Glyph::Schedule},
    {"settings", Glyph::Settings},
    {"subject", Glyph::Subject},
    {"task_alt", Glyph::TaskAlt},
    {"timer", Glyph::Timer},
    {"today", Glyph::Today},
    {"tune", Glyph::Tune},
    {"view_week", Glyph::ViewWeek},
    {"warning", Glyph::Warning},
    {"warning_amber", Glyph::WarningAmber},
};
} // namespace

void TestWidgetsControls::everyGlyphIsInTheIconFont_data()
{
    QTest::addColumn<Glyph>("glyph");
    for (const auto &[name, glyph] : glyphTable)
        QTest::newRow(name) << glyph;
}

void TestWidgetsControls::everyGlyphIsInTheIconFont()
{
    QFETCH(Glyph, glyph);
    // A family of its own: an installed Material Icons font is never picked in its place.
    const QString family = Icons::fontFamily();
    QCOMPARE(family, QStringLiteral("Quillmark Icons"));
    QVERIFY(QFontDatabase::families().contains(family));
    QCOMPARE(QFontInfo(Icons::font(24)).family(), family);
    // The glyph exists in the icon font itself (no fallback font draws it) and draws something.
    QVERIFY(QFontMetricsF(Icons::font(24)).inFontUcs4(uint(glyph)));
    const QImage image = Icons::pixmap(glyph, Qt::black, 24).toImage();
    // A chevron is narrow one way.
    const QRect ink = inkBounds(image);
    QVERIFY(std::min(ink.width(), ink.height()) >= 4);
    QVERIFY(std::max(ink.width(), ink.height()) >= 8);
    QVERIFY(QRect(0, 0, 24, 24).contains(ink));
}

void TestWidgetsControls::glyphTableNamesEveryGlyph()
{
    // The embedded font is cut down to the code points the header names; the table above must name
    // them all, so that a glyph added without remaking the font fails here.
    QFile header(QStringLiteral(QUILLMARK_SOURCE_DIR "/src/ui/theme/icons.h"));
    QVERIFY(header.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(header.readAll());
    QSet<uint> declared;
    const QRegularExpression enumerator(QStringLiteral(R"(^\s*\w+\s*=\s*0x([0-9a-fA-F]+),)"),
                                        QRegularExpression::MultilineOption);
    for (auto match = enumerator.globalMatch(text); match.hasNext();)
        declared.insert(match.next().captured(1).toUInt(nullptr, 16));
    QSet<uint> listed;
    for (const auto &[name, glyph] : glyphTable)
        listed.insert(uint(glyph));
    QVERIFY(!declared.isEmpty());
    QCOMPARE(listed, declared);
}

void TestWidgetsControls::iconsAreSharpAtEveryPixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
    QTest::newRow("3x") << 3.0;
}

void TestWidgetsControls::iconsAreSharpAtEveryPixelRatio()
{
    QFETCH(qreal, ratio);
    const QIcon icon = Icons::icon(Glyph::Add, colors::accent, 24);
    const QPixmap reference = icon.pixmap(QSize(24, 24), 1.0);
    const QPixmap pixmap = icon.pixmap(QSize(24, 24), ratio);
    // Drawn at the physical size, not scaled up from a small picture: the glyph fills the same
    // share of the icon at every ratio.
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(24, 24));
    QCOMPARE(pixmap.size(), QSize(qRound(24 * ratio), qRound(24 * ratio)));
    const QRect ink = inkBounds(pixmap.toImage());
    const QRect referenceInk = inkBounds(reference.toImage());
    QVERIFY2(
        std::abs(ink.width() - referenceInk.width() * ratio) <= 2 * ratio,
        qPrintable(
            QStringLiteral("ink %1 at %2x, %3 at 1x").arg(ink.width()).arg(ratio).arg(referenceInk.width())));
    // In the colour asked for.
    const QImage image = pixmap.toImage();
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QCOMPARE(centre.rgb(), colors::accent.rgb());

    // The label helper gives a pixmap for the label's screen, at the requested logical size.
    const QPixmap forLabel = Icons::pixmap(Glyph::Delete, colors::destructive, 36, ratio);
    QCOMPARE(forLabel.deviceIndependentSize(), QSizeF(36, 36));
}

void TestWidgetsControls::noticeShowsAndGoesAway()
{
    TestWindow test;
    const QString text =
        QStringLiteral("PDF Saved:\n/home/student/Documents/Quillmark/exports/Site Visit_Report.pdf");
    NoticeBar *notice = showNotice(test.opener, text, 300);
    QCOMPARE(NoticeBar::current(&test.window), notice);
    QCOMPARE(notice->text(), text);
    QCOMPARE(notice->duration(), 300);
    QCOMPARE(notice->objectName(), QStringLiteral("notice"));
    QCOMPARE(test.window.findChild<QWidget *>(QStringLiteral("notice")), notice);
    QVERIFY(notice->isVisible());
    // At the bottom of the window, across it, two lines high.
    QCOMPARE(notice->geometry().bottom(), test.window.height() - 1);
    QCOMPARE(notice->width(), test.window.width());
    NoticeBar *single = showNotice(test.opener, QStringLiteral("Project already exists"), 300);
    QVERIFY(notice->height() > single->height());

    QTRY_COMPARE_WITH_TIMEOUT(NoticeBar::current(&test.window), nullptr, 3000);
    QTRY_COMPARE(test.window.findChildren<NoticeBar *>().size(), 0);
}

void TestWidgetsControls::newNoticeReplacesTheOld()
{
    TestWindow test;
    QElapsedTimer clock;
    clock.start();
    QPointer<NoticeBar> first = showNotice(test.opener, QStringLiteral("Project already exists"), 200);
    NoticeBar *second = showNotice(test.opener, QStringLiteral("Maximum 7 days allowed"), 1500);
    QCOMPARE(NoticeBar::current(&test.window), second);
    QTRY_VERIFY(first.isNull());
    QCOMPARE(test.window.findChildren<NoticeBar *>().size(), 1);

    // The first notice's time running out does not end the second.
    QTest::qWait(400);
    if (clock.elapsed() < 1400)
        QCOMPARE(NoticeBar::current(&test.window), second);
    QTRY_COMPARE_WITH_TIMEOUT(NoticeBar::current(&test.window), nullptr, 5000);
    QVERIFY(clock.elapsed() >= 1500);
}

void TestWidgetsControls::noticeColours()
{
    TestWindow test;
    NoticeBar *confirmation = showNotice(
        test.opener, QStringLiteral("Attendance registered! Streak advanced. ⚡"), 2000, QColor(Qt::black));
    QCOMPARE(confirmation->background(), QColor(Qt::black));
    QCOMPARE(confirmation->grab().toImage().pixelColor(2, 2), QColor(Qt::black));
    NoticeBar *plain = showNotice(
        test.opener, QStringLiteral("Streak history cleared. Restart dashboard to reflect metrics."));
    QCOMPARE(plain->duration(), 4000);
    QCOMPARE(plain->background(), colors::notice);
    QCOMPARE(plain->grab().toImage().pixelColor(2, 2), colors::notice);
}

void TestWidgetsControls::noticeIsAnAlert()
{
    // Assistive tools see the notice as an alert that reads its text. (The alert event itself
    // reaches only a platform accessibility bridge, which the offscreen platform does not have.)
    TestWindow test;
    NoticeBar *notice = showNotice(test.opener, QStringLiteral("Project already exists"), 1000);
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(notice);
    QVERIFY(interface);
    QCOMPARE(interface->role(), QAccessible::AlertMessage);
    QCOMPARE(interface->text(QAccessible::Name), QStringLiteral("Project already exists"));
    // It is a child of the window for assistive tools too, so they find it.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&test.window);
    QVERIFY(window->indexOfChild(interface) >= 0);
}

void TestWidgetsControls::buttonsAnswerSpaceAndEnter_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    for (const char *kind : {"accent", "outlined", "destructive", "primary", "icon", "floating"}) {
        QTest::addRow("%s, Space", kind) << QString::fromLatin1(kind) << int(Qt::Key_Space);
        QTest::addRow("%s, Return", kind) << QString::fromLatin1(kind) << int(Qt::Key_Return);
        QTest::addRow("%s, Enter", kind) << QString::fromLatin1(kind) << int(Qt::Key_Enter);
    }
}

void TestWidgetsControls::buttonsAnswerSpaceAndEnter()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    TestWindow test;
    QAbstractButton *button = nullptr;
    if (kind == QLatin1String("accent"))
        button = accentButton(QStringLiteral("Create Project"), std::nullopt, &test.window);
    else if (kind == QLatin1String("outlined"))
        button = outlinedButton(QStringLiteral("Cancel"), &test.window);
    else if (kind == QLatin1String("destructive"))
        button = destructiveButton(QStringLiteral("Delete"), Glyph::Delete, &test.window);
    else if (kind == QLatin1String("primary"))
        button = primaryButton(QStringLiteral("Save Configuration"), Glyph::Save, &test.window);
    else if (kind == QLatin1String("icon"))
        button = deleteIconButton(QStringLiteral("Delete project Site Visit"), &test.window);
    else
        button = new FloatingButton(Glyph::Add, QStringLiteral("Add project"), &test.window);
    test.window.layout()->addWidget(button);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    pressKey(Qt::Key(key));
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!accessibleName(button).isEmpty());
}

void TestWidgetsControls::floatingButtonSitsBottomRight()
{
    TestWindow test;
    auto *page = new QWidget(&test.window);
    page->setGeometry(0, 0, 800, 600);
    auto *add = new FloatingButton(Glyph::Add, QStringLiteral("Add week"), page);
    add->placeAtBottomRight(24);
    auto *save =
        new FloatingButton(Glyph::Save, QStringLiteral("Save PDF"), page, QStringLiteral("Save PDF"));
    save->placeAtBottomRight(24);
    page->show();

    QCOMPARE(add->size(), QSize(56, 56));
    QCOMPARE(add->geometry().bottomRight(), QPoint(800 - 24 - 1, 600 - 24 - 1));
    QCOMPARE(accessibleName(add), QStringLiteral("Add week"));
    // The extended form shows its label beside the icon and is as wide as they need.
    QCOMPARE(save->label(), QStringLiteral("Save PDF"));
    QVERIFY(save->width() > save->fontMetrics().horizontalAdvance(QStringLiteral("Save PDF")) + 24);
    QCOMPARE(save->height(), FloatingButton::extendedHeight);

    page->resize(1000, 700);
    QCOMPARE(add->geometry().bottomRight(), QPoint(1000 - 24 - 1, 700 - 24 - 1));
    QCOMPARE(save->geometry().bottomRight(), QPoint(1000 - 24 - 1, 700 - 24 - 1));

    QSignalSpy clicked(add, &QAbstractButton::clicked);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestWidgetsControls::clickableCardActsLikeAButton()
{
    TestWindow test;
    auto *row = new CardFrame(&test.window, CardFrame::Style::Row);
    row->setFixedHeight(64);
    row->setClickable(true, QStringLiteral("Open project Site Visit"));
    test.window.layout()->addWidget(row);
    QVERIFY(QTest::qWaitForWindowExposed(&test.window));
    QSignalSpy clicked(row, &CardFrame::clicked);

    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    row->setFocus();
    QTRY_VERIFY(row->hasFocus());
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Space);
    QCOMPARE(clicked.count(), 3);
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(row);
    QCOMPARE(interface->role(), QAccessible::Button);
    QCOMPARE(interface->text(QAccessible::Name), QStringLiteral("Open project Site Visit"));

    // A card area is not a control: it never takes the focus.
    auto *area = new CardFrame(&test.window);
    QCOMPARE(area->focusPolicy(), Qt::NoFocus);
}

void TestWidgetsControls::everyFocusableControlHasAName()
{
    TestWindow test;
    QLayout *layout = test.window.layout();
    layout->addWidget(modernField(QString(), QStringLiteral("Project Name"), Glyph::DriveFileRenameOutline));
    layout->addWidget(modernField(QString(), QStringLiteral("Working Hours"), Glyph::AccessTime,
                                  {.unit = QStringLiteral("hrs")}));
    layout->addWidget(new ModernTextArea(QStringLiteral("Week Summary"), Glyph::Notes));
    layout->addWidget(accentButton(QStringLiteral("Save Details"), Glyph::Save));
    layout->addWidget(outlinedButton(QStringLiteral("Cancel")));
    layout->addWidget(iconButton(Glyph::Edit, colors::onPrimary, QStringLiteral("Edit week details")));
    layout->addWidget(deleteIconButton(QStringLiteral("Delete week 3")));
    layout->addWidget(new FloatingButton(Glyph::Add, QStringLiteral("Add day entry")));
    auto *row = new CardFrame(nullptr, CardFrame::Style::Row);
    row->setClickable(true, QStringLiteral("Open week 3"));
    layout->addWidget(row);

    QTRY_COMPARE(tabReachable(&test.window).size(), 10); // the opener as well
    const auto widgets = tabReachable(&test.window);
    for (QWidget *widget : widgets)
        QVERIFY2(!accessibleName(widget).isEmpty(),
                 qPrintable(QString::fromLatin1(widget->metaObject()->className()) +
                            QStringLiteral(" has no name")));
}

void TestWidgetsControls::shadowFadesSmoothlyAroundTheShape_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("corner");
    QTest::addColumn<qreal>("blur");
    QTest::addColumn<qreal>("dpr");
    // The blurs the cards, the rows and the floating button use.
    QTest::newRow("area card") << QSize(300, 240) << 16.5 << 24.0 << 1.0;
    QTest::newRow("area card, HiDPI") << QSize(300, 240) << 16.5 << 24.0 << 2.0;
    QTest::newRow("row card") << QSize(400, 90) << 12.5 << 10.0 << 1.0;
    QTest::newRow("row card, HiDPI") << QSize(400, 90) << 12.5 << 10.0 << 2.0;
    QTest::newRow("round button") << QSize(56, 56) << 56.0 << 18.0 << 1.0;
    QTest::newRow("round button, HiDPI") << QSize(56, 56) << 56.0 << 18.0 << 2.0;
}

void TestWidgetsControls::shadowFadesSmoothlyAroundTheShape()
{
    QFETCH(QSize, size);
    QFETCH(qreal, corner);
    QFETCH(qreal, blur);
    QFETCH(qreal, dpr);
    const QList<QList<int>> alpha = shadowAlpha(size, corner, blur, dpr);
    const int height = int(alpha.size());
    const int width = int(alpha.first().size());
    const int margin = int((int(blur) + 8) * dpr);
    const int middleRow = height / 2;
    const int middleColumn = width / 2;
    const auto row = [&](int y) {
        return alpha[y];
    };
    const auto column = [&](int x) {
        QList<int> values;
        for (int y = 0; y < height; ++y)
            values.append(alpha[y][x]);
        return values;
    };

    for (const QList<int> &line : {row(middleRow), column(middleColumn)}) {
        const int n = int(line.size());
        // Nothing beyond the blur; solid in the middle of the shape.
        QVERIFY2(line.first() <= 2 && line.last() <= 2, qPrintable(QString::number(line.first())));
        QVERIFY2(line[n / 2] >= 250, qPrintable(QString::number(line[n / 2])));
        // Half-dark at the shape's edge, as a blur centred on it makes it, and still visible a third
        // of the blur radius (which counts device pixels) outside it.
        QVERIFY2(std::abs(line[margin] - 128) <= 32, qPrintable(QString::number(line[margin])));
        QVERIFY2(line[margin - int(blur / 3)] >= 16,
                 qPrintable(QString::number(line[margin - int(blur / 3)])));
        int steepest = 0;
        for (int i = 0; i + 1 < n; ++i) {
            // The same on both sides.
            QVERIFY2(
                std::abs(line[i] - line[n - 1 - i]) <= 3,
                qPrintable(QStringLiteral("%1: %2 against %3").arg(i).arg(line[i]).arg(line[n - 1 - i])));
            // Darker towards the middle, lighter towards the outside, with no ripple.
            if (i + 1 <= n / 2)
                QVERIFY2(line[i + 1] >= line[i] - 1, qPrintable(QStringLiteral("at %1").arg(i)));
            steepest = std::max(steepest, std::abs(line[i + 1] - line[i]));
        }
        // No hard edge: the darkness builds up over many pixels.
        QVERIFY2(steepest <= 255 / 4, qPrintable(QString::number(steepest)));
    }

    // Along a straight side the shadow is the same everywhere (the stretched middle of the patch).
    if (size.height() > 2 * (corner + blur) + 20) {
        const QList<int> a = row(middleRow);
        const QList<int> b = row(middleRow + int(10 * dpr));
        for (int x = 0; x < width; ++x)
            QVERIFY2(std::abs(a[x] - b[x]) <= 1, qPrintable(QStringLiteral("at %1").arg(x)));
    }
}

QUILLMARK_WIDGET_TEST_MAIN(TestWidgetsControls)
#include "test_widgets_controls.moc"
