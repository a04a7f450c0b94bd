#include "ui/preview/preview_day_card.h"

#include "ui/preview/preview_style.h"
#include "ui/widgets/accessible_role.h"

#include <QPaintEvent>
#include <QPainter>

namespace quillmark {

namespace {

// Free space above each part below the header line: task line, "Challenges", its text,
// "Description", its text.
constexpr int gapsAbove[] = {4, 8, 2, 12, 2};
constexpr int headerGap = 8; // between the day text and the badge

} // namespace

PreviewDayCard::PreviewDayCard(const ReportDay &day, QWidget *parent) : QWidget(parent)
{
    using namespace preview;
    m_parts.emplace_back(day.dayText(), bold(22), ink);
    m_parts.emplace_back(day.hoursBadge(), bold(22), blue);
    m_parts.emplace_back(
        QList<SheetTextRun>{{tr("Task: "), bold(22), ink}, {day.taskTitle, regular(22), ink}});
    m_parts.emplace_back(tr("Challenges"), bold(22), ink);
    m_parts.emplace_back(day.challenges, regular(22), ink);
    m_parts.emplace_back(tr("Description"), bold(22), ink);
    m_parts.emplace_back(day.description, regular(22), ink);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumHeight(cardMinimumHeight);
    QStringList body = texts();
    const QString heading = body.takeFirst();
    setAccessibleName(heading);
    setAccessibleDescription(body.join(QLatin1Char('\n')));
    setAccessibleRole(this, QAccessible::Grouping);
}

QStringList PreviewDayCard::texts() const
{
    QStringList texts;
    for (const SheetParagraph &part : m_parts)
        texts << part.text();
    return texts;
}

PreviewDayCard::Placement PreviewDayCard::place(int width) const
{
    using namespace preview;
    Placement placement;
    placement.rects.resize(m_parts.size());
    const int inner = std::max(1, width - 2 * cardPadding);

    // The header line: the badge as wide as its text and padding (never wider than the card), the
    // day text in what is left; both at the top of the line.
    const SheetParagraph &badge = part(HoursBadge);
    const int badgeWidth = std::min(inner, badge.naturalWidth() + 2 * badgePaddingX);
    const int badgeHeight = badge.heightForWidth(badgeWidth - 2 * badgePaddingX) + 2 * badgePaddingY;
    const int dayWidth = std::max(1, inner - badgeWidth - headerGap);
    const int dayHeight = part(DayText).heightForWidth(dayWidth);
    placement.rects[DayText] = QRect(cardPadding, cardPadding, dayWidth, dayHeight);
    placement.rects[HoursBadge] =
        QRect(cardPadding + inner - badgeWidth, cardPadding, badgeWidth, badgeHeight);

    int y = cardPadding + std::max(dayHeight, badgeHeight);
    for (std::size_t i = TaskLine; i < m_parts.size(); ++i) {
        y += gapsAbove[i - TaskLine];
        const int height = m_parts[i].heightForWidth(inner);
        placement.rects[i] = QRect(cardPadding, y, inner, height);
        y += height;
    }
    placement.height = std::max(cardMinimumHeight, y + cardPadding);
    return placement;
}

QRect PreviewDayCard::partRect(Part part) const
{
    return place(width()).rects[std::size_t(part)];
}

int PreviewDayCard::heightForWidth(int width) const
{
    return place(width).height;
}

QSize PreviewDayCard::sizeHint() const
{
    using namespace preview;
    int width = 0;
    for (const SheetParagraph &part : m_parts)
        width = std::max(width, part.naturalWidth());
    width += 2 * cardPadding;
    // Layouts ask for the height at the width they give. Until one has given a width, the least
    // height will do: no layout at a width that is never used.
    return {width, testAttribute(Qt::WA_Resized) ? heightForWidth(this->width()) : cardMinimumHeight};
}

QSize PreviewDayCard::minimumSizeHint() const
{
    using namespace preview;
    const int width = 2 * cardPadding + 2 * badgePaddingX + headerGap + 2 * part(DayText).minimumWidth();
    return {width, cardMinimumHeight};
}

void PreviewDayCard::paintEvent(QPaintEvent *event)
{
    using namespace preview;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = cardBorder / 2;
    painter.setPen(QPen(cardColor, cardBorder));
    painter.setBrush(cardColor);
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), cardRadius, cardRadius);

    // The badge has rounded corners but neither fill nor border: only its padding shows.
    const Placement placement = place(width());
    const QRectF exposed = event->rect();
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        QRect area = placement.rects[i];
        if (i == HoursBadge)
            area = area.adjusted(badgePaddingX, badgePaddingY, -badgePaddingX, -badgePaddingY);
        m_parts[i].draw(&painter, area.topLeft(), area.width(), &exposed);
    }
}

} // namespace quillmark
