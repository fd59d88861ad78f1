#pragma once
// The Video Creator's scene: one vehicle animation kit per physical vehicle of the sync table,
// switching between the events' models at the hand-over times; towed units hanging under the
// unit that tows them; humans in human animation kits under the vehicle carrying them (or free);
// the skid marks and tire tracks of every event over the stretches in which it drives each
// vehicle. A segment that follows a crushed one gets a kit of its own starting from the crushed
// body, loaded once with its event's motion, crush states, belts and airbags; the other segments
// show their events' own kits, which carry those already. Built into the node's scene kit each
// time the Video Creator is applied.
#include "results/SyncTable.h"

#include <string>
#include <vector>

class CalcManager;
class EventBodyMesh;
class PlaybackNode;
class SceneKit;
class SoNode;
class VehicleAnimationKit;
class VehicleKit;

// One vehicle animation kit of the playback.
struct PlaybackVak {
    VehicleAnimationKit* kit = nullptr;  // referenced
    std::vector<EventObject> drivers;    // one per segment, in time order
    std::vector<float> boundaries;       // the start of segments 2, 3, ...
    bool child = false;                  // hangs under another kit (a towed unit)
    std::string name;                    // camera target name
};

class PlaybackScene {
public:
    PlaybackScene() = default;
    ~PlaybackScene();
    PlaybackScene(const PlaybackScene&) = delete;
    PlaybackScene& operator=(const PlaybackScene&) = delete;

    // Clears the scene kit and builds the playback from the table: environment, kits, marks.
    void build(SceneKit& scene, SyncTable& table, CalcManager& events, SoNode* environment);
    // Releases every kit made by the last build.
    void release();

    const std::vector<PlaybackVak>& vaks() const { return vaks_; }
    // The first entry whose first driver is that pair; -1 when none.
    int findVakIndex(int32_t eventId, int32_t objectId) const;
    // The kit carrying the human, or none (a pedestrian).
    VehicleAnimationKit* vakOfHuman(const SyncTable& table, const EventObject& human) const;
    // Human animation kits made by the last build, and where each went (a vak index or -1).
    const std::vector<std::pair<SoNode*, int>>& humanKits() const { return humans_; }

    // Connects each light switch of the model whose light the vehicle has to a light engine of
    // that event and vehicle; a switch of a light the vehicle no longer has is skipped. The
    // number of switches connected.
    static int attachLightEngines(SoNode* model, CalcManager& events, int32_t eventId, int32_t vehicleId);
    // The part of a vehicle's position-0 kit that a playback shows; null when any step is missing.
    static SoNode* vehicleSwappable(CalcManager& events, int32_t eventId, int32_t vehicleId);
    static SoNode* humanSwappable(CalcManager& events, int32_t eventId, int32_t humanId);

    // ---- segments that continue a crushed body ----
    // Whether segment i (1 or later) of a vehicle's uses must start from a crushed body: the
    // model of an earlier segment shows a crushed body state besides its generic and complex
    // bodies.
    static bool needsDamagedBody(SyncTable& table, const std::vector<EventObjectUse>& uses, size_t i);
    // A new kit of segment i's vehicle showing the body the previous segment ends with, and its
    // body mesh, recorded as that entry's owned model; its swappable part, or null when the
    // event or its vehicle is missing. Its motion is loaded later, once (loadSegment).
    static SoNode* createSwappableWithDamage(SyncTable& table, CalcManager& events,
                                             const std::vector<EventObjectUse>& uses, size_t i);
    // Loads a segment's kit with its event's motion: pose and velocity (a towed unit's relative
    // to the unit towing it), wheels, the crushed body states through the body mesh, and the
    // event's time window. Nothing without a mesh or a kit.
    static void loadSegment(EventBodyMesh* mesh, VehicleKit* kit, CalcManager& events, int32_t eventId,
                            int32_t vehicleId);
    // Builds on a kit the playback made the belts and airbags the vehicle has switched on in the
    // event it plays: each seat's belts (seats 0 to 8) follow the occupant of that seat riding
    // in this vehicle, each airbag its size and place over the vehicle's own output steps.
    static void installRestraints(VehicleKit* kit, CalcManager& events, int32_t eventId, int32_t vehicleId);

private:
    void makeVaks(SyncTable& table, CalcManager& events);
    void linkTowedVaks(SyncTable& table);
    void makeHumanKits(SceneKit& scene, SyncTable& table, CalcManager& events);
    // Every entry the playback made a model and body mesh for is loaded once, and its
    // restraints installed.
    void loadSegments(SyncTable& table, CalcManager& events);
    void addMarks(SceneKit& scene, SyncTable& table, CalcManager& events);

    std::vector<PlaybackVak> vaks_;
    std::vector<std::pair<SoNode*, int>> humans_;
};
