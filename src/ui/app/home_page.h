#pragma once

// The bottom page of the window: the fixed navigation panel at the left and the content area that
// shows one top-level page (dashboard, projects, settings). Only the shown page exists.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace quillmark {

enum class Glyph : char16_t;

// One entry of the navigation panel: icon and label in white, a 24 % white background when selected.
class NavigationEntry : public QAbstractButton
{
    Q_OBJECT
public:
    NavigationEntry(Glyph icon, const QString &label, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    Glyph m_icon;
    bool m_selected = false;
    bool m_keyboardFocus = false;
};

class HomePage : public QWidget
{
    Q_OBJECT
public:
    enum PageIndex { Dashboard = 0, Projects = 1, Settings = 2 };

    explicit HomePage(QWidget *parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    // Selecting another entry discards the shown page and creates the selected one anew;
    // selecting the shown entry changes nothing. While the shown page holds unsaved edits (the
    // settings page), it first asks "Discard changes?" and changes nothing unless the answer is
    // "Discard".
    void setSelectedIndex(int index);

    // Whether the shown page holds edits that leaving it would throw away.
    bool hasUnsavedEdits() const;

    QWidget *currentPage() const { return m_page; }
    NavigationEntry *entry(int index) const;

    // Gives the keyboard focus to the first control of the shown page.
    void focusCurrentPage();

Q_SIGNALS:
    void pageChanged(QWidget *page);

private:
    NavigationEntry *menuButton(Glyph icon, int index, const QString &label);
    QWidget *createPage(int index, QWidget *parent);
    void showPage(int index);
    void select(int index);

    int m_selectedIndex = Dashboard;
    QList<NavigationEntry *> m_entries;
    QVBoxLayout *m_contentLayout = nullptr;
    QPointer<QWidget> m_page;
};

} // namespace quillmark
