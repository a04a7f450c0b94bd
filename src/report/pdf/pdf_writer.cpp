#include "report/pdf/pdf_writer.h"

#include "report/layout/text_encoding.h"
#include "report/pdf/embedded_font.h"
#include "report/pdf/font_catalog.h"
#include "report/pdf/pdf_file.h"
#include "report/pdf/standard_fonts.h"
#include "report/report_pdf.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include <QHash>

namespace quillmark::pdf {

using namespace layout;

namespace {

// Control-point distance of a cubic Bezier that approximates a quarter circle of radius 1.
constexpr double kArcKappa = 0.5522847498;
// The stroke that draws a face without a bold cut bold, in thousandths of the font size.
constexpr double kStrokedBoldWidth = 30;
// How far (thousandths of the font size) a glyph of a cluster may be drawn back over the one
// before it and still stand for text; readers take a larger step back for a new word or line.
constexpr double kMarkBackLimit = 100;
// The smallest gap (thousandths of the font size) a TJ array gives between two glyphs: the text
// position may drift from the shaped one by less (widths carry three decimals), which no one sees
// (0.006 pt at 12 pt), and is set right once the drift reaches it.
constexpr double kSmallestGap = 0.5;
// PDF readers take pages from 3 to 14,400 points on a side.
constexpr double kSmallestPage = 3;
constexpr double kLargestPage = 14400;

// A code as it is looked up: its text still a view of the text item's.
using CodeView = std::tuple<std::uint32_t, QStringView, double>;

struct CodeHash
{
    using is_transparent = void;
    std::size_t operator()(const CodeView &code) const noexcept
    {
        const auto &[glyph, text, extra] = code;
        return qHashMulti(0, glyph, text, extra);
    }
    std::size_t operator()(const EmbeddedFont::Code &code) const noexcept
    {
        const auto &[glyph, text, extra] = code;
        return (*this)(CodeView{glyph, text, extra});
    }
};

struct CodeEqual
{
    using is_transparent = void;
    static CodeView view(const EmbeddedFont::Code &code)
    {
        return {std::get<0>(code), std::get<1>(code), std::get<2>(code)};
    }
    static const CodeView &view(const CodeView &code) { return code; }
    template <typename A, typename B> bool operator()(const A &a, const B &b) const noexcept
    {
        return view(a) == view(b);
    }
};

// The fallback fonts a document uses, by font file: each glyph drawn with what it stands for
// there, numbered as the font's CIDs.
struct FontUse
{
    const FallbackFont *font = nullptr;
    std::unordered_map<EmbeddedFont::Code, std::uint16_t, CodeHash, CodeEqual> cids;
    std::vector<EmbeddedFont::Code> codes; // CID - 1 -> code
    // CID -> width, as the font object's /W array gives it and the painter moves the pen by it;
    // CID 0 (.notdef) takes the width of glyph 0.
    std::vector<double> widths;
    // The same for the codes of one glyph, one or two code units and no extra room, by a number.
    QHash<std::uint64_t, std::uint16_t> simpleCids;
    std::unique_ptr<EmbeddedFont> embedded;
    file::CompositeFont object; // the font's objects, made with the subset
    int number = 0;             // in the resource name, "/F3" on
    std::string resourceName;
    // The glyphs drawn outside the text layer, each made once as a form (filled, or filled and
    // stroked for a face drawn bold): glyph * 2 + stroked -> its place in the file's forms.
    std::unordered_map<std::uint64_t, int> outlines;

    // (A CID is 0, .notdef, only when a font would need more than the 65,535 CIDs a two-byte code
    // holds, which no real report comes near.)
};

// A glyph of a fallback run as it is written. Text extraction reads glyphs in the order they are
// written, each as the characters its ToUnicode entry gives, and takes a glyph that stands for
// nothing as a character it cannot read. So the glyphs are written in reading order and a
// cluster's characters are dealt out over its glyphs in that order; glyphs beyond the cluster's characters (a
// vowel sign drawn in two parts) are drawn as outlines outside the text, their room added to the glyph before
// them.
struct WrittenGlyph
{
    std::size_t index = 0; // in TextItem::glyphs
    CodeView code;
    bool outline = false;
};

// What writing a run's glyphs needs, kept from run to run.
struct GlyphScratch
{
    std::vector<double> pens;
    std::vector<std::pair<std::size_t, std::size_t>> clusters;
    std::vector<qsizetype> starts;
    std::vector<WrittenGlyph> out;
};

// Each glyph's place in thousandths of the size from the item's start.
void glyphPens(const TextItem &text, std::vector<double> &pens)
{
    pens.resize(text.glyphs.size());
    double pen = 0;
    for (std::size_t g = 0; g < text.glyphs.size(); ++g) {
        pens[g] = pen + text.glyphs[g].xOffset;
        pen += text.glyphs[g].advance;
    }
}

const std::vector<WrittenGlyph> &writtenGlyphs(const TextItem &text, const FallbackFont &font,
                                               GlyphScratch &scratch)
{
    const auto &glyphs = text.glyphs;
    std::vector<double> &pens = scratch.pens;
    glyphPens(text, pens);
    // Clusters start at a glyph that shows text; in right-to-left text they go from right to left,
    // each cluster's glyphs still left to right.
    auto &clusters = scratch.clusters;
    clusters.clear();
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        if (clusters.empty() || glyphs[g].textLength != 0)
            clusters.push_back({g, g + 1});
        else
            clusters.back().second = g + 1;
    }
    if (text.rightToLeft)
        std::reverse(clusters.begin(), clusters.end());
    std::vector<WrittenGlyph> &out = scratch.out;
    out.clear();
    std::vector<qsizetype> &starts = scratch.starts;
    for (const auto &[begin, end] : clusters) {
        const QStringView cluster =
            QStringView(text.text).mid(glyphs[begin].textBegin, glyphs[begin].textLength);
        starts.clear(); // where each code point starts in `cluster`
        for (qsizetype c = 0; c < cluster.size();) {
            starts.push_back(c);
            layout::codePointAt(cluster, c, cluster.size());
        }
        const std::size_t count = starts.size();
        starts.push_back(cluster.size());
        // A glyph stands for text unless the cluster has no character left for it, or it is
        // drawn back over the glyph before it (a mark placed on its base), which readers would
        // take for the start of a new word or line.
        const std::size_t first = out.size();
        std::size_t carrying = 0;
        double reached = 0; // where the last glyph that stands for text ends
        for (std::size_t g = begin; g < end; ++g) {
            const bool back = g > begin && pens[g] < reached - kMarkBackLimit;
            WrittenGlyph written{g, {glyphs[g].glyph, QStringView(), 0.0}, carrying >= count || back};
            if (!written.outline) {
                ++carrying;
                reached = pens[g] + font.advance(glyphs[g].glyph);
            }
            out.push_back(written);
        }
        // The first glyph takes the characters the others leave, so that a conjunct or ligature
        // stands for its letters and each mark after it for one mark; a glyph drawn as an outline
        // adds its room to the glyph before it.
        std::size_t j = 0;
        std::size_t last = first;
        for (std::size_t w = first; w < out.size(); ++w) {
            WrittenGlyph &written = out[w];
            if (written.outline) {
                std::get<2>(out[last].code) += glyphs[written.index].advance;
                continue;
            }
            const std::size_t from = j == 0 ? 0 : count - carrying + j;
            const std::size_t to = count - carrying + j + 1;
            std::get<1>(written.code) = cluster.mid(starts[from], starts[to] - starts[from]);
            // A blank takes the room the layout gave it (that of the standard font's blank, between
            // words drawn in one face), so the run needs no gap after it.
            if (std::get<1>(written.code) == QLatin1Char(' '))
                std::get<2>(written.code) +=
                    glyphs[written.index].advance - font.advance(glyphs[written.index].glyph);
            ++j;
            last = w;
        }
    }
    // Widths are written with three decimals; so are the extra rooms, so that a glyph's width in
    // the text layer is its width in the font plus the room, as the painter reckons it.
    for (WrittenGlyph &written : out)
        std::get<2>(written.code) = std::round(std::get<2>(written.code) * 1000) / 1000;
    return out;
}

// The CID of a glyph that stands for text in `use`'s font, given to it the first time it is drawn;
// 0 once the font ran out of CIDs.
std::uint16_t cidOf(const WrittenGlyph &written, FontUse &use)
{
    // Most glyphs stand for one or two code units and take their own width: those are looked up
    // by a number made of the three.
    const auto &[glyph, shown, extra] = written.code;
    std::uint64_t key = 0;
    if (glyph <= 0xFFFF && extra == 0 && shown.size() >= 1 && shown.size() <= 2)
        key = std::uint64_t(glyph) << 34 | std::uint64_t(shown.size()) << 32 |
              std::uint64_t(shown.at(0).unicode()) << 16 | (shown.size() == 2 ? shown.at(1).unicode() : 0);
    if (key != 0) {
        if (const auto found = use.simpleCids.constFind(key); found != use.simpleCids.cend())
            return found.value();
    }
    if (const auto found = use.cids.find(written.code); found != use.cids.end())
        return found->second;
    if (use.codes.size() >= 0xFFFF)
        return 0;
    const auto cid = std::uint16_t(use.codes.size() + 1);
    EmbeddedFont::Code code{glyph, shown.toString(), extra};
    use.cids.emplace(code, cid);
    use.codes.push_back(std::move(code));
    use.widths.push_back(EmbeddedFont::pdfWidth(*use.font, glyph, extra));
    if (key != 0)
        use.simpleCids.insert(key, cid);
    return cid;
}

// Writes PDF numbers with up to three decimals and no trailing zeros.
void appendNumber(std::string &out, double value)
{
    if (std::abs(value) < 0.0005)
        value = 0;
    // Most numbers are written from thousandths counted as an integer; those that lie too near
    // half a thousandth for that to round as the exact decimal does (and huge ones) go the long
    // way. Both give the same digits.
    const double thousandths = value * 1000;
    const double fraction = std::abs(thousandths - std::trunc(thousandths));
    if (std::abs(thousandths) < 1e12 && std::abs(fraction - 0.5) > 1e-3) {
        const long long rounded = std::llround(thousandths);
        unsigned long long magnitude = rounded < 0 ? 0ull - static_cast<unsigned long long>(rounded)
                                                   : static_cast<unsigned long long>(rounded);
        char digits[32];
        char *end = digits + sizeof digits;
        char *at = end;
        unsigned fractionDigits = static_cast<unsigned>(magnitude % 1000);
        magnitude /= 1000;
        if (fractionDigits != 0) {
            int count = 3;
            while (fractionDigits % 10 == 0) {
                fractionDigits /= 10;
                --count;
            }
            for (int i = 0; i < count; ++i) {
                *--at = char('0' + fractionDigits % 10);
                fractionDigits /= 10;
            }
            *--at = '.';
        }
        do {
            *--at = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (rounded < 0)
            *--at = '-';
        out.append(at, end);
        return;
    }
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

// Four upper-case hex digits.
void appendHex4(std::string &out, std::uint16_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const char hex[4] = {kDigits[value >> 12], kDigits[(value >> 8) & 0xF], kDigits[(value >> 4) & 0xF],
                         kDigits[value & 0xF]};
    out.append(hex, 4);
}

// A byte of a literal string: the delimiters and the escape escaped, and a carriage return, which
// a reader would take for a line end, written as one.
inline void appendStringByte(std::string &out, char c)
{
    if (c == '(' || c == ')' || c == '\\') {
        out += '\\';
        out += c;
    } else if (c == '\r') {
        out += "\\r";
    } else {
        out += c;
    }
}

// Builds the content stream of one page: converts from top-down layout coordinates to PDF's
// bottom-up ones and sets fonts, colours and line widths only when they change.
class PagePainter
{
public:
    // `overlay`: the content is drawn after another stream of the page, whose colours, line width
    // and text render mode are not known, so each is set before its first use.
    PagePainter(double pageHeight, std::map<int, FontUse> &fonts, std::vector<file::Form> &forms,
                bool overlay = false)
        : m_height(pageHeight), m_fonts(fonts), m_forms(forms)
    {
        if (overlay) {
            m_fill.reset();
            m_stroke.reset();
            m_lineWidth = -1;
            m_renderMode = -1;
        }
    }

    // Draws the items in their order, so a later one covers an earlier one. Text items in a row
    // share one text object; a shape closes it, and the last line does so for a page that ends in
    // text.
    void paint(const std::vector<PageItem> &items)
    {
        for (const PageItem &item : items)
            std::visit([this](const auto &value) { draw(value); }, item);
        endText();
    }

    std::string takeContent() { return std::move(m_out); }
    // Resource name -> font of the fonts this page uses.
    const std::map<std::string, int> &fontsUsed() const { return m_fontsUsed; }
    // Resource name -> form (an index into the file's forms) of the forms this page draws.
    const std::map<std::string, int> &formsUsed() const { return m_formsUsed; }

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
            const auto &widths = kStandardFontWidths[text.style.weight == FontWeight::Bold ? 1 : 0];
            double advance = 0;
            for (const char c : text.bytes) {
                appendStringByte(m_out, c);
                advance += widths[static_cast<unsigned char>(c)];
            }
            m_out += ") Tj\n";
            m_penX += advance * text.style.size / 1000;
            return;
        }
        const FontCatalog &catalog = FontCatalog::instance();
        const int file = catalog.fileIndex(text.face);
        FontUse &use = m_fonts[file];
        if (!use.font) {
            use.font = catalog.font(text.face);
            if (!use.font)
                throw ReportError(QStringLiteral("The report uses a font that is not loaded."));
            use.widths = {EmbeddedFont::pdfWidth(*use.font, 0, 0)};
            // Numbered in the order the fonts are first drawn, after the two standard ones.
            use.number = int(m_fonts.size()) + 2;
            use.resourceName = "/F" + std::to_string(use.number);
        }
        setFont(file, use.resourceName, text.style.size);
        setFill(text.style.color);
        if (catalog.strokedBold(text.face)) {
            setStroke(text.style.color, kStrokedBoldWidth * text.style.size / 1000);
            setRenderMode(2);
        } else {
            setRenderMode(0);
        }
        // Each glyph that stands for text gets its CID (the glyphs' places are in m_scratch.pens).
        const std::vector<WrittenGlyph> &written = writtenGlyphs(text, *use.font, m_scratch);
        std::vector<std::uint16_t> &cids = m_cids;
        cids.clear();
        bool cidsRanOut = false;
        for (const WrittenGlyph &glyph : written) {
            cids.push_back(glyph.outline ? 0 : cidOf(glyph, use));
            cidsRanOut = cidsRanOut || (!glyph.outline && cids.back() == 0);
        }
        // The glyphs, written in reading order, give back the text unless the font ran out of
        // CIDs: then the run carries its text.
        const bool actualText = text.rightToLeft || cidsRanOut;
        if (text.rightToLeft)
            beginActualText(visualOrder(text.text));
        else if (actualText)
            beginActualText(text.text);
        const double size = text.style.size;
        const std::vector<double> &pens = m_scratch.pens;
        // Glyphs advance by their width in the font: where the next one written stands elsewhere
        // (kerning, marks, right-to-left order), the gap is given in TJ, and a glyph raised or
        // lowered is placed on its own.
        // Glyphs that follow each other without a gap share one string, two bytes per glyph.
        bool open = false; // a TJ array, and a string in it, are open
        double at = 0;     // where the text position stands after the last glyph written
        double atY = 0;
        bool outlines = false;
        for (std::size_t w = 0; w < written.size(); ++w) {
            const WrittenGlyph &glyph = written[w];
            if (glyph.outline) {
                outlines = true;
                continue;
            }
            const std::uint16_t cid = cids[w];
            const PlacedGlyph &placed = text.glyphs[glyph.index];
            const double x = pens[glyph.index];
            if (!open || placed.yOffset != atY) {
                if (open) {
                    m_out += ")] TJ\n";
                    m_penX = text.x + at * size / 1000;
                }
                moveTo(text.x + x * size / 1000, text.baseline - placed.yOffset * size / 1000);
                m_out += "[(";
                open = true;
                at = (m_penX - text.x) * 1000 / size; // x, or within the smallest gap of it
            } else if (const double gap = at - x; std::abs(gap) >= kSmallestGap) {
                m_out += ')';
                appendNumber(m_out, gap);
                m_out += '(';
                at = x;
            }
            appendStringByte(m_out, char(cid >> 8));
            appendStringByte(m_out, char(cid & 0xFF));
            at += use.widths[cid];
            atY = placed.yOffset;
        }
        if (open) {
            m_out += ")] TJ\n";
            m_penX = text.x + at * size / 1000;
        }
        if (actualText)
            m_out += "EMC\n";
        if (outlines) {
            endText();
            for (const WrittenGlyph &glyph : written)
                if (glyph.outline)
                    drawOutline(text, pens[glyph.index], text.glyphs[glyph.index], use,
                                catalog.strokedBold(text.face));
        }
    }

    // A glyph drawn as a filled (and, for a face drawn bold, stroked) path in the text's colour,
    // which the fill and stroke already are: a form made once per glyph, scaled to the size.
    void drawOutline(const TextItem &text, double x, const PlacedGlyph &placed, FontUse &use, bool stroked)
    {
        const FallbackFont &font = *use.font;
        const double scale = text.style.size / font.unitsPerEm;
        const std::uint64_t key = std::uint64_t(placed.glyph) * 2 + (stroked ? 1 : 0);
        auto found = use.outlines.find(key);
        if (found == use.outlines.end()) {
            file::Form form;
            const double strokeWidth = kStrokedBoldWidth * font.unitsPerEm / 1000;
            if (stroked)
                operation(form.content, {strokeWidth}, "w");
            form.content += font.outline(placed.glyph);
            form.content += stroked ? "B\n" : "f\n";
            // The font's box holds every glyph; a stroke reaches half its width beyond.
            const long margin = stroked ? std::lround(std::ceil(strokeWidth / 2)) : 0;
            form.boundingBox = {font.boundingBox[0] - margin, font.boundingBox[1] - margin,
                                font.boundingBox[2] + margin, font.boundingBox[3] + margin};
            found = use.outlines.emplace(key, int(m_forms.size())).first;
            m_forms.push_back(std::move(form));
        }
        const std::string name = "/G" + std::to_string(found->second + 1);
        m_out += "q\n";
        operation({scale, 0, 0, scale, text.x + x * text.style.size / 1000,
                   flip(text.baseline - placed.yOffset * text.style.size / 1000)},
                  "cm");
        m_out += name;
        m_out += " Do\nQ\n";
        m_formsUsed.emplace(name, found->second);
    }

    // Right-to-left text as poppler expects a span's ActualText: in the order it is drawn, left
    // to right, which poppler turns back into reading order as it does for drawn glyphs. MuPDF
    // reads the glyphs, which are written in reading order.
    static QString visualOrder(const QString &text)
    {
        QString reversed;
        reversed.reserve(text.size());
        for (qsizetype i = text.size(); i > 0;) {
            const qsizetype end = i;
            --i;
            if (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate())
                --i;
            reversed += text.mid(i, end - i);
        }
        return reversed;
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
        for (const QChar c : text)
            appendHex4(m_out, c.unicode());
        m_out += ">>> BDC\n";
    }

    void draw(const BoxItem &box)
    {
        // Past this point at least one of the two is set, so the choice of operator at the end can
        // take a missing fill to mean border only.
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
        // Keeps the corner arcs from overlapping: a box of 20 by 10 with radius 8 gets min(20, 10)
        // / 2 = 5. A negative radius gives square corners.
        const double r = std::clamp(box.radius, 0.0, std::min(w, h) / 2);
        if (r <= 0) {
            operation({x, y, w, h}, "re");
        } else {
            // The path runs counter-clockwise from the left end of the bottom edge. Each control
            // point lies k from its end of the arc, towards the corner; for r = 10, k is about
            // 5.52.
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

    void operation(std::initializer_list<double> operands, const char *op) { operation(m_out, operands, op); }

    static void operation(std::string &out, std::initializer_list<double> operands, const char *op)
    {
        for (const double value : operands) {
            appendNumber(out, value);
            out += ' ';
        }
        out += op;
        out += '\n';
    }

    // On a page 800 high, a layout y of 100 becomes 700. The height must be the one written in the
    // page's MediaBox.
    double flip(double y) const { return m_height - y; }

    // Sets the text position to the start of a run, unless the text drawn last ended there: the
    // pen then stands within the smallest gap a TJ array gives (kSmallestGap thousandths of the
    // font size), and the next gap in the run sets it right.
    void moveTo(double x, double baseline)
    {
        const double y = flip(baseline);
        if (m_penValid && y == m_penY && std::abs(x - m_penX) * 1000 < kSmallestGap * m_fontSize)
            return;
        operation({1, 0, 0, 1, x, y}, "Tm");
        m_penX = x;
        m_penY = y;
        m_penValid = true;
    }

    void setFont(int font, const std::string &name, double size)
    {
        // Font and size outlive ET in the graphics state, so the comparison also holds across text
        // objects.
        if (font == m_font && size == m_fontSize)
            return;
        m_out += name;
        m_out += ' ';
        appendNumber(m_out, size);
        m_out += " Tf\n";
        m_font = font;
        m_fontSize = size;
        // Recording at a change is enough, since a font has to be set before it draws. encode()
        // builds the page's font resources from this map, and a name missing there would leave Tf
        // pointing at nothing.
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
            m_penValid = false;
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
    std::vector<file::Form> &m_forms;
    GlyphScratch m_scratch;
    std::vector<std::uint16_t> m_cids;
    std::string m_out;
    std::map<std::string, int> m_fontsUsed;
    std::map<std::string, int> m_formsUsed;
    bool m_inText = false;
    int m_font = kNoFont;
    double m_fontSize = 0;
    int m_renderMode = 0;
    // A new page starts with black fill and stroke and a line width of 1.
    std::optional<Color> m_fill = Color{};
    std::optional<Color> m_stroke = Color{};
    double m_lineWidth = 1;
    // Where the text drawn last ended, while it is known: a standard font's run moves it by the
    // font's widths and a fallback run by the widths the font object gives.
    bool m_penValid = false;
    double m_penX = 0;
    double m_penY = 0;
};

// Cuts each font down to the glyphs it draws and makes its objects (compressed). The fonts are
// independent of each other, and cutting a large one down (a font of Chinese, or of an Indian
// script) takes a good part of a report's time, so they are made at once on as many threads as the
// machine has.
void embedFonts(std::map<int, FontUse> &fonts)
{
    std::vector<FontUse *> uses;
    for (auto &[index, use] : fonts)
        uses.push_back(&use);
    std::vector<std::exception_ptr> errors(uses.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < uses.size(); i = next++) {
            try {
                uses[i]->embedded =
                    std::make_unique<EmbeddedFont>(*uses[i]->font, uses[i]->codes, uses[i]->widths);
                uses[i]->object = uses[i]->embedded->object();
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    // This thread and as many more as there are processors and fonts.
    const std::size_t wanted =
        std::min<std::size_t>(std::max(std::thread::hardware_concurrency(), 1u), uses.size());
    std::vector<std::thread> threads;
    try {
        for (std::size_t t = 1; t < wanted; ++t)
            threads.emplace_back(work);
    } catch (const std::system_error &) {
        // No more threads to be had: this one does the rest.
    }
    work();
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}

// Runs `work`, turning what a library throws into a ReportError.
template <typename Work> auto reportingErrors(Work &&work)
{
    try {
        return work();
    } catch (const ReportError &) {
        throw;
    } catch (const std::exception &error) {
        throw ReportError(
            QStringLiteral("The PDF writer failed: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

} // namespace

namespace {

// Runs tasks one after another, in the order they are posted, on a thread of its own (or at once
// on the caller's, where no thread can be had). A task that throws ends the work: the tasks after
// it are dropped, and finish() throws its error. At most kMostWaiting tasks wait: post() waits for
// room, so that a fast producer never piles up work (and its memory) ahead of a slow one.
class TaskThread
{
public:
    TaskThread()
    {
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error &) {
            // No thread to be had: tasks run as they are posted.
        }
    }
    ~TaskThread()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_cancelled = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    TaskThread(const TaskThread &) = delete;
    TaskThread &operator=(const TaskThread &) = delete;

    void post(std::function<void()> task)
    {
        if (!m_thread.joinable()) {
            if (!m_error) {
                try {
                    task();
                } catch (...) {
                    m_error = std::current_exception();
                }
            }
            return;
        }
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [&] { return m_tasks.size() < kMostWaiting || m_error; });
        if (m_error)
            return;
        m_tasks.push_back(std::move(task));
        lock.unlock();
        m_wake.notify_one();
    }

    // Waits for every task posted, then throws the first error.
    void finish()
    {
        if (m_thread.joinable()) {
            {
                const std::lock_guard lock(m_mutex);
                m_closed = true;
            }
            m_wake.notify_all();
            m_thread.join();
        }
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
    }

private:
    static constexpr std::size_t kMostWaiting = 8;

    void run()
    {
        while (true) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_cancelled || m_closed || !m_tasks.empty(); });
                if (m_cancelled || m_error || m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            m_room.notify_one();
            try {
                task();
            } catch (...) {
                {
                    const std::lock_guard lock(m_mutex);
                    m_error = std::current_exception();
                    m_tasks.clear();
                }
                m_room.notify_all();
                return;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake; // a task waits, or the work is over
    std::condition_variable m_room; // a task was taken
    std::deque<std::function<void()>> m_tasks;
    bool m_closed = false;
    bool m_cancelled = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

const PageGeometry &checkedGeometry(const PageGeometry &geometry)
{
    if (!(geometry.width >= kSmallestPage && geometry.width <= kLargestPage &&
          geometry.height >= kSmallestPage && geometry.height <= kLargestPage))
        throw ReportError(QStringLiteral("The PDF writer failed while adding a page: a page of %1 x %2 pt is "
                                         "outside the %3 to %4 pt that PDF readers take.")
                              .arg(geometry.width)
                              .arg(geometry.height)
                              .arg(kSmallestPage)
                              .arg(kLargestPage));
    return geometry;
}

} // namespace

// Pages are drawn on a thread of their own while the caller lays out the next ones, and their
// contents compressed on another. Each fallback font gives its glyphs CIDs as the pages are drawn,
// in page order, and is embedded once all are, cut down to them.
struct PdfWriter::Private
{
    explicit Private(const PageGeometry &geometry) : geometry(geometry) {}

    const PageGeometry geometry;
    std::size_t pages = 0; // added so far

    // The drawing thread's, until it is finished.
    std::map<int, FontUse> fonts;
    std::vector<std::map<std::string, int>> pageFonts; // by page: resource name -> font file
    std::vector<std::map<std::string, int>> pageForms; // by page: resource name -> form
    std::vector<file::Form> forms;

    std::function<Page(std::size_t, std::size_t)> overlay;
    file::Information information;

    std::mutex contentsMutex;
    std::vector<std::string> contents; // by page, compressed
    std::vector<std::string> overlays; // by page, compressed, when there is an overlay
    // The items of the pages drawn, let go on the caller's thread, which made them: freeing memory
    // on another thread than the one that took it makes them wait on each other's heap.
    std::vector<std::vector<PageItem>> drawnItems;

    // Last, so that they end first.
    TaskThread compressing;
    TaskThread drawing;
};

PdfWriter::PdfWriter(const PageGeometry &geometry) : d(std::make_unique<Private>(checkedGeometry(geometry)))
{
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::addPage(Page &&page)
{
    {
        std::vector<std::vector<PageItem>> drawn;
        {
            const std::lock_guard lock(d->contentsMutex);
            drawn.swap(d->drawnItems);
        }
    }
    const std::size_t index = d->pages++;
    auto taken = std::make_shared<Page>(std::move(page));
    Private *const p = d.get();
    p->drawing.post([p, index, taken] {
        PagePainter painter(p->geometry.height, p->fonts, p->forms);
        painter.paint(taken->items);
        {
            const std::lock_guard lock(p->contentsMutex);
            p->drawnItems.push_back(std::move(taken->items));
        }
        p->pageFonts.push_back(painter.fontsUsed());
        p->pageForms.push_back(painter.formsUsed());
        auto content = std::make_shared<std::string>(painter.takeContent());
        p->compressing.post([p, index, content] {
            std::string compressed = file::deflate(*content);
            const std::lock_guard lock(p->contentsMutex);
            if (p->contents.size() <= index)
                p->contents.resize(index + 1);
            p->contents[index] = std::move(compressed);
        });
    });
}

void PdfWriter::setOverlay(std::function<Page(std::size_t index, std::size_t count)> overlay)
{
    d->overlay = std::move(overlay);
}

void PdfWriter::setInformation(const DocumentInformation &information)
{
    d->information = {information.title.toStdString(), information.author.toStdString(),
                      information.subject.toStdString(), information.creator.toStdString(),
                      information.language.toStdString()};
}

void PdfWriter::addOverlays()
{
    // Drawn after every page (the drawing thread takes its tasks in order), with the fonts the pages
    // drew, so that a font's subset holds the overlays' glyphs too.
    Private *const p = d.get();
    p->overlays.resize(p->pages);
    for (std::size_t index = 0; index < p->pages; ++index) {
        auto taken = std::make_shared<Page>(p->overlay(index, p->pages));
        p->drawing.post([p, index, taken] {
            PagePainter painter(p->geometry.height, p->fonts, p->forms, true);
            painter.paint(taken->items);
            for (const auto &[name, font] : painter.fontsUsed())
                p->pageFonts.at(index).emplace(name, font);
            for (const auto &[name, form] : painter.formsUsed())
                p->pageForms.at(index).emplace(name, form);
            auto content = std::make_shared<std::string>(painter.takeContent());
            p->compressing.post([p, index, content] {
                std::string compressed = file::deflate(*content);
                const std::lock_guard lock(p->contentsMutex);
                p->overlays[index] = std::move(compressed);
            });
        });
    }
}

QByteArray PdfWriter::finish()
{
    return reportingErrors([&] {
        if (d->pages == 0)
            addPage(Page{}); // a file has at least one page
        if (d->overlay)
            addOverlays();
        d->drawing.finish();
        d->compressing.finish();
        d->drawnItems.clear();
        embedFonts(d->fonts);
        // The font objects in the order of their names, "/F3" on.
        std::vector<FontUse *> byName;
        for (auto &[file, use] : d->fonts)
            byName.push_back(&use);
        std::sort(byName.begin(), byName.end(),
                  [](const FontUse *a, const FontUse *b) { return a->number < b->number; });
        std::vector<file::CompositeFont> fontObjects;
        std::map<std::string, int> fontObject; // resource name -> its place in fontObjects
        for (FontUse *use : byName) {
            fontObject[use->resourceName] = int(fontObjects.size());
            fontObjects.push_back(std::move(use->object));
        }
        std::vector<file::Page> pageObjects(d->pages);
        for (std::size_t p = 0; p < d->pages; ++p) {
            file::Page &object = pageObjects[p];
            object.content = std::move(d->contents.at(p));
            if (d->overlay)
                object.overlay = std::move(d->overlays.at(p));
            object.forms = std::move(d->pageForms.at(p));
            for (const auto &[name, font] : d->pageFonts.at(p)) {
                if (font == PagePainter::kRegular)
                    object.fonts[name] = file::kHelvetica;
                else if (font == PagePainter::kBold)
                    object.fonts[name] = file::kHelveticaBold;
                else
                    object.fonts[name] = fontObject.at(name);
            }
        }
        d->contents.clear();

        std::string mediaBox = "0 0 ";
        appendNumber(mediaBox, d->geometry.width);
        mediaBox += ' ';
        appendNumber(mediaBox, d->geometry.height);
        const std::string bytes =
            file::write(fontObjects, d->forms, std::move(pageObjects), mediaBox, d->information);
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    });
}

QByteArray writePdf(const std::vector<Page> &pages, const PageGeometry &geometry)
{
    PdfWriter writer(geometry);
    for (const Page &page : pages)
        writer.addPage(Page(page));
    return writer.finish();
}

QByteArray writePdf(std::vector<Page> &&pages, const PageGeometry &geometry)
{
    std::vector<Page> taken = std::move(pages);
    PdfWriter writer(geometry);
    for (Page &page : taken)
        writer.addPage(std::move(page));
    return writer.finish();
}

} // namespace quillmark::pdf
