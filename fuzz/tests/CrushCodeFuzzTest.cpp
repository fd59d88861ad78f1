// Damaged damage records as a case file may hold them (a code without its terminator, counts of
// zones out of range, stiffness, depths and directions that are no numbers or extreme) read
// through the record's own reader and analysed as the damage data dialog opens them. Nothing
// crashes; an analysis either fails and leaves the record as it was, or writes finite results.
#include "FuzzSupport.h"

#include "calc/records/PositionRecords.h"
#include "damage/CrushCode.h"
#include "damage/DamageProfileEditor.h"
#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace fuzz;

Bytes damageRecordFileBytes(VehicleDamageData& record)
{
    CBinFile out;
    out.openMemory();
    EXPECT_EQ(record.ReadWrite(out, kTransferWrite), 1);
    return out.memory();
}

bool finiteResults(const VehicleDamageData& d)
{
    for (float v : {d.energy, d.force, d.deltaVTot, d.deltaVFwd, d.deltaVLat, d.width, d.offset, d.impulseCenter[0],
                    d.impulseCenter[1]})
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace

TEST(CrushCodeFuzz, DamagedRecordsAreAnalysedOrLeftAsTheyWere)
{
    MessageRecorder messages;
    CdcVehicleData car;
    car.cgToFront = 100;
    car.cgToRear = -90;
    car.cgToRight = 33;
    car.cgToLeft = -33;
    car.halfWidth = 33;
    car.mass = 7.77f;
    car.yawInertia = 20000;
    VehicleDamageData good;
    std::strcpy(good.CDC, "12FDEW3");
    good.validCDC = 1;
    good.width = 60;
    for (int i = 0; i < 4; ++i)
        good.crushDepths[i] = 10;
    ASSERT_EQ(crushcode::computeCrushFromCdc(car, good), 0);
    const Bytes bytes = damageRecordFileBytes(good);
    {
        CBinFile in;
        in.openMemory(bytes);
        VehicleDamageData back;
        ASSERT_EQ(back.ReadWrite(in, kTransferRead), 1);
        ASSERT_EQ(crushcode::computeCrushFromCdc(car, back), 0);
    }

    MutationPlan plan;
    plan.seed = 97;
    // The code, the first PDOF, the zone count, the width and the first B coefficient.
    plan.hotSpots = {4, 12, 16, 88, 92, 228};
    int analysed = 0, refused = 0;
    forEachMutant(bytes, plan, [&](const Mutant& m) {
        CBinFile in;
        in.openMemory(m.bytes);
        VehicleDamageData record;
        int read = 0;
        try {
            read = record.ReadWrite(in, kTransferRead);
        } catch (const CFileException&) {
            read = 0;
        }
        if (read != 1)
            return;
        // Now and then a code without its terminator (a readable one in its first seven).
        if (m.what.size() % 5 == 0)
            std::memcpy(record.CDC, "12FDEW3XYZ", sizeof record.CDC);
        unsigned char before[sizeof(VehicleDamageData)];
        std::memcpy(before, &record, sizeof record);
        const int result = crushcode::computeCrushFromCdc(car, record);
        if (result != 0) {
            ++refused;
            EXPECT_EQ(std::memcmp(before, &record, sizeof record), 0) << m.what;
        } else {
            ++analysed;
            EXPECT_TRUE(finiteResults(record)) << m.what;
        }
        // As the dialog opens and refreshes it.
        damageprofile::DamageProfileEditor editor(record, car, {}, "None");
        editor.open();
        damageprofile::crushProfileLines(record, car, editor.damagedSide());
    });
    EXPECT_GT(analysed, 0);
    EXPECT_GT(refused, 0);
}
