/*
 * Builds, copies, transfers and logs the fixed-layout records of an object's event positions,
 * damage and payloads. One ReadWrite per record serves both directions: it opens a RecordIo on the
 * file, passes a version word, then runs the fields through it in file order. Records nest by
 * calling the inner ReadWrite with the same file and direction, so each inner record brings its
 * own version word. Fields tied to version 2 are skipped for older data and keep whatever the
 * object held before, so read into a freshly constructed record.
 */
#include "calc/records/PositionRecords.h"

#include "calc/records/CalcInfo.h"
#include "foundation/RecordIo.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"

#include <cstring>

const char* const kEventPositionKeys[kNumEventPositions] = {
    "EPVInitial", "EPVBegPerception", "EPVBegBraking", "EPVImpact",
    "EPVSeparation", "EPVPointOnCurve", "EPVEndOfRot", "EPVRest"};

PosVel::PosVel()
{
    // Clearing the whole object zeroes the padding as well, which setting the members one by one
    // would not do.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

int PosVel::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    // Runs of floats go through a pointer to their first member: six from xPos end at yaw (4 + 6 ×
    // 4 = 28), eight from uVel end at yawRate (32 + 8 × 4 = 64). Inserting or reordering members
    // inside a run changes the file format.
    io.byte(&isUsed).words(&xPos, 6).byte(&flag28).words(&uVel, 8).bytes(vector64, 12);
    if (version >= 2)
        io.word(&flag76);
    return io.result();
}

void PosVel::dump() const
{
    logDebugLine(formatText("PosVel info:  xPos=%f...yPos=%f...zPos=%f...roll=%f...pitch=%f...yaw=%f...uVel=%f..."
                            "vVel=%f...wVel=%f",
                            xPos, yPos, zPos, roll, pitch, yaw, uVel, vVel, wVel));
}

// The caller must supply room for eight records; the pointer carries no length to check against.
int readWriteVehiclePositions(PosVel* positions, CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    for (int i = 0; i < kNumEventPositions; ++i)
        io.then([&] { return positions[i].ReadWrite(file, direction); });
    return io.result();
}

int HumanPositions::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    // The second version word belongs to the layout. Without it the records that follow would
    // start at the wrong place in the file.
    io.version(1);
    // Walking the flat array gives the file order, with the segments of one position together:
    // index 17 is position 1, segment 2 (1 × 15 + 2).
    for (auto& position : positions)
        io.then([&] { return position.ReadWrite(file, direction); });
    return io.result();
}

int readWriteNine(float* values, CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.words(values, 9);
    return io.result();
}

// ---------------------------------------------------------------------------------------------

VehicleDamageData::VehicleDamageData()
{
    // Must come first, as it would wipe the defaults set below.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    std::strcpy(CDC, "None");
    basis = 1;
    numZones = 3;
    useDepth = useOffset = useWidth = usePdof = useImpulse = useEBS = 1;
    for (int i = 0; i < 9; ++i) {
        stiffA[i] = 500.0f;
        stiffB[i] = 50.0f;
    }
}

// Delegating to the default constructor first gives pad182 a defined value, since the assignment
// does not copy it.
VehicleDamageData::VehicleDamageData(const VehicleDamageData& other) : VehicleDamageData()
{
    *this = other;
}

VehicleDamageData& VehicleDamageData::operator=(const VehicleDamageData& other)
{
    // memcpy must not be given overlapping ranges, so self-assignment has to leave here.
    if (this == &other)
        return *this;
    validCDC = other.validCDC;
    autocalcpdof = other.autocalcpdof;
    copyRecordText(CDC, other.CDC, sizeof CDC);
    // From PDOF to the last use flag there is no padding; the stiffnesses on to the end neither.
    std::memcpy(PDOF, other.PDOF, offsetof(VehicleDamageData, pad182) - offsetof(VehicleDamageData, PDOF));
    // The two copies cover bytes 12 to 182 and 184 to 268. A new member is copied only if it lies
    // inside one of these ranges.
    std::memcpy(stiffA, other.stiffA, sizeof *this - offsetof(VehicleDamageData, stiffA));
    return *this;
}

int VehicleDamageData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    // The capacity passed for CDC is 8 while the array has 10 bytes, so sizeof cannot replace the
    // number without changing the call.
    io.byte(&validCDC).byte(&autocalcpdof).text(CDC, 8);
    io.words(PDOF, 3).words(impulseCenter, 3).words(rest, 3).words(frict, 3);
    io.word(&basis).word(&ebs).word(&deltaVTot).word(&deltaVFwd).word(&deltaVLat).word(&deltaVAng);
    io.word(&numZones).word(&width).word(&offset).words(crushDepths, 10).words(zoneWidths, 10);
    io.byte(&useDepth).byte(&useOffset).byte(&useWidth).byte(&usePdof).byte(&useImpulse).byte(&useEBS);
    // Each stiffness array is a nested block with a version word of its own, so the two cannot be
    // merged into one run of 18 floats.
    io.then([&] { return readWriteNine(stiffA, file, direction); });
    io.then([&] { return readWriteNine(stiffB, file, direction); });
    io.word(&energy).word(&force);
    if (version >= 2)
        io.word(&cdcEntered);
    return io.result();
}

void VehicleDamageData::dump() const
{
    // One byte longer than CDC and zero-filled, so %s finds a terminator even when all ten
    // characters are in use.
    char cdc[sizeof CDC + 1] = {};
    std::memcpy(cdc, CDC, sizeof CDC);
    logDebugLine(formatText("VehicleDamageData info:  validCDC=%d...autocalcpdof=%d...CDC=%s...PDOF[0]=%f..."
                            "impulseCenter[0]=%f",
                            validCDC, autocalcpdof, cdc, PDOF[0], impulseCenter[0]));
    logDebugLine(formatText("rest[0]=%f...frict[0]=%f...basis=%d...ebs=%f...deltaVTot=%f...deltaVFwd=%f..."
                            "deltaVLat=%f...deltaVAng=%f",
                            rest[0], frict[0], basis, ebs, deltaVTot, deltaVFwd, deltaVLat, deltaVAng));
    logDebugLine(formatText("numZones=%d...width=%f...offset=%f...crushDepths[0]=%f...zoneWidths[0]=%f", numZones,
                            width, offset, crushDepths[0], zoneWidths[0]));
    logDebugLine(formatText("useDepth=%d...useOffset=%d...useWidth=%d...usePdof=%d...useImpulse=%d...useEBS=%d..."
                            "energy=%f...force=%f",
                            // The listing has always named the two words the other way round.
                            useDepth, useOffset, useWidth, usePdof, useImpulse, useEBS, force, energy));
}

// ---------------------------------------------------------------------------------------------

PayloadEntry::PayloadEntry()
{
    // The entry starts as not existing, yet with non-zero weight, mass and inertia set after the
    // clear.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    weight = 100.0f;
    mass = 0.2588f;
    inertia[0] = inertia[1] = inertia[2] = 100.0f;
}

CaPayloadData::CaPayloadData() : currPayload(0) {}

CaPayloadData& CaPayloadData::operator=(const CaPayloadData& other)
{
    if (this == &other)
        return *this;
    currPayload = other.currPayload;
    for (int i = 0; i < kNumPayloads; ++i) {
        PayloadEntry& to = payloads[i];
        const PayloadEntry& from = other.payloads[i];
        to.payloadExists = from.payloadExists;
        // Copies the 64 bytes from cg (offset 4) to the end of the 68-byte entry; only the padding
        // after payloadExists is left out.
        std::memcpy(to.cg, from.cg, sizeof(PayloadEntry) - offsetof(PayloadEntry, cg));
    }
    return *this;
}

int CaPayloadData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    io.word(&currPayload);
    // All six entries are transferred whatever payloadExists or currPayload say, which keeps the
    // number of entries in the file fixed.
    for (auto& p : payloads) {
        io.byte(&p.payloadExists).bytes(p.cg, 12).word(&p.weight).word(&p.mass).bytes(p.inertia, 12);
        io.word(&p.isShifted).word(&p.autoStart).word(&p.tStart).word(&p.tDur).words(p.delta, 3);
        if (version >= 2)
            io.word(&p.value64);
    }
    return io.result();
}

void CaPayloadData::dump() const
{
    // Only the first payload is logged, even when currPayload names another.
    const PayloadEntry& p = payloads[0];
    logDebugLine(formatText("CaPayloadData info:  currPayload=%d...payloadExists=%d...cg.x=%f...cg.y=%f...cg-z=%f..."
                            "weight=%f...mass=%f",
                            currPayload, p.payloadExists, p.cg[0], p.cg[1], p.cg[2], p.weight, p.mass));
    logDebugLine(formatText("inertia.x=%f...inertia.y=%f...inertia.z=%f...isShifted=%d...autoStart=%d...tStart=%f..."
                            "tDur=%f...delta[0]=%f...delta[1]=%f...delta[2]=%f",
                            p.inertia[0], p.inertia[1], p.inertia[2], p.isShifted, p.autoStart, p.tStart, p.tDur,
                            p.delta[0], p.delta[1], p.delta[2]));
}
