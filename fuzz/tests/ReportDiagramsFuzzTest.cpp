// Damaged damage-profile and momentum records, as a method may send them: every mutant of a good
// record of each kind is drawn. The diagrams are built without a crash and without reading past
// the record (any zone count), a bad side letter only says so, and the momentum diagram lets no
// NaN into its rotations and scales whatever the vectors hold.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "calc/records/ResultRecords.h"
#include "results/DamageProfileDiagram.h"
#include "results/MomentumDiagram.h"
#include "results/tests/ResultsTestSupport.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace fuzz;

template <typename Record>
Bytes recordBytes(const Record& record)
{
    Bytes bytes(sizeof record);
    std::memcpy(bytes.data(), static_cast<const void*>(&record), sizeof record);
    return bytes;
}

bool momentumSceneIsFinite(SoNode* root)
{
    SoSearchAction search;
    search.setInterest(SoSearchAction::ALL);
    search.setType(SoRotation::getClassTypeId());
    search.apply(root);
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
        const float* q = static_cast<SoRotation*>(search.getPaths()[i]->getTail())->rotation.getValue().getValue();
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(q[k]))
                return false;
    }
    search.reset();
    search.setInterest(SoSearchAction::ALL);
    search.setType(SoScale::getClassTypeId());
    search.apply(root);
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
        const SbVec3f s = static_cast<SoScale*>(search.getPaths()[i]->getTail())->scaleFactor.getValue();
        if (!std::isfinite(s[0]) || !std::isfinite(s[1]) || !std::isfinite(s[2]))
            return false;
    }
    return true;
}

TEST(ReportDiagramsFuzz, DamagedDamageProfilesDrawOrSaySo)
{
    resultstest::ensureScene();
    QuietCoinErrors quiet;
    ShippedLanguage language;
    MessageRecorder messages;
    TestCase c;
    c.addCaseVehicle(kVehicle1, "Car");
    c.addCaseVehicle(kVehicle2, "Pickup");
    RPT_DAMAGE_PROFILE_DATA good;
    good.count = 2;
    for (int i = 0; i < 2; ++i) {
        good.entries[i].id = i == 0 ? kVehicle1 : kVehicle2;
        VehicleDamageData& d = good.entries[i].damage;
        std::memcpy(d.CDC, "12FDEW2", 8);
        d.numZones = 3;
        d.width = 60;
        for (int k = 0; k < 10; ++k)
            d.crushDepths[k] = float(k);
    }
    MutationPlan plan;
    plan.truncations = 0;
    plan.flips = 200;
    plan.words = 300;
    // Count, the zone counts, the side letters.
    plan.hotSpots = {0, 4, 4 + 4 + 84, 4 + 272 + 4 + 84, 4 + 4 + 2, 4 + 272 + 4 + 2};
    const std::string badSide = languageText("ErBadCDCString");
    forEachMutant(recordBytes(good), plan, [&](const Mutant& mutant) {
        RPT_DAMAGE_PROFILE_DATA record;
        std::memcpy(static_cast<void*>(&record), mutant.bytes.data(), sizeof record);
        messages.clear();
        SoSeparator* scene = buildDamageProfileScene(&record, c.vehicles());
        if (scene) {
            scene->ref();
            SoGetBoundingBoxAction box(SbViewportRegion(200, 200));
            box.apply(scene);
            scene->unref();
        }
        for (const std::string& text : messages.texts())
            EXPECT_EQ(text, badSide) << mutant.what;
    });
}

TEST(ReportDiagramsFuzz, DamagedMomentumRecordsLetNoNaNIn)
{
    resultstest::ensureScene();
    QuietCoinErrors quiet;
    RPT_MOMENTUM_DIAGRAM_DAMAGE good;
    for (int k = 0; k < 3; ++k) {
        good.entries[0].first[k] = 100.0f * float(k == 0);
        good.entries[0].second[k] = 60.0f * float(k != 2);
        good.entries[1].first[k] = 50.0f * float(k == 1);
        good.entries[1].second[k] = 30.0f;
    }
    MutationPlan plan;
    plan.truncations = 0;
    plan.flips = 200;
    plan.words = 300;
    plan.hotSpots = {12, 16, 24, 28, 40, 44, 52, 56};
    forEachMutant(recordBytes(good), plan, [&](const Mutant& mutant) {
        RPT_MOMENTUM_DIAGRAM_DAMAGE record;
        std::memcpy(static_cast<void*>(&record), mutant.bytes.data(), sizeof record);
        MomentumDiagram diagram(record);
        diagram.showVectors(6);
        EXPECT_TRUE(momentumSceneIsFinite(diagram.root())) << mutant.what;
    });
}

}  // namespace
