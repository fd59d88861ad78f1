// The event set-up window tests run on a real X server (each test on one of its own), so the
// dialogs, the graph and the preview draw and pictures show what a user sees. The main is weak:
// another main of this test program, doing the same, may take its place.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

__attribute__((weak)) int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (the build does that) needs no window.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "The event set-up window tests need an X server (DISPLAY is not set).\n");
        return 1;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
