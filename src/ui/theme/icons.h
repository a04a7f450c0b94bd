#pragma once

// Icons drawn from the embedded icon font (the glyphs below, taken from Google's Material Icons under
// a family name of its own): crisp at every size and device pixel ratio, in any colour.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QLabel;
class QPainter;
class QRectF;
class QWidget;

namespace quillmark {

// Named glyphs; the value is the glyph's code point in the icon font. After adding one, run
// packaging/make-icon-font so the embedded font has it.
enum class Glyph : char16_t {
    AccessTime = 0xe192,
    Add = 0xe145,
    AlternateEmail = 0xe0e6,
    ArrowBack = 0xe5c4,
    AssignmentTurnedIn = 0xe862,
    Badge = 0xea67,
    BarChart = 0xe26b,
    Bolt = 0xea0b,
    CalendarMonth = 0xebcc,
    CalendarToday = 0xe935,
    Check = 0xe5ca,
    CheckCircle = 0xe86c,
    ChevronLeft = 0xe5cb,
    ChevronRight = 0xe5cc,
    CleaningServices = 0xf0ff,
    Close = 0xe5cd,
    Commit = 0xeaf5,
    Computer = 0xe30a,
    Dashboard = 0xe871,
    DateRange = 0xe916,
    Delete = 0xe872,
    DeleteOutline = 0xe92e,
    DeleteSweep = 0xe16c,
    Description = 0xe873,
    DriveFileRenameOutline = 0xe9a2,
    Edit = 0xe3c9,
    EditCalendar = 0xe742,
    EditNote = 0xe745,
    EmojiEvents = 0xea23,
    Event = 0xe878,
    ExpandMore = 0xe5cf,
    Folder = 0xe2c7,
    FolderOpen = 0xe2c8,
    GridView = 0xe9b0,
    HourglassEmpty = 0xe88b,
    Info = 0xe88e,
    InfoOutline = 0xe88f,
    Insights = 0xf092,
    LocalFireDepartment = 0xef55,
    NoteAdd = 0xe89c,
    Notes = 0xe26c,
    Person = 0xe7fd,
    PictureAsPdf = 0xe415,
    RocketLaunch = 0xeb9b,
    Save = 0xe161,
    Schedule = 0xe8b5,
    Settings = 0xe8b8,
    Subject = 0xe8d2,
    TaskAlt = 0xe2e6,
    Timer = 0xe425,
    Today = 0xe8df,
    Tune = 0xe429,
    ViewWeek = 0xe8f3,
    Warning = 0xe002,
    WarningAmber = 0xf083,
};

class Icons
{
public:
    // The icon font's family; the font is registered on the first call.
    static QString fontFamily();
    // The icon font with glyphs `pixelSize` device-independent pixels square.
    static QFont font(int pixelSize);
    // The glyph as a one-character string in the icon font.
    static QString text(Glyph glyph);

    // An icon that paints the glyph at whatever size and pixel ratio it is asked for. `size` is
    // the size it reports as natural; disabled icons are drawn faded. With a `trailingGap`, the
    // icon is that much wider than high and the glyph sits at its left: room between an icon and
    // the text beside it in a button (set the button's icon size to size + gap by size).
    static QIcon icon(Glyph glyph, const QColor &color, int size = 24, int trailingGap = 0);

    // The glyph as a pixmap `size` device-independent pixels square at the given pixel ratio.
    static QPixmap pixmap(Glyph glyph, const QColor &color, int size, qreal devicePixelRatio = 1.0);
    // The same at the pixel ratio of the screen `widget` is on (for QLabel::setPixmap).
    static QPixmap pixmapFor(const QWidget *widget, Glyph glyph, const QColor &color, int size);
    // Makes `label` show the glyph, sized exactly to it.
    static void setLabelIcon(QLabel *label, Glyph glyph, const QColor &color, int size);

    // Paints the glyph centred in `rect`, as large as the rect's smaller side.
    static void paint(QPainter *painter, const QRectF &rect, Glyph glyph, const QColor &color);
};

} // namespace quillmark
