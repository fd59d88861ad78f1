// The damage-profiles window's rules: the vehicle stepping over a table of events (0, 1 and 3
// vehicles, kits missing or excluded), the camera it starts from and the display styles.
#include "damage/DamageProfilesRules.h"
#include "model/records/CameraSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace damageprofiles;

namespace {

// One character per vehicle: 'v' can be shown, 'x' excluded, '-' without a kit.
std::function<bool(int)> shownOf(const std::string& vehicles)
{
    return [vehicles](int position) { return vehicles.at(size_t(position)) == 'v'; };
}

struct StepCase {
    const char* vehicles;
    int current;
    int step;
    int expected;
};

}  // namespace

TEST(DamageProfilesStepping, NextAndPreviousWrapAndPassOverWhatCannotBeShown)
{
    const StepCase cases[] = {
        // No vehicles: nothing to show, whatever the step.
        {"", 0, 1, -1},
        {"", 0, -1, -1},
        {"", -1, 0, -1},
        // One vehicle: both buttons come back to it (it is drawn again).
        {"v", 0, 1, 0},
        {"v", 0, -1, 0},
        {"v", 0, 0, 0},
        // One vehicle that cannot be shown: the stepping ends at once.
        {"x", 0, 1, -1},
        {"-", 0, -1, -1},
        {"x", -1, 0, -1},
        // Three vehicles, all shown: steps and wrap-around both ways.
        {"vvv", 0, 1, 1},
        {"vvv", 1, 1, 2},
        {"vvv", 2, 1, 0},
        {"vvv", 0, -1, 2},
        {"vvv", 2, -1, 1},
        // Opening: the first vehicle that can be shown.
        {"vvv", 0, 0, 0},
        {"-xv", 0, 0, 2},
        {"x-v", -1, 0, 2},
        // A position outside the list starts from the first vehicle.
        {"vvv", 7, 1, 0},
        {"xvv", -3, -1, 1},
        // Excluded and missing kits passed over in the direction of the step.
        {"vxv", 0, 1, 2},
        {"vxv", 2, 1, 0},
        {"vxv", 0, -1, 2},
        {"v-x", 0, 1, 0},
        {"v-x", 0, -1, 0},
        {"-vx", 1, 1, 1},
        {"-vx", 1, -1, 1},
        {"x-v", 2, 1, 2},
        // None of the three can be shown: after one cycle the stepping ends.
        {"x-x", 0, 1, -1},
        {"x-x", 1, -1, -1},
        {"---", 2, 1, -1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(c.vehicles) + " from " + std::to_string(c.current) + " by " + std::to_string(c.step));
        const std::string vehicles = c.vehicles;
        int asked = 0;
        auto showable = shownOf(vehicles);
        const int stepped = steppedVehicle(c.current, c.step, int(vehicles.size()), [&](int position) {
            ++asked;
            return showable(position);
        });
        EXPECT_EQ(stepped, c.expected);
        EXPECT_LE(asked, int(vehicles.size())) << "each vehicle asked once at most";
    }
}

TEST(DamageProfilesCamera, TheResetCameraLooksAtTheOriginFromFrontRightAbove)
{
    CameraSetup setup;
    CameraEntry& camera = setup.currentCamera();
    camera.setDefaults("Playback");
    camera.orientation[0] = 17.0f;
    camera.selectedView = 3;
    resetCamera(camera);
    EXPECT_EQ(camera.position[0], 200.0f);
    EXPECT_EQ(camera.position[1], 160.0f);
    EXPECT_EQ(camera.position[2], -200.0f);
    for (float target : camera.orientation)
        EXPECT_EQ(target, 0.0f);
    EXPECT_EQ(camera.nearDistance, 2.0f);
    EXPECT_EQ(camera.farDistance, 5000.0f);
    EXPECT_EQ(camera.focalLength, 50.0f);
    EXPECT_EQ(camera.selectedView, 3) << "the eye and target choices stay";
    EXPECT_STREQ(camera.name, "Playback");
}

TEST(DamageProfilesDisplay, StylesAndLightModels)
{
    const struct {
        int style;
        DrawStyle draw;
        SoLightModel::Model light;
    } cases[] = {
        {0, DrawStyle::AsIs, SoLightModel::PHONG},      {1, DrawStyle::NoTexture, SoLightModel::BASE_COLOR},
        {2, DrawStyle::Line, SoLightModel::PHONG},      {3, DrawStyle::HiddenLine, SoLightModel::PHONG},
        {4, DrawStyle::Unchanged, SoLightModel::PHONG}, {-1, DrawStyle::Unchanged, SoLightModel::PHONG},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawStyleOf(c.style), c.draw) << c.style;
        EXPECT_EQ(lightModelOf(c.style), c.light) << c.style;
    }
}
