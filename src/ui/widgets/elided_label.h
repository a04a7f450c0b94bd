#pragma once

// A one-line label that never asks for more width than it gets: a text too long for it ends in an
// ellipsis. text() stays the whole text; assistive tools read the whole text too.

#include <QLabel>

namespace quillmark {

class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    // The text as drawn at the current width.
    QString displayedText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quillmark
