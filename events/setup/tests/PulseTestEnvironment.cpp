// One QApplication on the offscreen platform for the pulse rule and dialog tests, and the
// scene-graph classes the preview is built of. Another environment of this test program may
// have made the application already; then it is used as it is.
#include "kits/scene/KitClasses.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/SoDB.h>
#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

namespace {

class PulseQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "events_setup_tests";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
        }
        std::setlocale(LC_NUMERIC, "C");
        SoDB::init();
        initKitClasses();
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const g_pulseQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new PulseQtEnvironment);

}  // namespace
