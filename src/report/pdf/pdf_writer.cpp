#include "report/pdf/pdf_writer.h"

#include "report/pdf/haru_document.h"
#include "report/report_pdf.h"

#include <algorithm>
#include <optional>
#include <type_traits>

namespace quillmark::pdf {

using namespace layout;

namespace {

// Control-point distance of a cubic Bezier that approximates a quarter circle of radius 1.
constexpr double kArcKappa = 0.5522847498;

double channel(std::uint8_t value)
{
    return value / 255.0;
}

// Draws the items of one page, converting from top-down layout coordinates to PDF's bottom-up
// ones and setting fonts, colours and line widths only when they change.
class PagePainter
{
public:
    PagePainter(HPDF_Page page, double pageHeight, HPDF_Font regular, HPDF_Font bold)
        : m_page(page), m_height(pageHeight), m_regular(regular), m_bold(bold)
    {
    }

    void paint(const std::vector<PageItem> &items)
    {
        for (const PageItem &item : items)
            std::visit([this](const auto &value) { draw(value); }, item);
        endText();
    }

private:
    void draw(const TextItem &text)
    {
        beginText();
        HPDF_Font font = text.style.weight == FontWeight::Bold ? m_bold : m_regular;
        if (font != m_font || text.style.size != m_fontSize) {
            HPDF_Page_SetFontAndSize(m_page, font, static_cast<HPDF_REAL>(text.style.size));
            m_font = font;
            m_fontSize = text.style.size;
        }
        setFill(text.style.color);
        HPDF_Page_TextOut(m_page, static_cast<HPDF_REAL>(text.x), flip(text.baseline), text.bytes.c_str());
    }

    void draw(const PlaceholderItem &box)
    {
        endText();
        setStroke(box.color, box.lineWidth);
        const HPDF_REAL left = static_cast<HPDF_REAL>(box.x);
        const HPDF_REAL right = static_cast<HPDF_REAL>(box.x + box.width);
        const HPDF_REAL top = flip(box.y);
        const HPDF_REAL bottom = flip(box.y + box.height);
        HPDF_Page_Rectangle(m_page, left, bottom, right - left, top - bottom);
        HPDF_Page_MoveTo(m_page, left, bottom);
        HPDF_Page_LineTo(m_page, right, top);
        HPDF_Page_MoveTo(m_page, left, top);
        HPDF_Page_LineTo(m_page, right, bottom);
        HPDF_Page_Stroke(m_page);
    }

    void draw(const BoxItem &box)
    {
        if (!box.fill && !box.border)
            return;
        endText();
        if (box.fill)
            setFill(*box.fill);
        if (box.border)
            setStroke(*box.border, box.borderWidth);
        const double x = box.x;
        const double y = flip(box.y + box.height); // bottom edge
        const double w = box.width;
        const double h = box.height;
        const double r = std::clamp(box.radius, 0.0, std::min(w, h) / 2);
        if (r <= 0) {
            HPDF_Page_Rectangle(m_page, real(x), real(y), real(w), real(h));
        } else {
            const double k = kArcKappa * r;
            HPDF_Page_MoveTo(m_page, real(x + r), real(y));
            HPDF_Page_LineTo(m_page, real(x + w - r), real(y));
            HPDF_Page_CurveTo(m_page, real(x + w - r + k), real(y), real(x + w), real(y + r - k), real(x + w),
                              real(y + r));
            HPDF_Page_LineTo(m_page, real(x + w), real(y + h - r));
            HPDF_Page_CurveTo(m_page, real(x + w), real(y + h - r + k), real(x + w - r + k), real(y + h),
                              real(x + w - r), real(y + h));
            HPDF_Page_LineTo(m_page, real(x + r), real(y + h));
            HPDF_Page_CurveTo(m_page, real(x + r - k), real(y + h), real(x), real(y + h - r + k), real(x),
                              real(y + h - r));
            HPDF_Page_LineTo(m_page, real(x), real(y + r));
            HPDF_Page_CurveTo(m_page, real(x), real(y + r - k), real(x + r - k), real(y), real(x + r),
                              real(y));
            HPDF_Page_ClosePath(m_page);
        }
        if (box.fill && box.border)
            HPDF_Page_FillStroke(m_page);
        else if (box.fill)
            HPDF_Page_Fill(m_page);
        else
            HPDF_Page_Stroke(m_page);
    }

    void draw(const LineItem &line)
    {
        endText();
        setStroke(line.color, line.lineWidth);
        HPDF_Page_MoveTo(m_page, real(line.x1), flip(line.y1));
        HPDF_Page_LineTo(m_page, real(line.x2), flip(line.y2));
        HPDF_Page_Stroke(m_page);
    }

    static HPDF_REAL real(double value) { return static_cast<HPDF_REAL>(value); }
    HPDF_REAL flip(double y) const { return static_cast<HPDF_REAL>(m_height - y); }

    void beginText()
    {
        if (!m_inText) {
            HPDF_Page_BeginText(m_page);
            m_inText = true;
        }
    }
    void endText()
    {
        if (m_inText) {
            HPDF_Page_EndText(m_page);
            m_inText = false;
        }
    }
    void setFill(Color color)
    {
        if (m_fill == color)
            return;
        HPDF_Page_SetRGBFill(m_page, real(channel(color.red)), real(channel(color.green)),
                             real(channel(color.blue)));
        m_fill = color;
    }
    void setStroke(Color color, double width)
    {
        if (m_stroke != color) {
            HPDF_Page_SetRGBStroke(m_page, real(channel(color.red)), real(channel(color.green)),
                                   real(channel(color.blue)));
            m_stroke = color;
        }
        if (m_lineWidth != width) {
            HPDF_Page_SetLineWidth(m_page, real(width));
            m_lineWidth = width;
        }
    }

    HPDF_Page m_page;
    double m_height;
    HPDF_Font m_regular;
    HPDF_Font m_bold;
    bool m_inText = false;
    HPDF_Font m_font = nullptr;
    double m_fontSize = 0;
    // A new page starts with black fill and stroke and a line width of 1.
    std::optional<Color> m_fill = Color{};
    std::optional<Color> m_stroke = Color{};
    double m_lineWidth = 1;
};

QByteArray readStream(const HaruDocument &document)
{
    HPDF_Doc doc = document.get();
    HPDF_SaveToStream(doc);
    document.check("encoding the document");
    const HPDF_UINT32 size = HPDF_GetStreamSize(doc);
    HPDF_ResetStream(doc);
    document.check("encoding the document");

    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    HPDF_UINT32 done = 0;
    while (done < size) {
        HPDF_UINT32 chunk = size - done;
        const HPDF_STATUS status =
            HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE *>(bytes.data()) + done, &chunk);
        done += chunk;
        // The last read reports the end of the stream while still handing over its bytes.
        if (status == HPDF_STREAM_EOF || chunk == 0)
            break;
        if (status != HPDF_OK)
            document.check("reading the encoded document");
    }
    if (done != size)
        throw ReportError(QStringLiteral("The PDF library returned %1 of %2 bytes.").arg(done).arg(size));
    return bytes;
}

} // namespace

QByteArray writePdf(const std::vector<Page> &pages, const PageGeometry &geometry)
{
    HaruDocument document;
    HPDF_Doc doc = document.get();
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    // libharu fills in a "Producer" entry by itself; the report carries no document information.
    HPDF_Dict_RemoveElement(doc->info, "Producer");
    HPDF_Font regular = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
    HPDF_Font bold = HPDF_GetFont(doc, "Helvetica-Bold", "WinAnsiEncoding");
    document.check("preparing the document");

    for (const Page &page : pages) {
        HPDF_Page pdfPage = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(pdfPage, static_cast<HPDF_REAL>(geometry.width));
        HPDF_Page_SetHeight(pdfPage, static_cast<HPDF_REAL>(geometry.height));
        document.check("adding a page");
        PagePainter(pdfPage, geometry.height, regular, bold).paint(page.items);
        document.check("drawing a page");
    }
    return readStream(document);
}

} // namespace quillmark::pdf
