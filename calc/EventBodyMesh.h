#pragma once
// The body mesh of a vehicle in an event, used to show crushed body states while an event plays
// back. The body-mesh subsystem provides the real mesh through a factory; until one is installed
// a plain body mesh keeps its flags and holds no mesh, so events run the same without it.
#include <functional>
#include <memory>

class CalcNode;
class SoSwitch;
class VehicleKit;
class VehicleNode;
struct CaVeOutputTrackNode;

class EventBodyMesh {
public:
    virtual ~EventBodyMesh() = default;

    // Set by construction and again when a new mesh is needed.
    int firstMesh = 1;
    int retessellate = 1;
    void resetFlags()
    {
        firstMesh = 1;
        retessellate = 1;
    }

    virtual void setVehicle(VehicleNode& /*vehicle*/) {}
    virtual void generateBodyMeshInfo(VehicleNode& /*vehicle*/, SoSwitch* /*bodyDrawSwitch*/, CalcNode& /*event*/) {}
    virtual bool hasMesh() const { return false; }
    virtual void applyMeshToVehicle(VehicleNode& /*vehicle*/) {}
    virtual void addCrushedMesh(const CaVeOutputTrackNode& /*step*/, VehicleKit* /*kit*/) {}
    virtual void addMeshTime(float /*time*/, VehicleKit* /*kit*/) {}
    virtual void clearCrushedMeshes(VehicleKit* /*kit*/) {}
    virtual void resetMeshKeyState() {}
};

using EventBodyMeshFactory = std::function<std::unique_ptr<EventBodyMesh>()>;
// Installs the maker of body meshes; an empty one restores the plain body mesh.
void setEventBodyMeshFactory(EventBodyMeshFactory factory);
std::unique_ptr<EventBodyMesh> makeEventBodyMesh();
