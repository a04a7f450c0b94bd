#pragma once

// Pages stacked over the whole window. The root (the home page) stays at the bottom; pushed pages
// cover it, and popping one destroys it and shows the page beneath exactly as it was left.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace quillmark {

class StackedPage;

class PageStack : public QWidget
{
    Q_OBJECT
public:
    explicit PageStack(QWidget *parent = nullptr);

    // The page stack that holds `widget`, or nullptr.
    static PageStack *of(const QWidget *widget);

    // `focusRoot` gives the root its keyboard focus when a page is closed over it and the control
    // that opened that page is gone; without it the root's first control takes it.
    void setRoot(QWidget *root, std::function<void()> focusRoot = {});
    // Takes ownership of `page` and shows it over everything. The rest of the gesture that opened it
    // (the second click of a double-click, a held key's repeats) does not reach it.
    void push(StackedPage *page);
    // Closes the top page (never the root) and returns to the one beneath.
    void pop();

    int depth() const; // pushed pages, the root not counted
    QWidget *top() const;

Q_SIGNALS:
    void topChanged(QWidget *top);

private:
    QStackedLayout *m_layout;
    QWidget *m_root = nullptr;
    // The control that opened each covered page's page above it, to take the focus back when that
    // page closes; its accessible name finds it again if the page rebuilt it meanwhile.
    struct Opener
    {
        QPointer<QWidget> widget;
        QString name;
    };
    QList<Opener> m_openers;
    std::function<void()> m_focusRoot;
};

} // namespace quillmark
