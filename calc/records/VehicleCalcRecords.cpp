/*
 * Gives one vehicle's event records their defaults, moves them to and from a binary file, and
 * derives starting values from the vehicle's wheels and mass. Each ReadWrite serves both
 * directions: it starts with a block version and then names its fields in file order, so the
 * sequence of calls is the file format. VehicleCalcRecords::ReadWrite strings the parts together,
 * while its initFromVehicle fills in the springs, damage forces and driver wheel defaults.
 */
#include "calc/records/VehicleCalcRecords.h"

#include "foundation/RecordIo.h"
#include "model/records/VeChassis.h"
#include "model/records/VeInfo.h"

#include <cstring>

namespace {

// Radial distance of spring k (1..6) of n between the rim and the tread: the factor is worked
// out in double precision, the distance itself in float32 as the methods do.
float springRadialDistance(int k, int32_t n, float rimRadius, float unloadedRadius)
{
    // With n = 4, rim radius 8 and unloaded radius 13 the factors run 0.8, 0.6, 0.4, 0.2, 0 and
    // -0.2, giving distances 9, 10, 11, 12, 13 and 14. Only the first n springs lie between rim
    // and tread; later ones land on or past the tread.
    float factor = static_cast<float>(1.0 - static_cast<double>(k) / static_cast<double>(n + 1));
    return unloadedRadius - factor * (unloadedRadius - rimRadius);
}

// Fills all six slots whatever the count, which only sets the spacing. A width w of 8 gives a
// lateral distance of 4 and a maximum deflection of 8 plus extraDeflection.
void setSprings(TireTerrainTire& t, int32_t n, float w, float r, float R, float extraDeflection)
{
    // A stored count other than 2, 4 or 6 (a damaged record) is read as 4: it divides by count + 1.
    if (n != 2 && n != 4 && n != 6)
        n = 4;
    for (int k = 1; k <= 6; ++k) {
        t.radialDist[k - 1] = springRadialDistance(k, n, r, R);
        t.lateralDist[k - 1] = w / 2.0f;
        t.stiffness[k - 1] = 1.0f;
        t.maxDeflection[k - 1] = w + extraDeflection;
    }
}

}  // namespace

BlowOutTire::BlowOutTire()
    : isBlown(0), autoStart(0), pad2{}, startTime(0), duration(0.1f), stiffnessMult(0.1f), rollingMult(10.0f),
      value20(0)
{
}

CaBlowOut::CaBlowOut() : selectedAxle(0)
{
    for (auto& a : axles) {
        a.selectedSide = 0;
        for (auto& s : a.sides)
            s.selectedTire = 0;
    }
}

int CaBlowOut::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.word(&selectedAxle);
    for (auto& a : axles) {
        io.word(&a.selectedSide);
        for (auto& s : a.sides) {
            io.word(&s.selectedTire);
            // The two flags go as single bytes and the five adjacent floats from startTime to
            // value20 as one run, so pad2 stays out of the file: 22 bytes per tire against 24 in
            // memory.
            for (auto& t : s.tires)
                io.byte(&t.isBlown).byte(&t.autoStart).words(&t.startTime, 5);
        }
    }
    return io.result();
}

// ---------------------------------------------------------------------------------------------

TireTerrainTire::TireTerrainTire()
{
    // Must come before the defaults below, which it would otherwise wipe out. The zero distances
    // and deflections it leaves are what initFromVehicle later takes as springs not yet set.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    radialIncrement = 0.2f;
    angularSpan = 1.5707964f;
    angularIncrement = 0.06981317f;
    numSprings = 4;
    for (auto& k : stiffness)
        k = 1.0f;
    sidewallMu = 0.7f;
}

CaTireTerrainData::CaTireTerrainData() : selectedAxle(0)
{
    for (auto& a : axles) {
        a.selectedSide = 0;
        for (auto& s : a.sides)
            s.selectedTire = 0;
    }
}

int CaTireTerrainData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(4);
    io.word(&selectedAxle);
    for (auto& a : axles) {
        io.word(&a.selectedSide);
        for (auto& s : a.sides) {
            io.word(&s.selectedTire);
            for (auto& t : s.tires) {
                io.word(&t.contactModel);
                // The table had 50 values before block version 4.
                io.bytes(t.table, version < 4 ? 200 : 280);
                io.word(&t.radialIncrement).word(&t.angularSpan).word(&t.angularIncrement).word(&t.sidewallContact);
                // bothSidewalls is present from version 2 and curbOnly from version 3, both in the
                // middle of the tire's fields, so a wrong test here would shift the values that
                // follow.
                if (version >= 2)
                    io.word(&t.bothSidewalls);
                if (version >= 3)
                    io.word(&t.curbOnly);
                io.word(&t.numSprings);
                io.bytes(t.radialDist, 24).bytes(t.lateralDist, 24).bytes(t.stiffness, 24).bytes(t.maxDeflection, 24);
                io.word(&t.sidewallMu);
            }
        }
    }
    return io.result();
}

// With three non-negative indices it recomputes one tire even if its springs are set, and adds
// 0.02 to the deflection limit; otherwise it fills whole axles. Without a parser it does nothing.
void CaTireTerrainData::initFromVehicle(const VeInfo& info, const VehicleWheels& wheels,
                                        const TireDimensionsParser& parse, int axle, int side, int tire)
{
    if (!parse)
        return;
    if (axle >= 0 && side >= 0 && tire >= 0) {
        if (axle > 2 || side > 1 || tire > 1)
            return;
        float w = 0, r = 0, R = 0;
        parse(wheels[axle][side].tire.description, w, r, R);
        TireTerrainTire& t = axles[axle].sides[side].tires[tire];
        setSprings(t, t.numSprings, w, r, R, 0.02f);
        return;
    }
    // One tire stands for all: a nonzero first distance or deflection in it, computed or read from
    // a file, stops the bulk fill, so existing springs are not overwritten.
    const TireTerrainTire& first = axles[0].sides[0].tires[0];
    if (first.radialDist[0] != 0.0f || first.lateralDist[0] != 0.0f || first.maxDeflection[0] != 0.0f)
        return;
    int numAxles = info.NumAxles < 0 ? 0 : info.NumAxles > 3 ? 3 : info.NumAxles;
    for (int a = 0; a < numAxles; ++a) {
        for (int s = 0; s < 2; ++s) {
            float w = 0, r = 0, R = 0;
            parse(wheels[a][s].tire.description, w, r, R);
            TireTerrainSide& sideRecord = axles[a].sides[s];
            // Both tires of a side share the wheel's one description and the spring count of its
            // first tire, so they end up with equal springs.
            int32_t n = sideRecord.tires[0].numSprings;
            for (auto& t : sideRecord.tires)
                setSprings(t, n, w, r, R, 0.0f);
        }
    }
}

// ---------------------------------------------------------------------------------------------

WheelDamageSide::WheelDamageSide()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    duration = 0.1f;
    setForces(100000.0f);
}

// All six values are fixed multiples of f, so one number scales the set: 100000 gives a force rate
// of 10000, a force limit of 1000000 and an initial moment of 1200000.
void WheelDamageSide::setForces(float f)
{
    initialForce = f;
    forceRate = f * 0.1f;
    forceMax = f * 10.0f;
    initialMoment = f * 12.0f;
    // Multiplied in this order the default force gives the moment rate 6875493.5 that methods
    // expect; 0.1 first would round it up by one step.
    momentRate = f * 687.5494f * 0.1f;
    momentMax = f * 120.0f;
}

CaWheelDamage::CaWheelDamage() : selectedAxle(0)
{
    for (auto& a : axles)
        a.selectedSide = 0;
}

int CaWheelDamage::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    io.word(&selectedAxle);
    for (auto& a : axles) {
        io.word(&a.selectedSide);
        for (auto& s : a.sides) {
            io.byte(&s.isDamaged);
            if (version >= 2)
                io.byte(&s.useTorvex);
            io.byte(&s.autoStart).word(&s.startTime).word(&s.duration).bytes(s.displacement, 12);
            // Five neighbouring floats, camberChange to forceMax. They are read for version 1 too,
            // to stay in step with the file; camberChange and torque are kept, while the three
            // forces are replaced below.
            io.words(&s.camberChange, 5);  // 24..40
            if (version >= 2) {
                io.words(&s.initialMoment, 3);  // 44..52
            } else if (io.reading()) {
                // Version 1 had other force values: all six take the defaults.
                s.useTorvex = 0;
                s.setForces(100000.0f);
            }
        }
    }
    return io.result();
}

void CaWheelDamage::initFromVehicle(const VeInertialData& inertia, const VehicleWheels& wheels)
{
    // A mass of 10 gives 3864, cut to 3000 and doubled to 6000; a side with two tires then gets
    // 12000. A mass of 2 gives 772.8, which truncates to 0 and becomes 100, then 200.
    float weight = inertia.mass * 386.4f;
    // Whole thousands of pounds, 100 for lighter vehicles, doubled.
    float w = static_cast<float>(static_cast<int32_t>(weight / 1000.0f) * 1000);
    if (w == 0.0f)
        w = 100.0f;
    w *= 2.0f;
    for (int a = 0; a < 3; ++a) {
        for (int s = 0; s < 2; ++s) {
            WheelDamageSide& side = axles[a].sides[s];
            side.isDamaged = side.useTorvex = side.autoStart = 0;
            side.startTime = 0.0f;
            side.duration = 0.1f;
            side.displacement[0] = side.displacement[1] = side.displacement[2] = 0.0f;
            side.camberChange = 0.0f;
            side.torque = 0.0f;
            side.setForces(w * static_cast<float>(wheels[a][s].numTires));
        }
    }
}

// ---------------------------------------------------------------------------------------------

BrakeSide::BrakeSide()
    : liningT0(68.0f), drumT0(68.0f), adjustSlack(1.5f), isFailed(0), autoStart(0), failureStart(0),
      failureDuration(0.1f), failureExtent(1.0f)
{
}

CaBrakeData::CaBrakeData() : selectedAxle(0)
{
    for (auto& a : axles)
        a.selectedSide = 0;
}

int CaBrakeData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    // The members are all 4 bytes wide, so there is no padding and the object goes as one run of
    // 208 / 4 = 52 words. Reordering them would change the file format.
    io.words(this, sizeof(CaBrakeData) / 4);
    return io.result();
}

CaAccelerometerData::CaAccelerometerData()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

int CaAccelerometerData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    io.word(&selected);
    for (auto& d : devices) {
        io.byte(&d.used).words(d.location, 3);
        if (version >= 2)
            io.word(&d.switchedOn);
    }
    return io.result();
}

CaBeltRestraints::CaBeltRestraints()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

int CaBeltRestraints::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    // In the file each slack value follows its point, whereas the struct keeps both at the end, so
    // the fields cannot be moved as one run.
    for (auto& system : belts)
        for (auto& b : system)
            io.byte(&b.inUse).word(&b.attachedTo).words(b.rightPoint, 3).word(&b.slack[0]).words(b.leftPoint, 3).word(
                &b.slack[1]);
    return io.result();
}

CaAirbagRestraints::CaAirbagRestraints()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    for (auto& b : bags) {
        b.beginFill = 0.001f;
        b.fillDuration = 0.05f;
    }
}

int CaAirbagRestraints::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    for (auto& b : bags) {
        io.byte(&b.inUse).byte(&b.autoStart).word(&b.beginFill).word(&b.fillDuration);
        for (auto& c : b.contacts)
            io.byte(&c);
    }
    return io.result();
}

CaMeshData::CaMeshData()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    maxSideLength = 20.0f;
    weldDistance = 0.2f;
    value12 = 2;
    for (auto& mu : interVehicleMu)
        mu = 0.55f;
    for (auto& p : interVehicle)
        p = {0.05f, 0.05f};
}

int CaMeshData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    // 5 single words, 7 groups, 21 frictions and 21 pairs make 5 + 7 + 21 + 42 = 75 words, ending
    // right before value300 at offset 300.
    io.words(this, 75);  // 0..296: the words, the groups, the frictions and the pairs
    if (version >= 2)
        io.word(&value300);
    return io.result();
}

CaAdvancedMeshOptions::CaAdvancedMeshOptions()
    : superTess{0, 0.0f, 0.0f, 12.0f, 5.0f}, cull{0, 0.0f, 0.0f, 12.0f, 0.0f}
{
}

int CaAdvancedMeshOptions::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    io.words(&superTess, 5).words(&cull, 4);
    if (version >= 2)
        io.word(&cull.fifth);
    return io.result();
}

// ---------------------------------------------------------------------------------------------

int VehicleCalcRecords::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    // Each part goes on from where the previous one stopped, so this order is the file layout and
    // must be the same in both directions.
    io.then([&] { return readWriteVehiclePositions(positions, file, direction); });
    io.then([&] { return damage.ReadWrite(file, direction); });
    io.then([&] { return payload.ReadWrite(file, direction); });
    // A block left from a record the set no longer has.
    int16_t fillerVersion = io.version(2);
    // Only a version below 2 carries 25 bytes of content, which must be consumed or the driver
    // controls would start too early. Writing leaves just the version number.
    if (io.reading() && fillerVersion < 2) {
        char dropped[25];
        io.bytes(dropped, sizeof dropped);
    }
    io.then([&] { return driver.ReadWrite(file, direction); });
    io.then([&] { return pulse.ReadWrite(file, direction); });
    io.then([&] { return blowOut.ReadWrite(file, direction); });
    io.then([&] { return tireTerrain.ReadWrite(file, direction); });
    io.then([&] { return wheelDamage.ReadWrite(file, direction); });
    io.then([&] { return brakes.ReadWrite(file, direction); });
    io.then([&] { return accelerometers.ReadWrite(file, direction); });
    io.then([&] { return belts.ReadWrite(file, direction); });
    io.then([&] { return airbags.ReadWrite(file, direction); });
    io.then([&] { return mesh.ReadWrite(file, direction); });
    if (version >= 2)
        io.then([&] { return advancedMesh.ReadWrite(file, direction); });
    return io.result();
}

// The springs are filled only while unset, but the damage forces are recomputed at each call, so a
// second call discards edited wheel damage and keeps existing springs.
void VehicleCalcRecords::initFromVehicle(const VeInfo& info, const VeInertialData& inertia, const VehicleWheels& wheels,
                                         const TireDimensionsParser& parse)
{
    tireTerrain.initFromVehicle(info, wheels, parse);
    wheelDamage.initFromVehicle(inertia, wheels);
    driver.initWheelDefaults(info);
}
