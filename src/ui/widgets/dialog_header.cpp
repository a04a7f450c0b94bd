/*
 * Builds a row with an icon and a title, centres it by equal stretches on both sides, and appends
 * it to the caller's layout.
 */
#include "ui/widgets/dialog_header.h"

#include "ui/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace quillmark {

QLabel *addDialogHeader(QBoxLayout *layout, Glyph glyph, const QString &title, QWidget *parent)
{
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addStretch(1);
    auto *icon = new QLabel(parent);
    Icons::setLabelIcon(icon, glyph, colors::accent, 28);
    header->addWidget(icon);
    auto *label = new QLabel(title, parent);
    label->setObjectName(QStringLiteral("dialogTitle"));
    // Plain text keeps a title that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::font(24, QFont::Bold));
    label->setProperty("qmStyle", QStringLiteral("dialogTitle"));
    header->addWidget(label);
    header->addStretch(1);
    layout->addLayout(header);
    return label;
}

} // namespace quillmark
