// The versioned vehicle record: one routine reads and writes it.
#include "foundation/AppServices.h"
#include "foundation/FixedText.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"
#include "foundation/RecordIo.h"

#include <cstring>

bool VehicleNode::ReadWrite(CBinFile& file, bool load, int32_t offset, bool noKit, bool headerOnly)
{
    const int direction = load ? kTransferRead : kTransferWrite;
    if (load && offset > 0)
        file.seek(offset, CBinFile::begin);
    recordOffset = static_cast<int32_t>(file.tell());

    RecordIo t(file, direction);
    int16_t v = t.version(kRecordVersion);
    // Versions start at 1: anything lower is not a vehicle record.
    if (!t.ok() || v < 1)
        return false;
    // A newer record is read as the newest one this program knows.
    if (v > kRecordVersion)
        v = kRecordVersion;
    int32_t storedId = id();
    t.i32(storedId);
    if (t.ok() && load)
        setId(storedId);
    t.record(info);

    char nameBuffer[260] = {};
    if (!load)
        copyBoundedText(nameBuffer, geometryFileName.c_str(), 259);
    t.text(nameBuffer, 260);
    if (!t.ok())
        return false;
    if (load)
        setGeometryFileName(nameBuffer);

    int32_t created = createdInCase ? 1 : 0;
    t.flag(created);
    if (!t.ok())
        return false;
    createdInCase = created != 0;

    int64_t endOffsetPosition = 0;
    int32_t endOffset = 0;
    if (v > 3) {
        endOffsetPosition = file.tell();
        t.i32(endOffset);
        if (!t.ok())
            return false;
    }
    if (headerOnly && load) {
        if (endOffset > 0)
            file.seek(endOffset, CBinFile::begin);
        return true;
    }

    t.f32s(changeCG, 3);
    if (v >= 7)
        t.f32s(initialTotalCG, 3);
    t.record(cgToFront).record(cgToRear).record(cgToRightSide).record(cgToLeftSide).record(cgToTop);
    t.record(cgToBottom).record(cdcZone).record(cdcExtent);
    if (v >= 8) {
        for (auto& c : crushStiffness)
            t.record(c);
    } else {
        t.record(crushStiffness[0]);
    }
    t.record(inertialData).record(torsion).record(contactSurfaces).record(belts).record(airbags).record(connection);
    if (!t.ok())
        return false;
    if (load && v < 10)
        connection.setOldRecordDefaults(inertialData.mass, torsion.stiffness, appServices().getGravity());

    t.record(drag).record(drivetrain);
    for (auto& axle : wheels)
        for (auto& wheel : axle)
            t.record(wheel);
    t.record(brakeSystem);
    if (!t.ok())
        return false;
    if (load) {
        if (v < 11)
            upgradeBrakeData();
        repairBrakeDesignData();
    }

    t.record(steering);
    if (!t.ok())
        return false;
    if (load && v > 5) {
        // A loaded vehicle has no body mesh until the body-mesh analysis sets one.
        geometry.clear();
        geometry.BindTo = 0;
    }
    if (v > 8) {
        if (!load && lights.ownerId != id()) {
            // Lights named under another id (a database record put into a case under a new id)
            // are written as reading gives them back: owned by this vehicle, named after its id.
            VeLightList own = lights;
            own.ownerId = id();
            own.prefixNamesWithId();
            t.record(own);
        } else {
            t.record(lights);
        }
    }
    if (v == 2 || v == 3) {
        std::string name = geometryFileName;
        if (t.ok() && !file.transferAllocString(name, direction))
            t.fail();
        if (t.ok() && load)
            setGeometryFileName(name);
    }
    if (!t.ok())
        return false;

    if (load) {
        // The handling summary is not kept in the file: it is what the records give.
        computeSteadyStateHandling();
        lights.ownerId = id();
        lights.prefixNamesWithId();
        // The kit waits until it is asked for; the scan may change the list that is saved.
        if (!noKit)
            scanLights();
        return true;
    }
    int64_t end = file.tell();
    if (endOffsetPosition > 0) {
        int32_t endValue = static_cast<int32_t>(end);
        file.seek(endOffsetPosition, CBinFile::begin);
        file.transferValue(endValue, kTransferWrite);
        file.seek(end, CBinFile::begin);
    }
    return true;
}
