// One QApplication on the offscreen platform for the tire dialogs' tests.
#include "foundation/widgets/tests/OffscreenApplication.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    testsupport::OffscreenApplication::install("editors_tire_dialog_tests");

}  // namespace
