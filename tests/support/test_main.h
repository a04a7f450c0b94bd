/*
 * Expands to a complete program entry point that builds the application, then the test object,
 * runs its slots and hands the result back as the exit code, which is nonzero when a test fails.
 */
#pragma once

// The main() of a widget test program: QTEST_MAIN's, with the test's fixed font resolution.

#include <QApplication>
#include <QTest>

// Use it once per program, since it defines main(). The test object is declared after the
// application so that it is destroyed first, while widgets may still exist. At 96 DPI a 12 point
// font is 16 pixels on every screen.
#define QUILLMARK_WIDGET_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        QTEST_DISABLE_KEYPAD_NAVIGATION                                                                      \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
