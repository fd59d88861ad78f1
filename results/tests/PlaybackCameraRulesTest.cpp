// The playback interval's rounding and the camera set-up dialogs' rules without widgets.
#include "results/CameraSetupRules.h"
#include "foundation/PlaybackStep.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(PlaybackOptionsRules, ShortIntervalsBecomeWholeFractionsAndTheCaseStepIsNeverInfinite)
{
    struct Case {
        double typed;
        double interval;
        double caseStep;
    };
    const Case cases[] = {
        {0.04, 1.0 / 25, 1.0 / 25},
        {0.033, 1.0 / 30, 1.0 / 30},
        {0.07, 1.0 / 14, 1.0 / 14},
        {0.1, 0.1, 0.1},
        // Longer intervals stay as typed; the case steps by a whole fraction of a second.
        {0.3, 0.3, 1.0 / 3},
        {2.0, 2.0, 1.0},
        // Beyond 2 s the nearest whole number of steps per second is 0: the step stays 1 s.
        {3.0, 3.0, 1.0},
        {0.001, 0.001, 0.001},
    };
    for (const Case& c : cases) {
        const playbackoptions::PlaybackStep step = playbackoptions::stepForInterval(c.typed);
        EXPECT_FLOAT_EQ(step.interval, float(c.interval)) << c.typed;
        EXPECT_FLOAT_EQ(step.caseStep, float(c.caseStep)) << c.typed;
    }
}

TEST(PlaybackOptionsRules, OnlyARealChangeRefillsTheOutputWindows)
{
    EXPECT_FALSE(playbackoptions::intervalChanged(0.04f, 0.04f));
    EXPECT_FALSE(playbackoptions::intervalChanged(0.04f, 0.040005f));
    EXPECT_TRUE(playbackoptions::intervalChanged(0.04f, 0.05f));
}

void nameCamera(CameraEntry& camera, const char* name)
{
    std::memset(camera.name, 0, sizeof camera.name);
    std::strncpy(camera.name, name, sizeof camera.name - 1);
}

// A set of the named cameras, the first current.
CameraSetup setupOf(std::initializer_list<const char*> names)
{
    CameraSetup setup;
    int i = 0;
    for (const char* name : names) {
        setup.setCameraAndCount(i, -1);
        nameCamera(setup.camera(i), name);
        setup.camera(i).position[0] = float(100 * (i + 1));
        ++i;
    }
    setup.setCount(i);
    setup.setCurrent(0);
    return setup;
}

CameraFieldValues valuesAt(float x)
{
    CameraFieldValues values;
    values.eye[0] = x;
    values.eye[1] = 2;
    values.eye[2] = -300;
    values.lookAt[2] = 5;
    values.nearDistance = 10;
    values.farDistance = 5000;
    values.focalLength = 35;
    values.viewFrom = 1;
    values.lookAtObject = 2;
    values.lookAtName = "Truck two";
    return values;
}

TEST(CameraSetupRules, TheListShowsTheEditedViewFirstAndMapsRowsToCameras)
{
    CameraSetupEditor editor(setupOf({"Front", "Side"}), false);
    EXPECT_EQ(editor.listEntries("Edited View"), (std::vector<std::string>{"Front", "Side"}));
    EXPECT_EQ(editor.selectedRow(), 0);
    editor.selectRow(1);
    EXPECT_EQ(editor.working().current(), 1);

    // A value changed by the user: the edited view comes first and is selected.
    editor.markEdited();
    EXPECT_EQ(editor.listEntries("Edited View"), (std::vector<std::string>{"Edited View", "Front", "Side"}));
    EXPECT_TRUE(editor.edited());
    EXPECT_EQ(editor.selectedRow(), 0);
    EXPECT_EQ(editor.cameraOfRow(0), -1);
    EXPECT_EQ(editor.cameraOfRow(2), 1);
    // The edited view starts as a copy of the camera shown, lens and all.
    EXPECT_FLOAT_EQ(editor.working().freeCamera().position[0], 200);
    EXPECT_FLOAT_EQ(editor.working().freeCamera().heightAngle, editor.working().camera(1).heightAngle);
    // The edits went to the free camera, not to the camera that was current.
    editor.storeFields(valuesAt(7));
    EXPECT_FLOAT_EQ(editor.working().freeCamera().position[0], 7);
    EXPECT_FLOAT_EQ(editor.working().camera(1).position[0], 200);
    editor.selectRow(2);
    EXPECT_EQ(editor.working().current(), 1);
    EXPECT_FLOAT_EQ(editor.fields().eye[0], 200);

    // A damage-studio window always shows its first camera.
    CameraSetupEditor studio(setupOf({"Front", "Side"}), false, true);
    studio.markEdited();
    EXPECT_EQ(studio.working().current(), 0);
    EXPECT_FALSE(studio.canSave());
}

TEST(CameraSetupRules, SavingUnderAnExistingNameOverwritesThatCamera)
{
    CameraSetupEditor editor(setupOf({"Front", "Side"}), false);
    editor.listEntries("Edited View");
    editor.selectRow(0);
    EXPECT_EQ(editor.save("Side", valuesAt(42)), 1);
    EXPECT_EQ(editor.working().count(), 2);
    EXPECT_EQ(editor.working().current(), 1);
    EXPECT_FLOAT_EQ(editor.working().camera(1).position[0], 42);
    EXPECT_FLOAT_EQ(editor.working().camera(1).focalLength, 35);
    EXPECT_STREQ(editor.working().camera(1).text, "Truck two");
    EXPECT_EQ(editor.working().camera(1).selectedView, 1);
    EXPECT_EQ(editor.working().camera(1).viewValue, 2);
    EXPECT_FLOAT_EQ(editor.working().camera(0).position[0], 100) << "the selected camera keeps its values";
    // A name differing only in case is another camera.
    EXPECT_EQ(editor.save("side", valuesAt(43)), 2);
    EXPECT_EQ(editor.working().count(), 3);
}

TEST(CameraSetupRules, SavingTheEditedViewAddsACameraAndEndsTheEditedView)
{
    CameraSetupEditor editor(setupOf({"Front"}), false);
    editor.markEdited();
    editor.listEntries("Edited View");
    editor.storeFields(valuesAt(9));
    EXPECT_EQ(editor.save("Above", valuesAt(9)), 1);
    EXPECT_FALSE(editor.edited());
    EXPECT_EQ(editor.listEntries("Edited View"), (std::vector<std::string>{"Front", "Above"}));
    EXPECT_EQ(editor.selectedRow(), 1);
    // The lens values the fields do not show are the defaults.
    EXPECT_NEAR(editor.working().camera(1).heightAngle, 0.785398f, 1e-6);
}

TEST(CameraSetupRules, TenCamerasAreTheMostAndTheLastCameraStays)
{
    CameraSetupEditor full(setupOf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), false);
    EXPECT_FALSE(full.canSave());
    EXPECT_EQ(full.save("11", valuesAt(1)), -1);
    EXPECT_EQ(full.working().count(), 10);
    EXPECT_EQ(full.save("3", valuesAt(1)), 2) << "an existing name is still overwritten";

    CameraSetupEditor editor(setupOf({"Front", "Side", "Back"}), false);
    editor.listEntries("Edited View");
    editor.selectRow(2);
    EXPECT_TRUE(editor.deleteCurrent());
    EXPECT_EQ(editor.working().count(), 2);
    EXPECT_EQ(editor.working().current(), 1) << "the current index moves back from past the end";
    editor.selectRow(0);
    EXPECT_TRUE(editor.deleteCurrent());
    EXPECT_STREQ(editor.working().camera(0).name, "Side");
    // The last camera is never deleted: a set-up of none would leave the view without a camera.
    EXPECT_FALSE(editor.canDelete());
    EXPECT_FALSE(editor.deleteCurrent());
    EXPECT_EQ(editor.working().count(), 1);
    // Nor is the edited view a camera to delete.
    CameraSetupEditor edited(setupOf({"Front", "Side"}), true);
    edited.markEdited();
    EXPECT_FALSE(edited.deleteCurrent());
    EXPECT_EQ(edited.working().count(), 2);
    // The backup keeps the set-up the dialog opened with.
    EXPECT_EQ(editor.backup().count(), 3);
}

TEST(CameraSetupRules, FieldTextsShowNoNegativeZero)
{
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"%10.1f", -0.04, "0.0"}, {"%10.1f", -0.0, "0.0"},  {"%.2f", -0.001, "0.00"},
        {"%10.1f", -0.06, "-0.1"}, {"%10.1f", 12.25, "12.2"}, {"%.0f", -0.4, "0"},
        {"%10.1f", -100.0, "-100.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camerarules::fieldText(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(CameraSetupRules, PlaneScaleAndHeightAreInverse)
{
    EXPECT_DOUBLE_EQ(camerarules::pixelsPerInch(1150, 0), 100.0);
    EXPECT_DOUBLE_EQ(camerarules::pixelsPerInch(1200, 12), 100.0);
    EXPECT_DOUBLE_EQ(camerarules::pixelsPerInch(0, 12), 84.0);
    const double angle = 0.785398;
    const double scale = camerarules::planeScale(1200, angle, 6.0);
    EXPECT_NEAR(scale, 2 * 1200 * std::tan(angle / 2) / 6.0, 1e-9);
    EXPECT_NEAR(camerarules::planeHeightForScale(scale, angle, 6.0), -1200, 1e-6);
    EXPECT_EQ(camerarules::planeScale(1200, angle, 0), 0);
}

}  // namespace
