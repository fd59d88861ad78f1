// The help's tests: the pages against the language file (no window), F1 over every control of the
// program's windows on the offscreen platform (registered with QT_QPA_PLATFORM=offscreen), and
// the help window through the X server (the xcb platform where no other is set).
#include "platform/GraphicsLibraries.h"

#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int result = RUN_ALL_TESTS();
    holdGraphicsLibraries();
    return result;
}
