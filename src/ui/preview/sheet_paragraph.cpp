#include "ui/preview/sheet_paragraph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <limits>

namespace quillmark {

SheetParagraph::SheetParagraph(QList<SheetTextRun> runs, Qt::Alignment alignment)
    : m_runs(std::move(runs)), m_alignment(alignment)
{
}

SheetParagraph::SheetParagraph(const QString &text, const QFont &font, const QColor &color)
    : SheetParagraph(QList<SheetTextRun>{{text, font, color}})
{
}

QString SheetParagraph::text() const
{
    QString text;
    for (const SheetTextRun &run : m_runs)
        text += run.text;
    return text;
}

std::unique_ptr<QTextLayout> SheetParagraph::layoutAt(qreal width, qreal *height) const
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const SheetTextRun &run : m_runs) {
        QTextCharFormat format;
        format.setFont(run.font);
        format.setForeground(run.color);
        formats.append({int(text.size()), int(run.text.size()), format});
        text += run.text;
    }
    // A line separator breaks the line inside the paragraph, as "\n" does in the stored texts.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(text, m_runs.isEmpty() ? QFont() : m_runs.first().font);
    layout->setFormats(formats);
    // As in the PDF: the text runs in the direction of its first strong letter, whatever the
    // program's own direction, and a right-to-left text that is not centred stands at the right.
    const bool rightToLeft = text.isRightToLeft();
    Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    if (!(horizontal & Qt::AlignHCenter))
        horizontal = (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    QTextOption option(horizontal);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);

    width = std::max<qreal>(width, 1);
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    if (height)
        *height = y;
    return layout;
}

int SheetParagraph::heightForWidth(int width) const
{
    for (const auto &[knownWidth, height] : m_heights) {
        if (knownWidth == width)
            return height;
    }
    qreal exact = 0;
    layoutAt(width, &exact);
    const int height = int(std::ceil(exact));
    m_heights[m_nextHeight] = {width, height};
    m_nextHeight = (m_nextHeight + 1) % m_heights.size();
    return height;
}

QSize SheetParagraph::naturalSize() const
{
    if (m_naturalSize.width() < 0) {
        // Lines as long as they like: the longest one.
        qreal height = 0;
        const auto layout = layoutAt(std::numeric_limits<int>::max() / 4, &height);
        qreal widest = 0;
        for (int i = 0; i < layout->lineCount(); ++i)
            widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
        m_naturalSize = QSize(int(std::ceil(widest)), int(std::ceil(height)));
    }
    return m_naturalSize;
}

int SheetParagraph::minimumWidth() const
{
    const QFont font = m_runs.isEmpty() ? QFont() : m_runs.first().font;
    const qreal em = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    return std::min(naturalWidth(), int(std::ceil(3 * em)));
}

void SheetParagraph::draw(QPainter *painter, const QPointF &topLeft, int width) const
{
    layoutAt(width, nullptr)->draw(painter, topLeft);
}

} // namespace quillmark
