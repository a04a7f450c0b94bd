/*
 * Draws a pair of signature boxes through a small cache. The first draw at a given width lays both
 * boxes out at the origin into a kept list of page items; each draw then copies that list to the
 * output, shifted to the requested position. Text goes through temporary paragraphs, while borders
 * and lines are added as items directly. Vertical offsets are fixed numbers that fit the row's
 * constant height, so only horizontal sizes follow the width.
 */
#include "report/layout/signature_row.h"

#include "report/layout/paragraph.h"

#include <type_traits>

namespace quillmark::layout {

namespace {
constexpr double kGap = 16;     // between the two boxes
constexpr double kPadding = 10; // inside a box
constexpr Color kBorder{189, 189, 189};
constexpr Color kInk{0, 0, 0};
constexpr Color kQuiet{117, 117, 117};
constexpr Color kLine{97, 97, 97};

void text(const QString &content, FontWeight weight, double size, Color color, double x, double y,
          double width, const FontMetrics &metrics, std::vector<PageItem> &out)
{
    Paragraph(std::vector<TextRun>{{content, TextStyle{weight, size, color}}})
        .draw(x, y, width, metrics, out);
}

// One line of text: a name too long for the box is cut at the line's end rather than running into
// the line to sign on.
void oneLine(const QString &content, FontWeight weight, double size, double x, double y, double width,
             const FontMetrics &metrics, std::vector<PageItem> &out)
{
    Paragraph(std::vector<TextRun>{{content, TextStyle{weight, size, kInk}}})
        .drawFirstLine(x, y, width, metrics, out);
}

void line(double x1, double x2, double y, std::vector<PageItem> &out)
{
    out.emplace_back(std::in_place_type<LineItem>, LineItem{x1, y, x2, y, 0.6, kLine});
}
} // namespace

SignatureRow::SignatureRow(Box left, Box right) : m_left(std::move(left)), m_right(std::move(right)) {}

void SignatureRow::draw(double x, double y, double width, const FontMetrics &metrics,
                        std::vector<PageItem> &out) const
{
    // The kept width starts at -1, so the first draw at a real width fills the list. Metrics are
    // not compared: later draws at the same width reuse items measured with the earlier ones.
    if (width != m_drawnWidth) {
        m_drawn.clear();
        // At width 500 each box is 242 wide and the right one starts at 258.
        const double box = (width - kGap) / 2;
        drawBox(m_left, 0, 0, box, metrics, m_drawn);
        drawBox(m_right, box + kGap, 0, box, metrics, m_drawn);
        m_drawnWidth = width;
    }
    // Shift a copy, since the kept items must stay at the origin for the next placement.
    for (const PageItem &item : m_drawn) {
        PageItem placed = item;
        std::visit(
            [x, y](auto &value) {
                using Item = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Item, TextItem>) {
                    value.x += x;
                    value.baseline += y;
                } else if constexpr (std::is_same_v<Item, LineItem>) {
                    value.x1 += x;
                    value.x2 += x;
                    value.y1 += y;
                    value.y2 += y;
                } else {
                    // Any other item kind is placed by `x` and `y` alone; one with further
                    // coordinates needs its own branch.
                    value.x += x;
                    value.y += y;
                }
            },
            placed);
        out.push_back(std::move(placed));
    }
}

void SignatureRow::drawBox(const Box &box, double x, double y, double width, const FontMetrics &metrics,
                           std::vector<PageItem> &out) const
{
    out.push_back(BoxItem{x, y, width, kHeight, 4, std::nullopt, kBorder, 0.75});
    // The left part for the writing, the right part for the stamp.
    const double left = x + kPadding;
    // For a box 242 wide: (242 - 20) * 0.62 = 137.64.
    const double writing = (width - 2 * kPadding) * 0.62;
    oneLine(box.title, FontWeight::Bold, 9, left, y + kPadding, writing, metrics, out);
    if (!box.name.isEmpty())
        oneLine(box.name, FontWeight::Regular, 8, left, y + kPadding + 12, writing, metrics, out);
    const double signLine = y + 62;
    line(left, left + writing, signLine, out);
    text(QStringLiteral("Signature"), FontWeight::Regular, 7, kQuiet, left, signLine + 2, writing, metrics,
         out);
    // 104 - 10 - 11 puts the date 83 below the top, clear of the signing line at 62.
    const double dateTop = y + kHeight - kPadding - 11;
    text(QStringLiteral("Date:"), FontWeight::Bold, 8, kInk, left, dateTop, writing, metrics, out);
    line(left + 26, left + writing, dateTop + 9, out);

    const double stampLeft = left + writing + 8;
    // Takes what is left up to the right padding: 76.36 in a box 242 wide.
    const double stampWidth = x + width - kPadding - stampLeft;
    out.push_back(BoxItem{stampLeft, y + kPadding, stampWidth, kHeight - 2 * kPadding, 4, std::nullopt,
                          Color{224, 224, 224}, 0.5});
    text(QStringLiteral("Stamp"), FontWeight::Regular, 7, kQuiet, stampLeft + 4, y + kPadding + 3,
         stampWidth - 8, metrics, out);
}

} // namespace quillmark::layout
