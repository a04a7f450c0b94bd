/*
 * Builds a card with a fixed header and an inner column that starts empty. Callers fill the column
 * from top to bottom with addRow, addDivider and addGap, and the order of the calls is the order
 * on the card.
 */
#include "ui/settings/settings_card.h"

#include "ui/settings/settings_colors.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmark {

SettingsCard::SettingsCard(const QString &title, Glyph icon, QWidget *parent)
    : CardFrame(parent, CardFrame::Style::Area), m_title(title)
{
    setObjectName(QStringLiteral("settingsCard"));
    setAccessibleName(title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // This spacing separates the header from the column of rows, not the rows from each other.
    layout->setSpacing(24);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *iconLabel = new QLabel(this);
    Icons::setLabelIcon(iconLabel, icon, colors::primary, 26);
    header->addWidget(iconLabel);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("cardTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(AppTheme::font(18, QFont::Bold));
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, colors::primary);
    titleLabel->setPalette(palette);
    header->addWidget(titleLabel, 1);
    layout->addLayout(header);

    m_rows = new QVBoxLayout;
    // Rows touch unless a divider or gap is added between them.
    m_rows->setSpacing(0);
    layout->addLayout(m_rows);
}

void SettingsCard::addRow(QWidget *row)
{
    // The card becomes the row's parent and deletes it with itself.
    row->setParent(this);
    m_rows->addWidget(row);
}

void SettingsCard::addDivider()
{
    // The line sits in the middle of 16 pixels of space, as a list divider does.
    m_rows->addSpacing(8);
    // The line is an empty widget 1 pixel high, filled with its palette's Window colour, which
    // needs autoFillBackground. With its spacing a divider adds 8 + 1 + 8 = 17 to the column.
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, settings_colors::divider);
    line->setPalette(palette);
    m_rows->addWidget(line);
    m_rows->addSpacing(8);
}

void SettingsCard::addGap(int height)
{
    m_rows->addSpacing(height);
}

} // namespace quillmark
