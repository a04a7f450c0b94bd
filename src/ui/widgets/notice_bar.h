#pragma once

// Notices: a short message in a bar at the bottom of the window that goes away by itself.

#include <QColor>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace quillmark {

class NoticeBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultDuration = 4000;

    QString text() const { return m_text; }
    int duration() const { return m_duration; }
    QColor background() const { return m_background; }

    // The notice on view in the window of `anyWidgetInWindow`, or null.
    static NoticeBar *current(const QWidget *anyWidgetInWindow);
    // Keeps the window's notice above everything else in it (dialogs opened after it included).
    static void keepAbove(QWidget *window);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoticeBar(QWidget *window, const QString &text, int milliseconds, const QColor &background);
    void place();

    QWidget *m_window;
    QString m_text;
    int m_duration;
    QColor m_background;
    QTextDocument m_document;
    QTimer m_timer;

    friend NoticeBar *showNotice(QWidget *, const QString &, int, std::optional<QColor>);
};

// Shows `text` (line breaks allowed) at the bottom of the window of `anyWidgetInWindow` for
// `milliseconds`, on `background` or the default dark grey. A new notice replaces the one on view.
// Assistive tools are told of it as an alert.
NoticeBar *showNotice(QWidget *anyWidgetInWindow, const QString &text,
                      int milliseconds = NoticeBar::defaultDuration, std::optional<QColor> background = {});

} // namespace quillmark
