// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "Application.h"

#include <gtest/gtest.h>

// Suites of the windows run in the program's own application object, which reports failures.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // CTest sets the platform; a suite run by hand, maybe without a display, takes the same.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ostrane::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
