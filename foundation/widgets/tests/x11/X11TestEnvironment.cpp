// One QApplication on the xcb platform for the widget tests that need a real window system:
// paint that reaches the X server, input that travels through it, focus and the clipboard.
// The test run provides the X server (DISPLAY); there is no window manager, which these tests
// do not need: without one Qt gives a window the input focus itself.
#include <QApplication>
#include <QFont>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class X11Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            std::fprintf(stderr, "These tests need an X server: run them under xvfb-run (scripts/test does).\n");
            std::exit(2);
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char name[] = "widgets_x11_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");  // as the program does right after making its application
        QApplication::setApplicationDisplayName(QStringLiteral("VELDRA"));
    }
    // The application stays until the process ends: deleting it unloads the platform plugin,
    // and the leak check at exit could then not name the libraries of what they keep.

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const g_x11Environment =
    ::testing::AddGlobalTestEnvironment(new X11Environment);

}  // namespace
