// main() of a window test program: the application set up as the programs set it up at start.
#pragma once

#include "gui/Localization.h"

#include <QApplication>
#include <QTest>

// Like QTEST_MAIN, with the fonts and language of both programs, so that the windows under
// test measure and speak as they do for their users.
#define VINTOR_GUI_TEST_MAIN(TestObject)                                                           \
    int main(int argc, char** argv) {                                                              \
        QApplication application(argc, argv);                                                      \
        setUpFontsAndLanguage(application);                                                        \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
