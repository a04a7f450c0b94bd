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

    // Whether closing now would throw away edits: an open dialog's changed fields, or the settings
    // page's unsaved settings.
    bool hasUnsavedEdits() const;

protected:
    // With unsaved edits the window asks "Discard changes?" and stays open unless the answer is
    // "Discard".
    void closeEvent(QCloseEvent *event) override;

private:
    PageStack *m_stack;
    HomePage *m_home;
    bool m_discardConfirmed = false;
};

} // namespace quillmark
