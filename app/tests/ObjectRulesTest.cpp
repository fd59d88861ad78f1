// The rules of the object commands: copy names, vehicles from their information dialog, tandem
// suspensions of short vehicles, spindles, the seat check of an event, the click dispatch and
// the wheel ids.
#include "app/commands/ObjectRules.h"
#include "app/tests/AppTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"

#include <gtest/gtest.h>

namespace {

// Calls the rules behind the object commands on nodes and managers built in memory, without a
// frame or a dialog. Most tests run a table of inputs and expected results through one function,
// and the failure text names the row. The rules either change a node in place, as for added axles,
// tandem suspensions and spindles, or return an answer, as for copy names, seats and clicks. The
// seat test uses the helper clash, which turns a short list of seats into an event and its humans.
TEST(ObjectRules, CopyNames)
{
    HumanManager humans;
    auto bob = std::make_unique<HumanNode>(true, false);
    std::strcpy(bob->info.name, "Bob");
    // release() gives the node up to the manager, which holds it from then on.
    humans.addNode(bob.release());
    struct Case {
        const char* name;
        const char* refusal;
    };
    // An empty refusal means the name is allowed; otherwise it is the key of a message. Names are
    // compared whole and without regard to case, so "BOB" clashes with "Bob" and "Bobby" does not.
    // The length limit is 30: 30 digits pass and 31 are refused.
    const Case cases[] = {
        {"Copy of Bob", ""},
        {"Bob", "ErIllegalHumanName"},
        {"BOB", "ErIllegalHumanName"},
        {"bob", "ErIllegalHumanName"},
        {"", "ErIllegalHumanName"},
        {"Bobby", ""},
        {"123456789012345678901234567890", ""},
        {"1234567890123456789012345678901", "ErHumanNameTooLong"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(copyNameRefusal(1, c.name, humans), c.refusal) << c.name;
    VehicleManager vehicles;
    auto car = std::make_unique<VehicleNode>(true);
    car->setName("Sedan");
    vehicles.addNode(car.release());
    // The first argument picks the kind: 1 gives the human messages and 2 the vehicle ones, under
    // the same rules.
    EXPECT_EQ(copyNameRefusal(2, "sedan", vehicles), "ErIllegalVehicleName");
    EXPECT_EQ(copyNameRefusal(2, std::string(31, 'v'), vehicles), "ErVehicleNameTooLong");
    EXPECT_EQ(copyNameRefusal(2, "Sedan 2", vehicles), "");
}

TEST(ObjectRules, AVehicleTakesItsInformationAndAddedAxlesFromTheOneBefore)
{
    VehicleNode vehicle(false);
    vehicle.info.NumAxles = 2;
    // Wheels are indexed by axle and then side, both from 0, so wheels[1] is the second axle, the
    // one the added axle copies.
    vehicle.wheels[1][0].location.loc[0] = -100;
    vehicle.wheels[1][1].location.loc[0] = -100;
    vehicle.wheels[1][0].numTires = 2;
    // Starts as a copy of the vehicle's own information, so the fields not set below stay as they
    // were.
    VeInfo chosen = vehicle.info;
    std::strcpy(chosen.name, "Three axles");
    chosen.NumAxles = 3;
    chosen.DriverSide = 2;
    chosen.EngineLocation = 3;
    chosen.DriveAxle = 5;
    applyVehicleInformation(vehicle, chosen);
    EXPECT_EQ(vehicle.getName(), "Three axles");
    EXPECT_EQ(vehicle.info.NumAxles, 3);
    EXPECT_EQ(vehicle.info.DriverSide, 2);
    EXPECT_EQ(vehicle.info.EngineLocation, 3);
    EXPECT_EQ(vehicle.info.DriveAxle, 5);
    // Axle 3 is a copy of axle 2, 51.5 further back.
    EXPECT_FLOAT_EQ(vehicle.wheels[2][0].location.loc[0], -151.5f);
    EXPECT_FLOAT_EQ(vehicle.wheels[2][1].location.loc[0], -151.5f);
    EXPECT_EQ(vehicle.wheels[2][0].numTires, 2);
    // Fewer axles copy nothing.
    chosen.NumAxles = 1;
    // A marker on the third axle: a copy made by mistake would overwrite the 7.
    vehicle.wheels[2][0].location.loc[0] = 7;
    applyVehicleInformation(vehicle, chosen);
    EXPECT_EQ(vehicle.info.NumAxles, 1);
    EXPECT_FLOAT_EQ(vehicle.wheels[2][0].location.loc[0], 7);
}

TEST(ObjectRules, TandemSuspensionsOfShortVehicles)
{
    struct Case {
        int32_t type, axles;
        // Suspension type of each axle, given to both of its sides.
        int32_t before[3];
        int32_t after[3];
    };
    // Types 2 and 3 are the tandem ones. Without enough axles they become 0 on a trailer or dolly
    // and 1 on other types: type 5 with one axle turns {2, 1, 1} into {0, 1, 1}. Axles beyond the
    // vehicle's count are changed too, as {1, 2, 3} with two axles ends as {1, 1, 1}.
    const Case cases[] = {
        // A trailer (5) or dolly (6) needs two axles for a tandem.
        {5, 1, {2, 1, 1}, {0, 1, 1}},
        {6, 1, {3, 3, 0}, {0, 0, 0}},
        {5, 2, {2, 3, 1}, {2, 3, 1}},
        // Any other type needs three.
        {4, 2, {1, 2, 3}, {1, 1, 1}},
        {4, 3, {1, 2, 3}, {1, 2, 3}},
        {0, 2, {0, 1, 1}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        VehicleNode vehicle(false);
        vehicle.info.description.Type = c.type;
        vehicle.info.NumAxles = c.axles;
        for (int axle = 0; axle < 3; ++axle)
            for (int side = 0; side < 2; ++side)
                vehicle.wheels[axle][side].suspension.type = c.before[axle];
        repairTandemSuspension(vehicle);
        for (int axle = 0; axle < 3; ++axle)
            for (int side = 0; side < 2; ++side)
                EXPECT_EQ(vehicle.wheels[axle][side].suspension.type, c.after[axle])
                    << "type " << c.type << " axles " << c.axles << " axle " << axle;
    }
}

TEST(ObjectRules, SpindlesOfSteerableAxles)
{
    VehicleNode vehicle(false);
    vehicle.steering.axles[0].isSteerable = 1;
    vehicle.steering.axles[1].isSteerable = 0;
    for (int side = 0; side < 2; ++side) {
        vehicle.wheels[0][side].tire.physical.unloadedRadius = 14;
        vehicle.wheels[0][side].suspension.spindle.kingPin = 0.1f;
        // A marker on the axle that is not steerable; it must still be 99 after the refresh.
        vehicle.wheels[1][side].suspension.spindle.stubAxleLength = 99;
    }
    refreshSpindles(vehicle);
    for (int side = 0; side < 2; ++side) {
        VeWheelInfo& wheel = vehicle.wheels[0][side];
        const float camber = wheel.suspension.staticCamber();
        // The expected length comes from the spindle's own function, so this checks that the
        // refresh passes the static camber and the tire radius of 14 and stores the result, not
        // the formula itself.
        EXPECT_FLOAT_EQ(wheel.suspension.spindle.stubAxleLength,
                        wheel.suspension.spindle.computeStubAxleLength(camber, 14));
        EXPECT_FLOAT_EQ(vehicle.wheels[1][side].suspension.spindle.stubAxleLength, 99);
    }
}

// An event whose humans sit as given: (human location, carrying vehicle or 0).
struct Seat {
    int32_t location;
    int32_t vehicle;
};

// Builds an event with one human per seat and the given number of vehicles, and returns the
// verdict of eventSeatsClash.
bool clash(const std::vector<Seat>& seats, int vehicles)
{
    HumanManager humans;
    CalcNode event;
    event.info.numHumans = static_cast<int32_t>(seats.size());
    event.info.numVehicles = vehicles;
    for (int v = 0; v < vehicles; ++v)
        event.info.vehicleIds[v] = kKindBaseVE | (v + 1);
    event.header.numObjectEntries = static_cast<int32_t>(seats.size());
    for (size_t i = 0; i < seats.size(); ++i) {
        auto human = std::make_unique<HumanNode>(true, false);
        human->info.location = seats[i].location;
        // The manager assigns the id. It goes into both the event's human list and the object
        // entry, which is what ties a seat to its vehicle.
        const int32_t id = humans.addNode(human.release());
        event.info.humanIds[i] = id;
        CalcObjectEntry& entry = event.header.objectEntries[i];
        // Cleared first, so that the entry holds nothing but the human's id and its vehicle.
        std::memset(&entry, 0, sizeof entry);
        entry.headId = id;
        entry.entryWord = seats[i].vehicle;
    }
    return eventSeatsClash(event, humans);
}

TEST(ObjectRules, SeatsAreCheckedPerVehicle)
{
    // These ids match the ones clash gives to vehicles 1 and 2 of the event.
    const int32_t car = kKindBaseVE | 1;
    const int32_t van = kKindBaseVE | 2;
    // A driver in each of two vehicles: no clash.
    EXPECT_FALSE(clash({{0, car}, {0, van}}, 2));
    // Two drivers of one vehicle: clash.
    EXPECT_TRUE(clash({{0, car}, {0, car}}, 2));
    // The two humans in seat 3 of the van are not next to each other in the list, so comparing
    // neighbours would miss the clash.
    EXPECT_TRUE(clash({{3, van}, {1, car}, {3, van}}, 2));
    // Pedestrians never clash; two humans without a vehicle pass; one human passes.
    EXPECT_FALSE(clash({{9, 0}, {9, 0}}, 1));
    EXPECT_FALSE(clash({{0, 0}, {0, 0}}, 0));
    EXPECT_FALSE(clash({{0, car}}, 1));
    // Three humans in one vehicle pass, because their seats differ.
    EXPECT_FALSE(clash({{0, car}, {1, car}, {2, car}}, 1));
}

TEST(ObjectRules, ClickNamesAndWheels)
{
    struct Case {
        const char* name;
        VehicleClick click;
        const char* wheel;
    };
    // Names are matched with regard to case, so "Front" is no click. A wheel's id is the two
    // characters after "wheel": "wheel3l_rim" gives "3l", and plain "wheel" gives an empty id.
    const Case cases[] = {
        {"front", VehicleClick::Front, ""},
        {"back", VehicleClick::Back, ""},
        {"leftside", VehicleClick::LeftSide, ""},
        {"rightside", VehicleClick::RightSide, ""},
        {"top", VehicleClick::Top, ""},
        {"bottom", VehicleClick::Bottom, ""},
        {"cg_sprung", VehicleClick::SprungCG, ""},
        {"cg_total", VehicleClick::TotalCG, ""},
        {"wheel1r", VehicleClick::Wheel, "1r"},
        {"wheel3l_rim", VehicleClick::Wheel, "3l"},
        {"wheel", VehicleClick::Wheel, ""},
        {"engine", VehicleClick::Engine, ""},
        {"brake", VehicleClick::Brake, ""},
        {"steeringWheel", VehicleClick::SteeringWheel, ""},
        {"Front", VehicleClick::None, ""},
        {"airbagIcon", VehicleClick::None, ""},
        {"", VehicleClick::None, ""},
    };
    for (const Case& c : cases) {
        // Starts with old text to show that the id is cleared for names that are not wheels.
        std::string wheel = "stale";
        EXPECT_EQ(vehicleClickOf(c.name, wheel), c.click) << c.name;
        EXPECT_EQ(wheel, c.wheel) << c.name;
    }
    struct Wheel {
        const char* id;
        int axle, side;
    };
    // The digit less 1 is the axle, and l is side 1 and r side 0, so "3l" gives 2 and 1. An id
    // outside 1 to 3 or without a valid side, such as "4l" or "1x", gives 0 and 0.
    const Wheel wheels[] = {{"1l", 0, 1}, {"1r", 0, 0}, {"2l", 1, 1}, {"2r", 1, 0}, {"3l", 2, 1},
                            {"3r", 2, 0}, {"4l", 0, 0}, {"", 0, 0},   {"1x", 0, 0}, {"1", 0, 0}};
    for (const Wheel& w : wheels) {
        // Starting at -1 shows that both results are written even for an id that is not valid.
        int axle = -1, side = -1;
        wheelOfId(w.id, axle, side);
        EXPECT_EQ(axle, w.axle) << w.id;
        EXPECT_EQ(side, w.side) << w.id;
    }
}

}  // namespace
