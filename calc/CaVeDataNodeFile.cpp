// The two forms of a vehicle's calculation data in a case file: the current block (read and
// written by one routine) and the old form of case files before version 58, which holds the
// calculation records as a raw image in one of seven generations of layout.
#include "calc/CaVeDataNode.h"

#include "calc/CalcNode.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "model/TireSizeDesignation.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <cstring>

namespace {

// Adapts parseTireSizeDesignation to the signature the tire-terrain set-up expects: w, r and R go
// back to the caller, while tread width, tread depth and pressure land in locals and are dropped.
const TireDimensionsParser kTireParser = [](const VeTireDescription& tire, float& w, float& r, float& R) {
    float treadWidth = 0, treadDepth = 0, pressure = 0;
    parseTireSizeDesignation(tire.sizeDesignation, tire.category, w, r, R, treadWidth, treadDepth, pressure);
};

// Where each record lies in an old image, and its stored size; -1: the image lacks it.
struct OldLayout {
    // Length of a complete image of this generation. It is also the upper limit read() accepts, so
    // a larger stored length is refused.
    int32_t size;
    int32_t damage, damageSize;
    int32_t payload, payloadSize;
    // A record listed without a size has one fixed size for all layouts, given where convertImage
    // tests for it. The positions need no entry because they open the image: 8 of 76 bytes end at
    // 608, where damage starts.
    int32_t driver;
    int32_t pulse, pulseSize;
    int32_t blowOut;
    int32_t tireTerrain;
    int32_t wheelDamage, wheelDamageSize;
    int32_t brakes, brakesSize;
    int32_t accelerometers, belts, airbags;
    int32_t mesh, meshSize;
};

constexpr int32_t kOldPosVel = 76;
// Three table areas of 4816 bytes make 14448; the remaining 328 hold the gear, wheel and path
// follower data.
constexpr int32_t kOldDriver = 14776;
constexpr int32_t kOldAreaWithWord = 4816;  // first word and three legacy tables

// Picks the layout by case version. The offsets are byte positions written into files that already
// exist, so they must not follow later changes to the record types.
OldLayout oldLayout(int32_t caseVersion)
{
    // Version 20 shares the offsets of the other versions below 44 but ends at 16680, exactly
    // where the belts would start. holds() then fails for belts and airbags, and those records
    // keep what they had.
    if (caseVersion < 44)
        return {caseVersion == 20 ? 16680 : 17940, 608, 264, 872, 220, 1104, 15880, 116, 15996, -1, 16324, 184,
                16508, 88, 16596, 16680, 17400, -1, 0};
    if (caseVersion <= 46)
        return {17964, 608, 264, 872, 220, 1104, 15880, 116, 15996, -1, 16324, 208, 16532, 88, 16620, 16704,
                17424, -1, 0};
    if (caseVersion == 47)
        return {18244, 608, 264, 872, 220, 1104, 15880, 136, 16016, -1, 16344, 208, 16552, 88, 16640, 16724,
                17444, 17984, 260};
    if (caseVersion <= 49)
        return {18512, 608, 264, 872, 388, 1272, 16048, 116, 16164, -1, 16492, 208, 16700, 208, 16908, 16992,
                17712, 18252, 260};
    if (caseVersion <= 53)
        return {18656, 608, 264, 872, 388, 1272, 16048, 116, 16164, -1, 16492, 352, 16844, 208, 17052, 17136,
                17856, 18396, 260};
    if (caseVersion <= 55)
        return {23548, 608, 268, 876, 388, 1276, 16052, 116, 16168, 16496, 21384, 352, 21736, 208, 21944, 22028,
                22748, 23288, 260};
    return {23588, 608, 264, 872, 388, 1272, 16048, 116, 16164, 16492, 21380, 352, 21732, 208, 21940, 22024, 22744,
            23284, 304};
}

// The bytes of an old image, with the test whether a record lies inside what was stored.
class OldImage {
public:
    explicit OldImage(std::vector<char> bytes) : bytes_(std::move(bytes)) {}
    // The sum is formed in 64 bits so a large offset cannot wrap around. An offset of -1, the mark
    // for a record the layout lacks, gives false.
    bool holds(int32_t offset, int32_t size) const
    {
        return offset >= 0 && size >= 0 && int64_t(offset) + size <= int64_t(bytes_.size());
    }
    // Does no range check; callers test the whole record with holds() first.
    const char* at(int32_t offset) const { return bytes_.data() + offset; }
    // Copies the bytes instead of casting the pointer, as an offset in the image need not be
    // aligned for the type.
    int32_t i32(int32_t offset) const
    {
        int32_t v;
        std::memcpy(&v, at(offset), 4);
        return v;
    }
    float f32(int32_t offset) const
    {
        float v;
        std::memcpy(&v, at(offset), 4);
        return v;
    }

private:
    std::vector<char> bytes_;
};

// Overwrites n raw bytes of the target from targetOffset on. Neither end is checked here, so the
// record must lie inside the image and the range inside the target.
template <typename T>
void takeBytes(T& target, size_t targetOffset, const OldImage& image, int32_t offset, int32_t n)
{
    std::memcpy(reinterpret_cast<char*>(static_cast<void*>(&target)) + targetOffset, image.at(offset), size_t(n));
}

// Three legacy tables of 50 rows after a leading word; false for a count above 50.
bool takeLegacyTables(CaDynTables& tables, const OldImage& image, int32_t offset)
{
    // Each table takes its full 50-row space however few rows it uses, so the next one starts at a
    // fixed distance: table 1 lies 4 + 1604 = 1608 bytes after the area's start.
    for (int k = 0; k < CaDynTables::kNumTables; ++k) {
        const int32_t at = offset + 4 + k * (4 + kLegacyTableRows * int32_t(sizeof(TimeRow)));
        const int32_t n = image.i32(at);
        // A higher count would run past this table's space into whatever follows it, so the whole
        // image is refused.
        if (n > kLegacyTableRows)
            return false;
        if (n <= 0)
            continue;
        tables.allocTable(k, n);
        std::memcpy(tables.table(k).data(), image.at(at + 4), size_t(n) * sizeof(TimeRow));
    }
    return true;
}

// Walks the old driver block front to back, moving `at` past each part: throttle, brakes, gear,
// steer, wheels, path follower. The parts must stay in this order. On false the driver is left
// partly filled and the read as a whole fails.
bool convertDriver(CaDriverControls& driver, const OldImage& image, int32_t at)
{
    driver = CaDriverControls();
    driver.throttle.tableInUse = image.i32(at);
    if (!takeLegacyTables(driver.throttle, image, at))
        return false;
    at += kOldAreaWithWord;
    driver.brakes.tableInUse = image.i32(at);
    if (!takeLegacyTables(driver.brakes, image, at))
        return false;
    at += kOldAreaWithWord;
    takeBytes(driver.gear, 0, image, at, int32_t(sizeof(CaGearData)));
    at += int32_t(sizeof(CaGearData));
    driver.steer.tableInUse = image.i32(at);
    if (!takeLegacyTables(driver.steer, image, at))
        return false;
    at += kOldAreaWithWord;
    takeBytes(driver.wheels, 0, image, at, int32_t(sizeof(CaWheelData)));
    at += int32_t(sizeof(CaWheelData));
    // The old path follower: 0-75 in place, 76 to 104, 80-95 to 108-123, the float at 96 to the
    // whole number at 124.
    CaPathFollower& p = driver.pathFollower;
    takeBytes(p, 0, image, at, 76);
    takeBytes(p, 104, image, at + 76, 1);
    takeBytes(p, 108, image, at + 80, 16);
    // A value outside the whole numbers an int holds (or not a number) marks a damaged image.
    const float model = image.f32(at + 96);
    // Written as a negated range test because a NaN fails both comparisons and so is refused too.
    // The upper bound is exclusive: 2147483648 is one more than an int32_t holds, and converting
    // it would be undefined.
    if (!(model >= -2147483648.0f && model < 2147483648.0f))
        return false;
    p.modelVersion = int32_t(model);
    return true;
}

// Goes through a zeroed image struct and copies the fields one by one into a fresh pulse. The
// table counts are not stored in the pulse; they go back through `counts`, because read() needs
// them to load the tables that follow the image.
void convertPulse(CaCollisionPulse& pulse, const OldImage& image, int32_t at, int32_t size, int32_t counts[4])
{
    CaCollisionPulseImage old {};
    // Bytes 56 to 71 are left out and stay zero. The second copy takes the rest: 44 bytes for a
    // 116-byte record, 64 for one of 136.
    takeBytes(old, 0, image, at, 56);
    takeBytes(old, 72, image, at + 72, size - 72);
    CaCollisionPulse fresh;
    fresh.sourceEventId = old.sourceEventId;
    std::memcpy(fresh.pulseName, old.pulseName, sizeof fresh.pulseName);
    fresh.pulseName[sizeof fresh.pulseName - 1] = '\0';
    fresh.pulseType = old.pulseType;
    std::memcpy(fresh.factors, old.factors, sizeof fresh.factors);
    fresh.pulseThreshold = old.pulseThreshold;
    fresh.pulseStartTime = old.pulseStartTime;
    std::memcpy(fresh.pulseImpulseCenter, old.pulseImpulseCenter, sizeof fresh.pulseImpulseCenter);
    // Only the 136-byte record reaches these fields; with the shorter one the fresh pulse keeps
    // its defaults.
    if (size >= 136) {
        fresh.value116 = old.value116;
        std::memcpy(fresh.words120, old.words120, sizeof fresh.words120);
    }
    pulse = fresh;
    for (int k = 0; k < 4; ++k)
        counts[k] = old.counts[k];
}

// Handles the 88-byte form: a word and three axles of 28 bytes, so axle 1 starts at 32. Bytes 4 to
// 15 of an axle keep their place and 16 to 27 move to 36; the rest of the current axle is not
// touched.
void convertBrakes(CaBrakeData& brakes, const OldImage& image, int32_t at)
{
    brakes.selectedAxle = image.i32(at);
    for (int a = 0; a < 3; ++a) {
        const int32_t old = at + 4 + 28 * a;
        char* axle = reinterpret_cast<char*>(&brakes.axles[a]);
        std::memcpy(axle + 4, image.at(old + 4), 12);
        std::memcpy(axle + 36, image.at(old + 16), 12);
    }
}

// Handles the 260-byte form. The old bytes 8 to 91 move to 48 and 92 to 259 move to 132; the
// fields between, which the old form lacks, get fixed values.
void convertMesh(CaMeshData& mesh, const OldImage& image, int32_t at)
{
    mesh = CaMeshData();
    mesh.tessellate = static_cast<uint8_t>(*image.at(at));
    mesh.maxSideLength = image.f32(at + 4);
    mesh.weldDistance = 0;
    mesh.value12 = 2;
    std::memset(reinterpret_cast<char*>(&mesh) + 16, 0, 32);
    std::memcpy(reinterpret_cast<char*>(&mesh) + 48, image.at(at + 8), 84);
    std::memcpy(reinterpret_cast<char*>(&mesh) + 132, image.at(at + 92), 168);
}

// Converts the records the image holds; false for a damaged driver table.
bool convertImage(VehicleCalcRecords& r, const OldImage& image, const OldLayout& l, int32_t counts[4])
{
    // A record that does not lie wholly inside the image is skipped without an error, here and
    // below, so a short image still converts as far as it goes.
    for (int i = 0; i < kNumEventPositions; ++i)
        if (image.holds(i * kOldPosVel, kOldPosVel)) {
            r.positions[i] = PosVel();
            takeBytes(r.positions[i], 0, image, i * kOldPosVel, kOldPosVel);
        }
    if (image.holds(l.damage, l.damageSize)) {
        r.damage = VehicleDamageData();
        takeBytes(r.damage, 0, image, l.damage, l.damageSize);
    }
    if (image.holds(l.payload, l.payloadSize)) {
        CaPayloadData payload;
        payload.currPayload = image.i32(l.payload);
        // The entry size follows from the record size: with six payloads, (220 - 4) / 6 = 36 and
        // (388 - 4) / 6 = 64. A 36-byte entry leaves the rest of the payload at its defaults.
        const int32_t entry = (l.payloadSize - 4) / CaPayloadData::kNumPayloads;
        const int32_t kept = entry == 36 ? 36 : 64;
        for (int i = 0; i < CaPayloadData::kNumPayloads; ++i)
            takeBytes(payload.payloads[i], 0, image, l.payload + 4 + i * entry, kept);
        r.payload = payload;
    }
    // An absent driver block is skipped; only one that is present and damaged stops the
    // conversion. The records converted before it stay changed.
    if (image.holds(l.driver, kOldDriver) && !convertDriver(r.driver, image, l.driver))
        return false;
    if (image.holds(l.pulse, l.pulseSize))
        convertPulse(r.pulse, image, l.pulse, l.pulseSize, counts);
    if (image.holds(l.blowOut, int32_t(sizeof(CaBlowOut))))
        takeBytes(r.blowOut, 0, image, l.blowOut, int32_t(sizeof(CaBlowOut)));
    // Only the selected axle is taken from this record. Blank springs are worked out from the tire
    // sizes at the end of read(), once the vehicle copy exists.
    if (l.tireTerrain >= 0 && image.holds(l.tireTerrain, 4888))
        r.tireTerrain.selectedAxle = image.i32(l.tireTerrain);
    if (image.holds(l.wheelDamage, l.wheelDamageSize)) {
        // Raw bytes are taken only when the stored size equals today's record; from the shorter
        // forms only the selected axle is used.
        if (l.wheelDamageSize == int32_t(sizeof(CaWheelDamage)))
            takeBytes(r.wheelDamage, 0, image, l.wheelDamage, l.wheelDamageSize);
        else
            r.wheelDamage.selectedAxle = image.i32(l.wheelDamage);
    }
    if (image.holds(l.brakes, l.brakesSize)) {
        if (l.brakesSize == int32_t(sizeof(CaBrakeData)))
            takeBytes(r.brakes, 0, image, l.brakes, l.brakesSize);
        else
            convertBrakes(r.brakes, image, l.brakes);
    }
    if (image.holds(l.accelerometers, 84)) {
        r.accelerometers.selected = image.i32(l.accelerometers);
        for (int i = 0; i < 5; ++i)
            takeBytes(r.accelerometers.devices[i], 0, image, l.accelerometers + 4 + 16 * i, 16);
    }
    if (image.holds(l.belts, int32_t(sizeof(CaBeltRestraints))))
        takeBytes(r.belts, 0, image, l.belts, int32_t(sizeof(CaBeltRestraints)));
    if (image.holds(l.airbags, int32_t(sizeof(CaAirbagRestraints))))
        takeBytes(r.airbags, 0, image, l.airbags, int32_t(sizeof(CaAirbagRestraints)));
    if (l.mesh >= 0 && image.holds(l.mesh, l.meshSize)) {
        if (l.meshSize == int32_t(sizeof(CaMeshData)))
            takeBytes(r.mesh, 0, image, l.mesh, l.meshSize);
        else
            convertMesh(r.mesh, image, l.mesh);
    }
    return true;
}

// A node without an event or a case file counts as the newest version, so none of the conversions
// for older files apply to it.
int32_t caseVersionOf(const CaVeDataNode& node)
{
    CalcNode* event = node.event();
    CaseFile* file = event ? event->caseFile() : nullptr;
    return file ? file->fileVersion() : CaseFile::kNewestVersion;
}

// Springs from the tire sizes for every tire whose springs are still blank; springs the user set
// on the tire-terrain page are kept when the case is read again.
void recomputeSprings(VehicleCalcRecords& records, const VehicleNode& vehicle)
{
    // The tire-terrain record has three axles, so the count from the vehicle is clamped before it
    // is used as a loop limit.
    const int axles = std::clamp<int32_t>(vehicle.info.NumAxles, 0, 3);
    for (int a = 0; a < axles; ++a)
        for (int s = 0; s < 2; ++s)
            for (int t = 0; t < 2; ++t) {
                const TireTerrainTire& tire = records.tireTerrain.axles[a].sides[s].tires[t];
                // A tire counts as blank only when the first value of all three is zero; one
                // non-zero value is enough to keep its springs.
                if (tire.radialDist[0] == 0.0f && tire.lateralDist[0] == 0.0f && tire.maxDeflection[0] == 0.0f)
                    records.tireTerrain.initFromVehicle(vehicle.info, vehicle.wheels, kTireParser, a, s, t);
            }
}

}  // namespace

// Fills blank tires only, so a tire that already has springs keeps them even if its size has
// changed. The vehicle copy must exist, since getVehicleNode() dereferences it.
void CaVeDataNode::recomputeTireTerrain()
{
    recomputeSprings(records, getVehicleNode());
}

// One routine serves both directions, so the order of the transfers is the file format. Writing
// stores version 3; reading replaces that with the stored number, which then decides the optional
// parts and how the vehicle is obtained. A failure part-way leaves the node partly read.
bool CaVeDataNode::ReadWrite(CBinFile& file, int direction)
{
    const bool reading = isReading(direction);
    int16_t version = 3;
    if (!file.transferValue(version, direction) || !CaDataNode::ReadWrite(file, direction) ||
        records.ReadWrite(file, direction) != 1 || !reconSetup.ReadWrite(file, direction))
        return false;
    if (reading && version == 1) {
        // The three values are not used, but they must be read to move the file on to the output
        // set-up.
        float changeCG[3];
        if (!file.transfer(changeCG, sizeof changeCG, kTransferRead))
            return false;
    }
    if (reading)
        outputTrack.deleteAll();
    if (!outputSetup.ReadWrite(file, direction) || !outputTrack.ReadWrite(file, direction))
        return false;
    // A version 1 block lacks these two values, and the members then keep what they held.
    if (!reading || version >= 2) {
        if (!file.transfer(&storedCGOffset, 12, direction) || !file.transferValue(storedOffsetFlag, direction))
            return false;
    }
    if (!reading)
        return getVehicleNode().ReadWrite(file, false, 0, false, false);
    bool ok = false;
    // Version 3 holds the vehicle in its current form and version 2 in the legacy form, which also
    // depends on the case version. Version 1 holds none, so the copy is taken from the case's
    // vehicle list.
    if (version >= 3)
        ok = getVehicleNode().ReadWrite(file, true, 0, false, false);
    else if (version == 2)
        ok = getVehicleNode().readLegacy(file, int32_t(file.tell()), false, caseVersionOf(*this));
    else
        ok = takeCaseVehicle("CaVeDataNode::ReadWrite");
    if (ok)
        recomputeTireTerrain();
    return ok;
}

// Reads the old form in file order: base data, image, pulse tables, reconstruction flags, CG
// change, output set-up and track. The vehicle itself is not stored in it, so the case's vehicles
// must be loaded before this runs.
bool CaVeDataNode::read(CBinFile& file)
{
    const int32_t caseVersion = caseVersionOf(*this);
    if (!CaDataNode::read(file))
        return false;
    auto damaged = [] {
        showMessageKey("ErVehCalcBadFileReadMsg", MsgButtons::Ok, MsgIcon::Error);
        return false;
    };
    // The image: a fixed length before case version 44, a stored length after it, never more
    // than the layout of its version.
    const OldLayout layout = oldLayout(caseVersion);
    int32_t length = 0;
    if (!file.transferValue(length, kTransferRead))
        return damaged();
    // The length word is present in these files too and has to be read, but its value is replaced
    // by the layout's size.
    if (caseVersion < 44)
        length = layout.size;
    // Checked before the buffer is allocated, so a damaged length cannot ask for more than the
    // file holds. A shorter length is accepted.
    if (length < 0 || length > layout.size || length > file.bytesLeft())
        return damaged();
    std::vector<char> bytes(size_t(length), 0);
    if (length > 0 && !file.transfer(bytes.data(), length, kTransferRead))
        return damaged();
    OldImage image(std::move(bytes));
    int32_t counts[4] = {};
    if (!convertImage(records, image, layout, counts))
        return damaged();
    // The pulse keeps only the tables the file holds after the image.
    for (int k = 0; k < CaCollisionPulse::kNumKinds; ++k)
        records.pulse.freeTable(k);
    for (int k = 0; k < CaCollisionPulse::kNumKinds; ++k) {
        if (counts[k] <= 0)
            continue;
        int32_t stored = 0;
        // Each table is a length word followed by rows of 28 bytes, so a count of 10 must be
        // matched by a stored length of 280. The size is tested in 64 bits first, before the
        // 32-bit product is formed.
        if (int64_t(counts[k]) * 28 > file.bytesLeft() || !file.transferValue(stored, kTransferRead) ||
            stored != counts[k] * 28 || !records.pulse.allocTable(k, counts[k]) ||
            !file.transfer(records.pulse.table(k).data(), stored, kTransferRead))
            return damaged();
    }
    int32_t reconLength = 0;
    if (!file.transferValue(reconLength, kTransferRead) || reconLength != 64 ||
        !file.transfer(reconSetup.flags, 64, kTransferRead))
        return damaged();

    CalcNode* own = event();
    VehicleManager* vehicles = own ? own->caseVehicles() : nullptr;
    auto* caseVehicle = vehicles ? static_cast<VehicleNode*>(vehicles->getNode(id(), "CaVeDataNode::read")) : nullptr;
    if (!caseVehicle)
        return false;
    // A side with one tire cannot have its second tire blown: the choice and the record move to
    // the first tire.
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            if (caseVehicle->wheels[a][s].numTires != 1)
                continue;
            BlowOutSide& side = records.blowOut.axles[a].sides[s];
            if (side.selectedTire == 1)
                side.selectedTire = 0;
            // The second tire's record moves only if the first is not blown itself, so a blow-out
            // already set on the first tire is not overwritten.
            if (!side.tires[0].isBlown && side.tires[1].isBlown)
                side.tires[0] = side.tires[1];
        }
    if (!takeCaseVehicle("CaVeDataNode::read"))
        return false;
    // Must come after takeCaseVehicle: the value belongs to the event's own copy, and filling the
    // copy from the case vehicle afterwards would replace it.
    if (caseVersion >= 46 && !file.transfer(getVehicleNode().changeCG, 12, kTransferRead))
        return damaged();
    if (!readRawSetup(outputSetup, file) || !outputTrack.readRaw(file))
        return false;
    recomputeTireTerrain();
    // Also covers files whose image holds no mesh record, where convertMesh never ran to set this.
    if (caseVersion < 56)
        records.mesh.weldDistance = 0;
    return true;
}
