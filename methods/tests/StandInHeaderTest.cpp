// What the stand-in methods say of themselves when they start: the words of their kind of method
// (methods/README.md lists them), so that every set-up dialog opens on an event of one of them;
// the simulations take a collision pulse of every kind and can supply one to another event, the
// reconstructions take none. Once they have an event's data they say it again, with the units of
// objects they move together.
#include "calc/PhysicsProcess.h"
#include "calc/records/CalcHeader.h"
#include "foundation/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "calc/tests/LinkTestSupport.h"

using namespace link_test;

namespace {

// The header the method sent on joining, as the event received it.
bool headerOf(const std::string& method, CALC_HEADER& header)
{
    RecordingUi ui;
    FakeEvent event;
    event.method = method;
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMethodsFolder);
    process.setTimeouts(shortTimeouts());
    if (!process.Start(&event))
        return false;
    process.Stop();
    const auto headers = event.storedOfType(int32_t(MessageType::CALC_HEADER));
    if (headers.size() != 1 || headers[0].payload.size() != size_t(CALC_HEADER::kImageSize))
        return false;
    std::memcpy(header.words, headers[0].payload.data(), sizeof header.words);
    return true;
}

}  // namespace

TEST(StandInHeader, SimulationsTakeAndSupplyEveryPulseKindReconstructionsNone)
{
    MessageRecorder boxes;
    const struct {
        const char* method;
        int32_t pulses;
    } cases[] = {{"TALVEC", 1}, {"TALVEC4", 1}, {"MORDEX", 0}};
    for (const auto& c : cases) {
        CALC_HEADER header;
        ASSERT_TRUE(headerOf(c.method, header)) << c.method << ": " << boxes.lastText();
        for (int kind = 0; kind < 4; ++kind) {
            EXPECT_EQ(header.word(CALC_HEADER::acceptsPulse + 4 * kind), c.pulses) << c.method << " kind " << kind;
            EXPECT_EQ(header.word(CALC_HEADER::providesPulse + 4 * kind), c.pulses) << c.method << " kind " << kind;
        }
        // The word after the four kinds is not a kind.
        EXPECT_EQ(header.word(CALC_HEADER::acceptsPulse + 16), 0) << c.method;
    }
}

// The capability words each kind of stand-in sets, as methods/README.md lists them; every other
// word below the report flags stays 0.
TEST(StandInHeader, EachKindAnnouncesTheCapabilitiesOfItsKind)
{
    MessageRecorder boxes;
    std::vector<int> simulation = {4, 248};
    for (int offset = 12; offset <= 40; offset += 4)
        simulation.push_back(offset);
    for (int offset = 64; offset <= 84; offset += 4)
        simulation.push_back(offset);  // payload
    for (int offset : {92, 96, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 144, 148})
        simulation.push_back(offset);  // driver controls: throttle, brakes, wheel data, gears, steering, path
    for (int offset = 152; offset <= 164; offset += 4)
        simulation.insert(simulation.end(), {offset, offset + 20});  // pulses taken and supplied
    for (int offset : {192, 196, 200, 204, 212, 216, 220, 224})
        simulation.push_back(offset);  // wheels
    for (int offset : {228, 232, 236, 240, 256, 260, 268, 272})
        simulation.push_back(offset);  // accelerometers, restraints, contacts, collision mesh, lights
    std::vector<int> threeD = simulation;
    threeD.push_back(8);
    const std::vector<int> reconstruction = {0, 24, 28, 40, 52, 248, 276};
    const struct {
        const char* method;
        const std::vector<int>& words;
    } kinds[] = {{"TALVEC", simulation}, {"RAVLIN", simulation}, {"TALVEC4", threeD}, {"GRIMEL", threeD},
                 {"MORDEX", reconstruction}, {"KENFAL", reconstruction}};
    for (const auto& kind : kinds) {
        CALC_HEADER header;
        ASSERT_TRUE(headerOf(kind.method, header)) << kind.method << ": " << boxes.lastText();
        for (int offset = 0; offset < 280; offset += 4) {
            const bool set = std::find(kind.words.begin(), kind.words.end(), offset) != kind.words.end();
            EXPECT_EQ(header.word(offset), set ? 1 : 0) << kind.method << " word " << offset;
        }
    }
}

namespace {

// An event of three vehicles sent in the order truck, trailer, car (the truck's rear and the
// trailer's front connection in use), an occupant sitting at the car and a pedestrian standing
// beside the truck.
constexpr int32_t kTruck = 0x56450011, kTrailer = 0x56450012, kCar = 0x56450013;
constexpr int32_t kOccupant = 0x48550021, kPedestrian = 0x48550022;

class TowingEvent : public FakeEvent {
public:
    std::vector<int32_t> vehicleIds() const override { return {kTruck, kTrailer, kCar}; }
    bool sendVehicle(PhysicsProcess& p, int32_t id) override
    {
        std::vector<char> info(596, 0);
        std::memcpy(info.data(), &id, 4);
        std::vector<char> connects(84, 0);
        const int32_t one = 1;
        if (id == kTrailer)
            std::memcpy(connects.data(), &one, 4);  // can be towed
        if (id == kTruck)
            std::memcpy(connects.data() + 16, &one, 4);  // can tow
        std::vector<char> posVel(80, 0);
        const float x = id == kTruck ? 0.0f : id == kTrailer ? -400.0f : 2000.0f;
        std::memcpy(posVel.data() + 4, &x, 4);
        return p.SendOpcode(PhysicsOpcode::VEHICLE) && p.Send(MessageType::VEHICLE_INFO, info.data(), 596) &&
               p.Send(MessageType::VEHICLE_CONNECTS, connects.data(), 84) && p.SendOpcode(PhysicsOpcode::CALCVEH) &&
               p.Send(MessageType::CALCVEH_ID, &id, 4) && p.Send(MessageType::CALCVEH_POS_VEL, posVel.data(), 80);
    }
    std::vector<int32_t> humanIds() const override { return {kOccupant, kPedestrian}; }
    bool sendHuman(PhysicsProcess& p, int32_t id) override
    {
        std::vector<char> info(192, 0);
        std::memcpy(info.data(), &id, 4);
        const int32_t location = id == kOccupant ? 0 : 9;
        std::memcpy(info.data() + 36, &location, 4);
        std::vector<char> table(4 + 9600, 0);
        std::memcpy(table.data(), &id, 4);
        const float x = id == kOccupant ? 1990.0f : 30.0f;
        for (int s = 0; s < 15; ++s)
            std::memcpy(table.data() + 4 + s * 80 + 4, &x, 4);
        return p.SendOpcode(PhysicsOpcode::HUMAN) && p.Send(MessageType::HUMAN_INFO, info.data(), 192) &&
               p.SendOpcode(PhysicsOpcode::CALCHUM) && p.Send(MessageType::CALCHUM_DATA, table.data(), 9604);
    }
};

}  // namespace

TEST(StandInHeader, AfterTheDataTheHeaderComesAgainWithTheEventsObjectUnits)
{
    MessageRecorder boxes;
    for (const char* method : {"TALVEC", "KENFAL"}) {
        RecordingUi ui;
        TowingEvent event;
        event.method = method;
        PhysicsProcess process(&ui);
        process.setMethodsFolder(kMethodsFolder);
        process.setTimeouts(shortTimeouts());
        ASSERT_TRUE(process.Start(&event)) << method << ": " << boxes.lastText();
        ASSERT_TRUE(process.SendAndVerify()) << method;
        process.Stop();
        const auto headers = event.storedOfType(int32_t(MessageType::CALC_HEADER));
        ASSERT_EQ(headers.size(), 2u) << method;
        CALC_HEADER atStart, withData;
        ASSERT_TRUE(atStart.fromImage(headers[0].payload.data(), headers[0].payload.size())) << method;
        ASSERT_TRUE(withData.fromImage(headers[1].payload.data(), headers[1].payload.size())) << method;
        EXPECT_EQ(atStart.numObjectEntries, 0) << method << ": nothing known of the event at the start";
        EXPECT_EQ(std::memcmp(atStart.words, withData.words, sizeof atStart.words), 0)
            << method << ": the capability words are those said at the start";
        EXPECT_STREQ(withData.methodText1, method);

        // The truck with its trailer, the car, then each human as a unit of its own.
        ASSERT_EQ(withData.numObjectEntries, 4) << method;
        EXPECT_EQ(withData.findObject(kTruck), std::make_pair(0, -1));
        EXPECT_EQ(withData.findObject(kTrailer), std::make_pair(0, 0));
        EXPECT_EQ(withData.objectEntries[0].parentOf(kTrailer), kTruck);
        EXPECT_EQ(withData.objectEntries[0].memberIds[1], -1) << "the chain ends after the trailer";
        EXPECT_EQ(withData.findObject(kCar), std::make_pair(1, -1));
        EXPECT_EQ(withData.objectEntries[1].findMember(kTruck), -1);
        EXPECT_EQ(withData.findObject(kOccupant), std::make_pair(2, -1));
        EXPECT_EQ(withData.objectEntries[2].entryWord, kCar) << "the occupant rides in the car";
        EXPECT_EQ(withData.findObject(kPedestrian), std::make_pair(3, -1));
        EXPECT_EQ(withData.objectEntries[3].entryWord, 0) << "a pedestrian rides in nothing";
        EXPECT_EQ(withData.objectEntries[4].headId, 0) << "unused entries stay empty";
    }
}

TEST(StandInHeader, ARefusedEventGetsNoSecondHeader)
{
    MessageRecorder boxes;
    RecordingUi ui;
    TowingEvent event;
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMethodsFolder);
    process.setTimeouts(shortTimeouts());
    process.setExtraEnvironment({"VELDRA_STANDIN_VERIFY_ERROR=-5"});
    ASSERT_TRUE(process.Start(&event));
    EXPECT_FALSE(process.SendAndVerify());
    process.Stop();
    EXPECT_EQ(event.storedOfType(int32_t(MessageType::CALC_HEADER)).size(), 1u);
}
