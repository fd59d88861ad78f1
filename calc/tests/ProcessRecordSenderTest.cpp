#include "calc/PhysicsEvent.h"
#include "calc/PhysicsLinkUi.h"
#include "calc/PhysicsProcess.h"
#include "calc/ProcessRecordSender.h"
#include "foundation/MessageBox.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <unistd.h>

using namespace physics_protocol;

namespace {

const std::string kMethods = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods/";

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
        return p.Send(MessageType::CALC_INFO, info.data(), int32_t(info.size()));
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
};

}  // namespace

TEST(ProcessRecordSender, ObjectSeriesArriveWholeAtTheStandInMethod)
{
    char pattern[] = "/tmp/veldra-objects-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string record = pattern;

    QuietUi ui;
    MessageRecorder boxes;
    ObjectEvent event;
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMethods);
    PhysicsProcess::Timeouts t;
    t.handshakeMs = 20000;
    t.sendMs = 20000;
    t.verifyMs = 60000;
    t.stopAnswerMs = 20000;
    t.exitPollMs = 100;
    t.exitPolls = 50;
    process.setTimeouts(t);
    process.setExtraEnvironment({"VELDRA_STANDIN_RECORD=" + record});
    ASSERT_TRUE(process.Start(&event));
    ASSERT_TRUE(process.SendAndVerify());
    // The method has given its verdict: everything sent has arrived.
    std::vector<std::pair<int, int>> received;
    {
        std::ifstream in(record);
        int type = 0, length = 0;
        while (in >> type >> length)
            received.emplace_back(type, length);
    }
    EXPECT_TRUE(process.Stop());
    std::remove(record.c_str());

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
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(boxes.texts().empty());
}
