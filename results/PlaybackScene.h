#pragma once
// The Video Creator's scene: one vehicle animation kit per physical vehicle of the sync table,
// switching between the events' models at the hand-over times; towed units hanging under the
// unit that tows them; humans in human animation kits under the vehicle carrying them (or free);
// the skid marks and tire tracks of every event over the stretches in which it drives each
// vehicle. Built into the node's scene kit each time the Video Creator is applied.
#include "results/SyncTable.h"

#include <string>
#include <vector>

class CalcManager;
class PlaybackNode;
class SceneKit;
class SoNode;
class VehicleAnimationKit;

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

private:
    void makeVaks(SyncTable& table, CalcManager& events);
    void linkTowedVaks(SyncTable& table);
    void makeHumanKits(SceneKit& scene, SyncTable& table, CalcManager& events);
    void addMarks(SceneKit& scene, SyncTable& table, CalcManager& events);

    std::vector<PlaybackVak> vaks_;
    std::vector<std::pair<SoNode*, int>> humans_;
};
