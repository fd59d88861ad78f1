// One QApplication on the offscreen platform for the rule and wiring tests.
#include "foundation/widgets/tests/OffscreenApplication.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    testsupport::OffscreenApplication::install("app_tests");

}  // namespace
