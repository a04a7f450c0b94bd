/*
 * Builds one light theme, a palette plus a style sheet, and puts it on the application. The
 * constructor fills the palette from the shared colours and has the @names in the sheet's template
 * replaced by css() forms of colours, most of them the same ones. apply() then sets style,
 * palette, font and sheet, loads the icon font and installs an event filter that turns Enter into
 * a click on the focused button.
 */
#include "ui/theme/app_theme.h"

#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace quillmark {

namespace {

// The #rrggbb form has no alpha, so a translucent colour is written as rgba() with its alpha from
// 0 to 255: black at alpha 97 gives "rgba(0, 0, 0, 97)".
QString css(const QColor &color)
{
    return color.alpha() == 255 ? color.name(QColor::HexRgb)
                                : QStringLiteral("rgba(%1, %2, %3, %4)")
                                      .arg(color.red())
                                      .arg(color.green())
                                      .arg(color.blue())
                                      .arg(color.alpha());
}

// Buttons of every kind answer Enter and Return as well as Space when they have the keyboard focus.
// Qt's push buttons take Enter only inside dialogs and tool buttons never do, so the application
// does it once for all of them.
class EnterActivatesButtons : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees events before their receivers do; returning false
    // lets an event go on unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // The cast is valid only because the type was tested first.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Enter on the number pad arrives with KeypadModifier set, so that bit is masked out
        // before the test. Auto-repeats are left out, or holding the key down would click again
        // and again.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || !button->hasFocus())
            return false;
        button->click();
        // Consumes the key, so that neither the button nor a dialog around it acts on the same
        // press a second time.
        return true;
    }
};

QString buildStyleSheet()
{
    // Shared looks, selected by the `qmStyle` property that the helpers in ui/widgets set. Heights
    // are left to the code: a min-height here would override a button's fixed height.
    QString sheet = QStringLiteral(R"(
QPushButton[qmStyle="accent"], QPushButton[qmStyle="primary"], QPushButton[qmStyle="destructive"] {
    color: white; border: none; border-radius: 14px; padding: 8px 22px;
}
QPushButton[qmStyle="accent"] { background: @accent; }
QPushButton[qmStyle="accent"]:hover { background: @accentHover; }
QPushButton[qmStyle="accent"]:pressed { background: @accentPressed; }
QPushButton[qmStyle="primary"] { background: @primary; border-radius: 10px; }
QPushButton[qmStyle="primary"]:hover { background: @primaryHover; }
QPushButton[qmStyle="destructive"] { background: @destructive; }
QPushButton[qmStyle="destructive"]:hover { background: @destructiveHover; }
QPushButton[qmStyle="accent"]:focus, QPushButton[qmStyle="primary"]:focus,
QPushButton[qmStyle="destructive"]:focus { border: 2px solid @focusRing; }
QPushButton[qmStyle="accent"]:disabled, QPushButton[qmStyle="primary"]:disabled,
QPushButton[qmStyle="destructive"]:disabled { background: #C5C8CE; color: #F2F3F5; }

QPushButton[qmStyle="outlined"] {
    background: white; color: @text; border: 1px solid @outline; border-radius: 14px;
    padding: 8px 22px;
}
QPushButton[qmStyle="outlined"]:hover { background: #F3F4F8; }
QPushButton[qmStyle="outlined"]:pressed { background: #E8EAF0; }
QPushButton[qmStyle="outlined"]:focus { border: 2px solid @accent; }

QToolButton[qmStyle="icon"] {
    background: transparent; border: 2px solid transparent; border-radius: 20px; padding: 4px;
}
QToolButton[qmStyle="icon"]:hover { background: rgba(0, 0, 0, 14); }
QToolButton[qmStyle="icon"]:pressed { background: rgba(0, 0, 0, 30); }
QToolButton[qmStyle="icon"]:focus { background: rgba(79, 70, 229, 36); border-color: @accent; }
QToolButton[qmStyle="icon"][qmOnPrimary="true"]:hover { background: rgba(255, 255, 255, 36); }
QToolButton[qmStyle="icon"][qmOnPrimary="true"]:focus { background: rgba(255, 255, 255, 36); border-color: white; }

QLabel[qmStyle="dialogTitle"] { color: @accent; }
QLabel[qmStyle="secondary"] { color: @secondary; }
QLabel[qmStyle="error"] { color: @error; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #C5CAD3; border-radius: 3px; min-height: 32px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:horizontal { background: #C5CAD3; border-radius: 3px; min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QToolTip { color: white; background: #424242; border: none; padding: 4px 8px; }
)");
    // The replacement is a plain text search, so a name that begins another must come after it:
    // with @accent first, @accentHover would turn into #4f46e5Hover. darker(112) divides the HSV
    // value by 1.12, taking the accent's 229 to about 204; lighter(115) multiplies it by 1.15,
    // taking the primary's 161 to about 185.
    const std::pair<const char *, QColor> values[] = {
        {"@accentHover", colors::accent.darker(112)},
        {"@accentPressed", colors::accent.darker(125)},
        {"@accent", colors::accent},
        {"@primaryHover", colors::primary.lighter(115)},
        {"@primary", colors::primary},
        {"@destructiveHover", colors::destructive.darker(112)},
        {"@destructive", colors::destructive},
        {"@focusRing", QColor(0x1E, 0x1B, 0x4B)},
        {"@outline", colors::outline},
        {"@secondary", colors::secondaryText},
        {"@error", colors::error},
        {"@text", colors::text},
    };
    for (const auto &[name, color] : values)
        sheet.replace(QLatin1String(name), css(color));
    return sheet;
}

} // namespace

AppTheme::AppTheme()
{
    palette.setColor(QPalette::Window, colors::surface);
    palette.setColor(QPalette::WindowText, colors::text);
    palette.setColor(QPalette::Base, colors::surface);
    palette.setColor(QPalette::AlternateBase, colors::fieldFill);
    palette.setColor(QPalette::Text, colors::text);
    palette.setColor(QPalette::PlaceholderText, colors::hint);
    palette.setColor(QPalette::Button, colors::surface);
    palette.setColor(QPalette::ButtonText, colors::text);
    palette.setColor(QPalette::BrightText, colors::onPrimary);
    palette.setColor(QPalette::Highlight, colors::primary);
    palette.setColor(QPalette::HighlightedText, colors::onPrimary);
    palette.setColor(QPalette::Link, colors::accent);
    palette.setColor(QPalette::ToolTipBase, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    // These must follow the calls above, which name no group and so set the disabled colours too;
    // in the other order they would be overwritten. Alpha 97 of 255 is black at 38 %.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0, 97));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 0, 97));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0, 0, 0, 97));
    styleSheet = buildStyleSheet();
}

const AppTheme &AppTheme::lightTheme()
{
    // Built on the first call, once even if threads race for it; the reference stays valid until
    // the program exits.
    static const AppTheme theme;
    return theme;
}

// `size` must be above zero, as Qt refuses other point sizes. The default of 14 becomes 10.5 pt.
QFont AppTheme::font(qreal size, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Segoe UI"),
                      QStringLiteral("Helvetica Neue"), QStringLiteral("Arial")});
    // One logical unit is one device-independent pixel, that is 0.75 pt at the reference 96 dpi.
    font.setPointSizeF(size * 0.75);
    font.setWeight(weight);
    return font;
}

void AppTheme::apply(QApplication &app) const
{
    // The style goes first, so that the palette, font and sheet are laid over it.
    app.setStyle(QStringLiteral("Fusion"));
    app.setPalette(palette);
    app.setFont(font(bodySize));
    app.setStyleSheet(styleSheet);
    Icons::fontFamily(); // registers the icon font before the first page draws
    const auto filterName = QStringLiteral("quillmarkEnterActivatesButtons");
    // Lets apply() run again without stacking up filters. The search goes by object name because
    // the filter class has no Q_OBJECT macro, so findChild() could not tell it from other QObjects
    // by type. The application is its parent and deletes it.
    if (!app.findChild<QObject *>(filterName, Qt::FindDirectChildrenOnly)) {
        auto *filter = new EnterActivatesButtons(&app);
        filter->setObjectName(filterName);
        app.installEventFilter(filter);
    }
}

} // namespace quillmark
