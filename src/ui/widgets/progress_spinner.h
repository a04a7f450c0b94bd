#pragma once

// An indeterminate circular progress spinner: an arc turning round while the widget is shown.

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace quillmark {

class ProgressSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressSpinner(const QColor &color, QWidget *parent = nullptr, int diameter = 40);

    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QVariantAnimation *m_turn;
};

} // namespace quillmark
