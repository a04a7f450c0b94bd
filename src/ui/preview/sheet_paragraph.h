#pragma once

// A paragraph of the report preview, drawn by the widget that holds it: text pieces, each with its
// own font and colour, wrapped as one paragraph to a given width. A "\n" inside a piece starts a
// new line. Words longer than the width are broken, so no text is cut off or widens the sheet.

#include <QColor>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPointF;
class QTextLayout;

namespace quillmark {

// A piece of a sheet paragraph in a Qt font and colour. The PDF's layout has its own run type
// (layout::TextRun) that carries the report's font styles instead.
struct SheetTextRun
{
    QString text;
    QFont font;
    QColor color;
};

class SheetParagraph
{
public:
    // The most characters a paragraph of the preview shows; the rest of a longer text is said in a
    // note at its end ("… 9,900,000 more characters, all in the saved PDF"). Laying out and drawing
    // a text of millions of characters would hold up the window for seconds.
    static constexpr qsizetype shownCharacters = 100'000;
    // The most lines: each is laid out on its own, and a text of tens of thousands of short lines
    // would hold up the window as long. The note then follows the last line shown.
    static constexpr qsizetype shownLines = 1'000;

    // `alignment` places the lines horizontally within the width.
    explicit SheetParagraph(QList<SheetTextRun> runs, Qt::Alignment alignment = Qt::AlignLeft);
    SheetParagraph(const QString &text, const QFont &font, const QColor &color);

    // The pieces joined, as shown.
    QString text() const;
    const QList<SheetTextRun> &runs() const { return m_runs; }

    // The height of the paragraph wrapped to `width` (rounded up to whole units).
    int heightForWidth(int width) const;
    // The width of its longest line when nothing is wrapped, and its height then.
    QSize naturalSize() const;
    int naturalWidth() const { return naturalSize().width(); }
    // A width that any text can be wrapped to: a few letters, or less for a short text.
    int minimumWidth() const;
    // Draws the paragraph wrapped to `width` with its top left corner at `topLeft`; when `exposed`
    // (in the painter's coordinates) is given, only its lines that reach into it.
    void draw(QPainter *painter, const QPointF &topLeft, int width, const QRectF *exposed = nullptr) const;

private:
    // The text laid out in lines `width` wide. Made when needed and not kept: a long report holds
    // tens of thousands of paragraphs, and only their heights are needed until they are drawn.
    // One layout for each line (between "\n"), placed one below the other.
    std::vector<std::unique_ptr<QTextLayout>> layoutAt(qreal width, qreal *height) const;
    // The same for the lines [first, last) of the text only, the first of them at `top`; only
    // measured, giving no layouts, with `measureOnly`.
    std::vector<std::unique_ptr<QTextLayout>> layoutLines(qreal width, qsizetype first, qsizetype last,
                                                          qreal top, qreal *height,
                                                          std::vector<qreal> *tops = nullptr,
                                                          bool measureOnly = false) const;

    QList<SheetTextRun> m_runs;
    Qt::Alignment m_alignment;
    mutable QSize m_naturalSize{-1, -1};
    // Heights for the last widths asked for: layouts ask for the same few widths over and over.
    mutable std::array<std::pair<int, int>, 3> m_heights{{{-1, 0}, {-1, 0}, {-1, 0}}};
    mutable std::size_t m_nextHeight = 0;
    // Where each line of the text (between "\n") starts when wrapped to `m_topsWidth`, and the height
    // after the last: a long text is drawn by laying out only the lines in view.
    mutable int m_topsWidth = -1;
    // Lays the text out at `width` for m_tops.
    void placeLines(int width) const;
    mutable std::vector<qreal> m_tops;
};

} // namespace quillmark
