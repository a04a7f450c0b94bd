#pragma once

// One day card of the report preview: the day text with the hours badge at the right edge, the
// "Task: " line, "Challenges" with its text and "Description" with its text, in a rounded box of
// translucent grey at least 120 high. The card draws its texts itself: a long report holds
// thousands of cards, and one widget per card keeps the sheet light.

#include "report/report_content.h"
#include "ui/preview/sheet_paragraph.h"

#include <QWidget>
#include <vector>

namespace quillmark {

class PreviewDayCard : public QWidget
{
    Q_OBJECT
public:
    // The card's texts, top to bottom.
    enum Part { DayText, HoursBadge, TaskLine, ChallengesLabel, Challenges, DescriptionLabel, Description };

    explicit PreviewDayCard(const ReportDay &day, QWidget *parent = nullptr);

    const SheetParagraph &part(Part part) const { return m_parts[std::size_t(part)]; }
    // The texts of all parts in reading order.
    QStringList texts() const;
    // Where a part's text stands in the card at its present width (the badge with its padding).
    QRect partRect(Part part) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The place of every part, and the card's height, at `width`.
    struct Placement
    {
        std::vector<QRect> rects;
        int height = 0;
    };
    Placement place(int width) const;

    std::vector<SheetParagraph> m_parts;
};

} // namespace quillmark
