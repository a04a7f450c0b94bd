/*
 * Builds a box with two wrapping texts beside an outlined button and paints the rounded border
 * behind them. The button does nothing by itself here: whoever holds the box reaches it through
 * resetButton and connects it.
 */
#include "ui/settings/maintenance_box.h"

#include "ui/settings/settings_colors.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmark {

namespace {

constexpr int radius = 12;

// Makes a wrapping label. Plain text format shows markup characters as they are, and the colour
// goes into a copy of the label's own palette, so its other colours stay.
QLabel *textLabel(const QString &text, qreal size, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QString css(const QColor &color)
{
    // Gives the "#rrggbb" form that style sheets read, so QColor(33, 150, 243) becomes "#2196f3".
    // Any alpha in the colour is dropped.
    return color.name(QColor::HexRgb);
}

} // namespace

MaintenanceBox::MaintenanceBox(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("maintenanceBox"));
    // The frame's own border is off, as paintEvent draws the whole box and doesn't call QFrame's
    // painting.
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(24);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *title = textLabel(tr("Purge Cached Productivity Streaks"), 16, QFont::Bold,
                            settings_colors::purgeTitle, this);
    title->setObjectName(QStringLiteral("purgeTitle"));
    texts->addWidget(title);
    auto *warning =
        textLabel(tr("This triggers an operational system flush of the 'streak.json' file state data. "
                     "This execution cannot be reverted."),
                  13, QFont::Normal, settings_colors::greyBlue, this);
    warning->setObjectName(QStringLiteral("purgeText"));
    texts->addWidget(warning);
    // The texts take all the spare width through the stretch of 1; the button has 0 and keeps to
    // its own width.
    layout->addLayout(texts, 1);

    m_reset = new QPushButton(tr("Reset Analytics"), this);
    m_reset->setObjectName(QStringLiteral("resetAnalyticsButton"));
    m_reset->setAccessibleName(m_reset->text());
    m_reset->setFont(AppTheme::font(15, QFont::Bold));
    m_reset->setIcon(Icons::icon(Glyph::DeleteSweep, settings_colors::resetText, 20));
    // The glyph is drawn centred in a wider box, which keeps it clear of the text.
    m_reset->setIconSize(QSize(32, 20));
    m_reset->setCursor(Qt::PointingHandCursor);
    // The first colour fills both places marked %1, the text and the focus border, and the second
    // fills %2, the normal outline. Focus is shown by a border of 2 pixels instead of 1, and its
    // rule comes last so that it also holds while the button is hovered or pressed.
    m_reset->setStyleSheet(
        QStringLiteral(
            "QPushButton { color: %1; background: white; border: 1px solid %2; border-radius: 10px;"
            " padding: 10px 20px; }"
            "QPushButton:hover { background: #FFF5F5; }"
            "QPushButton:pressed { background: #FFEBEE; }"
            "QPushButton:focus { border: 2px solid %1; }")
            .arg(css(settings_colors::resetText), css(settings_colors::resetOutline)));
    layout->addWidget(m_reset, 0, Qt::AlignVCenter);
}

void MaintenanceBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(settings_colors::purgeBorder, 1));
    painter.setBrush(colors::surface);
    // A pen 1 wide is centred on the outline, so the rectangle is drawn in by half of that. In a
    // box 400 wide the outline runs from 0.5 to 399.5 and the border covers exactly the first and
    // last pixel column; without the inset, half of it would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace quillmark
