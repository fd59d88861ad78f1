// Writes the sample case shipped with the program:
//   veldra_crossing_sample <shipped root folder> <generic database> <case file>
// A flat crossing of two roads on grass, a car and a pickup of the generic database approaching
// it at right angles (30 and 25 mph), and one event of the stand-in method, not yet calculated,
// whose camera looks down at the crossing. The same inputs always give the same bytes.
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/AppServices.h"
#include "foundation/CaseFile.h"
#include "foundation/Configuration.h"
#include "foundation/Resources.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "results/PlaybackManager.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kInchesPerSecondPerMph = 17.6f;

// A flat rectangle of the environment (z points down: corners wound so that it faces up) as a
// pickable surface of the given type, colour and friction.
PickableShapeKit* surface(int type, const char* name, float x0, float y0, float x1, float y1, float z,
                          const SbVec3f& colour, float friction)
{
    auto* kit = new PickableShapeKit;
    kit->setSurfaceType(type);
    kit->poName = name;
    kit->poFriction = friction;
    auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
    auto* coords = static_cast<SoCoordinate3*>(object->getPart("coordinate3", TRUE));
    coords->point.set1Value(0, x0, y0, z);
    coords->point.set1Value(1, x0, y1, z);
    coords->point.set1Value(2, x1, y1, z);
    coords->point.set1Value(3, x1, y0, z);
    auto* face = new SoFaceSet;
    face->numVertices.setValue(4);
    object->setPart("shape", face);
    static_cast<SoMaterial*>(object->getPart("material", TRUE))->diffuseColor.setValue(colour);
    kit->setLabel(name);
    return kit;
}

void buildEnvironment(CaseFile& file)
{
    auto* holder = file.sectionAs<EnvironmentHolder>(CaseSection::Environment);
    EnvironmentModel* model = holder ? holder->model() : nullptr;
    if (!model)
        throw std::runtime_error("the environment section is not available");
    std::snprintf(model->info().name, sizeof model->info().name, "%s", "Elm Street crossing");
    // Grass around two asphalt roads 25 ft wide that cross at the origin, a little above it.
    // The grass lies in the four corners only: the friction under a point is that of the first
    // patch holding it, and the grass patches come before the road's.
    auto* root = new SoSeparator;
    const float grass[4][4] = {{-2400, -2400, -150, -150}, {150, -2400, 2400, -150},
                               {-2400, 150, -150, 2400}, {150, 150, 2400, 2400}};
    for (const auto& g : grass)
        root->addChild(surface(PickableShapeKit::EdTypeZone, "Grass", g[0], g[1], g[2], g[3], 0,
                               SbVec3f(0.35f, 0.55f, 0.3f), 0.45f));
    root->addChild(surface(PickableShapeKit::EdTypeRoad, "Main Street", -2400, -150, 2400, 150, 0,
                           SbVec3f(0.3f, 0.3f, 0.32f), 0.75f));
    root->addChild(surface(PickableShapeKit::EdTypeRoad, "Elm Street", -150, -2400, 150, 2400, -0.1f,
                           SbVec3f(0.3f, 0.3f, 0.32f), 0.75f));
    model->setScene(root, false);
    model->setLoadedFlag(1);
    holder->setLoadedFlag(1);
}

VehicleNode* addVehicle(CaseFile& file, VdbCatalog& catalog, int32_t type, const char* name)
{
    for (const VdbVehicleSummary& summary : catalog.vehicles()) {
        if (summary.info.description.Type != type)
            continue;
        catalog.setSelectedType(summary.info.description.Type);
        catalog.setSelectedMake(summary.info.description.Make);
        catalog.setSelectedModel(summary.info.description.Model);
        catalog.setSelectedYear(summary.info.description.Year);
        catalog.setSelectedStyle(summary.info.description.Style);
        catalog.setSelectedVehicleDatabase(databaseFileName(summary.databasePath));
        std::unique_ptr<VehicleNode> vehicle = catalog.loadSelectedVehicle(&file);
        if (!vehicle)
            break;
        vehicle->setName(name);
        // The sample's vehicles keep their generic bodies: no geometry file, so no lights.
        const VeDescription plain;
        std::memcpy(vehicle->info.description.ImageFilename, plain.ImageFilename, sizeof plain.ImageFilename);
        const int32_t owner = vehicle->lights.ownerId;
        vehicle->lights = VeLightList();
        vehicle->lights.ownerId = owner;
        VehicleNode* added = vehicle.get();
        file.sectionAs<VehicleManager>(CaseSection::Vehicles)->addNode(vehicle.release());
        return added;
    }
    throw std::runtime_error(std::string("no vehicle of type ") + std::to_string(type) + " in the database");
}

struct Approach {
    float x, y, yaw, mph;
};

void buildEvent(CaseFile& file, const int32_t (&vehicleIds)[2], const Approach (&starts)[2])
{
    auto* events = file.sectionAs<CalcManager>(CaseSection::Events);
    if (!events)
        throw std::runtime_error("the events section is not available");
    events->setCaseFile(&file);
    auto* event = new CalcNode(events);
    events->addEvent(event);
    std::snprintf(event->calcMethodName, sizeof event->calcMethodName, "%s", "TALVEC");
    // The title the event information dialog shows and edits, and the event's name as that
    // dialog composes it: the method's name, a comma and the title.
    std::snprintf(event->info.eventTitle, sizeof event->info.eventTitle, "%s", "Two vehicles at a crossing");
    std::snprintf(event->eventName, sizeof event->eventName, "TALVEC, %s", event->info.eventTitle);
    event->setCalcMethodDefaults();
    // What the stand-in method says of itself: a simulation of all eight positions.
    event->header.setWord(CALC_HEADER::isSimulation, 1);
    for (int position = 0; position < 8; ++position)
        event->header.setWord(CALC_HEADER::firstPositionWord + 4 * position, 1);
    event->info.simControls.outputInterval = 0.05f;
    event->info.simControls.vehicleTrajectoryStep = 0.1f;
    event->info.simControls.maxTime = 5.0f;
    // The event's objects as the event information dialog lists them: by kind and in one list.
    event->info.numVehicles = 2;
    event->info.numOthers = 2;
    for (int i = 0; i < 2; ++i) {
        event->info.vehicleIds[i] = vehicleIds[i];
        event->info.otherIds[i] = vehicleIds[i];
        event->vehicleData.add(event->vehicleData.createNode(), vehicleIds[i]);
        CaVeDataNode& v = *event->vehicleData.findVehicle(vehicleIds[i]);
        if (!v.takeCaseVehicle("crossing sample"))
            throw std::runtime_error("the event cannot take the case's vehicle");
        v.recomputeTireTerrain();
        PosVel& p = v.records.positions[0];
        p.isUsed = 1;
        p.xPos = starts[i].x;
        p.yPos = starts[i].y;
        p.zPos = -20;
        p.yaw = starts[i].yaw;
        p.uVel = starts[i].mph * kInchesPerSecondPerMph;
        p.totalVel = p.uVel;
    }
    event->InitVehicleNodeCopies();
    event->addObjectVariables();
    // The event's camera: high above the corner across the crossing from both approaches, looking
    // down at an angle at the middle of them.
    CameraSetup& cameras = event->cameras;
    cameras.setCount(1);
    cameras.setCurrent(0);
    CameraEntry& camera = cameras.camera(0);
    camera.setDefaults("Above the crossing");
    const float eye[3] = {500.0f, 450.0f, -1500.0f};
    const float target[3] = {-250.0f, -180.0f, 0.0f};
    for (int k = 0; k < 3; ++k) {
        camera.position[k] = eye[k];
        camera.orientation[k] = target[k];
    }
    camera.farDistance = 60000.0f;
    events->setCurrentId(event->id());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <shipped root folder> <generic database> <case file>\n", argv[0]);
        return 2;
    }
    try {
        // The shipped language and units only: nothing of the user's set-up goes into the file.
        Resources resources;
        resources.setRootFolder(argv[1]);
        std::vector<std::string> names;
        std::vector<int32_t> values;
        if (!resources.parseEnumHeader(resources.sysFolder() + "units.h", names, values))
            throw std::runtime_error("cannot read the units header");
        resources.setUnitTypes(names);
        if (!resources.loadLanguageFile(resources.sysFolder() + "language.rsc") ||
            !resources.loadUnitsFile(resources.sysFolder() + "units.us"))
            throw std::runtime_error("cannot read the language or units table");
        resources.computeConversionFactors();
        Configuration configuration;
        setTheResources(&resources);
        setTheConfiguration(&configuration);
        ScopedGravity gravity;

        initKitClasses();
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        registerEnvironmentSection();
        registerEventSection();
        registerPlaybackSection();

        VdbSet generic;
        if (!generic.load(argv[2]))
            throw std::runtime_error(std::string("cannot read the database ") + argv[2]);
        VdbCatalog catalog;
        catalog.merge(generic, true);

        int code = 0;
        {
            CaseFile file;
            buildEnvironment(file);
            const int32_t ids[2] = {addVehicle(file, catalog, 0, "Car")->id(),
                                    addVehicle(file, catalog, 1, "Pickup")->id()};
            // Right-hand traffic: the car drives east in its lane on Main Street, the pickup north
            // on Elm Street; both brake to a stop short of the crossing.
            const Approach starts[2] = {{-680.0f, 75.0f, 0.0f, 30.0f}, {-75.0f, -540.0f, kPi / 2, 25.0f}};
            buildEvent(file, ids, starts);
            if (!file.saveAs(argv[3], "Crossing sample")) {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
                code = 1;
            }
        }
        setTheConfiguration(nullptr);
        setTheResources(nullptr);
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
