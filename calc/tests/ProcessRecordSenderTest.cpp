#include "calc/PhysicsEvent.h"
#include "calc/PhysicsLinkUi.h"
#include "calc/PhysicsProcess.h"
#include "calc/ProcessRecordSender.h"
#include "calc/records/CalcHeader.h"
#include "calc/tests/LinkTestSupport.h"
#include "foundation/MessageBox.h"
#include "methods/StandInRecordLog.h"
#include "model/EnvironMesh.h"
#include "model/EnvironmentModel.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"
#include "model/tests/CoinTestSetup.h"
#include "model/tests/EnvironmentSceneFixtures.h"

#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <unistd.h>

using namespace physics_protocol;

namespace {

const std::string kMethodsPath = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods/";

class QuietUi : public PhysicsLinkUi {
public:
    void postMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(text);
    }
    void postDamageStudioRefresh(int32_t) override {}
    std::mutex mutex;
    std::vector<std::string> messages;
};

// An event of one two-axle vehicle with one light and one human, each sent by its own node
// through the process link.
class ObjectEvent : public PhysicsEvent {
public:
    ObjectEvent() : vehicle(new VehicleNode(true)), human(new HumanNode(true, false))
    {
        vehicle->setId(kKindBaseVE + 1);
        vehicle->setName("Sent vehicle");
        vehicle->geometry.allocate(3, 1);
        vehicle->lights.add(VeLight());
        human->setId(kKindBaseHU + 2);
    }

    int32_t eventId() const override { return kKindBaseCA + 1; }
    std::string methodName() const override { return "TALVEC"; }
    bool sendEventRecords(PhysicsProcess& p) override
    {
        std::vector<char> info(2276, 0);
        if (!p.Send(MessageType::CALC_INFO, info.data(), int32_t(info.size())))
            return false;
        // The terrain mesh follows the event's own records.
        ProcessRecordSender sender(p);
        return !mesh || mesh->sendToProcess(sender);
    }
    std::vector<int32_t> vehicleIds() const override { return {vehicle->id()}; }
    bool sendVehicle(PhysicsProcess& p, int32_t) override
    {
        ProcessRecordSender sender(p);
        return p.SendOpcode(PhysicsOpcode::VEHICLE) && vehicle->sendToProcess(sender);
    }
    std::vector<int32_t> humanIds() const override { return {human->id()}; }
    bool sendHuman(PhysicsProcess& p, int32_t) override
    {
        ProcessRecordSender sender(p);
        return p.SendOpcode(PhysicsOpcode::HUMAN) && human->sendToProcess(sender);
    }
    bool sendEnvironment(PhysicsProcess& p) override
    {
        if (environment) {
            ProcessRecordSender sender(p);
            return environment->sendToProcess(sender);
        }
        std::vector<char> data(164, 0);
        return p.Send(MessageType::ENVIRON_PHYS_DATA, data.data(), int32_t(data.size()));
    }
    bool sendCalcSettings(PhysicsProcess& p) override { return ::sendCalcSettings(p); }
    bool prepareBodyMeshes() override { return true; }
    bool clearTableModes() override { return false; }
    void clearEventData() override {}
    void storeMessage(int32_t, const char*, int32_t) override {}
    bool vehiclePlace(int, int, int, std::string&, int&) const override { return false; }

    std::unique_ptr<VehicleNode> vehicle;
    std::unique_ptr<HumanNode> human;
    EnvironmentModel* environment = nullptr;
    EnvironMesh* mesh = nullptr;
};

using Received = std::vector<std::pair<int, int>>;

struct StandInRun {
    QuietUi ui;
    MessageRecorder boxes;
    PhysicsProcess process {&ui};
    std::string record;

    StandInRun()
    {
        char pattern[] = "/tmp/veldra-objects-XXXXXX";
        int fd = mkstemp(pattern);
        ::close(fd);
        record = pattern;
        process.setMethodsFolder(kMethodsPath);
        process.setTimeouts(link_test::shortTimeouts());
        process.setExtraEnvironment({"VELDRA_STANDIN_RECORD=" + record});
    }
    ~StandInRun() { std::remove(record.c_str()); }

    // Sends the event and has it verified; what the method received, in order.
    Received run(PhysicsEvent& event)
    {
        Received received;
        if (!process.Start(&event) || !process.SendAndVerify())
            return received;
        // The method has given its verdict: everything sent has arrived.
        for (const standin::ReceivedMessage& message : standin::readRecordLog(record))
            received.emplace_back(message.type, int(message.bytes.size()));
        process.Stop();
        return received;
    }
};

}  // namespace

TEST(ProcessRecordSender, ObjectSeriesArriveWholeAtTheStandInMethod)
{
    StandInRun run;
    ObjectEvent event;
    Received received = run.run(event);
    ASSERT_FALSE(received.empty()) << "the method did not accept the data";

    const std::pair<int, int> op {1, 4};
    std::vector<std::pair<int, int>> expected = {op, op, {47, 2276}, op, {13, 596}, {16, 4}, {17, 4}, {18, 4},
                                                 {14, 3 * 108}, {15, 12}};
    std::vector<std::pair<int, int>> records = {
        {20, 12},   {21, 12},   {22, 12},  {23, 12},   {24, 8},    {25, 8},    {26, 8},    {27, 8},   {28, 24},
        {29, 160},  {30, 312},  {31, 24},  {32, 8},    {33, 3812}, {34, 3424}, {35, 1120}, {36, 84},  {37, 292},
        {38, 1164}, {39, 6760}, {39, 6760}, {39, 6760}, {40, 248}, {41, 184},  {42, 56},   {43, 4},   {43, 4},
        {44, 360}};
    expected.insert(expected.end(), records.begin(), records.end());
    std::vector<std::pair<int, int>> tail = {op, {12, 10588}, op, {80, 164}, op, {87, 12}, op};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(run.ui.messages.empty());
    EXPECT_TRUE(run.boxes.texts().empty());
}

TEST(ProcessRecordSender, EnvironmentSeriesArriveWholeAtTheStandInMethod)
{
    SoDB::init();
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0), flatTriangle(10, 0, 0)}, "Road"));
    root->addChild(makePickable(PickableShapeKit::EdTypeWater, {flatTriangle(0, 50, 1)}, "Pond"));
    EnvironMesh mesh;
    mesh.build(root);
    ASSERT_GT(mesh.vertexCount(), 0);
    EnvironmentModel environment;
    environment.setScene(root, false);
    ASSERT_EQ(environment.info().patches.total(), 3);

    StandInRun run;
    ObjectEvent event;
    event.environment = &environment;
    event.mesh = &mesh;
    Received received = run.run(event);
    root->unref();
    ASSERT_FALSE(received.empty()) << "the method did not accept the data";

    // After the event's information: the mesh counts and bind-to value, then its arrays.
    const std::pair<int, int> op {1, 4};
    Received head = {op, op, {47, 2276}, {84, 4}, {85, 4}, {86, 4}, {82, 104 * mesh.vertexCount()},
                     {83, 12 * mesh.faceCount()}};
    ASSERT_GE(received.size(), head.size());
    EXPECT_EQ(Received(received.begin(), received.begin() + static_cast<long>(head.size())), head);
    // The environment record with its patches (two road, one water) after the ENVIRON opcode.
    Received tail = {op, {80, 164}, {81, 3 * 148}, op, {87, 12}, op};
    ASSERT_GE(received.size(), tail.size());
    EXPECT_EQ(Received(received.end() - static_cast<long>(tail.size()), received.end()), tail);
    EXPECT_TRUE(run.ui.messages.empty());
}

namespace {

// A truck that can tow (its rear connection point in use) and a trailer that can be towed (its
// front one), each sent by its own node, then its calculation id; the method's headers are kept.
class TowingEvent : public ObjectEvent {
public:
    TowingEvent() : trailer(new VehicleNode(true))
    {
        vehicle->connection.rearType = 1;
        trailer->setId(kKindBaseVE + 3);
        trailer->setName("Sent trailer");
        trailer->connection.frontType = 1;
    }
    std::vector<int32_t> vehicleIds() const override { return {vehicle->id(), trailer->id()}; }
    bool sendVehicle(PhysicsProcess& p, int32_t id) override
    {
        ProcessRecordSender sender(p);
        VehicleNode& node = id == trailer->id() ? *trailer : *vehicle;
        return p.SendOpcode(PhysicsOpcode::VEHICLE) && node.sendToProcess(sender) &&
               p.SendOpcode(PhysicsOpcode::CALCVEH) && p.Send(MessageType::CALCVEH_ID, &id, 4);
    }
    void storeMessage(int32_t type, const char* payload, int32_t length) override
    {
        if (type == int32_t(MessageType::CALC_HEADER))
            headers.emplace_back(payload, payload + length);
    }

    std::unique_ptr<VehicleNode> trailer;
    std::vector<std::vector<char>> headers;
};

}  // namespace

TEST(ProcessRecordSender, TheStandInChainsATrailerToTheVehicleThatTowsIt)
{
    for (const bool hitched : {true, false}) {
        StandInRun run;
        TowingEvent event;
        if (!hitched)
            event.vehicle->connection.rearType = 0;
        ASSERT_FALSE(run.run(event).empty()) << "the method did not accept the data";
        ASSERT_EQ(event.headers.size(), 2u);
        CALC_HEADER header;
        ASSERT_TRUE(header.fromImage(event.headers[1].data(), event.headers[1].size()));
        const int32_t truck = event.vehicle->id(), trailer = event.trailer->id(), human = event.human->id();
        if (hitched) {
            ASSERT_EQ(header.numObjectEntries, 2);
            EXPECT_EQ(header.findObject(truck), std::make_pair(0, -1));
            EXPECT_EQ(header.objectEntries[0].parentOf(trailer), truck);
            EXPECT_EQ(header.objectEntries[0].memberIds[1], -1);
            EXPECT_EQ(header.findObject(human), std::make_pair(1, -1));
        } else {
            ASSERT_EQ(header.numObjectEntries, 3) << "without the truck's hitch each vehicle is a unit alone";
            EXPECT_EQ(header.findObject(truck), std::make_pair(0, -1));
            EXPECT_EQ(header.findObject(trailer), std::make_pair(1, -1));
            EXPECT_EQ(header.findObject(human), std::make_pair(2, -1));
        }
        EXPECT_TRUE(run.boxes.texts().empty());
    }
}
