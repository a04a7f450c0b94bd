#pragma once

// The round floating action button, with an icon and optionally a label beside it (the extended
// form, "Save PDF"), floating over the bottom right corner of its parent.

#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

#include <functional>

namespace quillmark {

class NoticeBar;

class FloatingButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int diameter = 56;       // the round form
    static constexpr int extendedHeight = 48; // the labelled form

    // `accessibleName` says what the button does ("Add project"); with a label, the label is shown.
    FloatingButton(Glyph glyph, const QString &accessibleName, QWidget *parent = nullptr,
                   const QString &label = {});

    QString label() const { return text(); }
    Glyph glyph() const { return m_glyph; }
    void setColors(const QColor &background, const QColor &foreground);
    QColor backgroundColor() const { return m_background; }

    // Keeps the button `margin` from the bottom right corner of its parent, above its siblings, and
    // above the window's notice while one shows (the bar across the window's foot would cover it).
    void placeAtBottomRight(int margin = 24);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void reposition();
    // Watches the window the button is in for notices, and `notice` for where it stands.
    void watchWindow();
    void follow(NoticeBar *notice);

    Glyph m_glyph;
    QColor m_background;
    QColor m_foreground;
    int m_margin = -1;
    QPointer<QWidget> m_window;
    // Kept as a plain widget: a notice being destroyed is a NoticeBar no longer, and its last
    // events still reach the filter.
    QPointer<QWidget> m_notice;
    bool m_hovered = false;
};

// The round plus button of a list page, at the page's bottom right corner, named `accessibleName`.
// A click on it and Ctrl+N anywhere inside `page` both run `add`; the key runs it even while the
// button is disabled, so `add` decides for itself whether it may add now. `toolTip` names the key
// ("Add week (Ctrl+N)").
FloatingButton *makeAddButton(QWidget *page, const QString &accessibleName, const QString &toolTip,
                              std::function<void()> add);

} // namespace quillmark
