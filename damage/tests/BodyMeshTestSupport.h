#pragma once
// Helpers of the body-mesh tests: a case with one vehicle in an event, kits of that vehicle
// showing a body of the test's own, small bodies built node by node, output steps carrying
// deformed vertices, and the error console and progress window as the mesh sees them.
#include "calc/CaVeDataNode.h"
#include "calc/records/OutputTracks.h"
#include "foundation/WorkProgress.h"
#include "damage/VehicleBodyMesh.h"
#include "kits/runtime/KitHost.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "results/tests/ResultsTestSupport.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <memory>
#include <string>
#include <vector>

namespace bodymeshtest {

// What reaches the error console.
struct ConsoleHost : KitHost {
    ConsoleHost() { setKitHost(this); }
    ~ConsoleHost() override { setKitHost(nullptr); }
    void errorConsole(const std::string& text) override { console.push_back(text); }
    std::vector<std::string> console;
};

// The progress window's calls, as "begin <title> <high>" and "update <position>".
struct ProgressLog {
    std::vector<std::string> calls;
    ProgressLog()
    {
        setWorkProgressMaker([this] {
            struct Window : WorkProgress {
                explicit Window(ProgressLog& log) : log_(log) {}
                void begin(const std::string& title, int high, int) override
                {
                    log_.calls.push_back("begin " + title + " " + std::to_string(high));
                }
                void update(int position) override { log_.calls.push_back("update " + std::to_string(position)); }
                ProgressLog& log_;
            };
            return std::make_unique<Window>(*this);
        });
    }
    ~ProgressLog() { setWorkProgressMaker(nullptr); }
};

// A shape of triangles: material colour, corners three by three.
inline SoSeparator* triangles(const std::vector<SbVec3f>& corners, const SbColor& colour = SbColor(0.8f, 0.2f, 0.2f))
{
    auto* shape = new SoSeparator;
    auto* material = new SoMaterial;
    material->diffuseColor = colour;
    shape->addChild(material);
    auto* coords = new SoCoordinate3;
    coords->point.setValues(0, int(corners.size()), corners.data());
    shape->addChild(coords);
    auto* faces = new SoFaceSet;
    for (size_t t = 0; t < corners.size() / 3; ++t)
        faces->numVertices.set1Value(int(t), 3);
    shape->addChild(faces);
    return shape;
}

// A deformed-vertex record: moved flag, vertex number, new position, then zeros.
inline std::vector<float> record(float moved, float id, float x, float y, float z)
{
    std::vector<float> r(ve_out::kDamagePer, 0.0f);
    r[0] = moved;
    r[1] = id;
    r[2] = x;
    r[3] = y;
    r[4] = z;
    return r;
}

inline CaVeOutputTrackNode crushStep(float time, const std::vector<std::vector<float>>& records)
{
    CaVeOutputTrackNode step;
    step.time = time;
    step.newCrush = records.empty() ? 0 : 1;
    step.damageAbsent = 0;
    step.resizeDamage(int32_t(records.size()));
    for (size_t r = 0; r < records.size(); ++r)
        std::copy(records[r].begin(), records[r].end(), step.damage.begin() + long(r) * ve_out::kDamagePer);
    return step;
}

// One vehicle of the case in the event, its calculation data and its copy.
struct MeshCase : resultstest::ResultsCase {
    explicit MeshCase(const char* name = "Blue car")
    {
        addCaseVehicle(kVehicle1, name);
        data = &addVehicle(*event, kVehicle1);
        data->takeCaseVehicle("body mesh test");
    }
    ~MeshCase()
    {
        for (VehicleKit* kit : kits)
            kit->unref();
    }
    VehicleNode& vehicle() { return data->getVehicleNode(); }
    // A kit of the vehicle whose complex body is the given scene, shown (or the generic body).
    VehicleKit* kitShowing(SoSeparator* body, bool complex = true)
    {
        auto* kit = new VehicleKit(&vehicle());
        kit->ref();
        kit->rebuild(1);
        kit->setBodyGeometry(!complex, body);
        kit->body()->getGeometrySwitch()->whichChild.disconnect();
        kit->body()->setGeometryChild(complex ? 1 : 0);
        kits.push_back(kit);
        return kit;
    }

    MessageRecorder messages;
    CaVeDataNode* data = nullptr;
    std::vector<VehicleKit*> kits;
};

}  // namespace bodymeshtest
