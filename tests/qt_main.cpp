// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include <QApplication>

#include <gtest/gtest.h>

// Widget suites need an application object, on Qt's offscreen platform.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // CTest sets the platform; a suite run by hand, maybe without a display, takes the same.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
