#pragma once
// Helpers of the event tests: the shipped language table, events with vehicles and humans, and
// output steps built by hand.
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/CaseFile.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The shipped language file, units and US display units, installed as the process table.
class ShippedLanguage {
public:
    ShippedLanguage() : previous_(theResources())
    {
        MessageRecorder quiet;
        if (!testsupport::loadShippedTables(table))
            throw std::runtime_error("the shipped language or units table: " + quiet.lastText());
        setTheResources(&table);
    }
    ~ShippedLanguage() { setTheResources(previous_); }
    Resources table;

private:
    Resources* previous_;
};

constexpr int32_t kVehicle1 = 0x5645001;
constexpr int32_t kVehicle2 = 0x5645002;
constexpr int32_t kHuman1 = 0x4855001;

inline CaVeDataNode& addVehicle(CalcNode& event, int32_t id)
{
    auto node = std::make_unique<CaVeDataNode>();
    CaVeDataNode& ref = *node;
    event.vehicleData.add(std::move(node), id);
    return ref;
}

inline CaHuDataNode& addHuman(CalcNode& event, int32_t id)
{
    auto node = std::make_unique<CaHuDataNode>();
    CaHuDataNode& ref = *node;
    event.humanData.add(std::move(node), id);
    return ref;
}

// A vehicle step at time t whose kinematic value i is base + i.
inline std::unique_ptr<CaVeOutputTrackNode> vehicleStep(float t, float base)
{
    auto step = std::make_unique<CaVeOutputTrackNode>();
    step->time = t;
    for (int i = 0; i < ve_out::kKinematic; ++i)
        step->kinematic[i] = base + float(i);
    return step;
}

template <typename T>
std::vector<char> writeToMemory(T&& write)
{
    CBinFile file;
    file.openMemory();
    write(file);
    return file.memory();
}

// A case with registered sections, its event list and one event in it.

struct TestCase {
    TestCase()
    {
        registerVehicleSection();
        registerHumanSection();
        registerEventSection();
        caseFile = std::make_unique<CaseFile>();
        events = caseFile->sectionAs<CalcManager>(CaseSection::Events);
        event = newEvent();
    }
    CalcNode* newEvent()
    {
        auto* e = new CalcNode(events);
        events->addEvent(e);
        return e;
    }
    VehicleManager* vehicles() { return caseFile->sectionAs<VehicleManager>(CaseSection::Vehicles); }
    HumanManager* humans() { return caseFile->sectionAs<HumanManager>(CaseSection::Humans); }
    VehicleNode* addCaseVehicle(int32_t id, const char* name)
    {
        auto* v = new VehicleNode(false);
        std::snprintf(v->info.name, sizeof v->info.name, "%s", name);
        vehicles()->addNode(v, id);
        return v;
    }
    HumanNode* addCaseHuman(int32_t id)
    {
        auto* h = new HumanNode(true);
        humans()->addNode(h, id);
        return h;
    }

    std::unique_ptr<CaseFile> caseFile;
    CalcManager* events = nullptr;
    CalcNode* event = nullptr;
};
