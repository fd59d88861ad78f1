// One QApplication on the offscreen platform for the editors' tests.
#include "foundation/widgets/tests/OffscreenApplication.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    testsupport::OffscreenApplication::install("editors_tests");

}  // namespace
