#include "model/DatabaseDescription.h"

#include "foundation/PlainNumbers.h"
#include "model/BodySegmentData.h"
#include "model/DescribedChassis.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/TireSizeDesignation.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr float kGravity = 386.4f;

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

void setText(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

constexpr float kDegree = 0.017453293f;

// A lateral force table of a tire at half, the whole and one and a half times its rated load, the
// same at every speed: the stiffness at each load and a force curve of nine points rising with
// that slope from zero. Slip curves level off at the friction limit; camber curves grow evenly.
void fillLateralTable(VeFyTable& table, float ratedLoad, float stiffnessPerDegree, float friction, bool levelsOff)
{
    static const float loadShares[3] = {0.5f, 1.0f, 1.5f};
    // The stiffness grows more slowly than the load.
    static const float stiffnessShares[3] = {0.6f, 1.0f, 1.25f};
    static const float anglesDeg[9] = {0, 1, 2, 3, 4, 6, 8, 10, 12};
    table.numLoads = 3;
    table.inUse = 1.0f;
    for (int k = 0; k < 3; ++k) {
        const float load = loadShares[k] * ratedLoad;
        const float stiffness = stiffnessShares[k] * stiffnessPerDegree / kDegree;  // per radian
        table.loads[k] = load;
        for (VeTireCurve& curve : table.curves[k]) {
            curve.numPoints = 9;
            curve.stiffness = stiffness;
            for (int p = 0; p < 9; ++p) {
                const float angle = anglesDeg[p] * kDegree;
                const float limit = friction * load;
                curve.points[p][0] = angle;
                curve.points[p][1] = levelsOff ? limit * (1 - std::exp(-stiffness * angle / limit)) : stiffness * angle;
            }
        }
    }
}


// A standing body of the given stature: for each segment its centre of gravity, the joints it
// holds, one contact ellipsoid around it and a colour. Heights and offsets are shares of the
// stature (x forward, y right, heights up from the floor); segments hang from joints as the
// body tree has them (joint j joins segment j to its parent).
struct SegmentShape {
    const char* name;
    float x, y, height;                 // centre of gravity
    float semiAxes[3];                  // ellipsoid half lengths along x, y, z
    float colour[3];
};
struct JointPlace {
    float x, y, height;
};

const SegmentShape kBody[kHumanSegmentCount] = {
    {"Pelvis", 0, 0, 0.56f, {0.085f, 0.105f, 0.06f}, {0.25f, 0.3f, 0.55f}},
    {"Abdomen", 0, 0, 0.64f, {0.075f, 0.09f, 0.045f}, {0.25f, 0.3f, 0.55f}},
    {"Chest", 0, 0, 0.745f, {0.085f, 0.115f, 0.075f}, {0.25f, 0.3f, 0.55f}},
    {"Neck", 0, 0, 0.845f, {0.035f, 0.035f, 0.03f}, {0.9f, 0.75f, 0.65f}},
    {"Head", 0.01f, 0, 0.925f, {0.06f, 0.05f, 0.07f}, {0.9f, 0.75f, 0.65f}},
    {"Rt Upper Leg", 0, 0.09f, 0.41f, {0.05f, 0.05f, 0.125f}, {0.2f, 0.2f, 0.25f}},
    {"Rt Lower Leg", 0, 0.09f, 0.16f, {0.035f, 0.035f, 0.125f}, {0.2f, 0.2f, 0.25f}},
    {"Rt Foot", 0.04f, 0.09f, 0.02f, {0.06f, 0.03f, 0.022f}, {0.1f, 0.1f, 0.1f}},
    {"Lt Upper Leg", 0, -0.09f, 0.41f, {0.05f, 0.05f, 0.125f}, {0.2f, 0.2f, 0.25f}},
    {"Lt Lower Leg", 0, -0.09f, 0.16f, {0.035f, 0.035f, 0.125f}, {0.2f, 0.2f, 0.25f}},
    {"Lt Foot", 0.04f, -0.09f, 0.02f, {0.06f, 0.03f, 0.022f}, {0.1f, 0.1f, 0.1f}},
    {"Rt Upper Arm", 0, 0.13f, 0.72f, {0.03f, 0.03f, 0.095f}, {0.25f, 0.3f, 0.55f}},
    {"Rt Lower Arm", 0, 0.13f, 0.5f, {0.025f, 0.025f, 0.125f}, {0.9f, 0.75f, 0.65f}},
    {"Lt Upper Arm", 0, -0.13f, 0.72f, {0.03f, 0.03f, 0.095f}, {0.25f, 0.3f, 0.55f}},
    {"Lt Lower Arm", 0, -0.13f, 0.5f, {0.025f, 0.025f, 0.125f}, {0.9f, 0.75f, 0.65f}},
};
// Joints 1 to 14: lower back, mid back, neck base, head, hips, knees, ankles, shoulders and
// elbows of the right side before the left.
const JointPlace kJoints[kHumanJointCount] = {
    {0, 0, 0.6f},      {0, 0, 0.68f},     {0, 0, 0.82f},      {0, 0, 0.87f},     {0, 0.09f, 0.53f},
    {0, 0.09f, 0.285f}, {0, 0.09f, 0.039f}, {0, -0.09f, 0.53f}, {0, -0.09f, 0.285f}, {0, -0.09f, 0.039f},
    {0, 0.13f, 0.818f}, {0, 0.13f, 0.63f}, {0, -0.13f, 0.818f}, {0, -0.13f, 0.63f},
};
const int kJointParent[kHumanJointCount] = {0, 1, 2, 3, 0, 5, 6, 0, 8, 9, 2, 11, 2, 13};

// The volume share of the neck in the figure's head and neck ellipsoids: the tables give the
// head and neck as one segment.
float neckVolumeShare()
{
    const float* neck = kBody[3].semiAxes;
    const float* head = kBody[4].semiAxes;
    const float n = neck[0] * neck[1] * neck[2], h = head[0] * head[1] * head[2];
    return n / (n + h);
}

// cgShare: for each segment where its centre of gravity lies between its own joint and its end
// (the joint of its child, or the end of its ellipsoid), or a negative value for the place of
// the shape. The ellipsoid stays where the shape puts it.
void shapeBody(HumanNode& human, float stature, const float (&cgShare)[kHumanSegmentCount],
               float (&cgHeights)[kHumanSegmentCount])
{
    MaterialProperties material;
    material.initHuman();
    for (int s = 0; s < kHumanSegmentCount; ++s) {
        const SegmentShape& shape = kBody[s];
        float cgHeight = shape.height;
        if (cgShare[s] >= 0 && s >= 1) {
            const float top = kJoints[s - 1].height;
            float end = shape.height - shape.semiAxes[2];
            for (int j = 1; j <= kHumanJointCount; ++j)
                if (kJointParent[j - 1] == s)
                    end = kJoints[j - 1].height;
            cgHeight = top - cgShare[s] * (top - end);
        }
        cgHeights[s] = cgHeight;
        HuSegment& segment = human.segments[s];
        segment.color = Vector3(shape.colour[0], shape.colour[1], shape.colour[2]);
        HuEllipsoidSet& set = segment.ellipsoids;
        set.count = 1;
        HuContactEllipsoid& e = set.ellipsoid[0];
        setText(e.name, sizeof e.name, shape.name);
        e.coordinates = Vector3(0, 0, (cgHeight - shape.height) * stature);
        e.semiAxes = Vector3(shape.semiAxes[0] * stature, shape.semiAxes[1] * stature, shape.semiAxes[2] * stature);
        e.principalAxes = Vector3(0, 0, 0);
        e.material = material;
        // The joints this segment holds: its own (as the child) and those of its children, each
        // in the segment's frame (z down from its centre of gravity).
        HuJointList& list = segment.jointList;
        list.count = 0;
        for (int j = 1; j <= kHumanJointCount; ++j) {
            if (j != s && kJointParent[j - 1] != s)
                continue;
            const JointPlace& at = kJoints[j - 1];
            HuJointListEntry& entry = list.entry[list.count++];
            entry.joint = j - 1;
            entry.position = Vector3((at.x - shape.x) * stature, (at.y - shape.y) * stature,
                                     (cgHeight - at.height) * stature);
        }
    }
}

// Ranges of motion (degrees): about the side-to-side axis the motion whose rotation is positive
// (the distal segment's lower end forward, the foot's toes up) and the one that is negative, and
// the half range of the twist about the segment's axis; the body-data file's joint table has the
// same (resources-src/body-data/derive-body-data.py; sources in resources-src/reference-data.md,
// "Joints"). Adults: hips, knees, ankles, shoulder flexion and elbows from Soucie et al. (2011),
// 20 to 44 years, women and men averaged. Children: the 2-to-8-year-olds' of the same study where
// it measured them (hip, knee, ankle dorsiflexion, shoulder flexion), the adults' elsewhere.
struct JointMotion {
    float positive, negative, twist;
};
const JointMotion kAdultMotion[kHumanJointCount] = {
    {31, 65, 15.3f},    {22, 26, 47},        {31.5f, 32, 42.5f},  {31.5f, 32, 42.5f},   {132.1f, 17.75f, 35},
    {1.3f, 139.8f, 22.5f}, {13.25f, 58.35f, 25}, {132.1f, 17.75f, 35}, {1.3f, 139.8f, 22.5f}, {13.25f, 58.35f, 25},
    {170.4f, 50, 85},   {147.3f, 2.75f, 83.6f}, {170.4f, 50, 85},   {147.3f, 2.75f, 83.6f}};
const JointMotion kChildMotion[kHumanJointCount] = {
    {31, 65, 15.3f},    {22, 26, 47},        {31.5f, 32, 42.5f},  {31.5f, 32, 42.5f},   {135.95f, 27.25f, 35},
    {3.5f, 150.2f, 22.5f}, {23.8f, 58.35f, 25}, {135.95f, 27.25f, 35}, {3.5f, 150.2f, 22.5f}, {23.8f, 58.35f, 25},
    {178.2f, 50, 85},   {147.3f, 2.75f, 83.6f}, {178.2f, 50, 85},   {147.3f, 2.75f, 83.6f}};
const int32_t kJointType[kHumanJointCount] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1};
// The segments beyond each joint (what it carries).
const std::vector<int> kCarried[kHumanJointCount] = {
    {1, 2, 3, 4, 11, 12, 13, 14}, {2, 3, 4, 11, 12, 13, 14}, {3, 4}, {4}, {5, 6, 7}, {6, 7}, {7},
    {8, 9, 10}, {9, 10}, {10}, {11, 12}, {12}, {13, 14}, {14}};

// Each joint's resistance from what it carries (estimates, as the body-data file's): the carried
// weight's moment per radian as its stiffness, with a cubic term that doubles it at the stop; a
// tenth of the critical damping of what it carries; a full-damping velocity at which the damping
// moment equals the carried weight's (the limb joints of crash test dummies are set to hold
// their limb); stops of 2000 in-lb per degree that dissipate half of a contact's energy and the
// injury tolerance 5 degrees past them. cgHeights: each segment's centre of gravity above the
// floor as shares of the stature.
void setJointResistance(HumanNode& human, float stature, const float (&cgHeights)[kHumanSegmentCount], bool child,
                        float gravity)
{
    constexpr float kDegree = 0.017453292f;
    const JointMotion* motion = child ? kChildMotion : kAdultMotion;
    for (int j = 0; j < kHumanJointCount; ++j) {
        const JointPlace& at = kJoints[j];
        double weight = 0, mx = 0, mz = 0, inertia = 0;
        for (int s : kCarried[j]) {
            const double m = human.segments[s].mass;
            const double dx = (kBody[s].x - at.x) * stature, dz = (cgHeights[s] - at.height) * stature;
            weight += m * gravity;
            mx += m * dx;
            mz += m * dz;
            inertia += human.segments[s].inertia.y + m * (dx * dx + dz * dz);
        }
        const double mass = weight / gravity;
        const double distance = mass > 0 ? std::hypot(mx / mass, mz / mass) : 0;
        const double k1 = weight * distance;                       // in-lb/rad
        const double damping = 0.2 * std::sqrt(k1 * inertia);     // in-lb-s/rad
        const double full = damping > 0 ? k1 / damping : 0;        // rad/s
        const JointMotion& r = motion[j];
        const float flex = (r.positive + r.negative) / 2 * kDegree;
        const float centre = (r.positive - r.negative) / 2 * kDegree;
        const float twist = r.twist * kDegree;
        HuJoint& joint = human.joints[j];
        joint.jointType = kJointType[j];
        joint.angleMax = Vector3(flex, centre + flex, twist);
        joint.angleMin = Vector3(-flex, centre - flex, -twist);
        joint.stopElastMax = Vector3(114591.56f, 114591.56f, 114591.56f);
        joint.stopElastMin = joint.stopElastMax;
        joint.energyDissip = Vector3(0.5f, 0.5f, 0.5f);
        const float k = static_cast<float>(k1);
        joint.linearElasticCoeff = Vector3(k, k, k);
        joint.quadElasticCoeff = Vector3(0, 0, 0);
        joint.cubicElasticCoeff = Vector3(k / (flex * flex), k / (flex * flex), k / (twist * twist));
        const float c = static_cast<float>(damping), w = static_cast<float>(full);
        joint.dampingConst = Vector3(c, c, c);
        joint.fullDampingVel = Vector3(w, w, w);
        const float margin = 5 * kDegree;
        joint.tolAngleMax = Vector3(joint.angleMax.x + margin, joint.angleMax.y + margin, joint.angleMax.z + margin);
        joint.tolAngleMin = Vector3(joint.angleMin.x - margin, joint.angleMin.y - margin, joint.angleMin.z - margin);
    }
}

// The classes of vehicle the reference values below are given for.
enum class VehicleClass { Car, LightTruck, Heavy };

VehicleClass vehicleClassOf(int32_t type)
{
    if (type == 0)
        return VehicleClass::Car;
    return type >= 1 && type <= 3 ? VehicleClass::LightTruck : VehicleClass::Heavy;
}

constexpr float kPiF = 3.14159265f;

// Ride frequencies (Hz) of the front axle and of the other axles, and the damping ratio, that
// the springs and dampers are sized for (sources in resources-src/reference-data.md).
struct RideDesign {
    float frontFrequency, rearFrequency, dampingRatio;
};

const RideDesign& rideDesignOf(VehicleClass kind)
{
    static const RideDesign car = {1.2f, 1.3f, 0.3f};
    static const RideDesign lightTruck = {1.3f, 1.5f, 0.3f};
    static const RideDesign heavy = {1.8f, 2.5f, 0.2f};
    return kind == VehicleClass::Car ? car : kind == VehicleClass::LightTruck ? lightTruck : heavy;
}

// The moments of inertia about the centre of gravity (roll, pitch, yaw), from the mean dynamic
// indices of the vehicles NHTSA measured: the squared pitch and yaw radii of gyration are the
// index times the product of the distances from the centre of gravity to the front axle (a
// trailer's king pin) and to the middle of the rear axles; the roll radius is the index times
// the track. A truck (a tractor) lies beyond those measurements: its yaw takes the index of two
// measured tandem-axle tractors (1.064, reference-data.md), its pitch the light trucks' ratio of
// pitch to yaw, its roll that of its body as a uniform box (estimates). A trailer's yaw is the
// light trucks' index but at most its box's, its pitch keeps their ratio of pitch to yaw within
// the box, its roll is the box's (estimates: no measured trailer was found). Without a rear axle
// the box serves, and so it does on a single axle (a one-axle trailer or a dolly), whose axle
// lies close to the centre of gravity and makes the product of the distances meaningless.
Vector3 vehicleInertia(VehicleClass kind, bool trailer, float mass, float a, float b, float track, float length,
                       float width, float height)
{
    struct Indices {
        float roll, pitch, yaw;
    };
    static const Indices cars = {0.409f, 1.042f, 1.091f};
    static const Indices trucks = {0.415f, 0.982f, 1.002f};
    constexpr float kTractorYawIndex = 1.064f;
    const Indices& k = kind == VehicleClass::Car ? cars : trucks;
    Vector3 inertia(mass * (width * width + height * height) / 12, mass * (length * length + height * height) / 12,
                    mass * (length * length + width * width) / 12);
    if (kind != VehicleClass::Heavy)
        inertia.x = mass * std::pow(k.roll * track, 2.0f);
    if (!(a > 0 && b > 0))
        return inertia;
    if (kind == VehicleClass::Heavy && trailer) {
        const float yaw = std::min(mass * k.yaw * a * b, inertia.z);
        inertia.y = std::min(yaw * k.pitch / k.yaw, inertia.y);
        inertia.z = yaw;
    } else if (kind == VehicleClass::Heavy) {
        inertia.z = mass * kTractorYawIndex * a * b;
        inertia.y = inertia.z * k.pitch / k.yaw;
    } else {
        inertia.y = mass * k.pitch * a * b;
        inertia.z = mass * k.yaw * a * b;
    }
    return inertia;
}

// The interior contact planes of a vehicle with a driver: the dashboard in front of the
// driver's knees and the inner door beside the driver, placed from the driver's hip point
// ("driver_hip": its distance behind the front axle or king pin; the hip at two fifths of the
// body height above the ground). A vehicle without a driver has none.
void placeContactSurfaces(VehicleNode& v, const DescriptionBlock& b, float a, float wheelbase, float cgHeight,
                          float width, float height)
{
    VeContactSurfaces& list = v.contactSurfaces;
    if (v.info.DriverSide == 0) {
        list.count = 0;
        return;
    }
    const float hipX = a - b.number("driver_hip", 0.45f * wheelbase);
    const float hipZ = cgHeight - 0.4f * height;  // z down from the centre of gravity
    const float side = v.info.DriverSide == 1 ? -1.0f : v.info.DriverSide == 3 ? 1.0f : 0.0f;
    const float inner = std::max(0.5f * width - 4, 0.4f * width);  // the door trim, inside the skin
    const float doorY = (side == 0 ? -1.0f : side) * inner;
    // The dashboard: from the knees to the top of the panel, leaning forward, across the
    // driver's half of the car (the middle third for a driver in the middle).
    const float dashX = hipX + 24;
    const float outerY = side == 0 ? -width / 6 : doorY;
    const float innerY = side == 0 ? width / 6 : 0.0f;
    const float dash[3][3] = {{dashX, outerY, hipZ - 4}, {dashX + 6, outerY, hipZ - 16}, {dashX + 6, innerY, hipZ - 16}};
    // The door: from the dashboard to behind the seat, from below the hip to the window sill.
    const float door[3][3] = {{dashX, doorY, hipZ + 4}, {hipX - 12, doorY, hipZ + 4}, {hipX - 12, doorY, hipZ - 20}};
    list.count = 2;
    std::memcpy(list.surfaces[0].corners, dash, sizeof dash);
    std::memcpy(list.surfaces[1].corners, door, sizeof door);
}





}  // namespace

std::string DescriptionBlock::text(const std::string& key) const
{
    auto it = values.find(key);
    if (it == values.end())
        throw std::runtime_error("line " + std::to_string(line) + ": " + kind + " without " + key);
    if (it->second.size() > 30)
        throw std::runtime_error("line " + std::to_string(line) + ": " + key + " longer than 30 characters");
    return it->second;
}

float DescriptionBlock::number(const std::string& key) const
{
    std::string t = text(key);
    char* end = nullptr;
    float v = plainStrtof(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0' || !std::isfinite(v))
        throw std::runtime_error("line " + std::to_string(line) + ": " + key + " is not a number");
    return v;
}

float DescriptionBlock::number(const std::string& key, float fallback) const
{
    return values.count(key) ? number(key) : fallback;
}

int32_t DescriptionBlock::integer(const std::string& key, int32_t fallback) const
{
    return values.count(key) ? static_cast<int32_t>(std::lround(number(key))) : fallback;
}

std::vector<float> DescriptionBlock::numbers(const std::string& key) const
{
    std::vector<float> list;
    auto it = values.find(key);
    if (it == values.end())
        return list;
    const char* p = it->second.c_str();
    while (*p != '\0') {
        char* end = nullptr;
        const float v = plainStrtof(p, &end);
        if (end == p || !std::isfinite(v) || (*end != '\0' && *end != ' ' && *end != '\t'))
            throw std::runtime_error("line " + std::to_string(line) + ": " + key + " holds a value that is not a number");
        list.push_back(v);
        p = end;
        while (*p == ' ' || *p == '\t')
            ++p;
    }
    return list;
}

std::vector<DescriptionBlock> readDatabaseDescription(std::istream& in)
{
    std::vector<DescriptionBlock> blocks;
    DescriptionBlock* open = nullptr;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = trim(line);
        if (line.empty())
            continue;
        if (!open) {
            if (line != "tire" && line != "human" && line != "vehicle")
                throw std::runtime_error("line " + std::to_string(number) + ": expected tire, human or vehicle");
            blocks.push_back(DescriptionBlock{line, number, {}});
            open = &blocks.back();
        } else if (line == "end") {
            open = nullptr;
        } else {
            size_t eq = line.find('=');
            if (eq == std::string::npos)
                throw std::runtime_error("line " + std::to_string(number) + ": expected key = value");
            open->values[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
        }
    }
    if (open)
        throw std::runtime_error("the last block has no end");
    return blocks;
}

std::vector<DescriptionBlock> readDatabaseDescription(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return readDatabaseDescription(in);
}

std::unique_ptr<TireNode> makeDescribedTire(const DescriptionBlock& b)
{
    std::unique_ptr<TireNode> node(new TireNode(false));
    VeTireInfo& t = *node->record();
    setText(t.name, sizeof t.name, b.text("name"));
    VeTireDescription& d = t.description;
    d.category = b.integer("category", 0);
    setText(d.manufacturer, sizeof d.manufacturer, b.text("manufacturer"));
    setText(d.model, sizeof d.model, b.text("model"));
    setText(d.sizeDesignation, sizeof d.sizeDesignation, b.text("size"));
    setText(d.databaseName, sizeof d.databaseName, "generic.DB");

    TireSizeValues size;
    if (parseTireSizeDesignation(d.sizeDesignation, d.category, size) != 0)
        throw std::runtime_error("line " + std::to_string(b.line) + ": size designation not understood");
    VeTirePhysicalData& p = t.physical;
    const float mass = b.number("weight") / kGravity;
    const float stiffness = b.number("stiffness");
    p.unloadedRadius = size.unloadedRadius;
    p.deflRate1 = stiffness;
    p.deflRate2 = stiffness * 3;
    // The sidewall gives way over most of its height before the rim touches.
    p.deflMax = 0.8f * (size.unloadedRadius - size.rimRadius);
    p.defl2 = 0.6f * p.deflMax;
    p.mass = mass;
    // A thin ring at two thirds of the radius; about a diameter a thin ring has half its moment
    // about its axis.
    p.polarInertia = mass * std::pow(0.67f * size.unloadedRadius, 2.0f);
    p.steerInertia = p.polarInertia / 2;
    p.maxWidth = size.sectionWidth;
    p.treadWidth = size.treadWidth;
    p.treadDepth = size.treadDepth;
    p.nominalPressure = size.pressure;

    const float ratedLoad = b.number("rated_load");
    const float friction = t.friction.entries[0][0].muyPeak;
    fillLateralTable(t.fyVsSlip, ratedLoad, b.number("cornering"), friction, true);
    fillLateralTable(t.fyVsCamber, ratedLoad, b.number("camber"), friction, false);
    t.friction.numLoads = 3;
    for (int k = 0; k < 3; ++k)
        t.friction.loads[k] = t.fyVsSlip.loads[k];
    return node;
}

std::unique_ptr<HumanNode> makeDescribedHuman(const DescriptionBlock& b)
{
    std::unique_ptr<HumanNode> node(new HumanNode(true, false));
    HuInfo& info = node->info;
    setText(info.name, sizeof info.name, b.text("name"));
    info.location = b.integer("location", 2);
    info.sex = b.integer("sex", 0);
    info.ageClass = b.integer("age_class", 0);
    // The percentile classes the database index keys on, each in its own field: weight 0 to 2
    // (2.5th, 50th, 97.5th percentile), height 0 to 4 (2.5th, 5th, 50th, 95th, 97.5th).
    info.weightClass = b.integer("weight_code", 1);
    info.heightClass = b.integer("height_code", 2);
    if (info.weightClass < 0 || info.weightClass > 2 || info.heightClass < 0 || info.heightClass > 4)
        throw std::runtime_error("line " + std::to_string(b.line) +
                                 ": weight_code must lie within 0 to 2 and height_code within 0 to 4");
    info.height = b.number("height");
    info.weight = b.number("weight");
    info.heightIsValue = 1;
    info.weightIsValue = 1;

    // Segment masses, inertias and centres of gravity from the published tables; the joints'
    // ranges and resistance from what each carries (resources-src/reference-data.md).
    if (!(info.height > 0) || !(info.weight > 0))
        throw std::runtime_error("line " + std::to_string(b.line) + ": height and weight must be above 0");
    const float* neck = kBody[3].semiAxes;
    const BodySegmentValues values =
        bodySegmentValues(info.sex, info.ageClass, info.height, info.weight, kGravity, neckVolumeShare(),
                          Vector3(neck[0] * info.height, neck[1] * info.height, neck[2] * info.height));
    for (int i = 0; i < kHumanSegmentCount; ++i) {
        node->segments[i].mass = values.mass[i];
        node->segments[i].inertia = values.inertia[i];
    }
    float cgHeights[kHumanSegmentCount] = {};
    shapeBody(*node, info.height, values.cgShare, cgHeights);
    setJointResistance(*node, info.height, cgHeights, info.ageClass != 0, kGravity);
    return node;
}

std::unique_ptr<VehicleNode> makeDescribedVehicle(const DescriptionBlock& b,
                                                  const std::map<std::string, VeTireInfo>& tires,
                                                  const DescribedBrakeModel& brakes)
{
    std::unique_ptr<VehicleNode> node(new VehicleNode(false));
    VehicleNode& v = *node;
    VeDescription& d = v.info.description;
    d.Type = b.integer("type", 0);
    setText(d.Make, sizeof d.Make, b.text("make"));
    setText(d.Model, sizeof d.Model, b.text("model"));
    setText(d.Year, sizeof d.Year, b.text("year"));
    setText(d.Style, sizeof d.Style, b.text("style"));
    v.setName(v.describedName().c_str());
    // The body geometry: a file of the vehicle images folder, by its name alone.
    if (b.values.count("body")) {
        const std::string body = b.text("body");
        if (body.empty() || body.find_first_of("/\\") != std::string::npos || body == "." || body == "..")
            throw std::runtime_error("line " + std::to_string(b.line) + ": body must name a file of the vehicle images folder");
        setText(d.ImageFilename, sizeof d.ImageFilename, body);
    }

    const float weight = b.number("weight");
    const float length = b.number("length");
    const float width = b.number("width");
    const float height = b.number("height");
    const float wheelbase = b.number("wheelbase");
    const float a = b.number("cg_to_front_axle");
    const float frontOverhang = b.number("front_overhang");
    const float cgHeight = b.number("cg_height");
    const float track = b.number("track");
    const float tandem = b.number("tandem_spacing", 0);
    const int32_t axles = b.integer("axles", 2);
    const bool dualRear = b.integer("dual_rear", 0) != 0;
    auto refuse = [&b](const std::string& why) {
        throw std::runtime_error("line " + std::to_string(b.line) + ": " + why);
    };
    if (axles < 1 || axles > 3)
        refuse("axles must be 1 to 3");
    auto tire = tires.find(b.text("tire"));
    if (tire == tires.end())
        refuse("unknown tire");
    if (!(weight > 0) || !(length > 0) || !(width > 0) || !(height > 0) || !(track > 0) || !(track <= width) ||
        !(cgHeight > 0) || !(cgHeight < height) || !(wheelbase >= 0) || !(tandem >= 0))
        refuse("sizes out of range");

    // A dolly is drawn like a trailer: by its eye, ahead of its axles.
    const bool trailer = d.Type == 5 || d.Type == 6;
    const VehicleClass kind = vehicleClassOf(d.Type);
    v.info.NumAxles = axles;
    v.info.DriverSide = b.integer("driver_side", 1);
    v.info.EngineLocation = b.integer("engine_location", 1);
    // The body colour: shares of red, green and blue (red, the record's own, when not given).
    if (b.values.count("colour")) {
        const std::string text = b.text("colour");
        const char* p = text.c_str();
        for (int k = 0; k < 3; ++k) {
            char* end = nullptr;
            const float share = plainStrtof(p, &end);
            // Blanks between the shares ("0.2 0.40.8" is no colour).
            if (end == p || !(share >= 0 && share <= 1) || (k < 2 && *end != ' ' && *end != '\t'))
                refuse("colour must be three shares from 0 to 1");
            v.info.headerVector[k] = share;
            p = end;
        }
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p != '\0')
            refuse("colour must be three shares from 0 to 1");
    }
    v.info.DriveAxle = b.integer("drive_axle", 2);

    // Axle places along the vehicle (x forward from the centre of gravity). Axle 1 lies a
    // wheelbase behind axle 0 and axle 2 a tandem spacing behind axle 1; a trailer's wheelbase
    // runs from its king pin (a ahead of the centre of gravity) to its first axle.
    float axleX[3] = {};
    for (int axle = 0; axle < axles; ++axle) {
        if (trailer)
            axleX[axle] = -(wheelbase - a) - axle * tandem;
        else
            axleX[axle] = axle == 0 ? a : -(wheelbase - a) - (axle - 1) * tandem;
    }
    const int firstRear = trailer ? 0 : 1;
    const int rearCount = axles - firstRear;
    // The rear overhang runs from the last axle to the back of the body.
    const float rearOverhang = length - frontOverhang - (a - axleX[axles - 1]);
    if (!(frontOverhang >= 0) || !(rearOverhang >= 0))
        refuse("the axles do not fit in the body length");

    // Static loads: the front axle (or a trailer's king pin) and the rear axle group share the
    // weight by the lever rule about the group's middle; the axles of a group share alike.
    float rearMiddle = 0;
    for (int axle = firstRear; axle < axles; ++axle)
        rearMiddle += axleX[axle] / std::max(rearCount, 1);
    const float rearDistance = -rearMiddle;
    float axleLoad[3] = {};
    if (rearCount == 0) {
        axleLoad[0] = weight;
    } else {
        if (!(a > 0) || !(rearDistance > 0))
            refuse("the centre of gravity must lie between the axles");
        const float frontLoad = weight * rearDistance / (a + rearDistance);
        if (!trailer)
            axleLoad[0] = frontLoad;
        for (int axle = firstRear; axle < axles; ++axle)
            axleLoad[axle] = (weight - frontLoad) / rearCount;
    }

    const float mass = weight / kGravity;
    v.inertialData.weight = weight;
    v.inertialData.mass = mass;
    const Vector3 inertia =
        vehicleInertia(kind, trailer, mass, rearCount > 0 && axles > 1 ? a : 0, rearDistance, track, length, width, height);
    v.inertialData.inertia[0] = inertia.x;
    v.inertialData.inertia[1] = inertia.y;
    v.inertialData.inertia[2] = inertia.z;
    v.inertialData.xzProdInertia = 0;

    v.cgToFront.length = a + frontOverhang;
    v.cgToFront.overhang = frontOverhang;
    v.cgToFront.overallLen = length;
    v.cgToRear.length = -(length - frontOverhang - a);
    v.cgToRear.overhang = rearOverhang;
    v.cgToRear.overallLen = length;
    v.cgToRightSide.distance = width / 2;
    v.cgToRightSide.overallWidth = width;
    v.cgToLeftSide.distance = -width / 2;
    v.cgToLeftSide.overallWidth = width;
    v.cgToTop.distance = -(height - cgHeight);
    v.cgToTop.overallHeight = height;
    // The body's underside lies the ground clearance above the ground.
    v.cgToBottom.distance = cgHeight - b.number("ground_clearance", 0.25f * cgHeight);
    v.cgToBottom.overallHeight = height;

    const float steeringRatio = b.number("steering_ratio", 16);
    const float frontRollCentre = b.number("front_roll_centre", 0.35f * cgHeight);
    const float rearRollCentre = b.number("rear_roll_centre", 0.55f * cgHeight);
    const VeTirePhysicalData& tireData = tire->second.physical;
    const float radius = tireData.unloadedRadius;
    const RideDesign& ride = rideDesignOf(kind);
    for (int i = 0; i < 3; ++i) {
        // Axles beyond the count keep a copy of the last real one.
        const int axle = std::min(i, axles - 1);
        const bool rear = trailer || axle > 0;
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& w = v.wheels[i][side];
            w.location.loc[0] = axleX[axle];
            w.location.loc[1] = side == 0 ? track / 2 : -track / 2;
            w.location.loc[2] = cgHeight - radius;
            w.tire = tire->second;
            w.numTires = rear && dualRear ? 2 : 1;
            w.tireSpacing = 13;
            w.suspension.inertias.weight = std::max(60.0f, 0.08f * axleLoad[axle]);
            w.suspension.inertias.mass = w.suspension.inertias.weight / kGravity;
            // The spring and damper of the wheel from the axle's own static load: the spring,
            // in series with the tires, gives the sprung mass over the wheel the ride frequency
            // of the vehicle class; the damper the class's damping ratio.
            const float unsprung = w.suspension.inertias.weight / 2 + w.numTires * tireData.mass * kGravity;
            const float sprung = std::max(axleLoad[axle] / 2 - unsprung, 0.1f * axleLoad[axle] / 2) / kGravity;
            const float omega = 2 * kPiF * (rear ? ride.rearFrequency : ride.frontFrequency);
            const float rideRate = sprung * omega * omega;
            const float tireRate = w.numTires * tireData.deflRate1;
            const float spring = tireRate > 1.05f * rideRate ? rideRate * tireRate / (tireRate - rideRate) : 20 * rideRate;
            w.suspension.springs.ride = spring;
            w.suspension.springs.damping = 2 * ride.dampingRatio * std::sqrt(spring * sprung);
            // Springs a little inside the wheels; the roll centre of a front axle lower above the
            // ground than that of a rear one (z is measured downwards from the centre of gravity).
            w.suspension.springs.spacing = 0.75f * track;
            w.suspension.springs.rollCenter = cgHeight - (rear ? rearRollCentre : frontRollCentre);
        }
        v.steering.axles[i].isSteerable = !trailer && axle == 0 ? 1 : 0;
        v.steering.axles[i].ratio = steeringRatio;
    }
    DescribedLayout layout;
    layout.type = d.Type;
    layout.trailer = trailer;
    layout.axles = axles;
    std::copy(std::begin(axleLoad), std::end(axleLoad), layout.axleLoad);
    layout.a = a;
    layout.rearDistance = rearDistance;
    layout.cgHeight = cgHeight;
    layout.track = track;
    layout.width = width;
    layout.height = height;
    layout.groundClearance = cgHeight - v.cgToBottom.distance;
    layout.tireRadius = radius;
    describeChassis(v, b, layout, brakes);
    placeContactSurfaces(v, b, a, wheelbase, cgHeight, width, height);
    v.computeSteadyStateHandling();
    return node;
}
