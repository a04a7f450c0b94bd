#pragma once

// Base of the pages pushed over the window (project page, week page, report preview): a title bar
// in the primary colour with a back control, optional action buttons at its right, and a body.

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace quillmark {

class StackedPage : public QWidget
{
    Q_OBJECT
public:
    explicit StackedPage(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);

    // Adds an icon button at the right end of the title bar.
    void addTitleBarAction(QAbstractButton *button);

    QToolButton *backButton() const { return m_back; }

    // Gives the keyboard focus to the first control below the title bar, or the back control.
    void focusFirstControl();

Q_SIGNALS:
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The area below the title bar; subclasses put their content here.
    QVBoxLayout *bodyLayout() const { return m_body; }

private:
    QWidget *m_titleBar;
    QToolButton *m_back;
    QLabel *m_title;
    QHBoxLayout *m_actions;
    QVBoxLayout *m_body;
};

} // namespace quillmark
