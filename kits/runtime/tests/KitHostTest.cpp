// The kits' host: an idle host until the application installs its own, and back after.
#include "FakeKitHost.h"

#include <gtest/gtest.h>

namespace {

TEST(KitHost, IdleUntilInstalledAndAfterRemoval)
{
    EXPECT_EQ(kitHost().viewMode(), 0);
    kitHost().notifyPosVelRoll(1.0f, true); // nothing open: nothing happens
    {
        FakeKitHost fake;
        fake.mode = 4;
        EXPECT_EQ(&kitHost(), &fake);
        EXPECT_EQ(kitHost().viewMode(), 4);
        kitHost().diagnostic("could not get shape node\n");
        kitHost().notifyPosVelYaw(-0.5f, false);
        kitHost().notifyPosVelDragFinished();
        EXPECT_EQ(fake.diagnostics, std::vector<std::string>{"could not get shape node\n"});
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"yaw -0.500", "drag finished"}));
    }
    EXPECT_EQ(kitHost().viewMode(), 0);
}

} // namespace
