// Window tests run on a real X server (the virtual framebuffer of the test run), so the 3-D
// view draws and screenshots show what a user sees. One main for every window-test program.
#include "platform/GraphicsLibraries.h"

#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (the build does that) needs no window.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    qputenv("QT_QPA_PLATFORM", "xcb");
#ifdef VELDRA_WINDOW_TESTS_CORE_INPUT
    // A program whose tests turn the mouse wheel through the X server: without the X input
    // extension Qt takes the notches as buttons 4 and 5, as such a server delivers them.
    qputenv("QT_XCB_NO_XI2", "1");
#endif
    if (qgetenv("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "The window tests need an X server (DISPLAY is not set).\n");
        return 1;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int result = RUN_ALL_TESTS();
    // The application closes its display as it goes, and the GL driver a test drew with would be
    // unloaded with it: kept, so the leak check at exit can still name the library of what the
    // driver keeps (its suppression goes by library name).
    holdGraphicsLibraries();
    return result;
}
