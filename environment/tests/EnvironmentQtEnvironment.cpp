// One QApplication on the offscreen platform for every widget test.
#include "foundation/widgets/tests/OffscreenApplication.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    testsupport::OffscreenApplication::install("environment_tests", {true, {}});

}  // namespace
