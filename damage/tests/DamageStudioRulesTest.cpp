// The damage-studio window's rules: stepping over barriers, the layer blocks of a record, the
// camera set-up a layer uses, the controls a layer enables and the bounded name fields.
#include "damage/DamageStudioRules.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace damagestudio {
namespace {

// One character per vehicle: 'v' a vehicle, 'b' a barrier.
std::function<bool(int)> barriersOf(const std::string& vehicles)
{
    return [vehicles](int position) { return vehicles.at(size_t(position)) == 'b'; };
}

}  // namespace

TEST(DamageStudioStepping, NextAndPrevWrapAndPassOverBarriers)
{
    const struct {
        const char* vehicles;
        int current, step, expected;
        bool navigate;
    } cases[] = {
        {"", 0, 1, -1, false},
        {"v", 0, 1, 0, false},
        {"vv", 0, 1, 1, true},
        {"vv", 1, 1, 0, true},
        {"vv", 0, -1, 1, true},
        {"vbv", 0, 1, 2, true},
        {"vbv", 2, 1, 0, true},
        {"vbv", 0, -1, 2, true},
        {"bvb", 1, 1, 1, true},
        // Every vehicle a barrier: the search ends after one cycle and both buttons are off.
        {"bbb", 0, 1, -1, false},
        {"bbb", 1, -1, -1, false},
    };
    for (const auto& c : cases) {
        const int count = int(std::strlen(c.vehicles));
        EXPECT_EQ(steppedVehicle(c.current, c.step, count, barriersOf(c.vehicles)), c.expected)
            << c.vehicles << " from " << c.current << " by " << c.step;
        EXPECT_EQ(navigationEnabled(count, barriersOf(c.vehicles)), c.navigate) << c.vehicles;
    }
}

TEST(DamageStudioRecordRules, LayerBlocksAndCameraSetUps)
{
    DamageStudioRecord record;
    // A fresh record: the simulated layer in use, opaque, the profile chosen by the time.
    const LayerBlock fresh = layerBlock(record, Simulated);
    EXPECT_TRUE(fresh.inUse);
    EXPECT_EQ(fresh.transparency, 0.0f);
    EXPECT_EQ(fresh.profile, -1);
    EXPECT_FALSE(layerBlock(record, Undamaged).inUse);

    setLayerInUse(record, Undamaged, true);
    setLayerTransparency(record, Undamaged, 0.5f);
    EXPECT_TRUE(layerBlock(record, Undamaged).inUse);
    EXPECT_EQ(layerBlock(record, Undamaged).transparency, 0.5f);
    // A stored word that is no transparency reads as opaque.
    record.collisionSets[2].words[1] = -1;
    EXPECT_EQ(layerBlock(record, LoadedModel).transparency, 0.0f);

    record.word27620 = 4;
    EXPECT_EQ(cameraSetupOf(record, Photo), 4);
    EXPECT_EQ(cameraSetupOf(record, Undamaged), kFreeCamera);
    record.word27620 = 9;  // out of range in a case file
    EXPECT_EQ(currentPhotoView(record), 0);
    record.flag = 12;
    EXPECT_EQ(currentLayer(record), Simulated);
}

TEST(DamageStudioRecordRules, ANewCameraIsAimedAtTheVehicleOnce)
{
    DamageStudioRecord record;
    CameraEntry& camera = record.cameras[kFreeCamera].currentCamera();
    const float far = camera.farDistance;
    ASSERT_TRUE(aimNewCamera(camera));
    EXPECT_EQ(camera.position[0], 250.0f);
    EXPECT_EQ(camera.position[1], 200.0f);
    EXPECT_EQ(camera.position[2], -250.0f);
    EXPECT_EQ(camera.farDistance, far) << "a photo 10000 away stays inside the clipping";
    EXPECT_GT(far, 10000.0f);
    // Aimed once, or moved by the user: left as it is.
    EXPECT_FALSE(aimNewCamera(camera));
    camera.position[0] = 0, camera.position[1] = 24, camera.position[2] = -1200, camera.orientation[0] = 5;
    EXPECT_FALSE(aimNewCamera(camera));
}

TEST(DamageStudioRecordRules, LayersOfferedAndControlsEnabled)
{
    EXPECT_EQ(offeredLayers(true), (std::vector<int> {0, 1, 2, 3, 4}));
    EXPECT_EQ(offeredLayers(false), (std::vector<int> {1, 2, 3, 4}));
    const struct {
        bool inUse;
        int layer;
        bool transparency, view, file, apply;
    } cases[] = {
        {true, Simulated, true, false, false, true},  {true, Undamaged, true, false, false, true},
        {true, LoadedModel, true, false, true, false}, {true, Photo, true, true, true, false},
        {true, Dimensions, true, false, false, true}, {false, Photo, false, false, false, false},
        {false, Simulated, false, false, false, false},
    };
    for (const auto& c : cases) {
        const LayerControls got = layerControls(c.inUse, c.layer);
        EXPECT_EQ(got.transparency, c.transparency) << c.layer << c.inUse;
        EXPECT_EQ(got.photoView, c.view) << c.layer << c.inUse;
        EXPECT_EQ(got.fileName, c.file) << c.layer << c.inUse;
        EXPECT_EQ(got.apply, c.apply) << c.layer << c.inUse;
        EXPECT_EQ(got.options, c.inUse) << c.layer;
    }
}

TEST(DamageStudioRecordRules, NameFieldsAreReadAndWrittenBounded)
{
    DamageStudioRecord record;
    // A case file may leave a field without its terminator: read up to its size only.
    std::memset(record.shortTexts[0], 'a', sizeof record.shortTexts[0]);
    std::memset(record.shortTexts[1], 'b', sizeof record.shortTexts[1]);
    EXPECT_EQ(photoFileName(record, 0), std::string(260, 'a'));
    std::memset(record.text, 'm', sizeof record.text);
    EXPECT_EQ(modelFileName(record).size(), 260u);
    // Written cut to 259 characters and terminated.
    setPhotoFileName(record, 0, std::string(400, 'x'));
    EXPECT_EQ(photoFileName(record, 0), std::string(259, 'x'));
    setModelFileName(record, "/tmp/model.iv");
    EXPECT_EQ(modelFileName(record), "/tmp/model.iv");
    EXPECT_EQ(photoFileName(record, 7), "");
    EXPECT_EQ(photoFileName(record, -1), "");
    EXPECT_TRUE(transparencyInRange(0) && transparencyInRange(1));
    EXPECT_FALSE(transparencyInRange(1.01f) || transparencyInRange(-0.01f));
}

TEST(DamageStudioLanguage, ShippedFileHoldsEveryKeyOfTheWindow)
{
    Resources table;
    ASSERT_TRUE(testsupport::loadShippedTables(table));
    for (const char* key :
         {"VehicleName", "DamageStudioNextVeh", "DamageStudioPrevVeh", "DamageStudioViewerGrp", "DamageStudioDamageLbl",
          "DamageStudioViewInUseLbl", "DamageStudioTransparLbl", "DamageStudioPhotoViewLbl",
          "DamageStudioPhotoInfoButn", "DamageStudioFilenameLbl", "NewButn", "OpenButn", "ApplyButn",
          "DamageStudioClrButton", "ResetButn", "OptionsButn", "DamageStudioGeomSimDamage",
          "DamageStudioGeomUndamaged", "DamageStudioGeometerFromFile", "DamageStudioGeomPhoto",
          "DamageStudioDamageDimensions", "DamageStudioTransparency", "Front", "Right", "Back", "Left", "Top",
          "Bottom", "Oblique", "DamageStudioPDOFAzimuth", "DamageStudioPDOFZenith", "DamageStudioWidth",
          "DamageStudioOffset", "DamageStudioElevation", "DamageStudioCrushDepth", "DamageStudioFreeSpace",
          "DamageStudioTotalCrush", "DamageStudioProfileNumLbl", "DamageStudioProfileNumZonesLbl",
          "DamageStudioElevationNo", "ErPhys8300", "ErPhys8301", "ErPhys8302", "ErPhys8304", "ErPhys8305",
          "ErPhys8306", "ErPhys8307", "ErPhys8308", "ErPhys8310"})
        EXPECT_TRUE(table.hasLabel(key)) << key;
    const ResourceNode* transparency = table.findNode("DamageStudioTransparency");
    ASSERT_NE(transparency, nullptr);
    EXPECT_EQ(transparency->format, "10.2f");
}

}  // namespace damagestudio
