/*
 * Stacks an icon tile, a value and a caption in a card, and keeps the card's accessible name in
 * step with the value through setValue.
 */
#include "ui/dashboard/figure_card.h"

#include "ui/dashboard/dashboard_style.h"

#include <QVBoxLayout>

namespace quillmark {

FigureCard::FigureCard(const QString &label, const QString &value, Glyph icon, QWidget *parent)
    : CardFrame(parent, CardFrame::Style::Area), m_label(label)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 22);
    layout->setSpacing(0);

    auto *tile = new QLabel(this);
    Icons::setLabelIcon(tile, icon, colors::primary, 26);
    tile->setFixedSize(46, 46);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: rgba(13, 71, 161, 20); border-radius: 12px;"));
    layout->addWidget(tile, 0, Qt::AlignLeft);
    layout->addSpacing(16);

    m_value = dashboard::textLabel(value, 28, QFont::Bold, colors::primary, this);
    m_value->setObjectName(QStringLiteral("figureValue"));
    layout->addWidget(m_value);
    layout->addSpacing(4);
    layout->addWidget(dashboard::textLabel(label, 14, QFont::Normal, dashboard::greyBlue, this));
    // The label already shows the value; this call also gives the new card its accessible name,
    // and needs m_value to exist.
    setValue(value);
}

void FigureCard::setValue(const QString &value)
{
    m_value->setText(value);
    // Both texts go into one arg call, so a "%2" inside the label is not taken for a placeholder.
    setAccessibleName(QStringLiteral("%1: %2").arg(m_label, value));
}

QString FigureCard::value() const
{
    return m_value->text();
}

} // namespace quillmark
