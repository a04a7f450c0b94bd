/*
 * Builds a row of wrapped labels beside a switch and keeps the checked state in the switch alone,
 * so reading and setting the value go straight to it. A toggle of the switch is forwarded as the
 * row's own signal, except while setValue blocks it. The texts double as the switch's accessible
 * name and description.
 */
#include "ui/widgets/toggle_row.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillmark {

namespace {
const QColor greyBlue{0x54, 0x6E, 0x7A}; // the description under the title
} // namespace

namespace {

// Plain text keeps markup characters in `text` visible instead of being interpreted. The colour
// goes in through WindowText, the palette role a label draws its text with.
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

} // namespace

ToggleRow::ToggleRow(const QString &title, const QString &description, bool value, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("toggleRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(16);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = textLabel(title, 14, QFont::Bold, colors::primary, this);
    titleLabel->setObjectName(QStringLiteral("toggleTitle"));
    texts->addWidget(titleLabel);
    auto *descriptionLabel = textLabel(description, 12, QFont::Normal, greyBlue, this);
    descriptionLabel->setObjectName(QStringLiteral("toggleDescription"));
    texts->addWidget(descriptionLabel);
    // Kept so that setNote can append below the description later.
    m_texts = texts;
    layout->addLayout(texts, 1);

    m_switch = new ToggleSwitch(title, this);
    m_switch->setAccessibleDescription(description);
    // Set before the connection below, so the starting value is not reported through moved().
    m_switch->setChecked(value);
    layout->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &ToggleSwitch::toggled, this, &ToggleRow::moved);
}

void ToggleRow::setNote(const QString &note)
{
    // Each call adds another label and extends the accessible description; an earlier note is not
    // replaced.
    auto *label = textLabel(note, 12, QFont::Normal, greyBlue, this);
    label->setObjectName(QStringLiteral("toggleNote"));
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    m_texts->addWidget(label);
    m_switch->setAccessibleDescription(m_switch->accessibleDescription() + QLatin1Char(' ') + note);
}

bool ToggleRow::value() const
{
    return m_switch->isChecked();
}

void ToggleRow::setValue(bool value)
{
    // Silences the switch until the end of this scope, toggled() included, so moved() stays quiet.
    // Calling setChecked() through toggle() instead would emit it.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(value);
}

} // namespace quillmark
