#pragma once

// An in-window modal dialog: a translucent barrier over the whole window with a white card in its
// centre. No nested event loop: the overlay opens, returns at once and reports its end by signals.

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace quillmark {

class ModalOverlay : public QWidget
{
    Q_OBJECT

public:
    // An overlay over the top-level window of `anyWidgetInWindow`. `accessibleName` names the
    // dialog for assistive tools (normally its title). The overlay deletes itself once closed.
    ModalOverlay(QWidget *anyWidgetInWindow, const QString &accessibleName);
    ~ModalOverlay() override;

    // The card's content and, below it, its row of buttons; the overlay takes ownership. The card
    // takes the content's fixed size, or its preferred size, plus the button row's, within the
    // window. When the window is too small for that, the content scrolls inside the card and the
    // button row stays in view at the card's foot.
    void setContent(QWidget *content, QWidget *buttonRow = nullptr);
    QWidget *content() const { return m_content; }
    QWidget *buttonRow() const { return m_buttonRow; }
    QWidget *card() const;
    // The card's height when the window has room for it, content and button row together; without
    // it the card takes their preferred heights.
    void setPreferredCardHeight(int height) { m_preferredHeight = height; }

    void setCardRadius(int radius);
    int cardRadius() const { return m_radius; }

    // The widget that gets the keyboard focus on opening; without one the card itself holds it,
    // so no field takes the focus by itself.
    void setInitialFocus(QWidget *widget) { m_initialFocus = widget; }

    // With this set, a click outside or Esc first asks "Discard changes?" while a field of the card
    // holds another text than when the overlay opened; without changes it closes at once.
    void setAsksBeforeDiscarding(bool asks) { m_asksBeforeDiscarding = asks; }
    bool asksBeforeDiscarding() const { return m_asksBeforeDiscarding; }
    // Whether a field of the card holds another text than when the overlay opened, and no save of
    // those texts is on its way.
    bool hasEdits() const;
    // While a save of the card's texts is on its way they count as kept: closing the window then
    // asks nothing (the program ends only once the save has landed).
    void setSaving(bool saving) { m_saving = saving; }
    bool isSaving() const { return m_saving; }

    // Shows the overlay on top of everything in the window except notices.
    void open();
    bool isOpen() const { return m_open; }

    // The open overlay on top in the window of `anyWidgetInWindow`, or null.
    static ModalOverlay *topmost(const QWidget *anyWidgetInWindow);

public Q_SLOTS:
    // Closes with accepted() (the dialog did what it is for).
    void accept();
    // Closes with dismissed() at once.
    void dismiss();
    // What a click on the barrier and Esc do: dismiss, after asking when edits would be lost.
    void requestDismiss();

Q_SIGNALS:
    void accepted();
    void dismissed();
    // After either of the above.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(bool accepted);
    void layoutCard();
    QList<QWidget *> focusableInCard() const;
    void keepFocusInside(QWidget *now);
    QStringList fieldTexts() const;

    QWidget *m_window;
    QWidget *m_card;
    QWidget *m_content = nullptr;
    QWidget *m_buttonRow = nullptr;
    QScrollArea *m_scroll;
    int m_preferredHeight = 0;
    QPointer<QWidget> m_initialFocus;
    QPointer<QWidget> m_previousFocus;
    QStringList m_openedWith; // the fields' texts on opening
    int m_radius = 20;
    bool m_asksBeforeDiscarding = false;
    bool m_saving = false;
    bool m_open = false;
    bool m_finished = false;
};

} // namespace quillmark
