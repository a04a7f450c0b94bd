/*
 * Sets up scroll areas and empties layouts.
 */
#include "ui/widgets/page_layout.h"

#include <QLayout>
#include <QScrollArea>

namespace quillmark {

QScrollArea *makeScrollArea(const QString &accessibleName, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setAccessibleName(accessibleName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

void deleteLayoutItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deleting an item leaves its widget alive, so the widget goes first; for a spacer it is
        // null, which delete ignores.
        delete item->widget();
        delete item;
    }
}

} // namespace quillmark
