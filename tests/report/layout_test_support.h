#pragma once

// Helpers for layout tests: a fixed-width font and readers that turn positioned page items back
// into lines of text.

#include "report/layout/block.h"
#include "report/layout/page.h"
#include "report/layout/text_encoding.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace quillmark::testing {

// Every byte is half the font size wide: a 10 pt text of n characters is 5n pt wide.
class FixedWidthMetrics final : public layout::FontMetrics
{
public:
    double advance(layout::FontWeight, unsigned char) const override { return 500; }
};

// The fixed-width font above for WinAnsi text, and a stand-in for the fallback fonts: every other
// character is a glyph of face 1, numbered by its code point and as wide as the font size;
// invisible characters take no room.
class WideScriptMetrics final : public layout::FontMetrics
{
public:
    double advance(layout::FontWeight, unsigned char) const override { return 500; }
    void shape(const QString &text, qsizetype begin, qsizetype end, layout::FontWeight, bool,
               std::vector<layout::ShapedGlyph> &out) const override
    {
        for (qsizetype i = begin; i < end;) {
            const auto cluster = static_cast<std::uint32_t>(i);
            char32_t cp = text.at(i).unicode();
            if (text.at(i).isHighSurrogate() && i + 1 < end) {
                cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            ++i;
            if (layout::winAnsiByte(cp))
                out.push_back({layout::kStandardFace, layout::winAnsiByte(cp), cluster, 500, 0, 0});
            else if (layout::isInvisible(cp))
                out.push_back({layout::kInvisibleFace, 0, cluster, 0, 0, 0});
            else
                out.push_back({1, std::uint32_t(cp), cluster, 1000, 0, 0});
        }
    }
};

// The text lines of a list of items, top to bottom, each line's pieces left to right. A
// placeholder box reads as U+25A1.
inline QStringList textLines(const std::vector<layout::PageItem> &items)
{
    std::map<long long, std::vector<std::pair<double, QString>>> lines; // keyed by baseline in 1/1000 pt
    for (const layout::PageItem &item : items) {
        if (const auto *text = std::get_if<layout::TextItem>(&item)) {
            lines[llround(text->baseline * 1000)].push_back(
                {text->x, text->face == layout::kStandardFace
                              ? QString::fromLatin1(text->bytes.data(), qsizetype(text->bytes.size()))
                              : text->text});
        } else if (const auto *box = std::get_if<layout::PlaceholderItem>(&item)) {
            // The box's bottom lies 0.2 font sizes under the baseline.
            lines[llround((box->y + box->height * 0.8) * 1000)].push_back({box->x, QStringLiteral("\u25A1")});
        }
    }
    QStringList result;
    for (auto &[baseline, pieces] : lines) {
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QString line;
        for (const auto &piece : pieces)
            line += piece.second;
        result << line;
    }
    return result;
}

// The lines a block draws at `width`.
inline QStringList drawnLines(const layout::Block &block, double width, const layout::FontMetrics &metrics)
{
    std::vector<layout::PageItem> items;
    block.draw(0, 0, width, metrics, items);
    return textLines(items);
}

template <typename T> std::vector<T> itemsOf(const std::vector<layout::PageItem> &items)
{
    std::vector<T> result;
    for (const layout::PageItem &item : items)
        if (const auto *value = std::get_if<T>(&item))
            result.push_back(*value);
    return result;
}

} // namespace quillmark::testing
