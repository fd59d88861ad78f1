// The shipped generic database against the published reference data it claims (the sources are
// named beside each table here and in resources-src/reference-data.md): every vehicle's axles
// inside its body, springs and dampers from each axle's own static load giving the ride
// frequency and damping ratio of its class, moments of inertia near the measured vehicles'
// dynamic indices, contact planes inside the body; every human's segment masses, moments of
// inertia and total mass by the anthropometric tables, every value the human editor shows within
// its ranges and joints that resist. The description sources shipped for the
// library builder say what the generic description says.
#include "editors/brake/BrakeTorqueModel.h"
#include "foundation/AppServices.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/SceneValidation.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/DatabaseDescription.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/tests/HumanShownFields.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kShippedGravity = 386.4f;
constexpr double kShippedPi = 3.14159265358979;
constexpr double kInchPoundToKgM2 = 0.1129848;  // lb-s^2-in to kg m^2

class ShippedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        const std::string shipped = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB";
        ASSERT_TRUE(database.load(shipped, true)) << boxes.lastText();
        vehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
        humans = database.sectionAs<HumanManager>(CaseSection::Humans);
        ASSERT_NE(vehicles, nullptr);
        ASSERT_NE(humans, nullptr);
        ASSERT_GE(vehicles->count(), 6);
        ASSERT_GE(humans->count(), 5);
    }

    MessageRecorder boxes;
    ScopedGravity gravity;
    CaseFile database{true};
    VehicleManager* vehicles = nullptr;
    HumanManager* humans = nullptr;
};

enum class RideClass { Car, LightTruck, Heavy };

RideClass rideClassOf(const VehicleNode& v)
{
    const int32_t type = v.info.description.Type;
    return type == 0 ? RideClass::Car : type <= 3 ? RideClass::LightTruck : RideClass::Heavy;
}

// Ride frequencies (Hz) and damping ratios typical of each class: passenger cars ride at 1 to
// 1.5 Hz with dampers of 0.2 to 0.4 of critical damping (Gillespie, T. D. (1992). Fundamentals of
// Vehicle Dynamics. SAE, chapter 5); light trucks a little stiffer, empty heavy vehicles stiffer
// still on lightly damped axles.
struct RideRanges {
    double lowHz, highHz, lowDamping, highDamping;
};
RideRanges rideRangesOf(RideClass c)
{
    switch (c) {
    case RideClass::Car:
        return {1.0, 1.5, 0.2, 0.4};
    case RideClass::LightTruck:
        return {1.0, 1.8, 0.2, 0.4};
    default:
        return {1.5, 3.0, 0.1, 0.4};
    }
}

TEST_F(ShippedData, EveryVehicleHasItsAxlesInsideItsBodyAndSpringsFromItsOwnLoads)
{
    for (int n = 0; n < vehicles->count(); ++n) {
        const VehicleNode& v = *static_cast<VehicleNode*>(vehicles->nodeAt(n));
        SCOPED_TRACE(v.getName());
        const bool trailer = v.info.description.Type == 5 || v.info.description.Type == 6;  // a dolly too
        const int axles = v.info.NumAxles;
        ASSERT_GE(axles, 1);
        ASSERT_LE(axles, 3);
        const float front = v.cgToFront.length, rear = v.cgToRear.length;
        EXPECT_NEAR(front - rear, v.cgToFront.overallLen, 0.01f);
        // Every axle within the body, both overhangs positive and measured to the outer axles.
        for (int i = 0; i < axles; ++i) {
            EXPECT_LT(v.wheels[i][0].location.loc[0], front) << "axle " << i;
            EXPECT_GT(v.wheels[i][0].location.loc[0], rear) << "axle " << i;
        }
        const float lastAxle = v.wheels[axles - 1][0].location.loc[0];
        EXPECT_GT(v.cgToFront.overhang, 0);
        EXPECT_GT(v.cgToRear.overhang, 0);
        EXPECT_NEAR(v.cgToRear.overhang, lastAxle - rear, 0.01f);
        if (!trailer) {
            EXPECT_NEAR(v.cgToFront.overhang, front - v.wheels[0][0].location.loc[0], 0.01f);
        }

        // The static loads by the lever rule: the front axle (a trailer's king pin, the front
        // overhang behind the front of the body) against the middle of the rear axles.
        const float frontSupport = trailer ? front - v.cgToFront.overhang : v.wheels[0][0].location.loc[0];
        const int firstRear = trailer ? 0 : 1;
        float rearMiddle = 0;
        for (int i = firstRear; i < axles; ++i)
            rearMiddle += v.wheels[i][0].location.loc[0] / float(axles - firstRear);
        const double weight = v.inertialData.mass * kShippedGravity;
        ASSERT_GT(frontSupport, 0);
        ASSERT_LT(rearMiddle, 0);
        const double frontLoad = weight * -rearMiddle / (frontSupport - rearMiddle);
        const RideRanges ranges = rideRangesOf(rideClassOf(v));
        double frequencies[3] = {};
        for (int i = 0; i < axles; ++i) {
            SCOPED_TRACE("axle " + std::to_string(i));
            const double axleLoad = i < firstRear ? frontLoad : (weight - frontLoad) / (axles - firstRear);
            for (const VeWheelInfo& w : v.wheels[i]) {
                const double unsprung =
                    w.suspension.inertias.weight / 2 + w.numTires * w.tire.physical.mass * kShippedGravity;
                const double sprung = (axleLoad / 2 - unsprung) / kShippedGravity;
                ASSERT_GT(sprung, 0);
                const double spring = w.suspension.springs.ride;
                const double tires = w.numTires * w.tire.physical.deflRate1;
                const double rideRate = spring * tires / (spring + tires);
                const double frequency = std::sqrt(rideRate / sprung) / (2 * kShippedPi);
                const double damping = w.suspension.springs.damping / (2 * std::sqrt(spring * sprung));
                EXPECT_GE(frequency, ranges.lowHz);
                EXPECT_LE(frequency, ranges.highHz);
                EXPECT_GE(damping, ranges.lowDamping);
                EXPECT_LE(damping, ranges.highDamping);
                frequencies[i] = frequency;
            }
        }
        // A flat ride: the rear axles not softer than the front one.
        for (int i = 1; i < axles && !trailer; ++i)
            EXPECT_GE(frequencies[i], 0.99 * frequencies[0]) << "axle " << i;
    }
}

// The mean dynamic indices of the 204 unballasted vehicles of NHTSA's light vehicle inertial
// parameter database (Heydinger, G. J., Bixel, R. A., Garrott, W. R., Pyne, M., Howe, J. G.,
// Guenther, D. A. (1999). Measured Vehicle Inertial Parameters - NHTSA's Data Through November
// 1998. SAE 1999-01-1336), as fitted by Tse, K. (2020). Estimating vehicle inertia and
// centre-of-gravity height using the NHTSA light vehicle inertial parameter database: the
// squared yaw and pitch radii of gyration over a b (the distances from the centre of gravity to
// the axles), the roll radius of gyration over the track.
struct InertiaIndices {
    double roll, pitch, yaw;
};
constexpr InertiaIndices kCarIndices = {0.409, 1.042, 1.091};
constexpr InertiaIndices kTruckIndices = {0.415, 0.982, 1.002};

TEST_F(ShippedData, EveryVehicleHasTheMomentsOfInertiaOfMeasuredVehiclesOfItsSize)
{
    for (int n = 0; n < vehicles->count(); ++n) {
        const VehicleNode& v = *static_cast<VehicleNode*>(vehicles->nodeAt(n));
        SCOPED_TRACE(v.getName());
        const bool trailer = v.info.description.Type == 5 || v.info.description.Type == 6;  // a dolly too
        const int axles = v.info.NumAxles;
        const int firstRear = trailer ? 0 : 1;
        const double a = trailer ? v.cgToFront.length - v.cgToFront.overhang : v.wheels[0][0].location.loc[0];
        double b = 0;
        for (int i = firstRear; i < axles; ++i)
            b -= v.wheels[i][0].location.loc[0] / double(axles - firstRear);
        const double track = v.wheels[0][0].location.loc[1] - v.wheels[0][1].location.loc[1];
        const double m = v.inertialData.mass;
        const RideClass c = rideClassOf(v);
        const InertiaIndices& k = c == RideClass::Car ? kCarIndices : kTruckIndices;
        // Heavy vehicles lie beyond the database. A tractor's yaw has the index of two measured
        // tandem-axle tractors (214,216 lb-s^2-in at 15,500 lb, a = 60.8, b = 83.2 in; 241,479 at
        // 17,390 lb, a = 65, b = 77: 1.056 and 1.072), its pitch the trucks' ratio of pitch to yaw,
        // its roll its body's as a uniform box. A trailer exceeds its box in none, which gives its
        // roll and yaw; its pitch keeps the trucks' ratio of pitch to yaw.
        const double length = v.cgToFront.overallLen, width = v.cgToRightSide.overallWidth,
                     height = v.cgToTop.overallHeight;
        const double box[3] = {m * (width * width + height * height) / 12, m * (length * length + height * height) / 12,
                               m * (length * length + width * width) / 12};
        const bool heavy = c == RideClass::Heavy;
        const double tractorYaw = m * (1.056 + 1.072) / 2 * a * b;
        const double reference[3] = {heavy ? box[0] : m * std::pow(k.roll * track, 2),
                                     heavy ? (trailer ? box[2] : tractorYaw) * k.pitch / k.yaw : m * k.pitch * a * b,
                                     heavy ? (trailer ? box[2] : tractorYaw) : m * k.yaw * a * b};
        const char* names[3] = {"roll", "pitch", "yaw"};
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(names[axis]);
            EXPECT_GT(v.inertialData.inertia[axis], 0.75 * reference[axis]);
            EXPECT_LT(v.inertialData.inertia[axis], 1.25 * reference[axis]);
            if (heavy && trailer)
                EXPECT_LE(v.inertialData.inertia[axis], box[axis] * 1.0001);
        }
        // Yaw above pitch above roll, as every measured vehicle has them.
        EXPECT_GT(v.inertialData.inertia[2], v.inertialData.inertia[1]);
        EXPECT_GT(v.inertialData.inertia[1], v.inertialData.inertia[0]);
    }
    // The mid-size sedan (1497 kg) against the cars' regressions on mass from the same database
    // (kg m^2: roll 0.497 m - 181.4, pitch 3.079 m - 1728.8, yaw 3.176 m - 1754.2).
    const VehicleNode* sedan = nullptr;
    for (int n = 0; n < vehicles->count(); ++n)
        if (static_cast<VehicleNode*>(vehicles->nodeAt(n))->info.description.Type == 0)
            sedan = static_cast<VehicleNode*>(vehicles->nodeAt(n));
    ASSERT_NE(sedan, nullptr);
    const double kg = sedan->inertialData.weight * 0.45359237;
    const double byMass[3] = {0.497 * kg - 181.4, 3.079 * kg - 1728.8, 3.176 * kg - 1754.2};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(sedan->inertialData.inertia[axis] * kInchPoundToKgM2 / byMass[axis], 1.0, 0.15) << axis;
}

TEST_F(ShippedData, ContactPlanesLieInsideTheBodyAndOnlyVehiclesWithADriverHaveThem)
{
    for (int n = 0; n < vehicles->count(); ++n) {
        const VehicleNode& v = *static_cast<VehicleNode*>(vehicles->nodeAt(n));
        SCOPED_TRACE(v.getName());
        if (v.info.description.Type == 5 || v.info.description.Type == 6) {
            EXPECT_EQ(v.info.EngineLocation, 0) << "a trailer has no engine";
            EXPECT_EQ(v.contactSurfaces.count, 0) << "nor seats";
            continue;
        }
        EXPECT_NE(v.info.EngineLocation, 0);
        ASSERT_EQ(v.contactSurfaces.count, 2);
        EXPECT_STREQ(v.contactSurfaces.surfaces[0].name, "Dashboard");
        EXPECT_STREQ(v.contactSurfaces.surfaces[1].name, "Door");
        for (int i = 0; i < 2; ++i) {
            const float(&c)[3][3] = v.contactSurfaces.surfaces[i].corners;
            // The three corners and the fourth the plane is drawn with.
            float corners[4][3];
            std::memcpy(corners, c, sizeof c);
            for (int k = 0; k < 3; ++k)
                corners[3][k] = c[0][k] + c[2][k] - c[1][k];
            float span = 0;
            for (const auto& p : corners) {
                EXPECT_LE(p[0], v.cgToFront.length);
                EXPECT_GE(p[0], v.cgToRear.length);
                EXPECT_LE(p[1], v.cgToRightSide.distance);
                EXPECT_GE(p[1], v.cgToLeftSide.distance);
                EXPECT_GE(p[2], v.cgToTop.distance);
                EXPECT_LE(p[2], v.cgToBottom.distance);
                span = std::max(span, std::hypot(p[0] - c[0][0], p[1] - c[0][1], p[2] - c[0][2]));
            }
            EXPECT_GT(span, 10) << "a plane, not a point";
        }
        // The door beside the driver: on the left of a car driven from the left.
        if (v.info.DriverSide == 1) {
            EXPECT_LT(v.contactSurfaces.surfaces[1].corners[0][1], 0);
        }
    }
}

// Each vehicle in a colour of its own, so that two of them in one scene are told apart.
TEST_F(ShippedData, EveryVehicleHasAColourOfItsOwn)
{
    std::vector<const VehicleNode*> all;
    for (int n = 0; n < vehicles->count(); ++n)
        all.push_back(static_cast<VehicleNode*>(vehicles->nodeAt(n)));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]->getName());
        const float* c = all[i]->info.headerVector;
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(c[k], 0.0f);
            EXPECT_LE(c[k], 1.0f);
        }
        for (size_t j = 0; j < i; ++j) {
            const float* o = all[j]->info.headerVector;
            const float apart = std::max({std::fabs(c[0] - o[0]), std::fabs(c[1] - o[1]), std::fabs(c[2] - o[2])});
            EXPECT_GT(apart, 0.2f) << "same colour as " << all[j]->getName();
        }
    }
}

// A description's colour: three shares of red, green and blue from 0 to 1; red when not given.
TEST(DescribedVehicle, TakesItsColourFromThreeSharesAndRefusesOthers)
{
    ScopedGravity gravity;
    std::vector<DescriptionBlock> blocks =
        readDatabaseDescription(std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/DB/Source/generic-mid-size-4-door-sedan.veh");
    ASSERT_EQ(blocks.size(), 2u);
    std::map<std::string, VeTireInfo> tires;
    tires[blocks[0].text("name")] = *makeDescribedTire(blocks[0])->record();
    DescriptionBlock vehicle = blocks[1];
    struct Case {
        const char* text;
        bool made;
        float r, g, b;
    };
    const Case cases[] = {
        {nullptr, true, 1, 0, 0},        {"0.2 0.4 0.8", true, 0.2f, 0.4f, 0.8f}, {"0 1 0.5", true, 0, 1, 0.5f},
        {"  1   1 1 ", true, 1, 1, 1},   {"0.2 0.4", false},                      {"0.2 0.4 0.8 0.1", false},
        {"0.2 1.5 0.8", false},          {"-0.1 0.4 0.8", false},                 {"0.2 nan 0.8", false},
        {"red", false},                  {"", false},                             {"0.2,0.4,0.8", false},
        {"0.2 0.40.8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        if (c.text)
            vehicle.values["colour"] = c.text;
        else
            vehicle.values.erase("colour");
        if (!c.made) {
            EXPECT_THROW(makeDescribedVehicle(vehicle, tires, describedBrakeFigures), std::runtime_error);
            continue;
        }
        const std::unique_ptr<VehicleNode> v = makeDescribedVehicle(vehicle, tires, describedBrakeFigures);
        EXPECT_FLOAT_EQ(v->info.headerVector[0], c.r);
        EXPECT_FLOAT_EQ(v->info.headerVector[1], c.g);
        EXPECT_FLOAT_EQ(v->info.headerVector[2], c.b);
    }
}

// A description's body: a file of the vehicle images folder by its name alone ("NONE", the
// record's own, when not given); a path, or a name longer than the record holds, is refused.
TEST(DescribedVehicle, NamesItsBodyByAFileNameAlone)
{
    ScopedGravity gravity;
    std::vector<DescriptionBlock> blocks =
        readDatabaseDescription(std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/DB/Source/generic-mid-size-4-door-sedan.veh");
    ASSERT_EQ(blocks.size(), 2u);
    std::map<std::string, VeTireInfo> tires;
    tires[blocks[0].text("name")] = *makeDescribedTire(blocks[0])->record();
    DescriptionBlock vehicle = blocks[1];
    const struct {
        const char* text;
        const char* stored;  // null: refused
    } cases[] = {
        {nullptr, "NONE"},         {"sedan.q3d", "sedan.q3d"}, {"../sedan.q3d", nullptr},
        {"bodies/sedan.q3d", nullptr}, {"C:\\sedan.q3d", nullptr}, {"..", nullptr},
        {"", nullptr},             {"a-body-name-of-31-characters.q3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        if (c.text)
            vehicle.values["body"] = c.text;
        else
            vehicle.values.erase("body");
        if (!c.stored) {
            EXPECT_THROW(makeDescribedVehicle(vehicle, tires, describedBrakeFigures), std::runtime_error);
            continue;
        }
        const std::unique_ptr<VehicleNode> v = makeDescribedVehicle(vehicle, tires, describedBrakeFigures);
        EXPECT_STREQ(v->info.description.ImageFilename, c.stored);
    }
}

// de Leva, P. (1996). Adjustments to Zatsiorsky-Seluyanov's segment inertia parameters. Journal of
// Biomechanics 29(9), 1223-1230, table 4: mass (share of the body), length (mm, at the mean
// stature of 1741 mm for men, 1735 mm for women), radii of gyration (shares of the length) about
// the sagittal, transverse and longitudinal axes.
struct SegmentRow {
    double mass, length, rSagittal, rTransverse, rLongitudinal;
};
struct AdultTable {
    double stature;
    SegmentRow headNeck, upperTrunk, middleTrunk, lowerTrunk, upperArm, forearm, hand, thigh, shank, foot;
};
constexpr AdultTable kMenTable = {1741,
                         {0.0694, 203.3, 0.362, 0.376, 0.312},
                         {0.1596, 170.7, 0.716, 0.454, 0.659},
                         {0.1633, 215.5, 0.482, 0.383, 0.468},
                         {0.1117, 145.7, 0.615, 0.551, 0.587},
                         {0.0271, 281.7, 0.285, 0.269, 0.158},
                         {0.0162, 268.9, 0.276, 0.265, 0.121},
                         {0.0061, 86.2, 0.628, 0.513, 0.401},
                         {0.1416, 422.2, 0.329, 0.329, 0.149},
                         {0.0433, 434.0, 0.255, 0.249, 0.103},
                         {0.0137, 258.1, 0.257, 0.245, 0.124}};
constexpr AdultTable kWomenTable = {1735,
                           {0.0668, 200.2, 0.330, 0.359, 0.318},
                           {0.1545, 142.5, 0.746, 0.502, 0.718},
                           {0.1465, 205.3, 0.433, 0.354, 0.415},
                           {0.1247, 181.5, 0.433, 0.402, 0.444},
                           {0.0255, 275.1, 0.278, 0.260, 0.148},
                           {0.0138, 264.3, 0.261, 0.257, 0.094},
                           {0.0056, 78.0, 0.531, 0.454, 0.335},
                           {0.1478, 368.5, 0.369, 0.364, 0.162},
                           {0.0481, 432.3, 0.271, 0.267, 0.093},
                           {0.0129, 228.3, 0.299, 0.279, 0.139}};

// A six-year-old boy's segment masses, shares of the body (Jensen, R. K. (1989). Changes in
// segment inertia proportions between 4 and 20 years. Journal of Biomechanics 22(6/7),
// 529-536): head and neck 18.2, trunk 43.0, upper arm 2.4, forearm 1.3, hand 0.8, thigh 8.5,
// shank 4.6, foot 1.9 percent (together 100.2).
struct ChildShares {
    double headNeck, trunk, upperArm, forearm, hand, thigh, shank, foot;
};
constexpr ChildShares kSixYearShares = {0.182, 0.430, 0.024, 0.013, 0.008, 0.085, 0.046, 0.019};

// The moments about x (front-back), y (side to side) and z (along the segment) of a table row.
void expectMoments(const HuSegment& s, const SegmentRow& row, double length, const char* what, bool lying = false)
{
    SCOPED_TRACE(what);
    const double sag = s.mass * std::pow(row.rSagittal * length, 2);
    const double tra = s.mass * std::pow(row.rTransverse * length, 2);
    const double lon = s.mass * std::pow(row.rLongitudinal * length, 2);
    EXPECT_NEAR(s.inertia.x, lying ? lon : sag, 0.02 * (lying ? lon : sag));
    EXPECT_NEAR(s.inertia.y, tra, 0.02 * tra);
    EXPECT_NEAR(s.inertia.z, lying ? sag : lon, 0.02 * (lying ? sag : lon));
}

// The tire of the heavy vehicles against its designation: an 11R22.5 truck radial measures
// about 41.3 in across in the makers' tables (a standard-profile tubeless size, 88 % as high as
// it is wide).
TEST_F(ShippedData, TheTruckTiresUnloadedRadiusIsHalfItsPublishedDiameter)
{
    int found = 0;
    for (int n = 0; n < vehicles->count(); ++n) {
        const VehicleNode& v = *static_cast<VehicleNode*>(vehicles->nodeAt(n));
        for (int i = 0; i < v.info.NumAxles; ++i) {
            const VeTireInfo& tire = v.wheels[i][0].tire;
            if (std::string(tire.description.sizeDesignation) != "11R22.5")
                continue;
            SCOPED_TRACE(v.getName() + " axle " + std::to_string(i));
            EXPECT_NEAR(tire.physical.unloadedRadius, 41.3 / 2, 0.02 * 41.3 / 2);
            ++found;
        }
    }
    EXPECT_GE(found, 5) << "the tractor's three axles and the trailer's two";
}

// The stored steady-state handling summary is what the vehicle's handling computation gives
// (the vehicle editor shows the same figures); a vehicle without a driver has none.
TEST_F(ShippedData, EveryVehicleStoresTheHandlingItsComputationGives)
{
    for (int n = 0; n < vehicles->count(); ++n) {
        const VehicleNode& v = *static_cast<VehicleNode*>(vehicles->nodeAt(n));
        SCOPED_TRACE(v.getName());
        VehicleNode computed(false);
        computed.copyData(v);
        computed.handling = VeSteadyStateHandling();
        computed.computeSteadyStateHandling();
        const float* stored = reinterpret_cast<const float*>(&v.handling);
        const float* expected = reinterpret_cast<const float*>(&computed.handling);
        for (size_t k = 0; k < sizeof(VeSteadyStateHandling) / sizeof(float); ++k)
            EXPECT_NEAR(stored[k], expected[k], 1e-4f * std::max(1.0f, std::fabs(expected[k]))) << "value " << k;
        if (v.info.DriverSide == 0)
            continue;
        // Figures a vehicle of this kind has: an understeering vehicle on its wheels, the loads of
        // its axle groups adding up to its weight.
        EXPECT_GT(v.handling.understeer[0], 0.0f);
        EXPECT_GT(v.handling.latAccelGain, 0.0f);
        EXPECT_GT(v.handling.rollFlexibility, 0.0f);
        EXPECT_GT(v.handling.rollCoupleDist, 0.0f);
        EXPECT_LT(v.handling.rollCoupleDist, 1.0f);
        EXPECT_GT(v.handling.weightDist, 0.3f);
        EXPECT_LT(v.handling.weightDist, 0.7f);
        EXPECT_NEAR(v.handling.tireLoad[0] + v.handling.tireLoad[1], v.inertialData.weight, 0.01f * v.inertialData.weight);
    }
}

// Each human's percentile classes in their own fields of the record, as its name says: weight 0
// to 2 (2.5th, 50th, 97.5th percentile), height 0 to 4 (2.5th, 5th, 50th, 95th, 97.5th).
TEST_F(ShippedData, EveryHumanHasItsPercentileClassesInTheirFields)
{
    const struct {
        const char* name;
        int32_t heightClass, weightClass;
    } expected[] = {{"Adult Male 50th", 2, 1},
                    {"Adult Male 95th", 3, 2},
                    {"Adult Female 5th", 1, 0},
                    {"Adult Female 50th", 2, 1},
                    {"Child 6 Years", 2, 1}};
    for (const auto& e : expected) {
        const HumanNode* human = nullptr;
        for (int n = 0; n < humans->count(); ++n)
            if (std::string(humans->humanAt(n)->info.name) == e.name)
                human = humans->humanAt(n);
        ASSERT_NE(human, nullptr) << e.name;
        EXPECT_EQ(human->info.heightClass, e.heightClass) << e.name;
        EXPECT_EQ(human->info.weightClass, e.weightClass) << e.name;
    }
}

// Every value the human editor shows of a shipped human lies within its language entry's valid
// range, and within the typical range (an ordinary human opens without a warning).
TEST_F(ShippedData, EveryHumanShowsItsValuesInTheirRanges)
{
    testsupport::ShippedLanguage language;
    for (int n = 0; n < humans->count(); ++n) {
        const HumanNode& h = *humans->humanAt(n);
        SCOPED_TRACE(h.info.name);
        ASSERT_TRUE(h.hasRecords());
        for (const std::string& field : testsupport::humanFieldsOutOfRange(h, kShippedGravity, false))
            ADD_FAILURE() << "invalid " << field;
        for (const std::string& field : testsupport::humanFieldsOutOfRange(h, kShippedGravity, true))
            ADD_FAILURE() << "unusual " << field;
    }
}

// Every joint resists: a range of motion about each axis, stops, stiffness, damping and the
// friction its full-damping velocity gives, none left zero; a child's joints move further and
// resist less than an adult's.
TEST_F(ShippedData, EveryHumanHasJointsThatResist)
{
    const HumanNode* man = nullptr;
    const HumanNode* child = nullptr;
    for (int n = 0; n < humans->count(); ++n) {
        const HumanNode& h = *humans->humanAt(n);
        SCOPED_TRACE(h.info.name);
        if (std::string(h.info.name) == "Adult Male 50th")
            man = &h;
        if (h.info.ageClass != 0)
            child = &h;
        for (int j = 0; j < kHumanJointCount; ++j) {
            const HuJoint& joint = h.joints[j];
            SCOPED_TRACE(j);
            EXPECT_EQ(joint.jointType, j == 5 || j == 8 || j == 11 || j == 13 ? 1 : 0) << "knees and elbows hinge";
            const Vector3* positive[] = {&joint.stopElastMax, &joint.stopElastMin, &joint.energyDissip,
                                         &joint.linearElasticCoeff, &joint.cubicElasticCoeff, &joint.dampingConst,
                                         &joint.fullDampingVel};
            for (const Vector3* v : positive) {
                EXPECT_GT(v->x, 0);
                EXPECT_GT(v->y, 0);
                EXPECT_GT(v->z, 0);
            }
            EXPECT_LE(joint.energyDissip.x, 1);
            EXPECT_GT(joint.angleMax.x, joint.angleMin.x);
            EXPECT_GT(joint.angleMax.y, joint.angleMin.y);
            EXPECT_GT(joint.angleMax.z, joint.angleMin.z);
            EXPECT_GT(joint.tolAngleMax.y, joint.angleMax.y);
            EXPECT_LT(joint.tolAngleMin.y, joint.angleMin.y);
            // The friction (the damping's moment at its full velocity) holds what the joint carries:
            // the same moment as the stiffness gives at one radian.
            EXPECT_NEAR(joint.dampingConst.x * joint.fullDampingVel.x, joint.linearElasticCoeff.x,
                        1e-3 * joint.linearElasticCoeff.x);
        }
        // A knee bends one way (Soucie et al. 2011: about 140 degrees of flexion, a degree past
        // straight), a hip the other (about 130 forward, 18 back).
        const double degree = 0.017453292;
        EXPECT_LT(h.joints[5].angleMin.y, -120 * degree);
        EXPECT_LT(h.joints[5].angleMax.y, 6 * degree);
        EXPECT_GT(h.joints[4].angleMax.y, 120 * degree);
        EXPECT_GT(h.joints[4].angleMin.y, -30 * degree);
    }
    ASSERT_NE(man, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_LT(child->joints[5].angleMin.y, man->joints[5].angleMin.y) << "a child's knee bends further";
    for (int j = 0; j < kHumanJointCount; ++j) {
        EXPECT_LT(child->joints[j].linearElasticCoeff.x, man->joints[j].linearElasticCoeff.x) << j;
        EXPECT_LT(child->joints[j].dampingConst.x, man->joints[j].dampingConst.x) << j;
    }
}

TEST_F(ShippedData, EveryHumanHasTheSegmentsOfThePublishedTables)
{
    for (int n = 0; n < humans->count(); ++n) {
        const HumanNode& h = *humans->humanAt(n);
        SCOPED_TRACE(h.info.name);
        ASSERT_TRUE(h.hasRecords());
        const HuSegment* s = h.segments.get();
        const double body = h.info.weight / kShippedGravity;
        double total = 0;
        for (int i = 0; i < kHumanSegmentCount; ++i) {
            total += s[i].mass;
            // Principal moments of a real body: each at most the sum of the other two.
            const Vector3& I = s[i].inertia;
            EXPECT_GT(std::min({I.x, I.y, I.z}), 0) << i;
            EXPECT_LE(I.x, 1.001 * (I.y + I.z)) << i;
            EXPECT_LE(I.y, 1.001 * (I.x + I.z)) << i;
            EXPECT_LE(I.z, 1.001 * (I.x + I.y)) << i;
        }
        EXPECT_NEAR(total, body, 1e-3 * body) << "the segments make up the body";
        // Left and right alike.
        for (int i : {5, 6, 7})
            EXPECT_FLOAT_EQ(s[i].mass, s[i + 3].mass);
        for (int i : {11, 12})
            EXPECT_FLOAT_EQ(s[i].mass, s[i + 2].mass);

        const double headNeck = (s[3].mass + s[4].mass) / body;
        if (h.info.ageClass != 0) {
            ASSERT_EQ(h.info.ageClass, 3) << "the shipped child is six";
            // Jensen's shares, scaled to the whole body.
            const ChildShares& c = kSixYearShares;
            const double sum = c.headNeck + c.trunk + 2 * (c.upperArm + c.forearm + c.hand + c.thigh + c.shank + c.foot);
            EXPECT_NEAR(headNeck, c.headNeck / sum, 1e-3);
            // Within the band of the measured boys of six: the head alone near Jensen's (1986) line
            // 0.2376 - 0.0114 x age, head and neck near his (1989) 0.182.
            EXPECT_NEAR(s[4].mass / body, 0.2376 - 0.0114 * 6, 0.02) << "a child's head is heavy";
            EXPECT_NEAR(headNeck, 0.182, 0.02);
            EXPECT_NEAR((s[0].mass + s[1].mass + s[2].mass) / body, c.trunk / sum, 1e-3);
            EXPECT_NEAR(s[5].mass / body, c.thigh / sum, 1e-3);
            EXPECT_NEAR(s[6].mass / body, c.shank / sum, 1e-3);
            EXPECT_NEAR(s[7].mass / body, c.foot / sum, 1e-3);
            EXPECT_NEAR(s[11].mass / body, c.upperArm / sum, 1e-3);
            EXPECT_NEAR(s[12].mass / body, (c.forearm + c.hand) / sum, 1e-3);
            // Lengths and radii of gyration of the men's table, scaled to the child's stature.
            const double scale = h.info.height / kMenTable.stature;
            expectMoments(s[5], kMenTable.thigh, kMenTable.thigh.length * scale, "thigh");
            expectMoments(s[6], kMenTable.shank, kMenTable.shank.length * scale, "shank");
            expectMoments(s[11], kMenTable.upperArm, kMenTable.upperArm.length * scale, "upper arm");
            continue;
        }
        const AdultTable& t = h.info.sex == 1 ? kWomenTable : kMenTable;
        EXPECT_NEAR(headNeck, t.headNeck.mass, 1e-3);
        EXPECT_NEAR(s[0].mass / body, t.lowerTrunk.mass, 1e-4);
        EXPECT_NEAR(s[1].mass / body, t.middleTrunk.mass, 1e-4);
        EXPECT_NEAR(s[2].mass / body, t.upperTrunk.mass, 1e-4);
        EXPECT_NEAR(s[5].mass / body, t.thigh.mass, 1e-4);
        EXPECT_NEAR(s[6].mass / body, t.shank.mass, 1e-4);
        EXPECT_NEAR(s[7].mass / body, t.foot.mass, 1e-4);
        EXPECT_NEAR(s[11].mass / body, t.upperArm.mass, 1e-4);
        EXPECT_NEAR(s[12].mass / body, t.forearm.mass + t.hand.mass, 1e-4);
        // Segment lengths grow with the stature (inches here).
        const double scale = h.info.height / t.stature;
        expectMoments(s[0], t.lowerTrunk, t.lowerTrunk.length * scale, "pelvis");
        expectMoments(s[1], t.middleTrunk, t.middleTrunk.length * scale, "abdomen");
        expectMoments(s[2], t.upperTrunk, t.upperTrunk.length * scale, "chest");
        expectMoments(s[5], t.thigh, t.thigh.length * scale, "thigh");
        expectMoments(s[6], t.shank, t.shank.length * scale, "shank");
        expectMoments(s[7], t.foot, t.foot.length * scale, "foot", true);
        expectMoments(s[11], t.upperArm, t.upperArm.length * scale, "upper arm");
        // The lower arm holds the forearm and the hand: more than the forearm alone about its
        // length, as much as both about its axis.
        const double forearm = t.forearm.mass * body, hand = t.hand.mass * body;
        const double forearmLength = t.forearm.length * scale, handLength = t.hand.length * scale;
        EXPECT_NEAR(s[12].inertia.z,
                    forearm * std::pow(t.forearm.rLongitudinal * forearmLength, 2) +
                        hand * std::pow(t.hand.rLongitudinal * handLength, 2),
                    0.02 * s[12].inertia.z);
        EXPECT_GT(s[12].inertia.y, forearm * std::pow(t.forearm.rTransverse * forearmLength, 2));
    }

    // A man's thigh and head against measured values: the 50th percentile man's thigh about
    // the side-to-side axis near 0.2 kg m^2 and his head near 0.03 (the tables' subjects).
    const HumanNode* man = nullptr;
    for (int n = 0; n < humans->count(); ++n)
        if (std::string(humans->humanAt(n)->info.name) == "Adult Male 50th")
            man = humans->humanAt(n);
    ASSERT_NE(man, nullptr);
    EXPECT_NEAR(man->segments[5].inertia.y * kInchPoundToKgM2, 0.21, 0.03);
    EXPECT_NEAR((man->segments[3].mass + man->segments[4].mass) * kShippedGravity * 0.45359237, 0.0694 * 171 * 0.45359237, 0.05);
    EXPECT_LT(man->segments[4].inertia.y * kInchPoundToKgM2, 0.035);
    EXPECT_GT(man->segments[4].inertia.y * kInchPoundToKgM2, 0.015);
}

TEST_F(ShippedData, TheLibrarySourcesSayWhatTheGenericDescriptionSays)
{
    const std::vector<DescriptionBlock> generic =
        readDatabaseDescription(std::string(VELDRA_SOURCE_ROOT) + "/resources-src/generic-db.txt");
    auto keyOf = [](const DescriptionBlock& b) {
        return b.kind + ":" + (b.kind == "vehicle" ? b.text("style") : b.text("name"));
    };
    int compared = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/DB/Source")) {
        SCOPED_TRACE(entry.path().filename().string());
        for (const DescriptionBlock& b : readDatabaseDescription(entry.path().string())) {
            auto same = std::find_if(generic.begin(), generic.end(),
                                     [&](const DescriptionBlock& g) { return keyOf(g) == keyOf(b); });
            ASSERT_NE(same, generic.end()) << keyOf(b);
            EXPECT_EQ(same->values, b.values) << keyOf(b);
            ++compared;
        }
    }
    EXPECT_GE(compared, 16);
}

}  // namespace

namespace {

const VehicleNode* shippedByStyle(VehicleManager& vehicles, const std::string& style)
{
    for (int n = 0; n < vehicles.count(); ++n)
        if (std::string(vehicles.vehicleAt(n)->info.description.Style) == style)
            return vehicles.vehicleAt(n);
    return nullptr;
}

}  // namespace

// The wizards' templates: the car, the truck and the two-axle trailer are the sedan, the tractor
// and the van trailer of the same sources in another colour; the others are estimates whose
// layout the wizards need (one axle for the utility trailer and the dolly, three for the trailer).
TEST_F(ShippedData, TheWizardTemplatesRepeatTheirSourcesOrHaveTheirLayout)
{
    const struct {
        const char* style;
        const char* source;  // null: an estimate
        int32_t type, axles;
    } templates[] = {
        {"2-Axle Car", "4-Door Sedan", 0, 2},
        {"3-Axle Truck", "3-Axle Conventional", 4, 3},
        {"2-Axle Trailer", "53 ft Tandem Axle", 5, 2},
        {"1-Axle Utility Trailer", nullptr, 5, 1},
        {"3-Axle Trailer", nullptr, 5, 3},
        {"1-Axle Converter Dolly", nullptr, 6, 1},
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t.style);
        const VehicleNode* v = shippedByStyle(*vehicles, t.style);
        ASSERT_NE(v, nullptr);
        EXPECT_STREQ(v->info.description.Make, "Generic");
        EXPECT_STREQ(v->info.description.Model, "Generic Template");
        EXPECT_STREQ(v->info.description.Year, "Generic");
        EXPECT_EQ(v->info.description.Type, t.type);
        EXPECT_EQ(v->info.NumAxles, t.axles);
        if (!t.source)
            continue;
        const VehicleNode* source = shippedByStyle(*vehicles, t.source);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(std::memcmp(&v->inertialData, &source->inertialData, sizeof v->inertialData), 0);
        EXPECT_EQ(std::memcmp(v->wheels, source->wheels, sizeof v->wheels), 0);
        EXPECT_EQ(std::memcmp(&v->cgToFront, &source->cgToFront, sizeof v->cgToFront), 0);
        EXPECT_EQ(std::memcmp(&v->cgToRear, &source->cgToRear, sizeof v->cgToRear), 0);
        EXPECT_EQ(std::memcmp(&v->connection, &source->connection, sizeof v->connection), 0);
    }
}

// What published rules the estimated templates follow: the three-axle trailer is as long as the
// semitrailer every state must allow on the National Network (48 ft) and as wide as allowed there
// (102 in, 23 CFR 658.13(b) and 658.15); the utility trailer's coupler carries 10 to 15 % of its
// weight, as light vehicles' towing instructions ask of a loaded trailer.
TEST_F(ShippedData, TheEstimatedTemplatesKeepToThePublishedLimits)
{
    const VehicleNode* triAxle = shippedByStyle(*vehicles, "3-Axle Trailer");
    ASSERT_NE(triAxle, nullptr);
    EXPECT_NEAR(triAxle->cgToFront.overallLen, 48 * 12, 0.01);
    EXPECT_NEAR(triAxle->cgToRightSide.overallWidth, 102, 0.01);
    const VehicleNode* utility = shippedByStyle(*vehicles, "1-Axle Utility Trailer");
    ASSERT_NE(utility, nullptr);
    // The lever rule about the centre of gravity: the coupler ahead of it, the axle behind.
    const double coupler = utility->connection.frontPoint[0];
    const double axle = (utility->wheels[0][0].location.loc[0] + utility->wheels[0][1].location.loc[0]) / 2;
    ASSERT_GT(coupler, 0);
    ASSERT_LT(axle, 0);
    const double share = -axle / (coupler - axle);
    EXPECT_GE(share, 0.10 - 1e-3);
    EXPECT_LE(share, 0.15);
}

// --- The whole chassis of every shipped vehicle -----------------------------------------------------

#include "editors/brake/BrakeDesignerFrame.h"
#include "foundation/tests/ShippedLanguage.h"

namespace {

// The valid range of a language entry (component k of a coordinate), for the fields the editors
// show: a value the program would refuse in its dialog must not be shipped.
class RangeCheck {
public:
    RangeCheck() { EXPECT_TRUE(testsupport::loadShippedTables(table_)); }

    void operator()(const std::string& where, const char* key, double value, int component = 0)
    {
        const ResourceNode* entry = table_.findNode(key);
        ASSERT_NE(entry, nullptr) << key;
        ASSERT_TRUE(entry->hasUnit()) << key;
        ASSERT_LT(component, std::max(1, entry->componentCount())) << key;
        const ResourceLimits& limits = entry->limits[component];
        EXPECT_TRUE(std::isfinite(value)) << where << " " << key;
        EXPECT_GE(value, limits.validMin) << where << " " << key << "[" << component << "]";
        EXPECT_LE(value, limits.validMax) << where << " " << key << "[" << component << "]";
    }

private:
    Resources table_;
};

bool isTrailerType(int32_t type)
{
    return type == 5 || type == 6;
}

std::vector<const VehicleNode*> shippedVehicles(VehicleManager& vehicles)
{
    std::vector<const VehicleNode*> all;
    for (int n = 0; n < vehicles.count(); ++n)
        all.push_back(vehicles.vehicleAt(n));
    return all;
}

}  // namespace

TEST_F(ShippedData, EveryFieldTheEditorsShowLiesInItsValidRange)
{
    RangeCheck check;
    for (const VehicleNode* vp : shippedVehicles(*vehicles)) {
        const VehicleNode& v = *vp;
        const std::string name = v.getName();
        SCOPED_TRACE(name);
        const int axles = v.info.NumAxles;
        // The vehicle and its body.
        check(name, "VehWeight", v.inertialData.weight);
        check(name, "VehMass", v.inertialData.mass);
        for (int k = 0; k < 3; ++k)
            check(name, "VehInertia", v.inertialData.inertia[k], k);
        check(name, "VehProdInertia", v.inertialData.xzProdInertia);
        check(name, "Xf", v.cgToFront.length);
        check(name, "Xr", v.cgToRear.length);
        check(name, "Yr", v.cgToRightSide.distance);
        check(name, "Yl", v.cgToLeftSide.distance);
        check(name, "Zt", v.cgToTop.distance);
        check(name, "Zb", v.cgToBottom.distance);
        // Connections and their properties.
        for (int k = 0; k < 3; ++k) {
            check(name, "VehConnectCoord1", v.connection.frontPoint[k], k);
            check(name, "VehConnectCoord2", v.connection.rearPoint[k], k);
            check(name, "VehConnectPropsMaxArtic", v.connection.maxArticulation[k], k);
        }
        check(name, "VehConnectRadius", v.connection.radius);
        check(name, "VehConnectFriction", v.connection.friction);
        check(name, "VehConnectPropsFreePlay", v.connection.freePlay);
        check(name, "VehConnectPropsStiffLin", v.connection.linearStiffness);
        check(name, "VehConnectPropsDampLin", v.connection.linearDamping);
        check(name, "VehConnectPropsStiffAng", v.connection.angularStiffness);
        check(name, "VehConnectPropsDampAng", v.connection.angularDamping);
        check(name, "VehConnectPropsMaxForce", v.connection.maxForce);
        check(name, "VehConnectPropsMaxTorque", v.connection.maxTorque);
        // Aerodynamic drag of the surfaces in use; body torsion.
        for (const VeDragSet& set : v.drag.sets) {
            if (!set.isUsed)
                continue;
            check(name, "VehAirDragCoef", set.airDrag);
            check(name, "VehAirLiftCoef", set.Cl);
            check(name, "VehAirSurface", set.Area);
            for (int k = 0; k < 3; ++k)
                check(name, "VehAirDragCoords", set.press[k], k);
        }
        check(name, "CGtoAxis", v.torsion.frameAxisZ);
        check(name, "TorsionStiff", v.torsion.stiffness);
        // Steering, every axle the dialog offers.
        for (int i = 0; i < axles; ++i) {
            const VeSteeringAxle& s = v.steering.axles[i];
            const std::string where = name + " steering axle " + std::to_string(i);
            check(where, "SteerSystemGearRatio", std::fabs(s.ratio));
            check(where, "SteerColumnFriction", s.columnFriction);
            check(where, "SteerColumnInertia", s.columnInertia);
            check(where, "SteerColumnStiffness", s.column);
            check(where, "SteerLinkageMass", s.linkageMass);
            check(where, "SteerLinkageStiffness", s.linkage);
            check(where, "SteerLinkageDamping", s.linkageDamping);
            check(where, "SteerSystemFrictionLag", s.frictionLag);
        }
        // The drivetrain of a vehicle with an engine.
        if (v.info.EngineLocation != 0) {
            const VeDrivetrain& d = v.drivetrain;
            for (const VeEngineCurve& curve : d.engine.table)
                for (int r = 0; r < curve.tableLen; ++r) {
                    check(name, "VehEngineSpeedColumn", curve.rows[r][0]);
                    check(name, "VehEnginePowerColumn", curve.rows[r][1]);
                }
            check(name, "VehEngineIdleSpeed", d.engine.idleSpeed);
            check(name, "VehDrivetrainInertia", d.inertia);
            const int gears = d.transmission.Type;
            ASSERT_GE(gears, 2);
            ASSERT_LE(gears, 12);
            for (int e = 1; e <= gears + 1; ++e)
                check(name, "VeTransRatioColumn", d.transmission.table[gears - 2][e]);
            const char* shiftKeys[8] = {"VeTransSpeedMin",   "VeTransUpShiftMin", "VeTransDnShiftMin", nullptr,
                                        "VeTransSpeedMax",   "VeTransUpShiftMax", "VeTransDnShiftMax", nullptr};
            for (int k = 0; k < 8; ++k)
                if (shiftKeys[k])
                    check(name, shiftKeys[k], (&d.transmission.groups[0][0])[k]);
            const int speeds = d.differential.numRatios;
            ASSERT_GE(speeds, 1);
            ASSERT_LE(speeds, 3);
            for (int c = 0; c < speeds; ++c)
                check(name, "VeDiffRatioColumn", d.differential.table[speeds - 1][c]);
            const VeESS& e = d.ess;
            const struct {
                const char* key;
                float value;
            } ess[9] = {{"VeEspMinVel", e.minVel},           {"VeEspYawVelErr", e.yawVelErrorThresh},
                        {"VeEspSpinVelErr", e.spinVelErrorThresh}, {"VeEspWheelDiff", e.wheelDiff},
                        {"VeEspAxleDiff", e.axleDiff},       {"VeEspDriveTqMin", e.driveTqMin},
                        {"VeEspBrakePressMin", e.brakePressMin}, {"VeEspDriveTqRate", e.driveTqRate},
                        {"VeEspBrakePressRate", e.brakePressRate}};
            for (const auto& f : ess)
                check(name, f.key, f.value);
        }
        // The brake system and its anti-lock controller.
        check(name, "BrakeSystemPressRatio", v.brakeSystem.data[0].ratio);
        check(name, "AbsSysCycleRate", v.brakeSystem.abs.dtSample);
        check(name, "AbsSysMinAbsPress", v.brakeSystem.abs.pressMin);
        check(name, "AbsSysMinAbsVelocity", v.brakeSystem.abs.velMin);
        check(name, "AbsSysFrictThreshold", v.brakeSystem.abs.muThreshold[0]);
        check(name, "AbsSysApplyDelay", v.brakeSystem.abs.applyDelay);
        check(name, "AbsSysReleaseDelay", v.brakeSystem.abs.releaseDelay);

        for (int i = 0; i < axles; ++i)
            for (int side = 0; side < 2; ++side) {
                const VeWheelInfo& w = v.wheels[i][side];
                const std::string where = name + " wheel " + std::to_string(i) + (side == 0 ? "r" : "l");
                for (int k = 0; k < 3; ++k)
                    check(where, "VehWheelCoords", w.location.loc[k], k);
                if (w.numTires > 1)
                    check(where, "TireDualSpace", w.tireSpacing);
                // Suspension.
                const VeSuspensionData& s = w.suspension;
                check(where, "VehSuspLatLoadxfer", s.latLoadTransfer);
                check(where, "VehSuspLongLoadxfer", s.interTandemLoad);
                check(where, "VehSuspRideRate", s.springs.ride);
                check(where, "VehSuspAuxRollStiff", s.springs.rollStiffness);
                check(where, "VehRollCtrHt", s.springs.rollCenter);
                check(where, "VehSuspLatSpringSpace", s.springs.spacing);
                check(where, "VehSuspDamping", s.springs.damping);
                check(where, "VehSuspFriction", s.springs.friction);
                check(where, "VehSuspFrictionNullBand", s.springs.nullBand);
                for (const VeStop& stop : s.jounceRebound.stops) {
                    check(where, "VehSuspDeflection", stop.maxDefl);
                    check(where, "VehSuspStopLinearRate", stop.linDefl);
                    check(where, "VehSuspStopCubicRate", stop.cubicDefl);
                    check(where, "VehSuspStopEnrgRatio", stop.energy);
                }
                if (s.type == 0) {
                    ASSERT_LE(s.camber.tableLength, VeCamber::kMaxRows);
                    for (int r = 0; r < s.camber.tableLength; ++r) {
                        check(where, "VehJounceRbnd", s.camber.curve[r][0]);
                        check(where, "VehWheelCamber", s.camber.curve[r][1]);
                        check(where, "VehHalfTrack", s.camber.curve[r][2]);
                    }
                    ASSERT_LE(s.antiPitch.tableLength, VeAntiPitch::kMaxRows);
                    for (int r = 0; r < s.antiPitch.tableLength; ++r) {
                        check(where, "VehJounceRbnd", s.antiPitch.curve[r][0]);
                        check(where, "VehAntiPitchCol", s.antiPitch.curve[r][1]);
                    }
                    check(where, "VehRollSteerConst", s.rollSteer.constant);
                    check(where, "VehRollSteerLinear", s.rollSteer.linear);
                    check(where, "VehRollSteerQuad", s.rollSteer.quadratic);
                    check(where, "VehRollSteerCubic", s.rollSteer.cubic);
                } else {
                    check(where, "VehSuspMass", s.inertias.mass);
                    check(where, "VehSuspWeight", s.inertias.weight);
                    check(where, "VehSuspInertia", s.inertias.inertia);
                    check(where, "VehCamber", s.camber.solidCamber);
                    check(where, "VehRollSteer", s.rollSteer.solidCoefficient);
                }
                if (v.steering.axles[i].isSteerable) {
                    const VeSpindle& sp = s.spindle;
                    check(where, "VehCaster", sp.caster);
                    check(where, "VehKingPinInclination", sp.kingPin);
                    check(where, "VehSteeringOffset", sp.steering);
                    check(where, "VehSteeringAxleLength", sp.stubAxleLength);
                    check(where, "VehSteeringToeIn", sp.toe);
                    check(where, "VehSteeringFriction", sp.steerFriction);
                    for (const VeSteerStop& stop : sp.stop) {
                        check(where, "VehSteerStopAngle", stop.stopAngle);
                        check(where, "VehSteerStopRate", stop.stopStiffness);
                        check(where, "VehSteerStopDamping", stop.stopDamping);
                    }
                }
                // Brake assembly, its designer's rows, its friction tables and anti-lock data.
                const VeBrakes& b = w.brake;
                check(where, "BrakeTimeLag", b.lag);
                check(where, "BrakeTimeRise", b.rise);
                check(where, "BrakePushoutPress", b.pressure);
                check(where, "BrakeTorqueRatio", b.torque);
                check(where, "BrakeProportionStart", b.pStart);
                check(where, "BrakeProportionRatio", b.ratio);
                check(where, "BrakeAntilockEffect", b.effectiveness);
                if (const DesignerTable* designer = designerTableOf(b.currentType)) {
                    BrakeDesignerFrame frame(*designer, b);
                    for (const auto& [row, component] : designer->checkOrder)
                        check(where + " designer", designer->rows[size_t(row)].key, frame.stored(row, component),
                              component);
                    for (int p = 0; p < b.numLiningTemps; ++p) {
                        check(where, "LiningTemp", b.frictionTempData.var[0][p]);
                        check(where, "LiningFriction", b.frictionTempData.var[1][p]);
                    }
                    for (int p = 0; p < b.numLiningVels; ++p) {
                        check(where, "SlidingSpeed", b.frictionVelData.var[0][p]);
                        check(where, "FrictionMult", b.frictionVelData.var[1][p]);
                    }
                }
                if (v.brakeSystem.hasABS) {
                    check(where, "AbsWheelMinAbsVelocity", b.velWheelMin);
                    check(where, "AbsWheelTireSlipMin", b.slipWheelMin);
                    check(where, "AbsWheelTireSlipMax", b.slipWheelMax);
                    check(where, "AbsWheelSpinAccelMin", b.omegaDotDotWheelMin);
                    check(where, "AbsWheelSpinAccelMax", b.omegaDotDotWheelMax);
                    check(where, "AbsWheelCycleRate", b.dtSample);
                    check(where, "AbsWheelApplyDelay", b.applyDelay);
                    check(where, "AbsWheelApplyRatePri", b.applyRatePri);
                    check(where, "AbsWheelApplyRateSec", b.applyRateSec);
                    check(where, "AbsWheelReleaseDelay", b.releaseDelay);
                    check(where, "AbsWheelReleaseRate", b.releaseRate);
                }
            }
    }
    // Every tire of the database and of the wheels.
    auto* tireList = database.sectionAs<TireManager>(CaseSection::Tires);
    ASSERT_NE(tireList, nullptr);
    ASSERT_GE(tireList->count(), 5);
    for (int n = 0; n < tireList->count(); ++n) {
        const VeTireInfo& t = *static_cast<TireNode*>(tireList->nodeAt(n))->record();
        const std::string where = t.name;
        const VeTirePhysicalData& p = t.physical;
        check(where, "TireUnloadedRadius", p.unloadedRadius);
        check(where, "TireMaxWidth", p.maxWidth);
        check(where, "TireTreadWidth", p.treadWidth);
        check(where, "TireTreadDepth", p.treadDepth);
        check(where, "TireNominalPressure", p.nominalPressure);
        check(where, "TireDeflRate1", p.deflRate1);
        check(where, "TireDeflRate2", p.deflRate2);
        check(where, "TireDefl2", p.defl2);
        check(where, "TireDeflMax", p.deflMax);
        check(where, "TirePneumaticTrail", p.pneumaticTrail);
        check(where, "TireTorqueCoef", p.torqueCoef);
        check(where, "TireMass", p.mass);
        check(where, "TirePolarInertia", p.polarInertia);
        check(where, "TireSteerInertia", p.steerInertia);
        check(where, "TireRollConst", p.rollConst);
        check(where, "TireRollLinear", p.rollLinear);
        check(where, "TireMinSkidFz", p.minSkidFz);
        for (const VeFyTable* table : std::vector<const VeFyTable*>{&t.fyVsSlip, &t.fyVsCamber}) {
            const bool slip = table == &t.fyVsSlip;
            for (int k = 0; k < table->numLoads; ++k) {
                check(where, "TireLoadLabel", table->loads[k]);
                for (int l = 0; l < std::max(1, table->numSpeeds); ++l) {
                    const VeTireCurve& curve = table->curves[k][l];
                    check(where, slip ? "TireCalfa" : "TireCgamma", curve.stiffness);
                    for (int q = 0; q < curve.numPoints; ++q) {
                        check(where, slip ? "VehCalfaTableAlfa" : "VehCgammaTableAlfa", curve.points[q][0]);
                        check(where, slip ? "VehCalfaTableFy" : "VehCgammaTableFy", curve.points[q][1]);
                    }
                }
            }
        }
        for (int k = 0; k < t.friction.numLoads; ++k)
            for (int l = 0; l < std::max(1, t.friction.numSpeeds); ++l) {
                const VeTireFrictionEntry& e = t.friction.entries[k][l];
                check(where, "TireMuxPeak", e.muxPeak);
                check(where, "TireMuyPeak", e.muyPeak);
                check(where, "TireMuSlide", e.muSlide);
                check(where, "TireSlipMuxPeak", e.slipMuxPeak);
                check(where, "TireLongStiffness", e.longStiffness);
            }
    }
}

// The roll couple: each axle's share of the vehicle's roll stiffness (its springs at their spacing
// and its auxiliary roll stiffness), alike on both sides, the shares of the axles in use adding up
// to 1; a light vehicle's front axle carries the larger share (the understeering set-up).
TEST_F(ShippedData, EveryVehiclesRollCoupleIsItsAxlesShareOfItsRollStiffness)
{
    for (const VehicleNode* vp : shippedVehicles(*vehicles)) {
        const VehicleNode& v = *vp;
        SCOPED_TRACE(v.getName());
        const int axles = v.info.NumAxles;
        double total = 0, shares = 0;
        double stiffness[3] = {};
        for (int i = 0; i < axles; ++i) {
            const VeSuspensionData& s = v.wheels[i][0].suspension;
            EXPECT_FLOAT_EQ(s.latLoadTransfer, v.wheels[i][1].suspension.latLoadTransfer) << "axle " << i;
            stiffness[i] = 0.5 * s.springs.ride * s.springs.spacing * s.springs.spacing + s.springs.rollStiffness;
            total += stiffness[i];
            shares += s.latLoadTransfer;
        }
        EXPECT_NEAR(shares, 1.0, 1e-5);
        for (int i = 0; i < axles; ++i)
            EXPECT_NEAR(v.wheels[i][0].suspension.latLoadTransfer, stiffness[i] / total, 1e-4) << "axle " << i;
        const int32_t type = v.info.description.Type;
        if (type <= 3)
            EXPECT_GT(v.wheels[0][0].suspension.latLoadTransfer, 0.5);
    }
}

// Gears as the transmission dialog takes them: neutral 0, reverse below 0, forward gears above 0
// and falling from first gear; a differential ratio above 0. The engine's curves within the band
// of its class: its idle, its peak power and the speed of that peak (estimates of this program:
// petrol engines of cars and light trucks 60 to 300 kW at 4,000 to 7,500 rev/min, heavy diesels
// 250 to 450 kW at 1,500 to 2,300 rev/min, idle 500 to 1,000 rev/min), no closed-throttle row
// giving more than the wide-open one, and the power rising to its peak and falling after it.
TEST_F(ShippedData, EveryDrivetrainHasGearsAndAnEngineOfItsClass)
{
    constexpr double kRpm = 2 * kShippedPi / 60;
    constexpr double kKiloWatt = 8850.746;  // in*lb/s
    const std::vector<DescriptionBlock> description =
        readDatabaseDescription(std::string(VELDRA_SOURCE_ROOT) + "/resources-src/generic-db.txt");
    for (const VehicleNode* vp : shippedVehicles(*vehicles)) {
        const VehicleNode& v = *vp;
        SCOPED_TRACE(v.getName());
        const VeDrivetrain& d = v.drivetrain;
        if (v.info.EngineLocation == 0) {
            EXPECT_EQ(d.engine.table[0].tableLen, 0) << "a trailer has no engine";
            continue;
        }
        const int gears = d.transmission.Type;
        const float* row = d.transmission.table[gears - 2];
        EXPECT_EQ(row[0], 0.0f);
        EXPECT_LT(row[1], 0.0f);
        for (int g = 1; g <= gears; ++g) {
            EXPECT_GT(row[g + 1], 0.0f) << "gear " << g;
            if (g > 1)
                EXPECT_LT(row[g + 1], row[g]) << "gear " << g;
        }
        for (int e = gears + 2; e < 14; ++e)
            EXPECT_EQ(row[e], 0.0f) << "no gear " << e - 1;
        EXPECT_GT(d.differential.table[d.differential.numRatios - 1][0], 1.0f);

        const bool heavy = v.info.description.Type == 4;
        const VeEngineCurve& wot = d.engine.table[0];
        const VeEngineCurve& ct = d.engine.table[1];
        ASSERT_GE(wot.tableLen, 5);
        ASSERT_EQ(ct.tableLen, wot.tableLen);
        int peak = 0;
        for (int r = 0; r < wot.tableLen; ++r) {
            EXPECT_NEAR(wot.rows[r][2], wot.rows[r][1] / wot.rows[r][0], 1e-3 * wot.rows[r][2]) << "row " << r;
            if (r > 0)
                EXPECT_GT(wot.rows[r][0], wot.rows[r - 1][0]) << "row " << r;
            if (wot.rows[r][1] > wot.rows[peak][1])
                peak = r;
            EXPECT_EQ(ct.rows[r][0], wot.rows[r][0]) << "row " << r;
            EXPECT_GT(ct.rows[r][1], 0.0f) << "row " << r;
            // A governed diesel's power falls to none at its highest speed (its high idle).
            if (heavy && r == wot.tableLen - 1)
                EXPECT_EQ(wot.rows[r][1], 0.0f);
            else
                EXPECT_LT(ct.rows[r][1], wot.rows[r][1]) << "row " << r;
        }
        for (int r = 1; r <= peak; ++r)
            EXPECT_GT(wot.rows[r][1], wot.rows[r - 1][1]) << "rising to the peak, row " << r;
        for (int r = peak + 1; r < wot.tableLen; ++r)
            EXPECT_LT(wot.rows[r][1], wot.rows[r - 1][1]) << "falling after the peak, row " << r;
        // The curve passes through the published peaks of the description: power at its speed,
        // and no row above the published torque.
        const DescriptionBlock* block = nullptr;
        for (const DescriptionBlock& b : description)
            if (b.kind == "vehicle" && b.text("style") == v.info.description.Style)
                block = &b;
        ASSERT_NE(block, nullptr);
        const std::vector<float> power = block->numbers("engine_power");
        const std::vector<float> torque = block->numbers("engine_torque");
        ASSERT_EQ(power.size(), 2u);
        ASSERT_EQ(torque.size(), 2u);
        EXPECT_NEAR(wot.rows[peak][1], power[0] * 6600, 1e-4 * power[0] * 6600);
        EXPECT_NEAR(wot.rows[peak][0], power[1] * kRpm, 1e-3);
        float highestTorque = 0;
        for (int r = 0; r < wot.tableLen; ++r)
            highestTorque = std::max(highestTorque, wot.rows[r][2]);
        EXPECT_NEAR(highestTorque, torque[0] * 12, 1e-4 * torque[0] * 12);
        const double peakKw = wot.rows[peak][1] / kKiloWatt;
        const double peakRpm = wot.rows[peak][0] / kRpm;
        EXPECT_GE(peakKw, heavy ? 250 : 60);
        EXPECT_LE(peakKw, heavy ? 450 : 300);
        EXPECT_GE(peakRpm, heavy ? 1500 : 4000);
        EXPECT_LE(peakRpm, heavy ? 2300 : 7500);
        EXPECT_GE(d.engine.idleSpeed / kRpm, 500);
        EXPECT_LE(d.engine.idleSpeed / kRpm, 1000);
        EXPECT_NEAR(wot.rows[0][0], d.engine.idleSpeed, 1e-3) << "the curve starts at idle";
    }
}

// Brakes: what the brake editors' torque model gives from each wheel's designer data is what the
// wheel stores (the torque ratio, the push-out pressure, both factors); a braked wheel has a torque
// ratio, the same brake as the other side, and the repair run after loading kept its data. Air
// brakes are as slow at most as the air brake standard allows (FMVSS No. 121 S5.3.3: 60 psi in each
// chamber within 0.45 s on a truck, 0.50 s on a trailer, here a dead time and a straight rise to
// some 100 psi); a light vehicle's front axle carries most of the braking.
TEST_F(ShippedData, EveryBrakeStoresWhatItsDesignerDataGive)
{
    for (const VehicleNode* vp : shippedVehicles(*vehicles)) {
        const VehicleNode& v = *vp;
        SCOPED_TRACE(v.getName());
        const bool trailer = isTrailerType(v.info.description.Type);
        const bool air = v.brakeSystem.brakeSystemType == 1;
        double front = 0, all = 0;
        for (int i = 0; i < v.info.NumAxles; ++i) {
            EXPECT_EQ(v.wheels[i][0].brake.currentType, v.wheels[i][1].brake.currentType) << "axle " << i;
            EXPECT_FLOAT_EQ(v.wheels[i][0].brake.torque, v.wheels[i][1].brake.torque) << "axle " << i;
            for (const VeWheelInfo& w : v.wheels[i]) {
                const VeBrakes& b = w.brake;
                SCOPED_TRACE("axle " + std::to_string(i));
                const DescribedBrakeFigures figures = describedBrakeFigures(b);
                EXPECT_FLOAT_EQ(b.torque, figures.torque);
                EXPECT_FLOAT_EQ(b.pressure, figures.pushOut);
                if (b.currentType == 0) {
                    EXPECT_EQ(b.torque, 0.0f) << "only an unbraked wheel is generic";
                    EXPECT_EQ(v.brakeSystem.hasABS, 0);
                    continue;
                }
                EXPECT_FLOAT_EQ(b.brakeFactor, figures.brakeFactor);
                EXPECT_FLOAT_EQ(b.actuationFactor, figures.actuationFactor);
                EXPECT_GT(b.torque, 0.0f);
                EXPECT_EQ(b.currentType, air ? 6 : 1);
                if (air)
                    EXPECT_LE(b.lag + 0.6f * b.rise, (trailer ? 0.50f : 0.45f) + 1e-5f);
                else
                    EXPECT_LE(b.lag + b.rise, 0.3f);
                EXPECT_GT(b.lag, 0.0f);
                EXPECT_GT(b.rise, 0.0f);
                all += b.torque * w.numTires;
                if (i == 0 && !trailer)
                    front += b.torque;
            }
            // The assembly type of the axle in the brake system: disc or drum.
            EXPECT_EQ(v.brakeSystem.systemFlags[1 + i], v.wheels[i][0].brake.currentType == 1 ? 0 : 1) << i;
        }
        if (v.info.description.Type <= 3) {
            EXPECT_GT(front / all, 0.55);
            EXPECT_LT(front / all, 0.85);
        }
    }
}

// The tire's inertias: about a diameter a wheel has about half its moment about its axis.
TEST_F(ShippedData, EveryTireSteersWithLessInertiaThanItSpins)
{
    auto* tireList = database.sectionAs<TireManager>(CaseSection::Tires);
    ASSERT_NE(tireList, nullptr);
    std::vector<const VeTireInfo*> tires;
    for (int n = 0; n < tireList->count(); ++n)
        tires.push_back(static_cast<TireNode*>(tireList->nodeAt(n))->record());
    for (const VehicleNode* v : shippedVehicles(*vehicles))
        for (int i = 0; i < v->info.NumAxles; ++i)
            tires.push_back(&v->wheels[i][0].tire);
    for (const VeTireInfo* t : tires) {
        SCOPED_TRACE(t->name);
        EXPECT_GT(t->physical.polarInertia, 0.0f);
        EXPECT_LT(t->physical.steerInertia, t->physical.polarInertia);
        EXPECT_NEAR(t->physical.steerInertia, 0.5f * t->physical.polarInertia, 0.05f * t->physical.polarInertia);
    }
}

// Connection points on the centre line: a trailer's front one at its king pin, eye or coupler, a
// tow vehicle's fifth wheel over its drive axles, the others at the ends of the body; a coupling
// ball at the height the coupling-device regulation gives (UN ECE Regulation No. 55: 350 to 420 mm
// above the ground), a fifth wheel at the height of the trailers' king pin plates.
TEST_F(ShippedData, EveryConnectionPointLiesOnTheCentreLineWhereItsCouplingIs)
{
    float kingPinHeight = 0;
    for (const VehicleNode* vp : shippedVehicles(*vehicles)) {
        const VehicleNode& v = *vp;
        if (v.info.description.Type == 5 && v.connection.frontType == 2) {
            kingPinHeight = v.wheels[0][0].location.loc[2] + v.wheels[0][0].tire.physical.unloadedRadius -
                            v.connection.frontPoint[2];
        }
    }
    EXPECT_GT(kingPinHeight, 40.0f);
    for (const VehicleNode* vp : shippedVehicles(*vehicles)) {
        const VehicleNode& v = *vp;
        SCOPED_TRACE(v.getName());
        const VeConnection& c = v.connection;
        const bool trailer = isTrailerType(v.info.description.Type);
        EXPECT_EQ(c.frontPoint[1], 0.0f);
        EXPECT_EQ(c.rearPoint[1], 0.0f);
        // Heights above the ground (the wheel centres stand a tire radius above it).
        const float ground = v.wheels[0][0].location.loc[2] + v.wheels[0][0].tire.physical.unloadedRadius;
        const float frontHeight = ground - c.frontPoint[2], rearHeight = ground - c.rearPoint[2];
        EXPECT_GT(frontHeight, 0.0f);
        EXPECT_GT(rearHeight, 0.0f);
        EXPECT_LE(-c.frontPoint[2], -v.cgToTop.distance);
        EXPECT_LE(c.frontPoint[0], v.cgToFront.length + 1e-3f);
        EXPECT_GE(c.rearPoint[0], v.cgToRear.length - 1e-3f);
        if (trailer) {
            EXPECT_NE(c.frontType, 0) << "a trailer is towed";
            EXPECT_NEAR(c.frontPoint[0], v.cgToFront.length - v.cgToFront.overhang, 1e-3);
        } else {
            EXPECT_FLOAT_EQ(c.frontPoint[0], v.cgToFront.length);
        }
        if (c.frontType == 1 || c.rearType == 5) {
            const float height = c.frontType == 1 ? frontHeight : rearHeight;
            EXPECT_GE(height * 25.4f, 350);
            EXPECT_LE(height * 25.4f, 420);
        }
        if (c.rearType == 6) {
            EXPECT_NEAR(rearHeight, kingPinHeight, 0.01f);
            const int first = trailer ? 0 : 1;
            EXPECT_LE(c.rearPoint[0], v.wheels[first][0].location.loc[0] + 24);
            EXPECT_GE(c.rearPoint[0], v.wheels[v.info.NumAxles - 1][0].location.loc[0]);
        } else {
            EXPECT_FLOAT_EQ(c.rearPoint[0], v.cgToRear.length);
        }
    }
}

// A vehicle with an engine pushes its front face through the air: a drag coefficient and a
// frontal area of its class (Hucho (1998): cars from about 0.25, heavy trucks to about 1).
TEST_F(ShippedData, EveryPoweredVehicleHasAFrontFaceInTheAir)
{
    for (const VehicleNode* vp : shippedVehicles(*vehicles)) {
        const VehicleNode& v = *vp;
        SCOPED_TRACE(v.getName());
        const VeDragSet& face = v.drag.sets[0];
        if (v.info.EngineLocation == 0) {
            EXPECT_EQ(face.isUsed, 0) << "a trailer runs in its tow vehicle's wake";
            continue;
        }
        EXPECT_EQ(face.isUsed, 1);
        EXPECT_GE(face.airDrag, 0.25f);
        EXPECT_LE(face.airDrag, 1.0f);
        const float box = v.cgToRightSide.overallWidth * v.cgToTop.overallHeight;
        EXPECT_GT(face.Area, 0.6f * box);
        EXPECT_LT(face.Area, box);
        EXPECT_FLOAT_EQ(face.press[0], v.cgToFront.length);
    }
}

// --- The bodies and their lamps ------------------------------------------------------------------

namespace {

// The lamps a vehicle of the class carries (FMVSS No. 108, 49 CFR 571.108, Tables I-a to I-c; the
// federal motor carrier rules' lamp table, 49 CFR 393.11, for the converter dolly): the switch
// names after "QEL_LIGHT_".
std::vector<std::string> lampsOfClass(int32_t type)
{
    std::vector<std::string> rear = {"TAILLIGHT_LEFT",        "TAILLIGHT_RIGHT",       "BRAKELIGHT_LEFT",
                                     "BRAKELIGHT_RIGHT",      "SIGNALLIGHT_REAR_LEFT", "SIGNALLIGHT_REAR_RIGHT"};
    if (isTrailerType(type))
        return rear;
    std::vector<std::string> all = {"HEADLIGHT_LO_LEFT",      "HEADLIGHT_LO_RIGHT", "HEADLIGHT_HI_LEFT",
                                    "HEADLIGHT_HI_RIGHT",     "SIGNALLIGHT_FRONT_LEFT", "SIGNALLIGHT_FRONT_RIGHT",
                                    "BACKUPLIGHT_LEFT",       "BACKUPLIGHT_RIGHT"};
    all.insert(all.end(), rear.begin(), rear.end());
    // The high-mounted stop lamp of the light vehicles (the tractor is wider than 80 in).
    if (type <= 3)
        all.push_back("BRAKELIGHT_HIGH_CENTER");
    return all;
}

// Mounting heights (in, of the lamp's centre above the ground), where both FMVSS No. 108 and UN
// ECE Regulation No. 48 allow them: headlamps 22 to 54 in and 500 to 1200 mm; turn signal, tail
// and stop lamps 15 to 72 in (83 in at the front) and 350 to 1500 mm; reversing lamps (no US
// height) 250 to 1200 mm; the high-mounted stop lamp at least 34 in, on the centre line.
struct HeightBand {
    const char* prefix;
    float low, high;
};
const HeightBand kHeightBands[] = {
    {"HEADLIGHT", 22.0f, 1200 / 25.4f},   {"SIGNALLIGHT", 15.0f, 1500 / 25.4f},
    {"BRAKELIGHT_HIGH", 34.0f, 1e9f},     {"BRAKELIGHT", 15.0f, 1500 / 25.4f},
    {"TAILLIGHT", 15.0f, 1500 / 25.4f},  {"BACKUPLIGHT", 250 / 25.4f, 1200 / 25.4f},
};

bool beginsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The light's colour (the lit lamp's material): white headlamps and reversing lamps, red tail and
// stop lamps, amber turn signals (both rules allow amber at the rear; ECE R48 asks for it).
std::string colourClass(const float c[3])
{
    if (c[0] >= 0.9f && c[1] >= 0.9f && c[2] >= 0.9f)
        return "white";
    if (c[0] >= 0.9f && c[1] <= 0.15f && c[2] <= 0.15f)
        return "red";
    if (c[0] >= 0.9f && c[1] >= 0.35f && c[1] <= 0.65f && c[2] <= 0.15f)
        return "amber";
    return "other";
}

std::string expectedColour(const std::string& lamp)
{
    if (beginsWith(lamp, "HEADLIGHT") || beginsWith(lamp, "BACKUPLIGHT"))
        return "white";
    return beginsWith(lamp, "SIGNALLIGHT") ? "amber" : "red";
}

class ShippedBodies : public ShippedData {
protected:
    void SetUp() override
    {
        ShippedData::SetUp();
        folder = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Images/Vehicles/";
        folderPath(DP_VEHICLESIMAGES);  // the folder table is built on first use
        for (bool perUser : {false, true}) {
            saved[perUser] = thePathMgr().getPath(DP_VEHICLESIMAGES);
            thePathMgr().setPath(DP_VEHICLESIMAGES, folder, perUser);
        }
    }
    void TearDown() override
    {
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_VEHICLESIMAGES, saved[perUser], perUser);
    }
    std::string folder;
    std::string saved[2];
};

}  // namespace

// Every shipped vehicle names a body geometry of the vehicle images folder that the checked scene
// reader takes, coloured by its BODY material, inside the vehicle's extents; the lights the
// program finds in it are the lamps of the vehicle's class, in pairs left and right, at the
// mounting heights and in the colours the lighting rules give.
TEST_F(ShippedBodies, EveryVehicleHasItsBodyWithTheLampsOfItsClass)
{
    std::set<std::string> files;
    for (int n = 0; n < vehicles->count(); ++n) {
        VehicleNode& v = *vehicles->vehicleAt(n);
        SCOPED_TRACE(v.getName());
        const std::string name = v.info.description.ImageFilename;
        ASSERT_FALSE(name.empty());
        ASSERT_NE(name, "NONE");
        files.insert(name);
        std::string problem;
        SoSeparator* body = readCheckedSceneFile(folder + name, &problem);
        ASSERT_NE(body, nullptr) << problem;
        body->ref();
        SoSearchAction paint;
        paint.setName("BODY");
        paint.apply(body);
        ASSERT_NE(paint.getPath(), nullptr);
        EXPECT_TRUE(paint.getPath()->getTail()->isOfType(SoMaterial::getClassTypeId()));
        SoGetBoundingBoxAction bounds(SbViewportRegion(100, 100));
        bounds.apply(body);
        const SbBox3f box = bounds.getBoundingBox();
        body->unref();
        constexpr float kRounding = 0.01f;
        EXPECT_LE(box.getMax()[0], v.cgToFront.length + kRounding);
        EXPECT_GE(box.getMin()[0], v.cgToRear.length - kRounding);
        EXPECT_LE(box.getMax()[1], v.cgToRightSide.distance + kRounding);
        EXPECT_GE(box.getMin()[1], v.cgToLeftSide.distance - kRounding);
        EXPECT_LE(box.getMax()[2], v.cgToBottom.distance + kRounding);
        EXPECT_GE(box.getMin()[2], v.cgToTop.distance - kRounding);
        // The body fills its extents: it is drawn for this vehicle, not another.
        EXPECT_GT(box.getMax()[0] - box.getMin()[0], 0.98f * v.cgToFront.overallLen);
        EXPECT_GT(box.getMax()[1] - box.getMin()[1], 0.95f * v.cgToRightSide.overallWidth);
        EXPECT_GT(box.getMax()[2] - box.getMin()[2], 0.9f * (v.cgToBottom.distance - v.cgToTop.distance));

        // The lights as the vehicle editor finds them.
        v.lights = VeLightList();
        ASSERT_TRUE(scanVehicleBodyLights(v));
        const int32_t type = v.info.description.Type;
        std::vector<std::string> found;
        std::map<std::string, const VeLight*> byName;
        for (const VeLight& light : v.lights.entries) {
            const std::string node = light.nodeName;
            ASSERT_TRUE(beginsWith(node, "QEL_LIGHT_")) << node;
            found.push_back(node.substr(10));
            byName[node.substr(10)] = &light;
        }
        std::vector<std::string> expected = lampsOfClass(type);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);

        const float ground = v.wheels[0][0].location.loc[2] + v.wheels[0][0].tire.physical.unloadedRadius;
        for (const auto& [lamp, light] : byName) {
            SCOPED_TRACE(lamp);
            const int32_t wantType = beginsWith(lamp, "HEADLIGHT")     ? 1
                                     : beginsWith(lamp, "TAILLIGHT")   ? 5
                                     : beginsWith(lamp, "BRAKELIGHT")  ? 6
                                     : beginsWith(lamp, "BACKUPLIGHT") ? 7
                                                                        : 8;
            EXPECT_EQ(light->lightType, wantType);
            EXPECT_EQ(colourClass(light->color1), expectedColour(lamp));
            const float height = ground - light->location[2];
            for (const HeightBand& band : kHeightBands) {
                if (!beginsWith(lamp, band.prefix))
                    continue;
                EXPECT_GE(height, band.low);
                EXPECT_LE(height, band.high);
                break;
            }
            const float y = light->location[1];
            if (lamp.find("CENTER") != std::string::npos) {
                EXPECT_NEAR(y, 0.0f, 0.01f);
                continue;
            }
            const bool left = lamp.find("LEFT") != std::string::npos;
            EXPECT_EQ(y < 0, left) << y;
            // Each lamp has its fellow on the other side, mirrored.
            std::string other = lamp;
            other.replace(other.find(left ? "LEFT" : "RIGHT"), left ? 4 : 5, left ? "RIGHT" : "LEFT");
            ASSERT_TRUE(byName.count(other)) << other;
            EXPECT_NEAR(byName[other]->location[1], -y, 0.01f);
            EXPECT_NEAR(byName[other]->location[2], light->location[2], 0.01f);
            // A motor vehicle's dipped beams, turn signals and tail lamps mark its width: within
            // 400 mm of its side (ECE R48); a trailer's stand as far apart as its frame allows.
            const bool marksWidth = beginsWith(lamp, "HEADLIGHT_LO") || beginsWith(lamp, "SIGNALLIGHT") ||
                                    beginsWith(lamp, "TAILLIGHT");
            if (marksWidth && !isTrailerType(type))
                EXPECT_LE(v.cgToRightSide.distance - std::fabs(y), 400 / 25.4f);
        }
    }
    EXPECT_EQ(files.size(), 9u);
}
