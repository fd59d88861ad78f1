// Event services over the exchange records: the event's own copies of its vehicles, connection
// points a method works out, preparing a run, re-linking copied lists, the terrain mesh and the
// curved path of a vehicle.
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/MessageBox.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/EnvironmentModel.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFInt32.h>

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Negative statuses that computePath leaves in lastPathStatus_. This one covers positions on one
// line as well as too few of them.
constexpr int32_t kPathTooFew = -5602;
constexpr int32_t kPathNoMemory = -5614;
constexpr int32_t kPathNoStep = -6804;

}  // namespace

// Gives a pointer into this event's own record, not the case's vehicle, and null when the event
// has no vehicle with that id. The record keeps ownership.
VehicleNode* CalcNode::getVehicleNodeCopy(int32_t vehicleId) const
{
    CaVeDataNode* node = vehicleData.findVehicle(vehicleId);
    return node ? &node->getVehicleNode() : nullptr;
}

// Refreshes each copy from the case's vehicle in a fixed order: compare, copy, recompute what
// depends on the copy, then settle the connection points. The comparison must come before
// copyData, which overwrites the old values it needs.
void CalcNode::InitVehicleNodeCopies()
{
    VehicleManager* vehicles = caseVehicles();
    for (int32_t k = 0; k < vehicleData.count(); ++k) {
        CaVeDataNode* node = vehicleData.vehicleAt(k);
        auto* vehicle =
            vehicles ? static_cast<VehicleNode*>(vehicles->getNode(node->id(), "CalcNode::InitVehicleNodeCopies"))
                     : nullptr;
        // With no case vehicle to read, the copy and its saved connection points stay as they
        // were.
        if (!vehicle)
            continue;
        VehicleNode& copy = node->getVehicleNode();
        // The CG offsets are compared exactly, but the six distances must differ by more than
        // 0.001: going from 50.0 to 50.0005 leaves the mesh alone, while 50.0 to 50.002 marks it
        // dirty.
        bool changed = false;
        for (int i = 0; i < 3; ++i)
            changed = changed || vehicle->changeCG[i] != copy.changeCG[i];
        const float distances[6][2] = {{vehicle->cgToFront.length, copy.cgToFront.length},
                                       {vehicle->cgToRear.length, copy.cgToRear.length},
                                       {vehicle->cgToRightSide.distance, copy.cgToRightSide.distance},
                                       {vehicle->cgToLeftSide.distance, copy.cgToLeftSide.distance},
                                       {vehicle->cgToTop.distance, copy.cgToTop.distance},
                                       {vehicle->cgToBottom.distance, copy.cgToBottom.distance}};
        for (const auto& d : distances)
            changed = changed || std::fabs(d[0] - d[1]) > 0.001f;
        if (changed && manager())
            manager()->markMeshDirty(node->id());
        copy.copyData(*vehicle);
        copy.setId(vehicle->id());
        // An axle the vehicle gained gets its tire springs now, as a read of the case gives them.
        node->recomputeTireTerrain();
        copy.lights.ownerId = vehicle->id();
        copy.buildKit();
        // The connection arrays have kEntries slots, indexed by position in the list. Later
        // vehicles are still copied, but skip everything below, including the kit rebuild.
        if (k >= AutoConnect::kEntries)
            continue;
        // Keeps the vehicle's own points before a method's points replace them in the copy;
        // restoreConnections reads them back from here.
        AutoConnectEntry& saved = autoConnect.saved[k];
        std::memcpy(saved.front, vehicle->connection.frontPoint, sizeof saved.front);
        std::memcpy(saved.rear, vehicle->connection.rearPoint, sizeof saved.rear);
        float* savedCg = autoConnect.savedCg[k];
        // Until a method has sent points, the saved CG simply follows the vehicle. Afterwards it
        // is the reference from which a CG move is measured.
        if (!autoConnect.valid) {
            std::memcpy(savedCg, vehicle->changeCG, sizeof autoConnect.savedCg[k]);
        } else {
            std::memcpy(copy.connection.frontPoint, autoConnect.entries[k].front, 12);
            std::memcpy(copy.connection.rearPoint, autoConnect.entries[k].rear, 12);
            for (int axis = 0; axis < 3; ++axis) {
                // The points are held relative to the CG, so they shift against its move: if the
                // CG goes from 2 to 5 along an axis, a front point at 100 becomes 97 and stays at
                // the same place on the body.
                const float moved = vehicle->changeCG[axis] - savedCg[axis];
                if (moved == 0.0f)
                    continue;
                copy.connection.frontPoint[axis] -= moved;
                copy.connection.rearPoint[axis] -= moved;
                savedCg[axis] = vehicle->changeCG[axis];
            }
        }
        if (copy.kit) {
            copy.kit->rebuild(1);
            copy.kit->scanLights();
        }
    }
}

// Takes the whole block of entries as raw bytes, so the sender must use the same layout and
// vehicle order. A null pointer or any other length is ignored and leaves the earlier entries and
// the valid flag untouched.
void CalcNode::receiveAutoConnect(const char* bytes, int32_t length)
{
    if (!bytes || length != int32_t(sizeof autoConnect.entries))
        return;
    std::memcpy(autoConnect.entries, bytes, sizeof autoConnect.entries);
    autoConnect.valid = 1;
    // Entries are matched to vehicles by index, not by id, and the smaller count keeps both the
    // list and the fixed arrays within bounds.
    for (int32_t k = 0; k < std::min(vehicleData.count(), AutoConnect::kEntries); ++k) {
        VehicleNode& copy = vehicleData.vehicleAt(k)->getVehicleNode();
        std::memcpy(copy.connection.frontPoint, autoConnect.entries[k].front, 12);
        std::memcpy(copy.connection.rearPoint, autoConnect.entries[k].rear, 12);
    }
}

// Puts back the points InitVehicleNodeCopies saved, so that must have run first. The received
// entries stay valid, which lets applyVehicleStartValues put them in place again.
void CalcNode::restoreConnections()
{
    if (!autoConnect.valid)
        return;
    for (int32_t k = 0; k < std::min(vehicleData.count(), AutoConnect::kEntries); ++k) {
        VehicleNode& copy = vehicleData.vehicleAt(k)->getVehicleNode();
        std::memcpy(copy.connection.frontPoint, autoConnect.saved[k].front, 12);
        std::memcpy(copy.connection.rearPoint, autoConnect.saved[k].rear, 12);
    }
}

// Counterpart of restoreConnections: writes the received entries over the copies' points. Does
// nothing until receiveAutoConnect has accepted a block.
void CalcNode::applyVehicleStartValues()
{
    if (!autoConnect.valid)
        return;
    for (int32_t k = 0; k < std::min(vehicleData.count(), AutoConnect::kEntries); ++k) {
        VehicleNode& copy = vehicleData.vehicleAt(k)->getVehicleNode();
        std::memcpy(copy.connection.frontPoint, autoConnect.entries[k].front, 12);
        std::memcpy(copy.connection.rearPoint, autoConnect.entries[k].rear, 12);
    }
}

// Returns true when there was nothing to create, which includes events that use no body mesh, and
// false when this call created at least one.
bool CalcNode::prepareBodyMeshes()
{
    if (!header.word(CALC_HEADER::isSimulation) || !header.word(CALC_HEADER::usesBodyMesh))
        return true;
    bool nothingCreated = true;
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaVeDataNode* node = vehicleData.vehicleAt(i);
        // A vehicle without a kit is passed over and does not affect the result.
        if (!node->hasBodyMesh() && node->getVehicleKit(0)) {
            node->createBodyMesh();
            nothingCreated = false;
        }
    }
    return nothingCreated;
}

// Resets throttle and brake tables from mode 2 to 0 and leaves other modes alone. This applies
// only to a new three-dimensional simulation event; the result tells the caller whether anything
// was altered.
bool CalcNode::clearTableModes()
{
    if (!newEventFlag || !header.word(CALC_HEADER::isSimulation) || !header.word(CALC_HEADER::isThreeDimensional))
        return false;
    bool changed = false;
    for (int32_t i = 0; i < vehicleData.count(); ++i) {
        CaDriverControls& driver = vehicleData.vehicleAt(i)->records.driver;
        if (driver.throttle.tableInUse == 2) {
            driver.throttle.tableInUse = 0;
            changed = true;
        }
        if (driver.brakes.tableInUse == 2) {
            driver.brakes.tableInUse = 0;
            changed = true;
        }
    }
    return changed;
}

void CalcNode::fineTuneKeyResults()
{
    vehicleData.FineTuneKeyResults(id(), true);
    humanData.FineTuneKeyResults(id(), true);
}

// After a copy, the list elements may still point at the source event's objects, so each one is
// looked up again by id among this event's own data.
void CalcNode::relinkVariableLists(const CalcNode&)
{
    vehicleData.FineTuneKeyResults(id(), false);
    humanData.FineTuneKeyResults(id(), false);
    for (PlVariableElement& e : variableList.elements()) {
        const int32_t objectId = e.objectId();
        // Vehicles and humans are kept in separate lists, so the flag picks where to search. The
        // casts give both branches one common type. A vehicle id this event lacks leaves the
        // pointer null.
        e.object = e.isVehicle ? static_cast<CaDataNode*>(vehicleData.findVehicle(objectId))
                               : static_cast<CaDataNode*>(humanData.findHuman(objectId));
        e.event = this;
    }
}

void CalcNode::buildEnvironMesh(EnvironmentModel& environment)
{
    environMesh.build(environment.environmentKit());
}

// Returns 0 for shown and -1 for hidden, the values an SoSwitch takes for its first child and for
// no child. When the header flag is set, the event's option decides and userPathSetting is
// ignored.
int32_t CalcNode::updatePathSplineVisibility(int32_t userPathSetting)
{
    const bool fromEvent = header.word(CALC_HEADER::showPathFromEvent) != 0;
    const bool shown = fromEvent ? info.showPath.showCurvedPath == 1 : userPathSetting == 1;
    const int32_t value = shown ? 0 : -1;
    // Global fields exist only once the Inventor database is initialized. The type is checked
    // before the cast because the lookup goes by name alone; the value is returned either way.
    if (SoDB::isInitialized()) {
        SoField* field = SoDB::getGlobalField(SbName("PathSpline"));
        if (field && field->isOfType(SoSFInt32::getClassTypeId()))
            static_cast<SoSFInt32*>(field)->setValue(value);
    }
    return value;
}

namespace {

// Whether the path takes a position: present, and when strict only the positions after the
// impact that end a stage of the motion.
bool pathPositionUsable(const PosVel* positions, int p, bool strict)
{
    if (!positions[p].isUsed)
        return false;
    if (!strict)
        return true;
    // Position 3 counts only when 4 is absent, and 7 only when 6 is absent. With 0, 3, 4, 6 and 7
    // in use, the strict path takes just 4 and 6.
    switch (p) {
    case 3:
        return !positions[4].isUsed;
    case 7:
        return !positions[6].isUsed;
    case 4:
    case 5:
    case 6:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Fills pathPoints_ with either a circular arc or a spiral and returns 1 on success, 0 on failure.
// A path that is switched off counts as success with no points.
int32_t CalcNode::computePath(const CALC_HEADER& methodHeader, const CaVeDataNode& vehicle)
{
    // The display options come from the manager's current event, or from this event if there is
    // none, while strictness comes from the header passed in.
    const CalcNode* current = manager() ? manager()->findEvent(manager()->currentId()) : nullptr;
    const ShowPathOptions& options = (current ? current : this)->info.showPath;
    const bool strict = methodHeader.word(CALC_HEADER::showPathFromEvent) != 0;
    std::vector<const PosVel*> accepted;
    for (int p = 0; p < kNumEventPositions; ++p)
        if (pathPositionUsable(vehicle.records.positions, p, strict))
            accepted.push_back(&vehicle.records.positions[p]);
    // Every exit after this goes through here, so a failure never leaves a partly built path
    // behind.
    auto finish = [this](int32_t status) {
        lastPathStatus_ = status;
        if (status != 0)
            pathPoints_.clear();
        return status == 0 ? 1 : 0;
    };
    pathPoints_.clear();
    if (options.showCurvedPath == 0)
        return finish(0);

    if (options.pathType != 1) {
        // A circle through the first three positions.
        if (accepted.size() < 3)
            return finish(kPathTooFew);
        const double x1 = accepted[0]->xPos, y1 = accepted[0]->yPos;
        const double x2 = accepted[1]->xPos, y2 = accepted[1]->yPos;
        const double x3 = accepted[2]->xPos, y3 = accepted[2]->yPos;
        // Four times the signed area of the triangle. For (0,0), (10,0) and (0,10) it is 200,
        // which gives a centre of (5,5).
        const double d = 2.0 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
        // The determinant grows with the square of the coordinates, so the limit does too: at a
        // size of 1000 it is 0.001. The floor of 1.0 stops it vanishing near the origin.
        const double scale = std::max({std::fabs(x1), std::fabs(x2), std::fabs(x3), std::fabs(y1), std::fabs(y2),
                                       std::fabs(y3), 1.0});
        // Collinear or coincident positions have no circle.
        if (std::fabs(d) <= 1e-9 * scale * scale)
            return finish(kPathTooFew);
        const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
        const double cx = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
        const double cy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
        const double r = std::hypot(x1 - cx, y1 - cy);
        const double start = std::atan2(y1 - cy, x1 - cx);
        // Angle from the first position, counted in the positive direction and brought into 0 up
        // to 2 pi.
        auto relative = [&](double x, double y) {
            double a = std::atan2(y - cy, x - cx) - start;
            while (a < 0)
                a += 2 * kPi;
            while (a >= 2 * kPi)
                a -= 2 * kPi;
            return a;
        };
        const double a2 = relative(x2, y2), a3 = relative(x3, y3);
        // Picks the direction that passes the second position before the third. With a2 at 270
        // degrees and a3 at 90, the sweep becomes -270, which meets the second at -90.
        const double sweep = a3 > a2 ? a3 : a3 - 2 * kPi;
        // About one point per 12 units of arc: radius 100 over half a turn gives 26. The minimum
        // of 5 also keeps the division by n - 1 below valid.
        int32_t n = int32_t(std::fabs(r * sweep) / 12.0);
        n = std::clamp(n, 5, 1000);
        const float z = accepted[0]->zPos;
        pathPoints_.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            // Dividing by n - 1 puts the first point on the first position and the last on the
            // third.
            const double angle = start + double(i) * sweep / double(n - 1);
            PathPoint point {0, float(cx + r * std::cos(angle)), float(cy + r * std::sin(angle)), z, 0};
            // Distance is the gap from the previous point, not a running total. Height is constant
            // along the arc, so x and y are enough.
            if (i > 0)
                point.distance = float(std::hypot(point.x - pathPoints_.back().x, point.y - pathPoints_.back().y));
            pathPoints_.push_back(point);
        }
        return finish(0);
    }

    // A spiral: Bezier segments through every accepted position; positions at the same place as
    // the one before them add no segment.
    std::vector<float> points;
    for (const PosVel* p : accepted) {
        // Adding sideslip to yaw turns the tangent from where the body points to where the vehicle
        // travels.
        const float heading = p->yaw + (options.tangentTo == 1 ? p->sideslip : 0.0f);
        if (!points.empty()) {
            // Each row holds seven floats, so this is the start of the last row kept. Only
            // consecutive repeats are dropped: A, A, B, A becomes A, B, A.
            const float* last = points.data() + points.size() - 7;
            if (last[0] == p->xPos && last[1] == p->yPos && last[2] == p->zPos)
                continue;
        }
        points.insert(points.end(), {p->xPos, p->yPos, p->zPos, p->roll, -p->pitch, heading, p->totalVel});
    }
    const int32_t n = int32_t(points.size() / 7);
    if (n < 2 || n > 1000)
        return finish(kPathTooFew);
    std::vector<int32_t> steps(size_t(n - 1));
    int64_t total = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const float* a = points.data() + i * 7;
        const float* b = a + 7;
        const double chord = std::sqrt(double(b[0] - a[0]) * (b[0] - a[0]) + double(b[1] - a[1]) * (b[1] - a[1]) +
                                       double(b[2] - a[2]) * (b[2] - a[2]));
        // One step per 12 units of straight chord, kept between 10 and 1000: a chord of 600 gets
        // 50 steps, and one of 60 gets 10 rather than 5.
        steps[size_t(i)] = std::max(10, std::min(1000, int32_t(chord / 12.0)));
        total += steps[size_t(i)];
    }
    if (total < 10)
        return finish(kPathTooFew);
    std::vector<float> controls(size_t(n - 1) * 16), differences(size_t(n - 1) * 12);
    try {
        // Space is taken for all the points at once, so running out of memory here becomes a
        // status instead of an exception.
        pathPoints_.reserve(size_t(total + 1));
    } catch (const std::exception&) {
        return finish(kPathNoMemory);
    }
    buildBezierControls(n, points.data(), controls.data(), differences.data());
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (steps[size_t(i)] <= 0)
            return finish(kPathNoStep);
        // A segment starts where the previous one ended, so later segments skip step 0 to avoid a
        // doubled point. Steps of 10 and 50 give 11 + 50 = 61 points, which is total + 1.
        for (int32_t j = i == 0 ? 0 : 1; j <= steps[size_t(i)]; ++j) {
            float at[4];
            evalBezierSegment(4, i, float(j) / float(steps[size_t(i)]), controls.data(), at);
            PathPoint point {0, at[0], at[1], at[2], at[3]};
            if (!pathPoints_.empty()) {
                const PathPoint& last = pathPoints_.back();
                // Height varies along the spiral, so the gap is measured in all three axes.
                point.distance = std::sqrt((point.x - last.x) * (point.x - last.x) +
                                           (point.y - last.y) * (point.y - last.y) +
                                           (point.z - last.z) * (point.z - last.z));
            }
            pathPoints_.push_back(point);
        }
    }
    if (int64_t(pathPoints_.size()) != total + 1)
        return finish(kPathNoMemory);
    return finish(0);
}
