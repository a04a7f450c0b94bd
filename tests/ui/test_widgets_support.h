#pragma once

// Shared by the widget tests: a shown, active window to put controls in, and small helpers to find
// controls the way assistive tools do (by accessible name) and to press keys on the focused one.

#include "ui/theme/app_theme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace quillmark::testing {

// A plain top-level window, shown and active, with one button that holds the focus before any
// dialog opens.
class TestWindow
{
public:
    explicit TestWindow(QSize size = {1000, 700})
    {
        window.setWindowTitle(QStringLiteral("Widget test"));
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        opener = new QPushButton(QStringLiteral("Opener"), &window);
        opener->setObjectName(QStringLiteral("opener"));
        layout->addWidget(opener);
        layout->addStretch();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        opener->setFocus();
    }

    QWidget window;
    QPushButton *opener = nullptr;
};

inline QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
    return interface ? interface->text(QAccessible::Name) : QString();
}

// The visible button named `name` under `root`, or null.
inline QAbstractButton *buttonNamed(QWidget *root, const QString &name)
{
    const auto buttons = root->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->isVisible() && accessibleName(button) == name)
            return button;
    }
    return nullptr;
}

// Sends the key to the widget that has the keyboard focus, as a keyboard would.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "no widget has the keyboard focus");
    QTest::keyClick(focus, key, modifiers);
}

// Every widget under `root` that a Tab can reach.
inline QList<QWidget *> tabReachable(QWidget *root)
{
    QList<QWidget *> result;
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
            !widget->focusProxy())
            result.append(widget);
    }
    return result;
}

inline void applyTheme()
{
    AppTheme::lightTheme().apply(*qApp);
}

} // namespace quillmark::testing
