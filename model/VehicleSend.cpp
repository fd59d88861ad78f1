// Sending a vehicle to a calculation method: one typed message per record, each payload the
// record's raw image, with a readable dump of the records in the debug log.
#include "model/VehicleNode.h"

#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "model/records/RecordSender.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kInfoMessageSize = 4 + static_cast<int32_t>(sizeof(VeInfo));
// Four bytes of id leave 592 for VeInfo. A change to the header's layout that alters its size
// stops the build here instead of shifting what the receiver reads.
static_assert(kInfoMessageSize == 596, "vehicle information message");

// Copies at most 30 characters of a fixed text field; the rest of the field stays zero.
void putText(char* dest, const char* src, size_t fieldSize)
{
    // The search stops at the field's end, so a field filled to its last byte without a terminator
    // is not read past.
    size_t n = strnlen(src, fieldSize);
    if (n > 30)
        n = 30;
    // No terminator is written: the destination has to be zeroed beforehand, and the bytes after
    // the copy then end the text.
    std::memcpy(dest, src, n);
}

// The VEHICLE_INFO payload: the id, then the header with every text cut to 30 characters and
// every unused byte 0. The cut header is returned too, for the dump.
std::vector<char> infoMessage(int32_t id, const VeInfo& info, VeInfo& cut)
{
    // Zero filling does two jobs: it ends the shortened texts and clears padding and leftovers
    // behind the old terminators, so equal headers give equal bytes.
    std::vector<char> buffer(kInfoMessageSize, 0);
    char* p = buffer.data() + 4;
    std::memcpy(buffer.data(), &id, 4);
    // Members are copied one at a time into their own offsets. A member added to VeInfo or
    // VeDescription therefore goes out as zeros until it gets a line here.
    putText(p + offsetof(VeInfo, name), info.name, sizeof info.name);
    const VeDescription& d = info.description;
    char* q = p + offsetof(VeInfo, description);
    std::memcpy(q + offsetof(VeDescription, Type), &d.Type, 4);
    putText(q + offsetof(VeDescription, Make), d.Make, sizeof d.Make);
    putText(q + offsetof(VeDescription, Model), d.Model, sizeof d.Model);
    putText(q + offsetof(VeDescription, Year), d.Year, sizeof d.Year);
    putText(q + offsetof(VeDescription, Style), d.Style, sizeof d.Style);
    putText(q + offsetof(VeDescription, ImageFilename), d.ImageFilename, sizeof d.ImageFilename);
    putText(q + offsetof(VeDescription, VerNum), d.VerNum, sizeof d.VerNum);
    putText(q + offsetof(VeDescription, DefString), d.DefString, sizeof d.DefString);
    // Rows of spare are 31 bytes apart, room for 30 characters and a zero, so row 2 starts at byte
    // 62 of the array. The stride must match the row size in VeDescription.
    for (int i = 0; i < 9; ++i)
        putText(q + offsetof(VeDescription, spare) + 31 * i, d.spare[i], sizeof d.spare[i]);
    putText(q + offsetof(VeDescription, oldWheel), d.oldWheel, sizeof d.oldWheel);
    std::memcpy(p + offsetof(VeInfo, NumAxles), &info.NumAxles, 4);
    std::memcpy(p + offsetof(VeInfo, DriverSide), &info.DriverSide, 4);
    std::memcpy(p + offsetof(VeInfo, EngineLocation), &info.EngineLocation, 4);
    std::memcpy(p + offsetof(VeInfo, DriveAxle), &info.DriveAxle, 4);
    std::memcpy(p + offsetof(VeInfo, headerVector), info.headerVector, sizeof info.headerVector);
    // Copying the finished bytes back gives the dump the same shortened texts as the message. This
    // raw copy needs VeInfo to remain trivially copyable, without strings or vectors among its
    // members.
    std::memcpy(static_cast<void*>(&cut), p, sizeof cut);
    return buffer;
}

// Expects the shortened header from infoMessage, because its texts are handed to the formatter
// directly, without the length limits used for wheel and engine names. The geometry counts come
// from the node itself and are printed as they stand.
void logHeader(int32_t id, const VeInfo& v, const VeGeometry& g)
{
    const VeDescription& d = v.description;
    logDebugLine(formatText("Vehicle: Id=%d...Name=%s...Type=%d...Make=%s...Model=%s", id, v.name, d.Type, d.Make,
                            d.Model));
    logDebugLine(formatText("Vehicle: Year=%s...Style=%s...ImageFilename=%s...VerNum=%s...DefString=%s...oldWheel=%s",
                            d.Year, d.Style, d.ImageFilename, d.VerNum, d.DefString, d.oldWheel));
    logDebugLine(formatText("Vehicle: NumAxles=%d...DriverSide=%d...EngineLocation=%d...DriveAxle=%d", v.NumAxles,
                            v.DriverSide, v.EngineLocation, v.DriveAxle));
    logDebugLine(formatText("Vehicle: NumVerts=%d...NumFaces=%d...BindTo=%d", g.NumVerts, g.NumFaces, g.BindTo));
}

// Prints a sample rather than the full record: the first stop and the first entries of the curves.
// A value missing from the log can still be in the message, which carries the whole wheel record.
void logSuspension(const VeSuspensionData& s)
{
    logDebugLine(formatText("VeSuspensionData: type=%d...interTandemLoad=%f...Shocks, Inertias, etc to follow.", s.type,
                            s.interTandemLoad));
    const VeSpringsShocks& k = s.springs;
    logDebugLine(formatText("VeSpringsShocks: ride=%f...rollStiffness=%f...rollCenter=%f...spacing=%f...damping=%f"
                            "...friction=%f...nullBand=%f",
                            k.ride, k.rollStiffness, k.rollCenter, k.spacing, k.damping, k.friction, k.nullBand));
    logDebugLine(formatText("VeInertias: weight=%f...mass=%f...inertia=%f", s.inertias.weight, s.inertias.mass,
                            s.inertias.inertia));
    const VeStop& stop = s.jounceRebound.stops[0];
    logDebugLine(formatText("VeJounceRebound: stops[0].maxDefl=%f...stops[0].linDefl=%f...stops[0].cubicDefl=%f"
                            "...stops[0].energy=%f",
                            stop.maxDefl, stop.linDefl, stop.cubicDefl, stop.energy));
    const VeSpindle& p = s.spindle;
    logDebugLine(formatText("VeSpindle: caster=%f...kingPin=%f...steering=%f...stubAxleLength=%f...toe=%f"
                            "...steerAxis.x=%f...steerAxis.y=%f...steerAxis.z=%f...steerFriction=%f",
                            p.caster, p.kingPin, p.steering, p.stubAxleLength, p.toe, p.steerAxis[0], p.steerAxis[1],
                            p.steerAxis[2], p.steerFriction));
    logDebugLine(formatText("VeSpindle: currentStop=%d...stop[0].stopAngle=%f...stop[0].stopStiffness=%f"
                            "...stop[0].stopDamping=%f",
                            p.currentStop, p.stop[0].stopAngle, p.stop[0].stopStiffness, p.stop[0].stopDamping));
    // The first curve value is printed whatever tableLength says, so with a length of 0 it is just
    // the stored content of an unused row.
    logDebugLine(formatText("VeCamber: solidCamber=%f...tableLength=%d...curve[0][0]=%f", s.camber.solidCamber,
                            s.camber.tableLength, s.camber.curve[0][0]));
    const VeAntiPitch& a = s.antiPitch;
    logDebugLine(formatText("VeAntiPitch: tableLength=%d...curve[0][0]=%f...curve[0][1]=%f...curve[1][0]=%f"
                            "...curve[1][1]=%f",
                            a.tableLength, a.curve[0][0], a.curve[0][1], a.curve[1][0], a.curve[1][1]));
    const VeRollSteer& r = s.rollSteer;
    logDebugLine(formatText("VeRollSteer: solidCoefficient=%f...constant=%f...linear=%f...quadratic=%f...cubic=%f",
                            r.solidCoefficient, r.constant, r.linear, r.quadratic, r.cubic));
}

void logBrakes(const VeBrakes& b)
{
    logDebugLine(formatText("VeBrakes:  lag=%f...rise=%f...pressure=%f...torque=%f...currentType=%d...brakeFactor=%f"
                            "...actuationFactor=%f",
                            b.lag, b.rise, b.pressure, b.torque, b.currentType, b.brakeFactor, b.actuationFactor));
    // As with the curves, the first lining values appear even when their counts are 0; read them
    // together with numLiningTemps and numLiningVels.
    logDebugLine(formatText("VeBrakes:  data[0].var[0]=%f...numLiningTemps=%d...frictionTempData.var[0][0]=%f",
                            b.data[0].var[0], b.numLiningTemps, b.frictionTempData.var[0][0]));
    logDebugLine(formatText("VeBrakes:  numLiningVels=%d...frictionVelData.var[0][0]=%f...proportioningOn=%d"
                            "...pStart=%f...ratio=%f...antilockOn=%d...effectiveness=%f",
                            b.numLiningVels, b.frictionVelData.var[0][0], b.proportioningOn, b.pStart, b.ratio,
                            b.antilockOn, b.effectiveness));
    logDebugLine(formatText("VeBrakes:  ABS Data: dtSample=%f...velWheelMin=%f...omegaDotWheelMin=%f"
                            "...omegaDotDotWheelMin=%f...omegaDotDotWheelMax=%f...slipWheelMin=%f...slipWheelMax=%f"
                            "...applyDelay=%f",
                            b.dtSample, b.velWheelMin, b.omegaDotWheelMin, b.omegaDotDotWheelMin,
                            b.omegaDotDotWheelMax, b.slipWheelMin, b.slipWheelMax, b.applyDelay));
    logDebugLine(formatText("VeBrakes:  ABS Data: applyRatePri=%f...applyRateSec=%f...releaseDelay=%f"
                            "...releaseRate=%f...other[0]=%f",
                            b.applyRatePri, b.applyRateSec, b.releaseDelay, b.releaseRate, b.other[0]));
}

void logWheel(const VeWheelInfo& w)
{
    // Wheel records do not pass through the shortening that the header gets, so the text is
    // bounded by its field size first. Without that, a name filling the whole field would print on
    // into the members behind it.
    logDebugLine(formatText("VeWheelInfo: numTires=%d...wheelImage=%s...tireSpacing=%f...Location, Suspension, etc to "
                            "follow.",
                            w.numTires, std::string(w.wheelImage, strnlen(w.wheelImage, sizeof w.wheelImage)),
                            w.tireSpacing));
    logDebugLine(formatText("VeWheelLoc: loc.x=%f...loc.y=%f...loc.z=%f", w.location.loc[0], w.location.loc[1],
                            w.location.loc[2]));
    // Suspension and brakes are nested in the wheel record and have no message of their own; their
    // dumps belong to the wheel message that follows.
    logSuspension(w.suspension);
    logBrakes(w.brake);
    logDebugLine(formatText("VeTireInfo:  name=%s...dual(obs)=%d...tireSpacing(obs)=%f...physicalData etc. to follow.",
                            std::string(w.tire.name, strnlen(w.tire.name, sizeof w.tire.name)), w.tire.dual,
                            w.tire.tireSpacing));
}

void logDrivetrain(const VeDrivetrain& d)
{
    logDebugLine("VeDrivetrain:  engine...transmission...differential");
    const VeEngineData& e = d.engine;
    // Only the first of the engine's tables is sampled, and its name is bounded by the field size
    // for the same reason as a wheel's.
    logDebugLine(formatText("VeEngineData:  name=%s...tableLen=%d...table[0][0]=%f",
                            std::string(e.name, strnlen(e.name, sizeof e.name)), e.table[0].tableLen,
                            e.table[0].rows[0][0]));
    logDebugLine(formatText("VeTransmissionData:  Type=%d...table[0][0]=%f", d.transmission.Type,
                            d.transmission.table[0][0]));
    logDebugLine(formatText("VeDifferentialData:  numRatios=%d...table[0][0]=%f", d.differential.numRatios,
                            d.differential.table[0][0]));
    const VeESS& s = d.ess;
    logDebugLine(formatText("VeESS: hasTCS=%d...hasYSC=%d...hasESP=%d...yawVelErrorThresh=%f...brakePressRate=%f",
                            s.hasTCS, s.hasYSC, s.hasESP, s.yawVelErrorThresh, s.brakePressRate));
}

void logBrakeSystem(const VeBrakeSystem& b)
{
    // Samples the first data entry only; the remaining entries are sent but not logged.
    const VeBrakeSystemData& d = b.data[0];
    logDebugLine(formatText("VeBrakeSystem: brakeSystemType=%d...data[0].ratio=%f...data[0].cylDiam[0]=%f"
                            "...data[0].boosterDiam[0]=%f...data[0].boosterVol=%f...data[0].compressorRate=%f"
                            "...data[0].other[0]=%f",
                            b.brakeSystemType, d.ratio, d.cylDiam[0], d.boosterDiam[0], d.boosterVol,
                            d.compressorRate, d.other[0]));
    const VeAbsData& a = b.abs;
    logDebugLine(formatText("VeBrakeSystem: hasABS=%d...abs.method=%d...abs.tSampleMethod=%d...abs.dtSample=%f"
                            "...abs.tDelayMethod=%d...abs.applyDelay=%f...abs.releaseDelay=%f",
                            b.hasABS, a.method, a.tSampleMethod, a.dtSample, a.tDelayMethod, a.applyDelay,
                            a.releaseDelay));
    logDebugLine(formatText("VeBrakeSystem: abs.pressMin=%f...abs.velMin=%f...abs.muThreshold[0]=%f"
                            "...abs.otherFloat[0]=%f...abs.sourceVeh=%d...abs.otherInt[0]=%d",
                            a.pressMin, a.velMin, a.muThreshold[0], a.otherFloat[0], a.sourceVeh, a.otherInt[0]));
}

void logSteering(const VeSteeringSystem& s)
{
    // The dump shows the first axle even when currentAxle names another one.
    const VeSteeringAxle& a = s.axles[0];
    logDebugLine(formatText("VeSteeringSystem: currentAxle=%d...axles[0].isSteerable=%d...axles[0].ratio=%f"
                            "...axles[0].column=%f...axles[0].linkage=%f...axles[0].powerAssistRatio[0]=%f",
                            s.currentAxle, a.isSteerable, a.ratio, a.column, a.linkage, a.powerAssistRatio[0]));
    logDebugLine(formatText("VeSteeringSystem: axles[0].columnFriction=%f...axles[0].columnInertia=%f"
                            "...axles[0].linkageMass=%f...axles[0].linkageDamping=%f...axles[0].frictionLag=%f"
                            "...axles[0].linkagePlay[0]=%f",
                            a.columnFriction, a.columnInertia, a.linkageMass, a.linkageDamping, a.frictionLag,
                            a.linkagePlay[0]));
}

// Taking the record by reference keeps an array's type, so sizeof covers the whole of it:
// crushStiffness goes out as six entries and wheels[axle] as both sides. Passed by value, an array
// would shrink to a pointer and only the pointer's size would be sent. The bytes go out as they
// lie in memory, so T must hold its data directly; geometry, which keeps vectors, is sent piece by
// piece instead.
template <typename T>
bool sendRecord(RecordSender& sender, MessageType type, const T& record)
{
    return sender.send(type, &record, static_cast<int32_t>(sizeof record));
}

}  // namespace

// Walks the records in a fixed order and stops at the first send that fails. Messages already
// accepted are not taken back, so after false the receiver may hold part of a vehicle. The node
// itself can change on the way, through updateMesh and the handling computation, which is why the
// method is not const.
bool VehicleNode::sendToProcess(RecordSender& sender, const std::function<void(int32_t)>& updateMesh)
{
    const int32_t vehicleId = id();
    VeInfo cut;
    // One call produces both the payload and the shortened copy that logHeader prints later.
    std::vector<char> infoBytes = infoMessage(vehicleId, info, cut);
    if (!sender.send(MessageType::VEHICLE_INFO, infoBytes.data(), kInfoMessageSize))
        return false;

    // Must come before geometry is read for the dump, the counts and the arrays, or they would
    // describe the old mesh. Standing after the first send, it is skipped when that send fails.
    // The test is needed because calling an empty std::function throws.
    if (updateMesh)
        updateMesh(vehicleId);

    logHeader(vehicleId, cut, geometry);
    if (!sendRecord(sender, MessageType::VEHICLE_NUM_VERTS, geometry.NumVerts) ||
        !sendRecord(sender, MessageType::VEHICLE_NUM_FACES, geometry.NumFaces) ||
        !sendRecord(sender, MessageType::VEHICLE_BIND_TO, geometry.BindTo))
        return false;
    // For another binding, or with no vertices, neither array message is sent and the receiver
    // gets only the three values above.
    if (geometry.BindTo == 0 && geometry.NumVerts > 0) {
        // The arrays are sent as far as they are filled, never beyond what they hold.
        const int32_t verts = std::min<int32_t>(geometry.NumVerts, static_cast<int32_t>(geometry.vertices.size()));
        // The faces vector holds three indices per triangle, so 36 entries allow at most 12 faces.
        // At 12 bytes a face that is a message of 144 bytes.
        const int32_t faces = std::min<int32_t>(geometry.NumFaces, static_cast<int32_t>(geometry.faces.size() / 3));
        if (!sender.send(MessageType::VEHICLE_VERTS, geometry.vertices.data(), verts * static_cast<int32_t>(sizeof(VeVertex))) ||
            !sender.send(MessageType::VEHICLE_FACES, geometry.faces.data(), faces * 12))
            return false;
    }

    // Twelve bytes are the three floats of each array.
    if (!sender.send(MessageType::VEHICLE_CHANGE_CG, changeCG, 12) || !sender.send(MessageType::VEHICLE_INITIAL_TOTAL_CG, initialTotalCG, 12))
        return false;
    // From here a record's dump, where it has one, is written before its send, so after a failure
    // the log already shows the values that could not be delivered.
    logDebugLine(formatText("CGToFront: length=%f...overhang=%f...overallLen=%f", cgToFront.length, cgToFront.overhang,
                            cgToFront.overallLen));
    if (!sendRecord(sender, MessageType::VEHICLE_CG_TO_FRONT, cgToFront))
        return false;
    logDebugLine(formatText("CGToRear: length=%f...overhang=%f...overallLen=%f", cgToRear.length, cgToRear.overhang,
                            cgToRear.overallLen));
    if (!sendRecord(sender, MessageType::VEHICLE_CG_TO_REAR, cgToRear))
        return false;
    logDebugLine(formatText("CGToRightSide: distance=%f...overallWidth=%f", cgToRightSide.distance,
                            cgToRightSide.overallWidth));
    if (!sendRecord(sender, MessageType::VEHICLE_CG_TO_RIGHT, cgToRightSide))
        return false;
    logDebugLine(formatText("CGToLeftSide: distance=%f...overallWidth=%f", cgToLeftSide.distance,
                            cgToLeftSide.overallWidth));
    if (!sendRecord(sender, MessageType::VEHICLE_CG_TO_LEFT, cgToLeftSide))
        return false;
    logDebugLine(formatText("CGToTop: distance=%f...overallHeight=%f", cgToTop.distance, cgToTop.overallHeight));
    if (!sendRecord(sender, MessageType::VEHICLE_CG_TO_TOP, cgToTop))
        return false;
    logDebugLine(formatText("CGToBottom: distance=%f...overallHeight=%f", cgToBottom.distance,
                            cgToBottom.overallHeight));
    // The two CDC records go out without a dump line, so the log does not show their values.
    if (!sendRecord(sender, MessageType::VEHICLE_CG_TO_BOTTOM, cgToBottom) || !sendRecord(sender, MessageType::VEHICLE_CDC_ZONE, cdcZone) ||
        !sendRecord(sender, MessageType::VEHICLE_CDC_EXTENT, cdcExtent))
        return false;

    // The log shows the front entry alone, while the single message below carries the six sides in
    // the order of the array.
    const VeCrushStiffness& front = crushStiffness[0];
    logDebugLine(formatText("VeCrushStiffness:  a=%f...b=%f...kv=%f", front.a, front.b, front.kv));
    if (!sendRecord(sender, MessageType::VEHICLE_CRUSH_STIFF, crushStiffness))
        return false;
    const VeInertialData& m = inertialData;
    logDebugLine(formatText("VeInertialData:  weight=%f...mass=%f...inertia.x=%f...inertia.y=%f...inertia.z=%f"
                            "...xzProdInertia=%f",
                            m.weight, m.mass, m.inertia[0], m.inertia[1], m.inertia[2], m.xzProdInertia));
    if (!sendRecord(sender, MessageType::VEHICLE_INERTIA, inertialData))
        return false;
    logDebugLine(formatText("VeTorsionData:  frameAxisZ=%f...stiffness=%f", torsion.frameAxisZ, torsion.stiffness));
    // The chained tests run from left to right and stop at the first failure, so their order is
    // the order of the messages. Of these five records only the torsion data is logged.
    if (!sendRecord(sender, MessageType::VEHICLE_TORSION, torsion) || !sendRecord(sender, MessageType::VEHICLE_CONTACT_SURF, contactSurfaces) ||
        !sendRecord(sender, MessageType::VEHICLE_BELTS, belts) || !sendRecord(sender, MessageType::VEHICLE_BAGS, airbags) ||
        !sendRecord(sender, MessageType::VEHICLE_CONNECTS, connection))
        return false;
    // Only the first drag set is dumped, whatever its isUsed says; the message holds the complete
    // record.
    const VeDragSet& d = drag.sets[0];
    logDebugLine(formatText("VeDrag:  isUsed=%d...airDrag=%f...rollResist=%f...rollConst=%f", d.isUsed, d.airDrag,
                            d.rollResist, d.rollConst));
    logDebugLine(formatText("VeDrag:  Cl=%f...Area=%f...press[0]=%f...press[1]=%f...press[2]=%f", d.Cl, d.Area,
                            d.press[0], d.press[1], d.press[2]));
    if (!sendRecord(sender, MessageType::VEHICLE_DRAG, drag))
        return false;
    logDrivetrain(drivetrain);
    if (!sendRecord(sender, MessageType::VEHICLE_DRIVETRAIN, drivetrain))
        return false;

    // Three axles always: methods read a fixed series, whatever NumAxles says.
    for (int axle = 0; axle < 3; ++axle) {
        logDebugLine(formatText("WheelInfo for wheel [%d]:", axle));
        // Logs side 0 only, although the message below holds both sides of the axle.
        logWheel(wheels[axle][0]);
        // The loop adds no axle number to the payload; the messages share one type and follow each
        // other as axles 0, 1 and 2, so the sequence must not be changed or shortened.
        if (!sendRecord(sender, MessageType::VEHICLE_WHEEL_INFO, wheels[axle]))
            return false;
    }

    logBrakeSystem(brakeSystem);
    if (!sendRecord(sender, MessageType::VEHICLE_BRAKES, brakeSystem))
        return false;
    logSteering(steering);
    if (!sendRecord(sender, MessageType::VEHICLE_STEERING, steering))
        return false;

    // Has to run before the dump and the send of handling, so that both see the refreshed values
    // instead of those stored earlier. It comes late in the sequence, so a send that fails before
    // this point leaves handling as it was.
    computeSteadyStateHandling();
    const VeSteadyStateHandling& h = handling;
    logDebugLine(formatText("VeSteadyStateHandling: understeer[0]=%f...rollFlexibility=%f...latAccelGain=%f"
                            "...rollCoupleDist=%f...weightDist=%f...tireLoad[0]=%f",
                            h.understeer[0], h.rollFlexibility, h.latAccelGain, h.rollCoupleDist, h.weightDist,
                            h.tireLoad[0]));
    if (!sendRecord(sender, MessageType::VEHICLE_STEADY_STATE, handling))
        return false;

    const int32_t lightCount = lights.count();
    // Two messages of the same type follow each other, first the number of lights and then the
    // current one. Nothing but their order tells them apart, so they must not be swapped.
    if (!sendRecord(sender, MessageType::VEHICLE_LIGHTS, lightCount) || !sendRecord(sender, MessageType::VEHICLE_LIGHTS, lights.current))
        return false;
    // Despite the type's name, the lights travel together in one message of lightCount entries: 4
    // lights make a payload of 4 * sizeof(VeLight) bytes. With no lights the message is left out,
    // and the count of 0 sent before already says so.
    if (lightCount > 0 &&
        !sender.send(MessageType::VEHICLE_SINGLE_LIGHT, lights.entries.data(), lightCount * static_cast<int32_t>(sizeof(VeLight))))
        return false;
    return true;
}
