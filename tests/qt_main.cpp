#include <QApplication>

#include <gtest/gtest.h>

// Widget suites need an application object; the platform (offscreen) is set by CTest.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
