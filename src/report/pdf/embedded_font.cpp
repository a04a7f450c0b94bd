#include "report/pdf/embedded_font.h"

#include "report/report_pdf.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace quillmark::pdf {

namespace {

// Tables a PDF reader never uses from an embedded TrueType font: the text is shaped already.
constexpr hb_tag_t kDroppedTables[] = {
    HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
    HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('M', 'A', 'T', 'H'),
    HB_TAG('k', 'e', 'r', 'n'), HB_TAG('m', 'o', 'r', 'x'), HB_TAG('m', 'o', 'r', 't'),
    HB_TAG('k', 'e', 'r', 'x'), HB_TAG('D', 'S', 'I', 'G'), HB_TAG('v', 'h', 'e', 'a'),
    HB_TAG('v', 'm', 't', 'x'), HB_TAG('V', 'O', 'R', 'G'), HB_TAG('h', 'd', 'm', 'x'),
    HB_TAG('L', 'T', 'S', 'H'), HB_TAG('V', 'D', 'M', 'X'), HB_TAG('g', 'a', 's', 'p'),
    HB_TAG('F', 'F', 'T', 'M'),
};

// Four upper-case hex digits, padded with zeros: 65 gives "0041". The mask keeps the result at
// four digits, which the two-byte codes of the character map need.
std::string hex4(unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", value & 0xFFFF);
    return buffer;
}

// The six capital letters a subset font's name starts with, made from the glyphs it holds, so that
// the same glyphs always give the same name and different subsets of one font differ.
std::string subsetTag(const std::vector<EmbeddedFont::Code> &codes)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const auto &code : codes) {
        hash ^= std::get<0>(code);
        hash *= 1099511628211ull;
    }
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += char('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

// A width rounded as the PDF writes it.
double roundedWidth(double width)
{
    return std::round(width * 1000) / 1000;
}

// Writes each UTF-16 unit as four digits, so a character beyond U+FFFF comes out as its surrogate
// pair: U+1F600 gives "D83DDE00", the form a ToUnicode map expects.
std::string utf16Hex(const QString &text)
{
    std::string out;
    for (const QChar c : text)
        out += hex4(c.unicode());
    return out;
}

} // namespace

namespace {

// A font cut down to some glyphs: the TrueType program and the glyphs' numbers in it.
struct Subset
{
    std::string program; // compressed with Flate, as the file holds it
    std::size_t programLength = 0;
    std::unordered_map<std::uint32_t, std::uint32_t> glyphs; // glyph of the font -> of the subset
};

// Cuts `font` down to `glyphs` (sorted), or returns nothing when it cannot.
std::shared_ptr<const Subset> makeSubset(const FallbackFont &font, const std::vector<std::uint32_t> &glyphs)
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        throw ReportError(QStringLiteral("Out of memory while embedding the font %1.").arg(font.path));
    hb_set_t *set = hb_subset_input_glyph_set(input);
    hb_set_add(set, 0); // .notdef stays glyph 0
    for (const std::uint32_t glyph : glyphs)
        hb_set_add(set, glyph);
    hb_set_t *dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : kDroppedTables)
        hb_set_add(dropped, tag);
    // Hinting only helps rasterisers at small pixel sizes; without it the subset is far smaller.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);

    hb_subset_plan_t *plan = hb_subset_plan_create_or_fail(font.face, input);
    hb_subset_input_destroy(input);
    hb_face_t *face = plan ? hb_subset_plan_execute_or_fail(plan) : nullptr;
    if (!face) {
        hb_subset_plan_destroy(plan);
        return nullptr;
    }
    auto subset = std::make_shared<Subset>();
    const hb_map_t *mapping = hb_subset_plan_old_to_new_glyph_mapping(plan);
    for (const std::uint32_t glyph : glyphs) {
        const hb_codepoint_t gid = hb_map_get(mapping, glyph);
        if (gid != HB_MAP_VALUE_INVALID)
            subset->glyphs.emplace(glyph, gid);
    }
    hb_subset_plan_destroy(plan);
    hb_blob_t *blob = hb_face_reference_blob(face);
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    const std::string program(data, length);
    hb_blob_destroy(blob);
    hb_face_destroy(face);
    if (program.empty())
        return nullptr;
    subset->program = file::deflate(program);
    subset->programLength = program.size();
    return subset;
}

// The subsets made last, for a report made again (a preview, then the saved file): cutting a
// large font down takes a good part of the time of a report in many scripts. Shared by all
// threads; it holds some 32 MB of font programs at most.
std::shared_ptr<const Subset> subset(const FallbackFont &font, const std::vector<std::uint32_t> &glyphs)
{
    constexpr std::size_t kMostKept = std::size_t(32) << 20;
    using Key = std::pair<const FallbackFont *, std::vector<std::uint32_t>>;
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<const Subset>> kept;
    static std::size_t held = 0;
    Key key{&font, glyphs};
    {
        const std::lock_guard lock(mutex);
        if (const auto found = kept.find(key); found != kept.end())
            return found->second;
    }
    std::shared_ptr<const Subset> made = makeSubset(font, glyphs);
    if (!made)
        return nullptr;
    const std::size_t size = made->program.size() + 16 * glyphs.size();
    const std::lock_guard lock(mutex);
    if (held + size > kMostKept) {
        kept.clear();
        held = 0;
    }
    if (kept.emplace(std::move(key), made).second)
        held += size;
    return made;
}

} // namespace

EmbeddedFont::EmbeddedFont(const FallbackFont &font, const std::vector<Code> &codes,
                           const std::vector<double> &widths)
    : m_font(font), m_widths(widths)
{
    std::vector<std::uint32_t> glyphs;
    glyphs.reserve(codes.size());
    for (const Code &code : codes)
        glyphs.push_back(std::get<0>(code));
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    const std::shared_ptr<const Subset> cut = subset(font, glyphs);
    if (!cut)
        throw ReportError(QStringLiteral("The font %1 could not be subset.").arg(font.path));
    m_gids.assign(codes.size() + 1, 0);
    m_widths.resize(codes.size() + 1, pdfWidth(font, 0, 0));
    for (std::size_t i = 0; i < codes.size() && i + 1 <= 0xFFFF; ++i) {
        const auto found = cut->glyphs.find(std::get<0>(codes[i]));
        if (found == cut->glyphs.end() || found->second > 0xFFFF)
            continue;
        const auto cid = static_cast<std::uint16_t>(i + 1);
        m_gids[cid] = static_cast<std::uint16_t>(found->second);
        m_unicode[cid] = std::get<1>(codes[i]);
    }
    m_program = cut->program;
    m_programLength = cut->programLength;
    m_name = subsetTag(codes) + '+' + font.postScriptName.toStdString();
}

double EmbeddedFont::pdfWidth(const FallbackFont &font, std::uint32_t glyph, double extra)
{
    return roundedWidth(font.advance(glyph) + extra);
}

file::CompositeFont EmbeddedFont::object() const
{
    const double scale = 1000.0 / m_font.unitsPerEm;
    auto scaled = [&](int value) {
        return std::lround(value * scale);
    };

    file::CompositeFont font;
    font.name = m_name;
    font.program = m_program;
    font.programLength = m_programLength;
    for (const int value : m_font.boundingBox)
        font.boundingBox.push_back(scaled(value));
    font.ascent = scaled(m_font.ascent);
    font.descent = scaled(m_font.descent);
    font.widths = m_widths;
    // CID -> glyph, two bytes each, big-endian.
    font.cidToGid.reserve(m_gids.size() * 2);
    for (const std::uint16_t gid : m_gids) {
        font.cidToGid += char(gid >> 8);
        font.cidToGid += char(gid & 0xFF);
    }

    // ToUnicode: one bfchar line per CID that stands for characters, at most 100 per block; the
    // others are left out, which readers take as no text.
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto entry = m_unicode.begin();
    while (entry != m_unicode.end()) {
        std::string block;
        int count = 0;
        for (; entry != m_unicode.end() && count < 100; ++entry, ++count)
            block += '<' + hex4(entry->first) + "> <" + utf16Hex(entry->second) + ">\n";
        cmap += std::to_string(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    font.toUnicode = file::deflate(cmap);
    font.cidToGid = file::deflate(font.cidToGid);
    return font;
}

} // namespace quillmark::pdf
