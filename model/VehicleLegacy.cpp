// The old raw vehicle image of case versions before 88: the concatenated record images,
// whose layout changed with the case version.
#include "foundation/AppServices.h"
#include "model/VehicleNode.h"
#include "model/records/VeFlag.h"

#include <cstring>

namespace {

// Reads raw images; the first short read makes every later one fail.
class RawReader {
public:
    explicit RawReader(CBinFile& file) : file_(file) {}
    bool ok() const { return ok_; }
    RawReader& read(void* dest, int32_t bytes)
    {
        // After a failed read nothing more is taken from the file, so callers can chain reads and
        // test ok() once before using the results.
        if (ok_)
            ok_ = file_.transfer(dest, bytes, kTransferRead) != 0;
        return *this;
    }
    // Reads into the first bytes of a record.
    template <typename R>
    RawReader& image(R& record, int32_t bytes = static_cast<int32_t>(sizeof(R)))
    {
        // The raw bytes go straight over the record, so R must have the stored layout. With a
        // smaller count the record's tail keeps its values.
        return read(reinterpret_cast<char*>(&record), bytes);
    }
    RawReader& skip(int32_t bytes)
    {
        if (ok_) {
            // A skip past the end counts as a short read and stops the reads after it.
            if (file_.bytesLeft() < bytes)
                ok_ = false;
            else
                file_.seek(bytes, CBinFile::current);
        }
        return *this;
    }

private:
    // Not owned. The file position is shared, so readLegacy can go on reading from the file
    // directly where this reader stopped.
    CBinFile& file_;
    bool ok_ = true;
};

// Stored bytes of one wheel, which must match what readLegacyWheel consumes for the same version.
// The steps follow its branches: 3372 to 3368 is the absent 4-byte latLoadTransfer, and 3368 to
// 3316 is the brake image shrinking from 488 to 436 bytes.
int32_t legacyWheelSize(int32_t v)
{
    if (v > 96)
        return 3380;
    if (v >= 85)
        return 3372;
    if (v >= 83)
        return 3368;
    if (v >= 71)
        return 3316;
    if (v >= 57)
        return 3300;
    return 12 + 464 + 8 + VeTireInfo::kLegacyImageSize + (v < 42 ? 384 : 436) + (v >= 45 ? 32 : 0);
}

// Reads one wheel of the layout of case version v over the wheel's current values.
void readLegacyWheel(RawReader& in, VeWheelInfo& wheel, int32_t v, int32_t vehicleType)
{
    char* base = reinterpret_cast<char*>(&wheel);
    VeSuspensionData& s = wheel.suspension;
    char* susp = reinterpret_cast<char*>(&s);
    if (v > 96) {
        in.read(base, sizeof(VeWheelInfo));
        return;
    }
    in.image(wheel.location);
    if (v >= 85) {
        in.image(s);
    } else if (v >= 57) {
        // No axle share of the roll couple yet: unknown until the handling is computed.
        in.read(susp, 8);
        s.latLoadTransfer = -1;
        // The 12 bytes left out are the 8 just read and the 4 of latLoadTransfer. Its -1 is the
        // mark fillRollCoupleShares looks for, since that replaces only negative shares.
        in.read(susp + offsetof(VeSuspensionData, springs), sizeof(VeSuspensionData) - 12);
    } else {
        in.read(susp, 8);
        in.read(susp + offsetof(VeSuspensionData, springs), 28 + 12 + 36);
        VeSpindle& p = s.spindle;
        in.read(&p.caster, 12).read(&p.toe, 4).read(&p.steerFriction, 32);
        in.image(s.camber).image(s.antiPitch).image(s.rollSteer);
    }
    in.read(&wheel.numTires, 4).read(&wheel.tireSpacing, 4);
    if (v >= 71) {
        in.image(wheel.tire);
    } else {
        char tire[VeTireInfo::kLegacyImageSize];
        in.read(tire, sizeof tire);
        // Only a complete image is converted; after a short read the local buffer holds
        // indeterminate bytes.
        if (in.ok())
            wheel.tire.fromLegacyImage(tire);
    }
    if (v < 42) {
        in.read(&wheel.brake, 384);
        if (vehicleType == 4 || vehicleType == 5 || vehicleType == 6)
            wheel.brake.applyDelay = 0;
    } else {
        int bytes = v >= 83 ? 488 : 436;
        char brake[488];
        in.read(brake, bytes);
        int32_t auxLength = wheel.brake.auxCurveLength;
        if (in.ok())
            wheel.brake.fromImage28(brake, bytes);
        // The length the wheel held before the conversion, saved above, wins over the one
        // fromImage28 leaves.
        if (v >= 85)
            wheel.brake.auxCurveLength = auxLength;
    }
    if (v >= 45) {
        // The stored text takes 32 bytes. The last one is skipped and a terminator put in its
        // place, so the text ends inside its array even when all 31 characters are used.
        in.read(wheel.wheelImage, 31).skip(1);
        wheel.wheelImage[31] = '\0';
    }
}

// Checks the tire's table counts, which come raw from the file, against the fixed table
// dimensions. Zero is accepted. Every curve is checked, including those beyond numLoads and
// numSpeeds, and one bad count makes readLegacy reject the vehicle.
bool countsValid(const VeTireInfo& t)
{
    auto table = [](const VeFyTable& f) {
        for (auto& row : f.curves)
            for (auto& c : row)
                if (c.numPoints < 0 || c.numPoints > 9)
                    return false;
        return f.numLoads >= 0 && f.numLoads <= 3 && f.numSpeeds >= 0 && f.numSpeeds <= 3;
    };
    return t.friction.numLoads >= 0 && t.friction.numLoads <= 3 && t.friction.numSpeeds >= 0 &&
           t.friction.numSpeeds <= 3 && table(t.fyVsSlip) && table(t.fyVsCamber) && t.rollOff.numLongSlips >= 0 &&
           t.rollOff.numLongSlips <= 6 && t.rollOff.numSlipAngles >= 0 && t.rollOff.numSlipAngles <= 6;
}

}  // namespace

// Bytes between the info record and the closing rows, with the terms in the order readLegacy reads
// them. readHeaderLegacy skips by this sum, so a change to the layout in one place needs the same
// change in the other. For version 60 it is 88 + 552 + 8388 + 64 + 292 + 1068 + 6 * 3300 + 232 +
// 184 = 30668.
int32_t legacyImageBodySize(int32_t v)
{
    int32_t size = 20 + 12 + (v > 88 ? 12 : 0) + 24 + 32;
    size += (v > 77 ? 24 : 0) + (v > 80 ? 160 : v >= 78 ? 120 : 0);
    size += v > 70 ? 312 : 552;
    size += 24 + 8 + 3812 + 3424 + 1120;
    size += v > 70 ? 84 : 64;
    size += 292;
    // The steps mirror the drivetrain branches: 1108 to 1104 is the engine image of 408 or 404
    // bytes, and 1104 to 1068 is the shorter transmission stored before 71.
    size += v > 82 ? 1164 : v >= 78 ? 1108 : v >= 71 ? 1104 : 1068;
    size += 6 * legacyWheelSize(v);
    size += v > 96 ? 248 : v >= 42 ? 232 : 164;
    size += 184;
    return size;
}

// Reads the length-prefixed geometry file name and the created flag, for both the full and the
// header-only reader. A length outside 0 to 200 is taken as 0 and sets an empty name; a failed
// read of the length or the name leaves the name as it was. Without a readable flag the vehicle
// counts as created in the case.
void VehicleNode::readLegacyClosingRows(CBinFile& file)
{
    int32_t nameLength = 0;
    if (file.transfer(&nameLength, 4, kTransferRead)) {
        if (nameLength < 0 || nameLength > 200)
            nameLength = 0;
        char name[201] = {};
        if (nameLength == 0 || file.transfer(name, nameLength, kTransferRead))
            setGeometryFileName(name);
    }
    int32_t created = 1;
    if (!file.transfer(&created, 4, kTransferRead))
        created = 1;
    createdInCase = created != 0;
}

// Reads the fields strictly in stored order, because each position follows from the sizes before
// it, and fills what an older version lacks from defaults or from values already read. False means
// the part up to the steering system was short or held a bad table length; the node is then partly
// overwritten and should be dropped, as VehicleManager::readSection does.
bool VehicleNode::readLegacy(CBinFile& file, int32_t offset, bool /*noKit*/, int32_t v)
{
    if (file.tell() != offset)
        file.seek(offset, CBinFile::begin);
    recordOffset = static_cast<int32_t>(file.tell());
    const float g = appServices().getGravity();
    RawReader in(file);

    int32_t storedId = 0;
    in.read(&storedId, 4);
    if (in.ok())
        setId(storedId);
    in.image(info);
    // Read only to move past it: the geometry itself is reset to empty below.
    VeGeometryImage geometryHeader{};
    in.image(geometryHeader);
    geometry.clear();
    geometry.BindTo = 0;
    in.read(changeCG, 12);
    if (v > 88)
        in.read(initialTotalCG, 12);
    in.image(cgToFront).image(cgToRear).image(cgToRightSide).image(cgToLeftSide).image(cgToTop).image(cgToBottom);
    if (v > 77)
        in.image(cdcZone);
    if (v > 80) {
        in.image(cdcExtent);
    } else if (v >= 78) {
        // Three rows then: the first stands for rows 0 and 1.
        float rows[3][10];
        in.read(rows, sizeof rows);
        if (in.ok()) {
            std::memcpy(cdcExtent.values[0], rows[0], sizeof rows[0]);
            std::memcpy(cdcExtent.values[1], rows[0], sizeof rows[0]);
            std::memcpy(cdcExtent.values[2], rows[1], sizeof rows[1]);
            std::memcpy(cdcExtent.values[3], rows[2], sizeof rows[2]);
        }
    }
    if (v > 70) {
        in.read(crushStiffness, sizeof crushStiffness);
    } else {
        float blocks[6][23];
        in.read(blocks, sizeof blocks);
        if (in.ok())
            for (int k = 0; k < 6; ++k) {
                float* w = crushStiffness[k].words();
                const float* b = blocks[k];
                // Only words 0 to 2, 5 to 8, 11 and 12 are filled from the 23 stored ones; the
                // others keep their values unless the per-width step below sets them.
                w[0] = b[0];
                w[1] = b[1];
                w[2] = b[2];
                for (int i = 0; i < 4; ++i)
                    w[5 + i] = b[11 + i];
                w[11] = b[15];
                w[12] = w[2];
            }
    }
    if (!in.ok())
        return false;
    // The first two entries decide for the whole array: if both have no width, every entry gets
    // 30, even one with a width of its own.
    if (crushStiffness[0].width == 0 && crushStiffness[1].width == 0)
        for (auto& c : crushStiffness)
            c.width = 30;
    // The first entry again decides for all. With a width of 30, a total a of 300 becomes 10 per
    // width.
    if (crushStiffness[0].aPerWidth == 0 && crushStiffness[0].bPerWidth == 0)
        for (auto& c : crushStiffness) {
            // A side without a width gets no per-width values rather than infinities.
            float w = c.width;
            c.aPerWidth = w != 0 ? c.a / w : 0.0f;
            c.bPerWidth = w != 0 ? c.b / w : 0.0f;
            c.kvPerWidth = w != 0 ? c.kv / w : 0.0f;
            c.value7 = c.value8 = 0;
            c.value9 = c.value10 = 60;
            c.value11 = 0;
        }

    in.image(inertialData).image(torsion).image(contactSurfaces).image(belts).image(airbags);
    // Before 71 only the first 64 bytes were stored, so the rest of the record keeps its values.
    in.image(connection, v > 70 ? 84 : 64);
    if (!in.ok())
        return false;
    if (v <= 81) {
        connection.maxForce = 1000000;
        connection.maxTorque = 12000000;
    }
    // Uses the mass and torsion stiffness read above, so it cannot move ahead of those reads.
    if (v <= 92)
        connection.setOldRecordDefaults(inertialData.mass, torsion.stiffness, g);

    in.image(drag);
    VeDrivetrain& dt = drivetrain;
    if (v > 82) {
        in.image(dt);
    } else {
        in.image(dt.engine, v >= 78 ? 408 : 404);
        if (v >= 71)
            in.image(dt.transmission);
        else
            in.read(&dt.transmission.Type, 4).read(dt.transmission.table, 616);
        in.image(dt.differential, 40).read(&dt.inertia, 4);
        if (in.ok() && v < 71) {
            const VeEngineCurve& c = dt.engine.table[0];
            // The length indexes the rows just below, so it is checked here, and more strictly
            // than in the general check later: an empty table has no first or last row.
            if (c.tableLen < 1 || c.tableLen > 15)
                return false;
            float first = c.rows[0][0];
            float last = c.rows[c.tableLen - 1][0];
            dt.transmission.trailing = 0;
            float* g0 = dt.transmission.groups[0];
            float* g1 = dt.transmission.groups[1];
            // The two groups start 20% and 80% of the way from the first to the last value of the
            // engine table. From 1000 to 5000 that gives 1800 and 4200.
            g0[0] = 0.8f * first + 0.2f * last;
            g0[1] = 0.25f;
            g0[2] = 0.6f;
            g1[0] = 0.2f * first + 0.8f * last;
            g1[1] = 0.65f;
            g1[2] = 0.9f;
        }
    }
    for (auto& axle : wheels)
        for (auto& wheel : axle)
            readLegacyWheel(in, wheel, v, info.description.Type);
    if (!in.ok())
        return false;
    if (v < 97)
        upgradeBrakeData();

    if (v > 96) {
        in.image(brakeSystem);
    } else {
        in.read(&brakeSystem.brakeSystemType, 4).read(brakeSystem.data, sizeof brakeSystem.data);
        if (v >= 42)
            in.read(&brakeSystem.hasABS, 68);
        brakeSystem.systemFlags[0] = 0;
        brakeSystem.systemFlags[1] = brakeSystem.systemFlags[2] = brakeSystem.systemFlags[3] = 1;
        // Relies on the connection having been read earlier in the image.
        if (v < 43)
            brakeSystem.abs.sourceVeh = connection.frontType == 0 ? 1 : 0;
    }
    in.image(steering);
    if (!in.ok())
        return false;
    terminateImageTexts();
    // Tables a later computation indexes must fit their arrays.
    for (auto& curve : drivetrain.engine.table)
        if (curve.tableLen < 0 || curve.tableLen > 15)
            return false;
    for (auto& axle : wheels)
        for (auto& wheel : axle)
            if (!wheel.suspension.tableLengthsValid() || !countsValid(wheel.tire))
                return false;
    repairBrakeDesignData();

    // Rows after the steering system are optional: a short read keeps what is there.
    readLegacyClosingRows(file);

    // Steering geometry is derived for steerable axles only, from the camber, tire radius and
    // wheel position, so this has to wait until the wheels and the steering system are read.
    if (v < 59)
        for (int a = 0; a < 3; ++a) {
            if (!veFlagSet(steering.axles[a].isSteerable))
                continue;
            for (int side = 0; side < 2; ++side) {
                VeWheelInfo& w = wheels[a][side];
                float camber = w.suspension.staticCamber();
                VeSpindle& p = w.suspension.spindle;
                p.stubAxleLength = p.computeStubAxleLength(camber, w.tire.physical.unloadedRadius);
                p.computeSteerAxis(w.location.loc[0], w.location.loc[1], w.location.loc[2], camber, side);
            }
        }
    if (v > 82) {
        // Read into a local first, so that a short read does not leave half a record in handling.
        VeSteadyStateHandling stored;
        if (file.transfer(&stored, sizeof stored, kTransferRead))
            handling = stored;
    }
    computeSteadyStateHandling();
    // Takes its shares from handling.rollCoupleDist, so it has to follow the computation.
    fillRollCoupleShares();

    // Zeroed first, so that values a version does not store stay 0; before 89 nothing is read at
    // all.
    VeLightListImage header{};
    if (v > 89)
        file.transfer(&header, 20, kTransferRead);
    else if (v == 89)
        file.transfer(&header, 12, kTransferRead);
    lights.current = header.value1;
    lights.changeStamp = header.value2;
    // The scene rebuilds the entries from the geometry.
    lights.entries.clear();
    lights.ownerId = id();
    // The kit is built when it is first asked for.
    return true;
}

// Replaces the negative latLoadTransfer marks with shares of the roll couple; shares that came
// from the file stay. With r = 0.6, axle 0 gets 0.6, and axle 1 gets 0.4 if its wheel lies at a
// negative x, otherwise 0.6 as well.
void VehicleNode::fillRollCoupleShares()
{
    const float r = handling.rollCoupleDist;
    if (info.NumAxles > 1) {
        for (int i = 0; i < 3; ++i)
            for (int side = 0; side < 2; ++side) {
                VeSuspensionData& s = wheels[i][side].suspension;
                if (!(s.latLoadTransfer < 0))
                    continue;
                // Splits the share of axle 1, which the ascending loop has already settled: 0.4
                // becomes 0.2 and 0.2.
                if (i == 2) {
                    float half = 0.5f * wheels[1][side].suspension.latLoadTransfer;
                    wheels[1][side].suspension.latLoadTransfer = half;
                    s.latLoadTransfer = half;
                } else {
                    s.latLoadTransfer = (i > 0 && wheels[i][side].location.loc[0] < 0) ? 1 - r : r;
                }
            }
    } else {
        // A single axle has no other to share with, so its two wheels get 0.5 whatever was stored.
        wheels[0][0].suspension.latLoadTransfer = 0.5f;
        wheels[0][1].suspension.latLoadTransfer = 0.5f;
    }
}

// Fills just the id, the info record and the closing rows, skipping the body by its computed size.
// Only a failed read of the id or info gives false.
bool VehicleNode::readHeaderLegacy(CBinFile& file, int32_t offset, int32_t v)
{
    if (file.tell() != offset)
        file.seek(offset, CBinFile::begin);
    recordOffset = static_cast<int32_t>(file.tell());
    int32_t storedId = 0;
    if (!file.transfer(&storedId, 4, kTransferRead))
        return false;
    setId(storedId);
    if (!file.transfer(&info, sizeof info, kTransferRead))
        return false;
    info.name[sizeof info.name - 1] = '\0';
    info.description.terminateTexts();
    // The skip is the size of this version's image between the header and the file name.
    int32_t skip = legacyImageBodySize(v);
    // A file too short for the body still yields a usable header; the geometry name and created
    // flag then stay as they were.
    if (file.bytesLeft() < skip)
        return true;
    file.seek(skip, CBinFile::current);
    readLegacyClosingRows(file);
    return true;
}
