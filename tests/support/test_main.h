#pragma once

// The main() of a widget test program: QTEST_MAIN's, ending the process itself under Wine.
//
// Under Wine 8 a widget program that has shown a stored streak, or waited on a slow folder, does
// not end once main() returns: while the process is taken down (the libraries' detach), its last
// thread waits for ever, and ctest would see a time-out after every case had passed. Every case has
// run and reported when qExec returns, so there the process ends at once with its result.

#include "support/host_tools.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace quillmark::testing {

inline int finishTestProgram(int result)
{
#ifdef Q_OS_WIN
    if (runningUnderWine()) {
        std::fflush(nullptr);
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    }
#endif
    return result;
}

} // namespace quillmark::testing

#define QUILLMARK_WIDGET_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        QTEST_DISABLE_KEYPAD_NAVIGATION                                                                      \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return quillmark::testing::finishTestProgram(QTest::qExec(&test, argc, argv));                       \
    }
