// One QApplication on the offscreen platform for the rule and dialog tests, and the scene-graph
// classes the events' scenes are built of.
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "events_driver_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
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

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
