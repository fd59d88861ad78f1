// The sample case shipped in the build's root folder: it opens without a message and holds the
// environment, the two vehicles and their event as written; the writer gives the same bytes
// every time.
#include "app/CVELDRADoc.h"
#include "app/tests/AppTestSupport.h"
#include "calc/CaVeDataNode.h"
#include "model/EnvironmentModel.h"
#include "model/records/MaterialProperties.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

std::string samplePath()
{
    return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
}

// The first patch whose triangle holds the point seen from above (the order in which a method
// looks them up); null when none does.
const EnSurfacePatch* patchUnder(const EnPatchList& patches, float x, float y)
{
    for (const EnSurfacePatch& patch : patches.merged) {
        bool negative = false, positive = false;
        for (int k = 0; k < 3; ++k) {
            const float* a = patch.corners[k];
            const float* b = patch.corners[(k + 1) % 3];
            const float side = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
            negative = negative || side < 0;
            positive = positive || side > 0;
        }
        if (!(negative && positive))
            return &patch;
    }
    return nullptr;
}

class SampleCaseTest : public ::testing::Test {
protected:
    SampleCaseTest() : document(&host, &flags, CVELDRADoc::Options {false}) {}

    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
    apptest::CaseSections sections;
    MessageRecorder messages;
    apptest::FakeHost host;
    ApplicationFlags flags;
    CVELDRADoc document;
};

TEST_F(SampleCaseTest, TheShippedSampleOpensWithItsEnvironmentVehiclesAndEvent)
{
    ASSERT_TRUE(document.openDocumentFile(samplePath()));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(document.caseFile().title(), "Crossing sample");
    EXPECT_EQ(document.modified(), 0);

    auto* holder = document.caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    ASSERT_TRUE(holder && holder->model());
    EnvironmentModel& model = *holder->model();
    EXPECT_STREQ(model.info().name, "Elm Street crossing");
    EXPECT_EQ(model.info().patches.roadCount, 4) << "two roads of two triangles";
    EXPECT_EQ(model.info().patches.zoneCount, 8) << "grass in four corners";

    auto* vehicles = document.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_NE(vehicles, nullptr);
    ASSERT_EQ(vehicles->count(), 2);
    EXPECT_EQ(vehicles->vehicleAt(0)->getName(), "Car");
    EXPECT_EQ(vehicles->vehicleAt(1)->getName(), "Pickup");

    auto* events = document.caseFile().sectionAs<CalcManager>(CaseSection::Events);
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->count(), 1);
    CalcNode* event = events->getCurrentNode();
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(event->eventName, "TALVEC, Two vehicles at a crossing");
    EXPECT_STREQ(event->info.eventTitle, "Two vehicles at a crossing");
    EXPECT_STREQ(event->calcMethodName, "TALVEC");
    EXPECT_EQ(event->calculated, 0);
    EXPECT_FLOAT_EQ(event->info.simControls.outputInterval, 0.05f);
    EXPECT_FLOAT_EQ(event->info.simControls.vehicleTrajectoryStep, 0.1f);
    EXPECT_FLOAT_EQ(event->info.simControls.maxTime, 5.0f);
    EXPECT_STREQ(event->cameras.currentCamera().name, "Above the crossing");
    ASSERT_EQ(event->info.numVehicles, 2);

    // 30 and 25 mph at right angles, each on the road's dry asphalt.
    const float speeds[2] = {528.0f, 440.0f};
    const float yaws[2] = {0.0f, 1.5707963f};
    for (int i = 0; i < 2; ++i) {
        const int32_t id = vehicles->vehicleAt(i)->id();
        EXPECT_EQ(event->info.vehicleIds[i], id);
        CaVeDataNode* data = event->vehicleData.findVehicle(id);
        ASSERT_NE(data, nullptr) << i;
        const PosVel& start = data->records.positions[0];
        EXPECT_EQ(start.isUsed, 1) << i;
        EXPECT_NEAR(start.uVel, speeds[i], 0.5f) << i;
        EXPECT_NEAR(start.yaw, yaws[i], 1e-4f) << i;
        const EnSurfacePatch* under = patchUnder(model.info().patches, start.xPos, start.yPos);
        ASSERT_NE(under, nullptr) << i;
        EXPECT_EQ(under->surfaceType, 2) << i;
        MaterialProperties material;
        std::memcpy(&material, under->material, sizeof material);
        EXPECT_FLOAT_EQ(material.value[5], 0.75f) << i;
    }
}

TEST_F(SampleCaseTest, TheWriterGivesTheSameBytesEveryTime)
{
    const std::string again = environment.file("again.qel");
    const int code = QProcess::execute(QStringLiteral(VELDRA_CROSSING_SAMPLE_WRITER),
                                       {QStringLiteral(VELDRA_SOURCE_ROOT "/resources"),
                                        QString::fromStdString(std::string(VELDRA_BUILD_ROOT) +
                                                               "/resources/SupportFiles/DB/generic.DB"),
                                        QString::fromStdString(again)});
    ASSERT_EQ(code, 0);
    const apptest::Bytes shipped = apptest::fileBytes(samplePath());
    ASSERT_FALSE(shipped.empty());
    EXPECT_TRUE(apptest::fileBytes(again) == shipped);
}

}  // namespace
