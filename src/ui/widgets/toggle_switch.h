#pragma once

// The on/off switch of the settings page and the dialogs: a rounded track with a round knob at its right end
// when on (dark-blue knob on a light-blue track) and at its left end when off (grey knob on a pale grey
// track). It is a checkable button, so Space toggles it and assistive tools see its state.

#include <QAbstractButton>

namespace quillmark {

class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int trackWidth = 36;
    static constexpr int trackHeight = 14;
    static constexpr int knobDiameter = 20;

    explicit ToggleSwitch(const QString &accessibleName, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the track and the knob are drawn, in the widget's coordinates.
    QRectF trackRect() const;
    QRectF knobRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hovered = false;
};

} // namespace quillmark
