/*
 * Wraps one paragraph in a widget whose height follows its width. The paragraph does the measuring
 * and drawing; the widget adds its margins, answers the layout's size questions and places the
 * text vertically when it has height to spare.
 */
#include "ui/preview/sheet_text.h"

#include "ui/widgets/accessible_role.h"

#include <QPainter>

namespace quillmark {

SheetText::SheetText(QList<SheetTextRun> runs, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_paragraph(std::move(runs), alignment), m_alignment(alignment)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag in the policy, layouts would take the height from sizeHint and not ask
    // heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text());
    setAccessibleRole(this, QAccessible::StaticText);
}

SheetText::SheetText(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
    : SheetText(QList<SheetTextRun>{{text, font, color}}, Qt::AlignLeft | Qt::AlignTop, parent)
{
}

int SheetText::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // The text wraps inside the margins: with margins of 5 all round, a width of 200 is measured
    // at 190, and 10 is added to the height.
    return m_paragraph.heightForWidth(width - margins.left() - margins.right()) + margins.top() +
           margins.bottom();
}

QSize SheetText::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSize natural = m_paragraph.naturalSize();
    // Layouts ask for the height at the width they give. Until one has given a width, the height
    // of the unwrapped text will do: no layout at a width that is never used.
    const int height = testAttribute(Qt::WA_Resized) ? heightForWidth(width())
                                                     : natural.height() + margins.top() + margins.bottom();
    return {natural.width() + margins.left() + margins.right(), height};
}

QSize SheetText::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // The height here is the margins alone, as the height the text needs depends on a width not
    // yet known.
    return {m_paragraph.minimumWidth() + margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void SheetText::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    const int height = m_paragraph.heightForWidth(area.width());
    qreal top = area.top();
    // Text 60 high in an area of 100 starts 20 lower when centred and 40 lower at the bottom. Text
    // higher than the area starts at its top, so the first lines stay visible.
    if (m_alignment & Qt::AlignVCenter)
        top += std::max(0, (area.height() - height) / 2);
    else if (m_alignment & Qt::AlignBottom)
        top += std::max(0, area.height() - height);
    QPainter painter(this);
    m_paragraph.draw(&painter, QPointF(area.left(), top), area.width());
}

} // namespace quillmark
