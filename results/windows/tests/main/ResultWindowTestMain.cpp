// The result-window tests run on a real X server (each test on one of its own). The X input
// extension is left off, so that Qt takes the wheel notches the tests send through the server as
// buttons 4 and 5, as a server without the extension delivers them; clicks and keys arrive alike.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (the build does that) needs no window.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_NO_XI2", "1");
    if (qgetenv("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "The result-window tests need an X server (DISPLAY is not set).\n");
        return 1;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
