#pragma once

#include "report/layout/block.h"

#include <QString>

namespace quillmark::layout {

// A row of two signature boxes side by side, for the end of a week in the report ready for signing:
// each box has its title (with a name under it where one is known), a line to sign on, "Date:" with
// a line to write it on, and room at its right for a stamp. The row never splits over a page: it
// moves whole to the next one. One row may stand under every week: it is drawn once and placed
// wherever it goes (from one thread at a time, as the layout runs).
class SignatureRow final : public Block
{
public:
    struct Box
    {
        QString title; // "Guide"
        QString name;  // the guide's name, "" for none
    };

    static constexpr double kHeight = 104;
    static constexpr double kSpaceBelow = 12;

    SignatureRow(Box left, Box right);

    double measure(double, const FontMetrics &) const override { return kHeight + kSpaceBelow; }
    SplitResult split(double, double, double, const FontMetrics &) const override
    {
        return SplitResult::nothing();
    }
    void draw(double x, double y, double width, const FontMetrics &metrics,
              std::vector<PageItem> &out) const override;

private:
    // The row drawn at (0, 0), kept for the width it was drawn at: every week's row is the same.
    mutable std::vector<PageItem> m_drawn;
    mutable double m_drawnWidth = -1;

    void drawBox(const Box &box, double x, double y, double width, const FontMetrics &metrics,
                 std::vector<PageItem> &out) const;

    Box m_left;
    Box m_right;
};

} // namespace quillmark::layout
