// One QApplication on the offscreen platform for the rule and dialog tests, and the scene-graph
// classes the events' scenes are built of.
#include "foundation/widgets/tests/OffscreenApplication.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>

namespace {

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    testsupport::OffscreenApplication::install("events_setup_tests", {false, [] {
                                                                         SoDB::init();
                                                                         initKitClasses();
                                                                     }});

}  // namespace
