#pragma once

// Notices: a short message in a bar at the bottom of the window that goes away by itself. A notice
// may offer actions (the "Undo" after a delete, "Open" and "Show in Folder" after a save): buttons at
// its right end, the first with a shortcut, that work while it shows.

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

namespace quillmark {

class NoticeBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultDuration = 4000;
    // Long enough to read the notice and reach its action.
    static constexpr int actionDuration = 10000;

    QString text() const { return m_text; }
    int duration() const { return m_duration; }
    QColor background() const { return m_background; }

    // The notice on view in the window of `anyWidgetInWindow`, or null.
    static NoticeBar *current(const QWidget *anyWidgetInWindow);
    // Keeps the window's notice above everything else in it (dialogs opened after it included).
    static void keepAbove(QWidget *window);

    // Gives the notice a button labelled `label` and the window-wide `shortcut`: either runs
    // `action` once and closes the notice.
    void setAction(const QString &label, const QKeySequence &shortcut, std::function<void()> action);
    // Adds a further button labelled `label`, after those there are: it runs `action` once and
    // closes the notice.
    void addAction(const QString &label, std::function<void()> action);
    // The first action's button, or null; every action's button, in their order.
    QPushButton *actionButton() const { return m_actions.isEmpty() ? nullptr : m_actions.first(); }
    const QList<QPushButton *> &actionButtons() const { return m_actions; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoticeBar(QWidget *window, const QString &text, int milliseconds, const QColor &background);
    void place();
    int textWidth() const;
    QPushButton *makeAction(const QString &label, std::function<void()> action,
                            const std::optional<QKeySequence> &shortcut);

    QWidget *m_window;
    QString m_text;
    int m_duration;
    QColor m_background;
    QTextDocument m_document;
    QTimer m_timer;
    QList<QPushButton *> m_actions;

    friend NoticeBar *showNotice(QWidget *, const QString &, int, std::optional<QColor>);
};

// Shows `text` (line breaks allowed) at the bottom of the window of `anyWidgetInWindow` for
// `milliseconds`, on `background` or the default dark grey. A new notice replaces the one on view.
// Assistive tools are told of it as an alert.
NoticeBar *showNotice(QWidget *anyWidgetInWindow, const QString &text,
                      int milliseconds = NoticeBar::defaultDuration, std::optional<QColor> background = {});

// Shows `text` with "Undo" (a button, and Ctrl+Z while the notice shows) that calls `undo`. The
// notice goes with `page` (a page that is closed can undo nothing).
NoticeBar *showUndoNotice(QWidget *page, const QString &text, std::function<void()> undo);

} // namespace quillmark
