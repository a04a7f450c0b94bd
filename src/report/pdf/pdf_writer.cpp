#include "report/pdf/pdf_writer.h"

#include "report/pdf/embedded_font.h"
#include "report/pdf/font_catalog.h"
#include "report/pdf/standard_fonts.h"
#include "report/report_pdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace quillmark::pdf {

using namespace layout;

namespace {

// Control-point distance of a cubic Bezier that approximates a quarter circle of radius 1.
constexpr double kArcKappa = 0.5522847498;
// The stroke that draws a face without a bold cut bold, in thousandths of the font size.
constexpr double kStrokedBoldWidth = 30;
// PDF readers take pages from 3 to 14,400 points on a side.
constexpr double kSmallestPage = 3;
constexpr double kLargestPage = 14400;

// The fallback fonts a document uses, by font file: the glyphs drawn and what they stand for.
struct FontUse
{
    const FallbackFont *font = nullptr;
    std::map<std::uint32_t, QString> glyphText;
    std::unique_ptr<EmbeddedFont> embedded;
    std::string resourceName;
};

// What each glyph of a fallback run stands for: a cluster of one glyph stands for the cluster's
// characters; in a cluster of several glyphs, a glyph stands for the character whose own glyph it
// is, if any. The first meaning found for a glyph is kept.
void noteGlyphs(const TextItem &text, FontUse &use)
{
    const auto &glyphs = text.glyphs;
    for (std::size_t g = 0; g < glyphs.size();) {
        std::size_t end = g + 1;
        while (end < glyphs.size() && glyphs[end].textLength == 0)
            ++end;
        const QString cluster = text.text.mid(glyphs[g].textBegin, glyphs[g].textLength);
        if (end - g == 1) {
            use.glyphText.try_emplace(glyphs[g].glyph, cluster);
        } else {
            for (std::size_t i = g; i < end; ++i) {
                QString meaning;
                for (qsizetype c = 0; c < cluster.size(); ++c) {
                    char32_t cp = cluster.at(c).unicode();
                    qsizetype length = 1;
                    if (cluster.at(c).isHighSurrogate() && c + 1 < cluster.size()) {
                        cp = QChar::surrogateToUcs4(cluster.at(c), cluster.at(c + 1));
                        length = 2;
                    }
                    if (use.font->glyphOf(cp) == glyphs[i].glyph) {
                        meaning = cluster.mid(c, length);
                        break;
                    }
                    c += length - 1;
                }
                auto [at, added] = use.glyphText.try_emplace(glyphs[i].glyph, meaning);
                if (!added && at->second.isEmpty())
                    at->second = meaning;
            }
        }
        g = end;
    }
}

// Writes PDF numbers with up to three decimals and no trailing zeros.
void appendNumber(std::string &out, double value)
{
    if (std::abs(value) < 0.0005)
        value = 0;
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    if (error != std::errc())
        end = buffer;
    char *last = end;
    while (last > buffer && last[-1] == '0')
        --last;
    if (last > buffer && last[-1] == '.')
        --last;
    out.append(buffer, last);
}

// Builds the content stream of one page: converts from top-down layout coordinates to PDF's
// bottom-up ones and sets fonts, colours and line widths only when they change.
class PagePainter
{
public:
    PagePainter(double pageHeight, std::map<int, FontUse> &fonts) : m_height(pageHeight), m_fonts(fonts) {}

    void paint(const std::vector<PageItem> &items)
    {
        for (const PageItem &item : items)
            std::visit([this](const auto &value) { draw(value); }, item);
        endText();
    }

    const std::string &content() const { return m_out; }
    // Resource name -> font of the fonts this page uses.
    const std::map<std::string, int> &fontsUsed() const { return m_fontsUsed; }

    // Resource names of the two standard fonts; fallback fonts are named after their file.
    static constexpr int kRegular = -1;
    static constexpr int kBold = -2;
    static constexpr int kNoFont = -3;

private:
    void draw(const TextItem &text)
    {
        beginText();
        if (text.face == kStandardFace) {
            setRenderMode(0);
            setFont(text.style.weight == FontWeight::Bold ? kBold : kRegular,
                    text.style.weight == FontWeight::Bold ? "/F2" : "/F1", text.style.size);
            setFill(text.style.color);
            moveTo(text.x, text.baseline);
            m_out += '(';
            for (const char c : text.bytes) {
                if (c == '(' || c == ')' || c == '\\')
                    m_out += '\\';
                m_out += c;
            }
            m_out += ") Tj\n";
            return;
        }
        const FontCatalog &catalog = FontCatalog::instance();
        FontUse &use = m_fonts.at(catalog.fileIndex(text.face));
        setFont(catalog.fileIndex(text.face), use.resourceName, text.style.size);
        setFill(text.style.color);
        if (catalog.strokedBold(text.face)) {
            setStroke(text.style.color, kStrokedBoldWidth * text.style.size / 1000);
            setRenderMode(2);
        } else {
            setRenderMode(0);
        }
        const bool actualText = needsActualText(text, use);
        if (actualText)
            beginActualText(text.text);
        // Glyphs advance by their width in the font; the shaped advance may differ (kerning,
        // marks), and marks may sit off the pen: such glyphs are placed on their own.
        const double size = text.style.size;
        double pen = 0; // thousandths of the size from the item's start
        bool open = false;
        bool placed = false; // the text position stands where the next glyph goes
        for (const PlacedGlyph &glyph : text.glyphs) {
            const bool offset = glyph.xOffset != 0 || glyph.yOffset != 0;
            if (offset || !placed) {
                if (open) {
                    m_out += "] TJ\n";
                    open = false;
                }
                moveTo(text.x + (pen + glyph.xOffset) * size / 1000,
                       text.baseline - glyph.yOffset * size / 1000);
            }
            if (!open) {
                m_out += '[';
                open = true;
            }
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%04X>", use.embedded->cid(glyph.glyph));
            m_out += hex;
            const double adjust = use.embedded->width(glyph.glyph) - glyph.advance;
            if (!offset && std::abs(adjust) >= 0.0005) {
                m_out += ' ';
                appendNumber(m_out, adjust);
                m_out += ' ';
            }
            pen += glyph.advance;
            placed = !offset;
        }
        if (open)
            m_out += "] TJ\n";
        if (actualText)
            m_out += "EMC\n";
    }

    // Text extraction reads the glyphs' own meanings in drawing order, and turns words of
    // right-to-left characters around. Where that does not give the text (reordered vowel signs,
    // glyphs standing for several characters or none), the run carries its text.
    static bool needsActualText(const TextItem &text, const FontUse &use)
    {
        QString read;
        auto add = [&](const PlacedGlyph &glyph) {
            const auto found = use.glyphText.find(glyph.glyph);
            if (found != use.glyphText.end())
                read += found->second;
        };
        if (text.rightToLeft)
            std::for_each(text.glyphs.rbegin(), text.glyphs.rend(), add);
        else
            std::for_each(text.glyphs.begin(), text.glyphs.end(), add);
        return read != text.text;
    }

    // A box's baseline below its top, as a share of its height (the layout puts the top 0.8 font
    // sizes above the baseline, and the box is one font size high).
    static constexpr double kBoxBaseline = 0.8;

    void draw(const PlaceholderItem &box)
    {
        endText();
        setStroke(box.color, box.lineWidth);
        const double left = box.x;
        const double right = box.x + box.width;
        const double top = flip(box.y);
        const double bottom = flip(box.y + box.height);
        operation({left, bottom, right - left, top - bottom}, "re");
        operation({left, bottom}, "m");
        operation({right, top}, "l");
        operation({left, top}, "m");
        operation({right, bottom}, "l");
        m_out += "S\n";
        if (box.text.isEmpty())
            return;
        // The characters go into the text layer as the meaning of an invisible blank over the box:
        // readers take a span's ActualText only where it draws some text.
        beginActualText(box.text);
        beginText();
        setRenderMode(3);
        setFont(kRegular, "/F1", box.height);
        // Stretched over the box, so that readers see no gap between it and its neighbours.
        const double blank = kStandardFontWidths[0][' '] * box.height / 1000;
        operation({box.width / blank, 0, 0, 1, box.x, flip(box.y + kBoxBaseline * box.height)}, "Tm");
        m_out += "( ) Tj\n";
        endText();
        m_out += "EMC\n";
    }

    // Opens a marked-content span whose text, for copying and extraction, is `text`.
    void beginActualText(const QString &text)
    {
        m_out += "/Span <</ActualText <FEFF";
        for (const QChar c : text) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "%04X", c.unicode());
            m_out += hex;
        }
        m_out += ">>> BDC\n";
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
            operation({x, y, w, h}, "re");
        } else {
            const double k = kArcKappa * r;
            operation({x + r, y}, "m");
            operation({x + w - r, y}, "l");
            operation({x + w - r + k, y, x + w, y + r - k, x + w, y + r}, "c");
            operation({x + w, y + h - r}, "l");
            operation({x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h}, "c");
            operation({x + r, y + h}, "l");
            operation({x + r - k, y + h, x, y + h - r + k, x, y + h - r}, "c");
            operation({x, y + r}, "l");
            operation({x, y + r - k, x + r - k, y, x + r, y}, "c");
            m_out += "h\n";
        }
        m_out += box.fill && box.border ? "B\n" : box.fill ? "f\n" : "S\n";
    }

    void draw(const LineItem &line)
    {
        endText();
        setStroke(line.color, line.lineWidth);
        operation({line.x1, flip(line.y1)}, "m");
        operation({line.x2, flip(line.y2)}, "l");
        m_out += "S\n";
    }

    void operation(std::initializer_list<double> operands, const char *op)
    {
        for (const double value : operands) {
            appendNumber(m_out, value);
            m_out += ' ';
        }
        m_out += op;
        m_out += '\n';
    }

    double flip(double y) const { return m_height - y; }

    void moveTo(double x, double baseline) { operation({1, 0, 0, 1, x, flip(baseline)}, "Tm"); }

    void setFont(int font, const std::string &name, double size)
    {
        if (font == m_font && size == m_fontSize)
            return;
        m_out += name;
        m_out += ' ';
        appendNumber(m_out, size);
        m_out += " Tf\n";
        m_font = font;
        m_fontSize = size;
        m_fontsUsed.emplace(name, font);
    }

    void setRenderMode(int mode)
    {
        if (mode == m_renderMode)
            return;
        m_out += std::to_string(mode) + " Tr\n";
        m_renderMode = mode;
    }

    void beginText()
    {
        if (!m_inText) {
            m_out += "BT\n";
            m_inText = true;
        }
    }
    void endText()
    {
        if (m_inText) {
            m_out += "ET\n";
            m_inText = false;
        }
    }
    void setFill(Color color)
    {
        if (m_fill == color)
            return;
        operation({color.red / 255.0, color.green / 255.0, color.blue / 255.0}, "rg");
        m_fill = color;
    }
    void setStroke(Color color, double width)
    {
        if (m_stroke != color) {
            operation({color.red / 255.0, color.green / 255.0, color.blue / 255.0}, "RG");
            m_stroke = color;
        }
        if (m_lineWidth != width) {
            operation({width}, "w");
            m_lineWidth = width;
        }
    }

    double m_height;
    std::map<int, FontUse> &m_fonts;
    std::string m_out;
    std::map<std::string, int> m_fontsUsed;
    bool m_inText = false;
    int m_font = kNoFont;
    double m_fontSize = 0;
    int m_renderMode = 0;
    // A new page starts with black fill and stroke and a line width of 1.
    std::optional<Color> m_fill = Color{};
    std::optional<Color> m_stroke = Color{};
    double m_lineWidth = 1;
};

QPDFObjectHandle standardFont(QPDF &pdf, const char *name)
{
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName(name));
    font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    return pdf.makeIndirectObject(font);
}

QPDFObjectHandle numbers(std::initializer_list<double> values)
{
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (const double value : values) {
        std::string text;
        appendNumber(text, value);
        array.appendItem(QPDFObjectHandle::parse(text));
    }
    return array;
}

QByteArray encode(const std::vector<Page> &pages, const PageGeometry &geometry)
{
    if (!(geometry.width >= kSmallestPage && geometry.width <= kLargestPage &&
          geometry.height >= kSmallestPage && geometry.height <= kLargestPage))
        throw ReportError(QStringLiteral("The PDF writer failed while adding a page: a page of %1 x %2 pt is "
                                         "outside the %3 to %4 pt that PDF readers take.")
                              .arg(geometry.width)
                              .arg(geometry.height)
                              .arg(kSmallestPage)
                              .arg(kLargestPage));

    // The glyphs each fallback font draws, so that each font is embedded once, cut down to them.
    const FontCatalog &catalog = FontCatalog::instance();
    std::map<int, FontUse> fonts;
    for (const Page &page : pages) {
        for (const PageItem &item : page.items) {
            const auto *text = std::get_if<TextItem>(&item);
            if (!text || text->face == kStandardFace)
                continue;
            const int file = catalog.fileIndex(text->face);
            FontUse &use = fonts[file];
            use.font = catalog.font(text->face);
            if (!use.font)
                throw ReportError(QStringLiteral("The report uses a font that is not loaded."));
            noteGlyphs(*text, use);
        }
    }

    QPDF pdf;
    pdf.emptyPDF();
    int next = 3;
    for (auto &[file, use] : fonts) {
        use.embedded = std::make_unique<EmbeddedFont>(*use.font, use.glyphText);
        use.resourceName = "/F" + std::to_string(next++);
    }
    std::map<int, QPDFObjectHandle> fontObjects;
    for (auto &[file, use] : fonts)
        fontObjects[file] = use.embedded->write(pdf);
    std::optional<QPDFObjectHandle> regular;
    std::optional<QPDFObjectHandle> bold;

    QPDFObjectHandle pageTree = pdf.getRoot().getKey("/Pages");
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    const QPDFObjectHandle mediaBox = numbers({0, 0, geometry.width, geometry.height});
    for (const Page &page : pages) {
        PagePainter painter(geometry.height, fonts);
        painter.paint(page.items);
        QPDFObjectHandle fontResources = QPDFObjectHandle::newDictionary();
        for (const auto &[name, font] : painter.fontsUsed()) {
            if (font == PagePainter::kRegular) {
                if (!regular)
                    regular = standardFont(pdf, "/Helvetica");
                fontResources.replaceKey(name, *regular);
            } else if (font == PagePainter::kBold) {
                if (!bold)
                    bold = standardFont(pdf, "/Helvetica-Bold");
                fontResources.replaceKey(name, *bold);
            } else {
                fontResources.replaceKey(name, fontObjects.at(font));
            }
        }
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fontResources);
        QPDFObjectHandle pageObject = QPDFObjectHandle::newDictionary();
        pageObject.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        pageObject.replaceKey("/Parent", pageTree);
        pageObject.replaceKey("/MediaBox", mediaBox);
        pageObject.replaceKey("/Resources", resources);
        pageObject.replaceKey("/Contents", pdf.newStream(painter.content()));
        kids.appendItem(pdf.makeIndirectObject(pageObject));
    }
    pageTree.replaceKey("/Kids", kids);
    pageTree.replaceKey("/Count", QPDFObjectHandle::newInteger(qlonglong(pages.size())));

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setCompressStreams(true);
    writer.setObjectStreamMode(qpdf_o_generate);
    // The file identifier is made from the content, so the same report gives the same bytes.
    writer.setDeterministicID(true);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

} // namespace

QByteArray writePdf(const std::vector<Page> &pages, const PageGeometry &geometry)
{
    try {
        return encode(pages, geometry);
    } catch (const ReportError &) {
        throw;
    } catch (const std::exception &error) {
        throw ReportError(
            QStringLiteral("The PDF writer failed: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

} // namespace quillmark::pdf
