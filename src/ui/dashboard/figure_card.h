#pragma once

// One figure card of the dashboard: an icon on a tinted tile, the value in large figures, and
// the label below it ("Total Hours").

#include "ui/theme/icons.h"
#include "ui/widgets/card_frame.h"

class QLabel;

namespace quillmark {

class FigureCard : public CardFrame
{
    Q_OBJECT

public:
    FigureCard(const QString &label, const QString &value, Glyph icon, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    QString label() const { return m_label; }

private:
    QString m_label;
    QLabel *m_value;
};

} // namespace quillmark
