// One QApplication on the offscreen platform for the brake dialogs' tests.
#include "foundation/widgets/tests/OffscreenApplication.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    testsupport::OffscreenApplication::install("editors_brake_dialog_tests");

}  // namespace
