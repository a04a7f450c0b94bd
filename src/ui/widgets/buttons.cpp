/*
 * Builds push buttons and icon-only tool buttons that share one look, and ties keyboard shortcuts
 * to them. The four text variants differ only in the style name, icon colour and font weight they
 * pass to one helper, which sets the rest. The row bin is an icon button with fixed glyph and
 * colour, placed in a layout and given a Delete key. Shortcuts act through the button's own click,
 * so key and mouse reach the same slots.
 */
#include "ui/widgets/buttons.h"

#include "ui/theme/app_theme.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace quillmark {

namespace {

QPushButton *styledButton(const char *style, const QString &text, std::optional<Glyph> icon,
                          const QColor &iconColor, QFont::Weight weight, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    // A style sheet can select on this dynamic property; Qt doesn't re-evaluate such rules when a
    // property changes later, so it is set here at creation.
    button->setProperty("qmStyle", QString::fromLatin1(style));
    button->setAccessibleName(text);
    button->setFont(AppTheme::font(16, weight));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    if (icon) {
        constexpr int size = 20;
        constexpr int gap = 8;
        button->setIcon(Icons::icon(*icon, iconColor, size, gap));
        // The icon size must include the gap, here 28 by 20, or the glyph would be scaled down to
        // make room for it.
        button->setIconSize(QSize(size + gap, size));
    }
    return button;
}

} // namespace

QPushButton *accentButton(const QString &text, std::optional<Glyph> icon, QWidget *parent)
{
    return styledButton("accent", text, icon, colors::onPrimary, QFont::DemiBold, parent);
}

QPushButton *primaryButton(const QString &text, std::optional<Glyph> icon, QWidget *parent)
{
    return styledButton("primary", text, icon, colors::onPrimary, QFont::DemiBold, parent);
}

QPushButton *outlinedButton(const QString &text, QWidget *parent)
{
    // There is no icon, so the colour passed here is never used.
    return styledButton("outlined", text, std::nullopt, colors::text, QFont::Medium, parent);
}

QPushButton *destructiveButton(const QString &text, std::optional<Glyph> icon, QWidget *parent)
{
    return styledButton("destructive", text, icon, colors::onPrimary, QFont::DemiBold, parent);
}

QToolButton *iconButton(Glyph glyph, const QColor &color, const QString &accessibleName, QWidget *parent,
                        int iconSize)
{
    Q_ASSERT_X(!accessibleName.isEmpty(), "iconButton", "an icon-only button needs an accessible name");
    auto *button = new QToolButton(parent);
    button->setProperty("qmStyle", QStringLiteral("icon"));
    button->setIcon(Icons::icon(glyph, color, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setCursor(Qt::PointingHandCursor);
    // Tool buttons take focus only by Tab by default; this adds focus on click.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoRaise(true);
    return button;
}

QToolButton *deleteIconButton(const QString &accessibleName, QWidget *parent)
{
    return iconButton(Glyph::Delete, colors::destructive, accessibleName, parent);
}

QToolButton *addRowDeleteButton(QWidget *row, QBoxLayout *layout, const QString &accessibleName,
                                const QString &toolTip)
{
    QToolButton *remove = deleteIconButton(accessibleName, row);
    layout->addWidget(remove);
    // Must follow the creation call, which has already set the accessible name as the tooltip.
    remove->setToolTip(toolTip);
    auto *deleteKey = new QShortcut(QKeySequence::Delete, row);
    // Each row has its own Delete shortcut. Limited to the row and its children, they don't clash;
    // with the default window-wide context, two rows would make the key ambiguous and neither
    // would fire.
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(deleteKey, &QShortcut::activated, remove, &QToolButton::click);
    return remove;
}

void bindSaveShortcut(QAbstractButton *button, QWidget *scope, const QString &what)
{
    button->setToolTip(what + QStringLiteral(" (Ctrl+S)"));
    auto *shortcut = new QShortcut(QKeySequence::Save, scope);
    // The scope owns the shortcut, and the key works only while the focus is on the scope or
    // inside it.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

} // namespace quillmark
