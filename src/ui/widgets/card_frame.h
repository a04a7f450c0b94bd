#pragma once

// White rounded cards: the card area of a page (thin light-blue border, soft shadow) and the raised
// rows inside it. A row can be made clickable: it then takes the focus, answers Enter and Space,
// and tells assistive tools it is a button.

#include <QFrame>

namespace quillmark {

class CardFrame : public QFrame
{
    Q_OBJECT

public:
    enum class Style {
        Area, // a page's card area: radius 16, light-blue border, soft wide shadow
        Row,  // a raised row in a list: radius 12, hairline border, small shadow
    };

    explicit CardFrame(QWidget *parent = nullptr, Style style = Style::Area);

    Style style() const { return m_style; }
    int radius() const;

    // A clickable card needs an accessible name saying where it leads ("Open project Site Visit").
    void setClickable(bool clickable, const QString &accessibleName = {});
    bool isClickable() const { return m_clickable; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    Style m_style;
    bool m_clickable = false;
    bool m_pressed = false;
    bool m_hovered = false;
};

} // namespace quillmark
