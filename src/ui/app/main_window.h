#pragma once

// The main window: a page stack whose bottom page is the home page (navigation panel and content
// area). Stacked pages are pushed over the whole window.

#include <QWidget>

namespace quillmark {

class HomePage;
class PageStack;

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    HomePage *homePage() const { return m_home; }
    PageStack *pageStack() const { return m_stack; }

private:
    PageStack *m_stack;
    HomePage *m_home;
};

} // namespace quillmark
