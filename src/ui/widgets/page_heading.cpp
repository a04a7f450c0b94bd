/*
 * Styles an ordinary QLabel through its own font and palette, so other labels keep theirs;
 * `parent`, when given, owns the heading.
 */
#include "ui/widgets/page_heading.h"

#include "ui/theme/app_theme.h"

#include <QAccessible>

namespace quillmark {

QLabel *createPageHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    heading->setObjectName(QStringLiteral("pageHeading"));
    // A text such as "<b>" shows as typed and is not read as markup.
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPixelSize(32);
    font.setBold(true);
    heading->setFont(font);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, colors::primary);
    heading->setPalette(palette);
    heading->setAccessibleName(text);
    return heading;
}

} // namespace quillmark
