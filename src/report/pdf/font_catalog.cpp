#include "report/pdf/font_catalog.h"

#include "report/layout/line_breaks.h"
#include "report/layout/text_encoding.h"
#include "report/pdf/standard_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fribidi.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quillmark::pdf {

using layout::FaceId;
using layout::FontWeight;
using layout::ShapedGlyph;

namespace {

constexpr FaceId kFirstFace = 1;

// The fallback font list (fallback_fonts.txt), compiled in.
constexpr char kFontList[] =
#include "fallback_fonts.inc"
    ;

struct FontFile
{
    QString path; // under /usr/share/fonts/truetype, e.g. "noto/NotoSansThai-Regular.ttf"
};

// One line of the list: a regular file and a bold one (or the regular one drawn bold), and the
// code points it is opened for (none listed: any).
struct FontEntry
{
    int regular = -1; // index into the files
    int bold = -1;
    bool strokedBold = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool coversAny(const std::vector<char32_t> &codePoints) const
    {
        if (ranges.empty())
            return true;
        return std::any_of(codePoints.begin(), codePoints.end(), [&](char32_t cp) {
            return std::any_of(ranges.begin(), ranges.end(),
                               [cp](const auto &range) { return cp >= range.first && cp <= range.second; });
        });
    }
};

struct FontList
{
    std::vector<FontFile> files;
    std::vector<FontEntry> entries;
};

// Reads the compiled-in list; it is checked by the tests, so a malformed line is only skipped.
FontList parseFontList()
{
    FontList list;
    const QStringList lines = QString::fromUtf8(kFontList).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != 4)
            continue;
        FontEntry entry;
        entry.regular = int(list.files.size());
        list.files.push_back({fields[1]});
        if (fields[2] == QLatin1String("-")) {
            entry.bold = entry.regular;
            entry.strokedBold = true;
        } else {
            entry.bold = int(list.files.size());
            list.files.push_back({fields[2]});
        }
        if (fields[3] != QLatin1String("*")) {
            for (const QString &range : fields[3].split(QLatin1Char(','))) {
                const QStringList ends = range.split(QLatin1Char('-'));
                bool firstOk = false;
                bool lastOk = false;
                const uint first = ends.value(0).toUInt(&firstOk, 16);
                const uint last = ends.value(ends.size() - 1).toUInt(&lastOk, 16);
                if (firstOk && lastOk && first <= last)
                    entry.ranges.push_back({char32_t(first), char32_t(last)});
            }
        }
        list.entries.push_back(std::move(entry));
    }
    return list;
}

const FontList &fontList()
{
    static const FontList list = parseFontList();
    return list;
}

QString findFontFile(const FontFile &file)
{
    const QString fileName = QFileInfo(file.path).fileName();
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString programDir = QCoreApplication::applicationDirPath();
        candidates << programDir + QStringLiteral("/fonts/") + fileName
                   << programDir + QStringLiteral("/../share/quillmark/fonts/") + fileName;
    }
    candidates << QStringLiteral("/usr/share/fonts/truetype/") + file.path
               << QStringLiteral("/usr/local/share/fonts/") + fileName;
    for (const QString &candidate : candidates) {
        const QString path = QDir::cleanPath(candidate);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// Reads a big-endian signed number, as TrueType stores it: the bytes FF 38 give -200. The casts to
// unsigned char stop a negative low byte from overwriting the high one.
std::int16_t readInt16(const char *data)
{
    return static_cast<std::int16_t>((static_cast<unsigned char>(data[0]) << 8) |
                                     static_cast<unsigned char>(data[1]));
}

// Loads a TrueType font (with glyf outlines, which the PDF embeds as FontFile2); nullptr when the
// file is missing or of another kind.
std::unique_ptr<FallbackFont> loadFont(const FontFile &file)
{
    const QString path = findFontFile(file);
    if (path.isEmpty())
        return nullptr;
    hb_blob_t *blob = hb_blob_create_from_file_or_fail(QFile::encodeName(path).constData());
    if (!blob)
        return nullptr;
    hb_face_t *face = hb_face_create(blob, 0);
    // The face holds its own reference to the blob, so this drops only the local one.
    hb_blob_destroy(blob);
    hb_blob_t *glyf = hb_face_reference_table(face, HB_TAG('g', 'l', 'y', 'f'));
    hb_blob_t *head = hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned headLength = 0;
    const char *headData = hb_blob_get_data(head, &headLength);
    // A font with other outlines has no glyf table and is refused here. The length of head must be
    // known before the bounding box is read from its bytes 36 to 43.
    const bool usable = hb_blob_get_length(glyf) > 0 && headLength >= 54 && hb_face_get_glyph_count(face) > 0;
    auto font = std::make_unique<FallbackFont>();
    if (usable) {
        font->boundingBox = {readInt16(headData + 36), readInt16(headData + 38), readInt16(headData + 40),
                             readInt16(headData + 42)};
    }
    hb_blob_destroy(glyf);
    hb_blob_destroy(head);
    if (!usable) {
        hb_face_destroy(face);
        return nullptr;
    }
    font->path = path;
    font->face = face;
    font->unitsPerEm = std::max(1u, hb_face_get_upem(face));
    font->font = hb_font_create(face);
    // With the scale equal to the units per em, HarfBuzz answers in font units, which advance and
    // shapeRun convert to thousandths.
    hb_font_set_scale(font->font, int(font->unitsPerEm), int(font->unitsPerEm));
    // Must follow the scaling, because HarfBuzz ignores changes to an immutable font. From here on
    // threads can share it.
    hb_font_make_immutable(font->font);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font->font, &extents);
    font->ascent = extents.ascender;
    font->descent = extents.descender;

    char name[128] = {};
    unsigned length = sizeof name;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name);
    // Keeps only characters that need no escaping in a PDF name; if none are left, the file's base
    // name is used instead.
    for (const char *c = name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-')
            font->postScriptName.append(*c);
    if (font->postScriptName.isEmpty())
        font->postScriptName = QFileInfo(path).baseName().toLatin1();
    return font;
}

} // namespace

// With 2048 units per em, an advance of 1024 units gives 500.
double FallbackFont::advance(std::uint32_t glyph) const
{
    return hb_font_get_glyph_h_advance(font, glyph) * 1000.0 / unitsPerEm;
}

std::uint32_t FallbackFont::glyphOf(char32_t codePoint) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font, codePoint, &glyph) ? glyph : 0;
}

namespace {

void appendCoordinates(std::string &path, std::initializer_list<float> values, const char *op)
{
    char number[32];
    for (const float value : values) {
        // Plain decimals (PDF takes no exponents), to a hundredth of a font unit.
        int length = std::snprintf(number, sizeof number, "%.2f", double(value));
        while (length > 0 && number[length - 1] == '0')
            --length;
        if (length > 0 && number[length - 1] == '.')
            --length;
        path.append(number, std::size_t(length));
        path += ' ';
    }
    path += op;
    path += '\n';
}

hb_draw_funcs_t *outlineFunctions()
{
    static hb_draw_funcs_t *const functions = [] {
        hb_draw_funcs_t *f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(
            f,
            [](hb_draw_funcs_t *, void *path, hb_draw_state_t *, float x, float y, void *) {
                appendCoordinates(*static_cast<std::string *>(path), {x, y}, "m");
            },
            nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(
            f,
            [](hb_draw_funcs_t *, void *path, hb_draw_state_t *, float x, float y, void *) {
                appendCoordinates(*static_cast<std::string *>(path), {x, y}, "l");
            },
            nullptr, nullptr);
        // Quadratic curves reach us as cubic ones: HarfBuzz converts them when no function for
        // them is set.
        hb_draw_funcs_set_cubic_to_func(
            f,
            [](hb_draw_funcs_t *, void *path, hb_draw_state_t *, float x1, float y1, float x2, float y2,
               float x, float y, void *) {
                appendCoordinates(*static_cast<std::string *>(path), {x1, y1, x2, y2, x, y}, "c");
            },
            nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(
            f,
            [](hb_draw_funcs_t *, void *path, hb_draw_state_t *, void *) {
                *static_cast<std::string *>(path) += "h\n";
            },
            nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return functions;
}

} // namespace

std::string FallbackFont::outline(std::uint32_t glyph) const
{
    std::string path;
    hb_font_get_glyph_shape(font, glyph, outlineFunctions(), &path);
    return path;
}

struct FontCatalog::Private
{
    const FontList &list = fontList();
    std::unique_ptr<std::once_flag[]> loaded{new std::once_flag[list.files.size()]};
    std::vector<std::unique_ptr<FallbackFont>> fonts{list.files.size()};
    std::vector<FaceId> regular;
    std::vector<FaceId> bold;

    const FallbackFont *file(int index)
    {
        std::call_once(loaded[std::size_t(index)],
                       [&] { fonts[std::size_t(index)] = loadFont(list.files[std::size_t(index)]); });
        return fonts[std::size_t(index)].get();
    }

    // Face ids 1 to N are the regular faces of the N entries, N + 1 to 2N the bold ones.
    const FontEntry *entry(FaceId face, bool *bold = nullptr) const
    {
        const std::size_t count = list.entries.size();
        if (face < kFirstFace || face >= kFirstFace + 2 * count)
            return nullptr;
        const std::size_t index = face - kFirstFace;
        if (bold)
            *bold = index >= count;
        return &list.entries[index % count];
    }
};

FontCatalog::FontCatalog() : d(new Private)
{
    const std::size_t count = d->list.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        d->regular.push_back(static_cast<FaceId>(kFirstFace + i));
        d->bold.push_back(static_cast<FaceId>(kFirstFace + count + i));
    }
}

// The HarfBuzz objects are raw references that FallbackFont does not release itself. Entries are
// null for files that were never needed or failed to load.
FontCatalog::~FontCatalog()
{
    for (auto &font : d->fonts) {
        if (font) {
            hb_font_destroy(font->font);
            hb_face_destroy(font->face);
        }
    }
    delete d;
}

// The static is initialised once even when several threads arrive together. Creating the catalog
// opens no font file; that waits for font.
const FontCatalog &FontCatalog::instance()
{
    static const FontCatalog catalog;
    return catalog;
}

const std::vector<FaceId> &FontCatalog::fallbackFaces(FontWeight weight) const
{
    return weight == FontWeight::Bold ? d->bold : d->regular;
}

int FontCatalog::fileIndex(FaceId face) const
{
    bool bold = false;
    const FontEntry *entry = d->entry(face, &bold);
    if (!entry)
        return -1;
    return bold ? entry->bold : entry->regular;
}

const FallbackFont *FontCatalog::font(FaceId face) const
{
    const int file = fileIndex(face);
    return file < 0 ? nullptr : d->file(file);
}

bool FontCatalog::strokedBold(FaceId face) const
{
    bool bold = false;
    const FontEntry *entry = d->entry(face, &bold);
    return entry && bold && entry->strokedBold;
}

bool FontCatalog::opensFor(FaceId face, const std::vector<char32_t> &codePoints) const
{
    const FontEntry *entry = d->entry(face);
    return entry && entry->coversAny(codePoints);
}

namespace {

class ReportMetrics final : public layout::FontMetrics
{
public:
    double advance(FontWeight weight, unsigned char byte) const override
    {
        return kStandardFontWidths[weight == FontWeight::Bold ? 1 : 0][byte];
    }

    void shape(const QString &text, qsizetype begin, qsizetype end, FontWeight weight, bool rightToLeft,
               std::vector<ShapedGlyph> &out) const override
    {
        // A whole text recurs too (a task title typed every day): its glyphs are kept as well.
        // They depend on the text, the weight, the direction and the context HarfBuzz joins with.
        if (end - begin > kLongestCachedText) {
            shapeText(text, begin, end, weight, rightToLeft, out);
            return;
        }
        const std::pair<qsizetype, qsizetype> context = joiningContext(text, begin, end);
        const qsizetype contextBegin = context.first;
        const qsizetype contextEnd = context.second;
        const std::u16string key = cacheKey(
            {char16_t(weight), char16_t(rightToLeft), char16_t(begin - contextBegin), char16_t(end - begin)},
            text.constData() + contextBegin, contextEnd - contextBegin);
        appendCached(
            m_mutex, m_texts, key,
            [&] {
                std::vector<ShapedGlyph> shaped;
                shapeText(text, begin, end, weight, rightToLeft, shaped);
                for (ShapedGlyph &glyph : shaped)
                    glyph.cluster -= static_cast<std::uint32_t>(begin);
                return shaped;
            },
            static_cast<std::uint32_t>(begin), out);
    }

    std::uint32_t blankGlyph(FaceId face) const override
    {
        const FallbackFont *font = FontCatalog::instance().font(face);
        return font ? font->glyphOf(U' ') : 0;
    }

private:
    // HarfBuzz looks at up to five characters on either side of a run (for joining); a blank or a
    // line break ends what it can join with, so the context ends there.
    static std::pair<qsizetype, qsizetype> joiningContext(const QString &text, qsizetype begin, qsizetype end)
    {
        qsizetype contextBegin = begin;
        for (int n = 0; n < 5 && contextBegin > 0; ++n) {
            --contextBegin;
            const QChar c = text.at(contextBegin);
            if (c == QLatin1Char(' ') || c == QLatin1Char('\n'))
                break;
            if (c.isLowSurrogate() && contextBegin > 0 && text.at(contextBegin - 1).isHighSurrogate())
                --contextBegin;
        }
        qsizetype contextEnd = end;
        for (int n = 0; n < 5 && contextEnd < text.size(); ++n) {
            const QChar c = text.at(contextEnd);
            ++contextEnd;
            if (c == QLatin1Char(' ') || c == QLatin1Char('\n'))
                break;
            if (c.isHighSurrogate() && contextEnd < text.size() && text.at(contextEnd).isLowSurrogate())
                ++contextEnd;
        }
        return {contextBegin, contextEnd};
    }

    void shapeText(const QString &text, qsizetype begin, qsizetype end, FontWeight weight, bool rightToLeft,
                   std::vector<ShapedGlyph> &out) const
    {
        // Each grapheme (a character with its marks) goes whole to one face. A word (between two
        // break opportunities) that needs a fallback font for any of its letters goes whole to
        // the first fallback face that holds them all, so that the letters of a word never mix
        // typefaces; only when no face holds them all does each grapheme go its own way.
        // Neighbours that go to the same face are shaped together.
        struct Grapheme
        {
            qsizetype begin;
            FaceId face;
        };
        std::vector<Grapheme> pieces;
        std::vector<char32_t> codePoints;
        {
            qsizetype at = begin;
            for (const qsizetype graphemeEnd :
                 layout::graphemeEnds(QStringView(text).mid(begin, end - begin))) {
                const qsizetype next = std::min(end, std::max(at + 1, begin + graphemeEnd));
                if (at >= end)
                    break;
                pieces.push_back({at, cachedFaceFor(text, at, next, weight, rightToLeft, codePoints)});
                at = next;
            }
        }
        // Words end at the break opportunities (the paragraph has found them for its whole text,
        // which is most often this one).
        const qsizetype length = end - begin;
        const std::vector<bool> breaks =
            layout::lineBreakOpportunities(begin == 0 && end == text.size() ? text : text.mid(begin, length));
        qsizetype boundary = 0; // from `begin`
        std::size_t piece = 0;
        for (qsizetype wordBegin = begin; wordBegin < end && piece < pieces.size();) {
            do
                ++boundary;
            while (boundary < length && !breaks[std::size_t(boundary)]);
            const qsizetype wordEnd = std::min(end, begin + boundary);
            std::size_t last = piece;
            bool fallback = false;
            while (last < pieces.size() && pieces[last].begin < wordEnd) {
                fallback = fallback || (pieces[last].face != layout::kStandardFace &&
                                        pieces[last].face != layout::kInvisibleFace);
                ++last;
            }
            if (fallback && last - piece > 1) {
                // Blanks and invisible characters keep their own face; so do brackets in
                // right-to-left text, which are drawn mirrored on their own and read back better
                // apart from the letters they enclose.
                auto keepsOwnFace = [&](char32_t cp) {
                    FriBidiChar mirror = 0;
                    return cp == U' ' || layout::isInvisible(cp) ||
                           (rightToLeft && fribidi_get_mirror_char(cp, &mirror));
                };
                codePoints.clear();
                for (qsizetype i = pieces[piece].begin; i < wordEnd;) {
                    const char32_t cp = layout::codePointAt(text, i, end);
                    if (!keepsOwnFace(cp))
                        codePoints.push_back(cp);
                }
                const FaceId face =
                    codePoints.empty() ? layout::kNoFace : cachedWholeWordFace(weight, codePoints);
                if (face != layout::kNoFace) {
                    for (std::size_t p = piece; p < last; ++p) {
                        qsizetype at = pieces[p].begin;
                        const qsizetype pieceEnd = p + 1 < pieces.size() ? pieces[p + 1].begin : end;
                        const char32_t first = layout::codePointAt(text, at, end);
                        if (!(at == pieceEnd && keepsOwnFace(first)))
                            pieces[p].face = face;
                    }
                }
            }
            piece = last;
            wordBegin = wordEnd;
        }
        qsizetype runBegin = begin;
        for (std::size_t p = 1; p <= pieces.size(); ++p) {
            if (p == pieces.size() || pieces[p].face != pieces[p - 1].face) {
                const qsizetype runEnd = p == pieces.size() ? end : pieces[p].begin;
                shapeRun(text, runBegin, runEnd, pieces[p - 1].face, weight, rightToLeft, out);
                runBegin = runEnd;
            }
        }
    }

    // Words and graphemes recur all through a report, and so do the runs shaped: what is worked
    // out for them is kept, by their text (and what else it depends on), for the next time. The
    // caches are shared by all threads; each is emptied when what it holds (its keys' code units
    // and its glyphs, some 30 bytes each) reaches a limit, so that it never holds more than about
    // 8 MB however many reports are made.
    static constexpr std::size_t kCacheLimit = std::size_t(1) << 18;
    // Runs longer than this are shaped afresh each time: long runs seldom recur.
    static constexpr qsizetype kLongestCachedRun = 256;
    static constexpr qsizetype kLongestCachedText = 2048;

    template <typename Value> struct Cache
    {
        std::unordered_map<std::u16string, Value> map;
        std::size_t held = 0;
    };

    // What an entry holds beside its key, in the same units (a map entry is some 60 bytes).
    static std::size_t sizeOf(FaceId) { return 2; }
    static std::size_t sizeOf(const std::vector<ShapedGlyph> &glyphs) { return glyphs.size() + 2; }

    template <typename Value, typename Make>
    static Value cached(std::mutex &mutex, Cache<Value> &cache, const std::u16string &key, Make &&make)
    {
        {
            const std::lock_guard lock(mutex);
            if (const auto found = cache.map.find(key); found != cache.map.end())
                return found->second;
        }
        Value value = make();
        const std::size_t size = key.size() + sizeOf(value);
        const std::lock_guard lock(mutex);
        if (cache.held + size > kCacheLimit) {
            cache.map.clear();
            cache.held = 0;
        }
        if (cache.map.emplace(key, value).second)
            cache.held += size;
        return value;
    }

    // Appends the glyphs kept for `key` (made by `make` when none are) to `out`, each cluster moved
    // on by `offset`: copied once, while the cache is held.
    template <typename Make>
    static void appendCached(std::mutex &mutex, Cache<std::vector<ShapedGlyph>> &cache,
                             const std::u16string &key, Make &&make, std::uint32_t offset,
                             std::vector<ShapedGlyph> &out)
    {
        auto append = [&](const std::vector<ShapedGlyph> &glyphs) {
            out.reserve(out.size() + glyphs.size());
            for (ShapedGlyph glyph : glyphs) {
                glyph.cluster += offset;
                out.push_back(glyph);
            }
        };
        {
            const std::lock_guard lock(mutex);
            if (const auto found = cache.map.find(key); found != cache.map.end()) {
                append(found->second);
                return;
            }
        }
        std::vector<ShapedGlyph> made = make();
        append(made);
        const std::size_t size = key.size() + sizeOf(made);
        const std::lock_guard lock(mutex);
        if (cache.held + size > kCacheLimit) {
            cache.map.clear();
            cache.held = 0;
        }
        if (cache.map.emplace(key, std::move(made)).second)
            cache.held += size;
    }

    static std::u16string cacheKey(std::initializer_list<char16_t> head, const QChar *text, qsizetype length)
    {
        std::u16string key(head);
        key.append(reinterpret_cast<const char16_t *>(text), std::size_t(length));
        return key;
    }

    FaceId cachedFaceFor(const QString &text, qsizetype begin, qsizetype end, FontWeight weight,
                         bool rightToLeft, std::vector<char32_t> &codePoints) const
    {
        const std::u16string key =
            cacheKey({char16_t(weight), char16_t(rightToLeft)}, text.constData() + begin, end - begin);
        return cached(m_mutex, m_graphemeFaces, key, [&] {
            codePoints.clear();
            for (qsizetype i = begin; i < end;)
                codePoints.push_back(layout::codePointAt(text, i, end));
            return faceFor(weight, codePoints, rightToLeft);
        });
    }

    FaceId cachedWholeWordFace(FontWeight weight, const std::vector<char32_t> &codePoints) const
    {
        std::u16string key{char16_t(weight)};
        for (const char32_t cp : codePoints) {
            if (QChar::requiresSurrogates(cp)) {
                key.push_back(QChar::highSurrogate(cp));
                key.push_back(QChar::lowSurrogate(cp));
            } else {
                key.push_back(char16_t(cp));
            }
        }
        return cached(m_mutex, m_wordFaces, key, [&] { return wholeWordFace(weight, codePoints); });
    }

    FaceId faceFor(FontWeight weight, const std::vector<char32_t> &codePoints, bool rightToLeft) const
    {
        // In right-to-left text a bracket (or any character with a mirror image) is drawn
        // mirrored, which the standard fonts cannot do by byte: a fallback font draws it, shaped
        // right to left, and the text layer still reads the character typed.
        const bool mirrored =
            rightToLeft && std::any_of(codePoints.begin(), codePoints.end(), [](char32_t cp) {
                FriBidiChar mirror = 0;
                return fribidi_get_mirror_char(cp, &mirror) != 0;
            });
        if (!mirrored && std::all_of(codePoints.begin(), codePoints.end(),
                                     [](char32_t cp) { return layout::winAnsiByte(cp); }))
            return layout::kStandardFace;
        if (std::all_of(codePoints.begin(), codePoints.end(), layout::isInvisible))
            return layout::kInvisibleFace;
        const FontCatalog &catalog = FontCatalog::instance();
        // A grapheme no face holds whole (a letter with a mark no font has) is a box: drawn in
        // the face of its letter, the mark would be a gap.
        for (const FaceId face : catalog.fallbackFaces(weight)) {
            if (!catalog.opensFor(face, codePoints))
                continue;
            const FallbackFont *font = catalog.font(face);
            if (!font)
                continue;
            bool all = true;
            for (const char32_t cp : codePoints)
                all = all && (layout::isInvisible(cp) || font->glyphOf(cp) != 0);
            if (all)
                return face;
        }
        return layout::kNoFace;
    }

    // The first fallback face meant for some of a word's characters that holds them all, or
    // kNoFace.
    FaceId wholeWordFace(FontWeight weight, const std::vector<char32_t> &codePoints) const
    {
        const FontCatalog &catalog = FontCatalog::instance();
        for (const FaceId face : catalog.fallbackFaces(weight)) {
            if (!catalog.opensFor(face, codePoints))
                continue;
            const FallbackFont *font = catalog.font(face);
            if (font && std::all_of(codePoints.begin(), codePoints.end(),
                                    [font](char32_t cp) { return font->glyphOf(cp) != 0; }))
                return face;
        }
        return layout::kNoFace;
    }

    void shapeRun(const QString &text, qsizetype begin, qsizetype end, FaceId face, FontWeight weight,
                  bool rightToLeft, std::vector<ShapedGlyph> &out) const
    {
        if (face == layout::kStandardFace) {
            // Every character of the WinAnsi set (line breaks and controls are never shaped) is a
            // grapheme of its own: one glyph each.
            for (qsizetype at = begin; at < end; ++at) {
                const unsigned char byte = layout::winAnsiByte(text.at(at).unicode());
                out.push_back({face, byte, static_cast<std::uint32_t>(at),
                               static_cast<float>(advance(weight, byte)), 0, 0});
            }
            return;
        }
        if (face == layout::kNoFace || face == layout::kInvisibleFace) {
            // One glyph per code point in the standard fonts, one per grapheme otherwise.
            qsizetype at = begin;
            for (const qsizetype graphemeEnd :
                 layout::graphemeEnds(QStringView(text).mid(begin, end - begin))) {
                if (at >= end)
                    break;
                const qsizetype next = std::min(end, std::max(at + 1, begin + graphemeEnd));
                if (face != layout::kStandardFace) {
                    out.push_back({face, 0, static_cast<std::uint32_t>(at), 0, 0, 0});
                } else {
                    for (qsizetype i = at; i < next; ++i) {
                        const unsigned char byte = layout::winAnsiByte(text.at(i).unicode());
                        out.push_back({face, byte, static_cast<std::uint32_t>(at),
                                       static_cast<float>(advance(weight, byte)), 0, 0});
                    }
                }
                at = next;
            }
            return;
        }
        const std::pair<qsizetype, qsizetype> context = joiningContext(text, begin, end);
        const qsizetype contextBegin = context.first;
        const qsizetype contextEnd = context.second;
        const auto shapeNow = [&] {
            return shapeWithHarfBuzz(text, contextBegin, contextEnd, begin, end, face, rightToLeft);
        };
        if (end - begin <= kLongestCachedRun) {
            const std::u16string key = cacheKey({char16_t(face), char16_t(rightToLeft),
                                                 char16_t(begin - contextBegin), char16_t(end - begin)},
                                                text.constData() + contextBegin, contextEnd - contextBegin);
            appendCached(m_mutex, m_runs, key, shapeNow, static_cast<std::uint32_t>(begin), out);
            return;
        }
        for (ShapedGlyph glyph : shapeNow()) {
            glyph.cluster += static_cast<std::uint32_t>(begin);
            out.push_back(glyph);
        }
    }

    // HarfBuzz takes time that grows with the square of the number of marks on one letter; as
    // Unicode's Stream-Safe Text Format does, a COMBINING GRAPHEME JOINER goes after every 30
    // marks (characters with a combining class) in a row. It is given to HarfBuzz only: the text,
    // and so the text layer, stays as typed.
    static constexpr int kLongestMarkRun = 30;
    static constexpr char32_t kGraphemeJoiner = 0x034F;

    static bool hasLongMarkRun(const QString &text, qsizetype begin, qsizetype end)
    {
        int marks = 0;
        for (qsizetype i = begin; i < end;) {
            marks = QChar::combiningClass(layout::codePointAt(text, i, end)) != 0 ? marks + 1 : 0;
            if (marks > kLongestMarkRun)
                return true;
        }
        return false;
    }

    // Shapes text[begin, end) in one face, with text[contextBegin, contextEnd) around it as
    // context; the glyphs' clusters are counted from `begin`.
    static std::vector<ShapedGlyph> shapeWithHarfBuzz(const QString &text, qsizetype contextBegin,
                                                      qsizetype contextEnd, qsizetype begin, qsizetype end,
                                                      FaceId face, bool rightToLeft)
    {
        std::vector<ShapedGlyph> out;
        const FallbackFont *font = FontCatalog::instance().font(face);
        hb_buffer_t *buffer = hb_buffer_create();
        // With joiners put in, the text goes to HarfBuzz as code points, and the code unit each
        // came from (for a joiner: the mark before it) gives back the clusters.
        const bool joiners = hasLongMarkRun(text, begin, end);
        std::vector<std::uint32_t> codePoints;
        std::vector<qsizetype> unitOf;
        if (joiners) {
            std::size_t itemBegin = 0;
            std::size_t itemEnd = 0;
            int marks = 0;
            for (qsizetype i = contextBegin; i < contextEnd;) {
                if (i == begin)
                    itemBegin = codePoints.size();
                const qsizetype at = i;
                const char32_t cp = layout::codePointAt(text, i, at < end ? end : contextEnd);
                const bool inItem = at >= begin && at < end;
                marks = inItem && QChar::combiningClass(cp) != 0 ? marks + 1 : 0;
                if (marks > kLongestMarkRun) {
                    codePoints.push_back(kGraphemeJoiner);
                    unitOf.push_back(unitOf.back());
                    marks = 1;
                }
                codePoints.push_back(cp);
                unitOf.push_back(at);
                if (i == end)
                    itemEnd = codePoints.size();
            }
            hb_buffer_add_codepoints(buffer, codePoints.data(), int(codePoints.size()), unsigned(itemBegin),
                                     int(itemEnd - itemBegin));
        } else {
            hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t *>(text.utf16()) + contextBegin,
                                int(contextEnd - contextBegin), unsigned(begin - contextBegin),
                                int(end - begin));
        }
        hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        // A fixed language, so that the user's locale never changes the glyphs.
        hb_buffer_set_language(buffer, hb_language_from_string("und", -1));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font->font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t *position = hb_buffer_get_glyph_positions(buffer, &count);
        const double scale = 1000.0 / font->unitsPerEm;
        const auto offset = static_cast<unsigned>(begin - contextBegin);
        std::vector<std::uint32_t> cluster(count); // counted from `begin`
        for (unsigned g = 0; g < count; ++g)
            cluster[g] = joiners ? static_cast<std::uint32_t>(unitOf[info[g].cluster] - begin)
                                 : info[g].cluster - offset;
        // A joiner is drawn as an invisible blank with no advance: it is left out.
        const std::uint32_t hidden = joiners ? font->glyphOf(U' ') : 0;
        auto leftOut = [&](unsigned g) {
            return joiners && info[g].codepoint == hidden && position[g].x_advance == 0 &&
                   position[g].x_offset == 0 && position[g].y_offset == 0;
        };
        // HarfBuzz gives right-to-left text in drawing order; the layout takes clusters in reading
        // order, each cluster's glyphs in drawing order.
        std::vector<std::pair<unsigned, unsigned>> clusters; // (first glyph, count) in drawing order
        for (unsigned g = 0; g < count; ++g) {
            if (clusters.empty() || cluster[g] != cluster[clusters.back().first])
                clusters.push_back({g, 0});
            ++clusters.back().second;
        }
        if (rightToLeft)
            std::reverse(clusters.begin(), clusters.end());
        out.reserve(count);
        for (const auto &[start, length] : clusters) {
            for (unsigned g = start; g < start + length; ++g) {
                if (leftOut(g) && length > 1)
                    continue;
                out.push_back({face, info[g].codepoint, cluster[g],
                               static_cast<float>(position[g].x_advance * scale),
                               static_cast<float>(position[g].x_offset * scale),
                               static_cast<float>(position[g].y_offset * scale)});
            }
        }
        hb_buffer_destroy(buffer);
        return out;
    }

    mutable std::mutex m_mutex;
    mutable Cache<FaceId> m_graphemeFaces; // weight, direction, grapheme
    mutable Cache<FaceId> m_wordFaces;     // weight, code points
    // face, direction, context before, length, text with context -> glyphs
    mutable Cache<std::vector<ShapedGlyph>> m_runs;
    // weight, direction, context before, length, text with context -> glyphs
    mutable Cache<std::vector<ShapedGlyph>> m_texts;
};

} // namespace

// The metrics object has no fields of its own; the loaded fonts are shared through the catalog.
const layout::FontMetrics &reportMetrics()
{
    static const ReportMetrics metrics;
    return metrics;
}

} // namespace quillmark::pdf
