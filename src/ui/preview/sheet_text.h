#pragma once

// One paragraph of the report preview as a widget of its own (headings, header cells, the week
// summary): it takes the width its layout gives it and is as high as its wrapped text.

#include "ui/preview/sheet_paragraph.h"

#include <QWidget>

namespace quillmark {

class SheetText : public QWidget
{
    Q_OBJECT
public:
    // `alignment` places the lines: horizontally within the width, and vertically when the widget
    // is given more height than the text needs (Qt::AlignVCenter centres it).
    explicit SheetText(QList<SheetTextRun> runs, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop,
                       QWidget *parent = nullptr);
    SheetText(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);

    QString text() const { return m_paragraph.text(); }
    const QList<SheetTextRun> &runs() const { return m_paragraph.runs(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SheetParagraph m_paragraph;
    Qt::Alignment m_alignment;
};

} // namespace quillmark
