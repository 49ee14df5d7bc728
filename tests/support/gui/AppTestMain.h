#pragma once

#include "gui/Application.h"
#include "support/TestHome.h"

#include <QtTest>

// POSTURA_TEST_MAIN with the program's own application object, for tests of what needs it
// (command line, instance check, dialog options).
#define POSTURA_TEST_APP_MAIN(TestClass)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        support::TestHome home;                                                                                        \
        gui::Application app(argc, argv);                                                                              \
        support::setApplicationIdentity();                                                                             \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
