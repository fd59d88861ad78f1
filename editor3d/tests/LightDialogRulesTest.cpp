// The light editor's rules: direction and angles, the controls each type enables, captions and
// sliders.
#include "editor3d/LightDialogRules.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSpotLight.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using editor3d::LightType;

// The functions tested here take radians; the tables write degrees and multiply by this.
constexpr float kDegree = static_cast<float>(M_PI / 180);

TEST(LightDialogRules, AnglesGiveTheDirectionAndTheOrientationGivesThemBack)
{
    // The rows follow x = cos(azimuth) cos(zenith), y = sin(azimuth) cos(zenith), z =
    // -sin(zenith). Azimuth turns from +x toward +y and a positive zenith tilts toward -z, so a
    // zenith of 0 lies in the xy plane. For -90 and -30 degrees this gives (0, -0.866, 0.5).
    struct {
        float azimuth, zenith;
        SbVec3f direction;
    } cases[] = {
        {0, 90 * kDegree, {0, 0, -1}},
        {90 * kDegree, 0, {0, 1, 0}},
        {0, 0, {1, 0, 0}},
        {180 * kDegree, 45 * kDegree, {-0.70710678f, 0, -0.70710678f}},
        {-90 * kDegree, -30 * kDegree, {0, -0.8660254f, 0.5f}},
    };
    for (const auto& c : cases) {
        const SbVec3f d = editor3d::lightDirection(c.azimuth, c.zenith);
        EXPECT_TRUE(d.equals(c.direction, 1e-5f)) << c.azimuth << " " << c.zenith;
        // The orientation that aims the light shines its own -z along the same direction, and
        // gives the angles back.
        float roll = 0, pitch = 0, yaw = 0;
        // The results come in the order roll, pitch, yaw, while lightAnglesOfOrientation below
        // takes yaw, pitch, roll. Aiming needs two angles only, so roll stays exactly 0.
        editor3d::lightOrientationOf(c.azimuth, c.zenith, roll, pitch, yaw);
        EXPECT_EQ(roll, 0.0f);
        float azimuth = 0, zenith = 0;
        editor3d::lightAnglesOfOrientation(yaw, pitch, roll, azimuth, zenith);
        EXPECT_NEAR(zenith, c.zenith, 1e-5f);
        // With a zenith of 90 degrees the light points along z whatever the azimuth is, so the
        // azimuth cannot be recovered and the first row skips this check. The others compare
        // directions rather than azimuths, since 180 and -180 degrees aim the same way.
        if (std::fabs(std::cos(c.zenith)) > 1e-3f) {
            const SbVec3f back = editor3d::lightDirection(azimuth, zenith);
            EXPECT_TRUE(back.equals(c.direction, 1e-5f)) << c.azimuth << " " << c.zenith;
        }
    }
}

TEST(LightDialogRules, TheTypeAndTheOnStateEnableTheControls)
{
    // A point light shines all round and has no direction to set, and only a spot light has the
    // spot controls. Switched off, even the choice of type is disabled.
    struct {
        bool on;
        LightType type;
        bool types, intensity, spot, direction;
    } cases[] = {
        {true, LightType::Directional, true, true, false, true},
        {true, LightType::Point, true, true, false, false},
        {true, LightType::Spot, true, true, true, true},
        {false, LightType::Spot, false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto enabled = editor3d::lightControlsEnabled(c.on, c.type);
        EXPECT_EQ(enabled.types, c.types);
        EXPECT_EQ(enabled.intensity, c.intensity);
        EXPECT_EQ(enabled.spot, c.spot) << static_cast<int>(c.type);
        EXPECT_EQ(enabled.direction, c.direction) << static_cast<int>(c.type);
    }
}

TEST(LightDialogRules, TypesCaptionsAndSliders)
{
    // No fixture does this here, and the database must be initialized before the first node is
    // made.
    SoDB::init();
    auto* directional = new SoDirectionalLight;
    auto* point = new SoPointLight;
    auto* spot = new SoSpotLight;
    for (SoLight* light : {static_cast<SoLight*>(directional), static_cast<SoLight*>(point), static_cast<SoLight*>(spot)})
        light->ref();
    EXPECT_EQ(editor3d::lightTypeOf(directional), LightType::Directional);
    EXPECT_EQ(editor3d::lightTypeOf(point), LightType::Point);
    EXPECT_EQ(editor3d::lightTypeOf(spot), LightType::Spot);
    // Without a light the answer is Directional, so a caller cannot tell null from a real
    // directional light by the type.
    EXPECT_EQ(editor3d::lightTypeOf(nullptr), LightType::Directional);
    for (SoLight* light : {static_cast<SoLight*>(directional), static_cast<SoLight*>(point), static_cast<SoLight*>(spot)})
        light->unref();

    // A unit of "*" means no unit, and the caption then leaves out the parentheses.
    EXPECT_EQ(editor3d::lightValueCaption("Intensity", "*"), "Intensity : ");
    EXPECT_EQ(editor3d::lightValueCaption("Cone", "deg"), "Cone (deg) : ");

    // A two-decimal format: position 75 shows 0.75; 0.3 typed puts the slider at 30.
    const int scale = editor3d::sliderScaleOfFormat("10.2f");
    // Two decimals in the format give 10 * 10 = 100 slider steps to one unit.
    EXPECT_EQ(scale, 100);
    EXPECT_DOUBLE_EQ(editor3d::sliderValueOf(75, scale), 0.75);
    EXPECT_EQ(editor3d::sliderPositionOf(0.3, scale), 30);
    // -0.019 * 100 is -1.9, which becomes -1; rounding would have given -2.
    EXPECT_EQ(editor3d::sliderPositionOf(-0.019, scale), -1) << "truncated toward zero";

    EXPECT_FALSE(editor3d::sliderUpdating());
    {
        // The guard marks an update for as long as it lives. The end of the nested one must not
        // clear the mark while the outer one is still there, or a slider change made after it
        // would look like the user's.
        editor3d::SliderUpdate updating;
        EXPECT_TRUE(editor3d::sliderUpdating());
        {
            editor3d::SliderUpdate nested;
            EXPECT_TRUE(editor3d::sliderUpdating());
        }
        EXPECT_TRUE(editor3d::sliderUpdating());
    }
    EXPECT_FALSE(editor3d::sliderUpdating());
}

}  // namespace
