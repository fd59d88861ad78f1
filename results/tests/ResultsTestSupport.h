#pragma once
// Helpers of the result-window tests: the scene kits made ready, a case with its result-window
// list, a host standing in for the main view (its open windows, titles and screens), makers
// that "open" a window by listing it with the host, and a builder of little-endian bytes that
// writes a section field by field as the file format lays it out.
#include "calc/tests/CalcTestSupport.h"
#include "kits/scene/KitClasses.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowMakers.h"
#include "results/ResultsHost.h"

#include <Inventor/SoDB.h>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace resultstest {

inline void ensureScene()
{
    SoDB::init();
    initKitClasses();
}

constexpr int32_t pl(int32_t slot)
{
    return kKindBasePL | slot;
}

// The main view as the list sees it: the windows open by list, their titles, the screen.
class FakeHost : public ResultsHost {
public:
    FakeHost() : previous_(setResultsHost(this)) {}
    ~FakeHost() override { setResultsHost(previous_); }

    std::vector<int32_t> openWindowIds(ResultList list) const override
    {
        auto it = open.find(list);
        return it == open.end() ? std::vector<int32_t>() : it->second;
    }
    ResultWindowTitles* windowTitles() override { return &titles; }
    bool isOnScreen(int x, int y) const override { return x >= 0 && y >= 0 && x < screenWidth && y < screenHeight; }
    bool damageStudioAvailable() const override { return studio; }
    void applyRenderAreaOptions(ResultList list, int32_t nodeId) override { rendered.push_back({list, nodeId}); }
    bool cgBasisOffsets(const VehicleNode&, float, float offsets[3]) const override
    {
        std::copy(cgOffsets, cgOffsets + 3, offsets);
        return true;
    }
    // The offsets stay in vehicle axes: the tests see them added as they are.
    void bodyToEarth(float[3], float, float, float) const override {}

    void openWindow(ResultList list, int32_t id) { open[list].push_back(id); }

    std::map<ResultList, std::vector<int32_t>> open;
    ResultWindowTitles titles;
    int screenWidth = 1280;
    int screenHeight = 1024;
    bool studio = false;
    float cgOffsets[3] = {0, 0, 0};
    std::vector<std::pair<ResultList, int32_t>> rendered;

private:
    ResultsHost* previous_;
};

// Makers for every kind that list the window with the host; each request is kept.
class FakeMakers {
public:
    explicit FakeMakers(FakeHost& host)
    {
        for (int32_t kind = 0; kind < kResultWindowKindCount; ++kind)
            resultWindowMakers().install(kind, [this, &host](const ResultWindowRequest& request) {
                requests.push_back(request);
                host.openWindow(request.place.list, request.node->id());
                return true;
            });
    }
    ~FakeMakers() { resultWindowMakers().clear(); }
    std::vector<ResultWindowRequest> requests;
};

// Little-endian bytes written field by field.
class Bytes {
public:
    Bytes& i16(int16_t v) { return raw(&v, 2); }
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    Bytes& f32(float v) { return raw(&v, 4); }
    // A text in a zero-filled field of n bytes.
    Bytes& text(const std::string& s, size_t n)
    {
        std::vector<char> field(n, 0);
        std::memcpy(field.data(), s.data(), std::min(s.size(), n));
        return raw(field.data(), n);
    }
    Bytes& raw(const void* p, size_t n)
    {
        const char* c = static_cast<const char*>(p);
        data.insert(data.end(), c, c + n);
        return *this;
    }
    Bytes& append(const Bytes& other) { return raw(other.data.data(), other.data.size()); }
    // Overwrites an int32 written before.
    void patch32(size_t at, int32_t v) { std::memcpy(data.data() + at, &v, 4); }
    size_t size() const { return data.size(); }
    std::vector<char> data;
};

// One stored camera (200 bytes): name, eye, look-at point, near, far, focal length, height
// angle, view-from and look-at object numbers, look-at object name.
inline Bytes cameraBytes(const std::string& name, float eyeZ, int32_t viewFrom = 0, int32_t lookAt = 0,
                         const std::string& lookAtName = std::string())
{
    Bytes b;
    b.text(name, 121).f32(0).f32(24).f32(eyeZ).f32(0).f32(0).f32(0).f32(24).f32(24000).f32(50).f32(0.785398f);
    b.i32(viewFrom).i32(lookAt).text(lookAtName, 31);
    return b;
}

// The raw camera set-up of files from version 74: count, current, the free camera, ten cameras.
inline Bytes cameraSetupBytes(int32_t count, int32_t current, float firstEyeZ, int32_t viewFrom = 0,
                              int32_t lookAt = 0)
{
    Bytes b;
    b.i32(count).i32(current).append(cameraBytes("Free", -900));
    b.append(cameraBytes("Camera A", firstEyeZ, viewFrom, lookAt, lookAt ? "Car" : ""));
    for (int i = 1; i < 10; ++i)
        b.append(cameraBytes("", -1200));
    return b;
}

// Result-window lists in the case containers made while it lives.
struct PlaybackRegistration {
    PlaybackRegistration()
    {
        ensureScene();
        registerPlaybackSection();
    }
    ~PlaybackRegistration() { registerCaseSection(CaseSection::Playback, nullptr); }
};

// A case with humans, vehicles, events and result windows registered, and its list.
struct ResultsCase : PlaybackRegistration, TestCase {
    ResultsCase() { manager = caseFile->sectionAs<PlaybackManager>(CaseSection::Playback); }
    PlaybackManager* manager = nullptr;
};

// A vehicle as a case file holds it: read once, so that its records are in their settled form.
inline VehicleNode* settledVehicle(const char* name, int32_t id)
{
    VehicleNode fresh(false);
    fresh.setId(id);
    std::snprintf(fresh.info.name, sizeof fresh.info.name, "%s", name);
    CBinFile out;
    out.openMemory();
    fresh.ReadWrite(out, false, 0, false, false);
    auto* v = new VehicleNode(false);
    CBinFile in;
    in.openMemory(out.memory());
    v->ReadWrite(in, true, 0, false, false);
    return v;
}

// Makes the vehicle a member of the event: listed in its set-up and its method's object table,
// with calculation data that records every kinematic variable.
inline CaVeDataNode& joinEvent(CalcNode& event, int32_t vehicleId)
{
    event.info.vehicleIds[event.info.numVehicles++] = vehicleId;
    CalcObjectEntry& entry = event.header.objectEntries[event.header.numObjectEntries++];
    entry.headId = vehicleId;
    std::fill(std::begin(entry.memberIds), std::end(entry.memberIds), 0);
    entry.entryWord = 0;
    CaVeDataNode& v = addVehicle(event, vehicleId);
    v.takeCaseVehicle("test");
    v.recomputeTireTerrain();
    std::fill(std::begin(v.outputSetup.kinematic), std::end(v.outputSetup.kinematic), 1);
    return v;
}

// A case of one vehicle in one event.
struct FixtureCase : ResultsCase {
    FixtureCase()
    {
        vehicles()->addNode(settledVehicle("Car one", kVehicle1), kVehicle1);
        vehicle = &joinEvent(*event, kVehicle1);
    }
    // Reads a section from its bytes as a file of that version holds it.
    bool readSection(const std::vector<char>& section, int version)
    {
        caseFile->setFileVersion(version);
        CBinFile file;
        file.openMemory(section);
        return manager->read(file, 0, 0);
    }
    CaVeDataNode* vehicle = nullptr;
};

}  // namespace resultstest
