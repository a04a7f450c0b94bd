/*
 * Reads the advance widths of two standard fonts from a short-lived libharu document into two
 * 256-entry tables, so that a later lookup is only an array read.
 */
#include "report/pdf/haru_font_metrics.h"

#include "report/pdf/haru_document.h"

#include <array>

namespace quillmark::pdf {

namespace {

class HaruFontMetrics final : public layout::FontMetrics
{
public:
    HaruFontMetrics()
    {
        HaruDocument document;
        readWidths(document, "Helvetica", m_regular);
        readWidths(document, "Helvetica-Bold", m_bold);
        document.check("reading font metrics");
    }

    double advance(layout::FontWeight weight, unsigned char byte) const override
    {
        return (weight == layout::FontWeight::Bold ? m_bold : m_regular)[byte];
    }

private:
    static void readWidths(const HaruDocument &document, const char *name, std::array<double, 256> &widths)
    {
        widths.fill(0);
        HPDF_Font font = HPDF_GetFont(document.get(), name, "WinAnsiEncoding");
        // The widths stay 0 here; the constructor's check() then throws if libharu has reported an
        // error.
        if (!font)
            return;
        for (unsigned b = 1; b < widths.size(); ++b) {
            const HPDF_BYTE byte = static_cast<HPDF_BYTE>(b);
            widths[b] = HPDF_Font_TextWidth(font, &byte, 1).width;
        }
    }

    std::array<double, 256> m_regular{};
    std::array<double, 256> m_bold{};
};

} // namespace

const layout::FontMetrics &helveticaMetrics()
{
    // Built on the first call; if the constructor throws, nothing is kept and the next call tries
    // again.
    static const HaruFontMetrics metrics;
    return metrics;
}

} // namespace quillmark::pdf
