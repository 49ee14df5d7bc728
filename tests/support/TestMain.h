/*
 * Two entry-point macros for test programs, one with a widget application and one with a core
 * application. Each makes the throw-away home first, so HOME and the XDG folders already point
 * into the temporary folder when the application object and the test class are built. The
 * organisation and application identity is set before the test class exists, since that identity
 * decides where the program's data folders lie. QTest::qExec then runs the test slots of the one
 * test-class instance, and its result becomes the process's exit code.
 */
#pragma once

#include "support/TestHome.h"

#include <QApplication>
#include <QtTest>

// Like QTEST_MAIN, with a private HOME and XDG folders made before the application object, so
// no test ever touches the real user's files, and the organisation and application names the
// program uses (they decide the data folders).
#define POSTURA_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        support::TestHome home;                                                                                        \
        QApplication app(argc, argv);                                                                                  \
        support::setApplicationIdentity();                                                                             \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

// The same order of steps for tests without widgets: a QCoreApplication, and no AA_Use96Dpi, which
// only the widget variant sets to fix the font resolution at 96 dpi.
#define POSTURA_TEST_CORE_MAIN(TestClass)                                                                              \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        support::TestHome home;                                                                                        \
        QCoreApplication app(argc, argv);                                                                              \
        support::setApplicationIdentity();                                                                             \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
