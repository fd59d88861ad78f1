#pragma once
// The impulse quantities of one vehicle at a time, from its collision-impulse table and its
// output steps: which impulse a time falls in, the delta-V (the total acceleration integrated over
// the impulse's window), the impact force and moment at a time, the principal direction of force
// and the force-weighted centre of the impulse's deformed vertices, and the largest crush of its
// vertices. Times in seconds; an impulse index below 0, or no table, gives 0 (zeros).
//
// What the deformed vertices give (the centre and the crush) is worked out once per output step
// and kept: a refresh at another time walks the steps, not their records again. The kept sums
// follow a track that grows; a track run again from its start is seen by its first and last
// steps. clearCache() forgets them when steps were changed in place.
#include <Inventor/SbVec3f.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CaVeDataNode;
class CaVeOutputTrackManager;
class RPT_COLLISION_VEH;
struct CaVeOutputTrackNode;
struct VeGeometry;

namespace dsimpulse {

// The value at t on the segment (ta, ya)-(tb, yb); 0 outside it, the mean for a segment of no
// length.
double lerpAt(double ta, double ya, double tb, double yb, double t);
// The area under the segment from ta up to t (at most tb); 0 before ta.
double areaUpTo(double ta, double ya, double tb, double yb, double t);
// The area up to t of the segment cut to the window [ws, we], the value taken as 0 at a window
// edge inside the segment; 0 for a segment outside the window.
double clippedArea(double ta, double ya, double tb, double yb, double ws, double we, double t);
// The value at t on the segment, from 0 at a window edge that lies inside it.
double windowLerp(double ta, double ya, double tb, double yb, double ws, double we, double t);

// The unit vector of a force direction: (cos zenith cos azimuth, cos zenith sin azimuth,
// -sin zenith).
SbVec3f directionFromPdof(float azimuth, float zenith);
// The (azimuth, zenith) of a force as the principal direction of force gives them: azimuth
// atan2(Fy, Fx) + pi in (-pi, pi], zenith atan2(Fz, |Fxy|); (0, 0) for no force.
void forceAngles(const SbVec3f& force, float angles[2]);

class ImpulseData {
public:
    ImpulseData() = default;
    // The table of one vehicle's impulses, its output steps and the mesh of the event's copy of the
    // vehicle (the undeformed positions; without one the crush is 0).
    ImpulseData(const RPT_COLLISION_VEH* table, const CaVeOutputTrackManager* steps, const VeGeometry* mesh = nullptr)
        : table_(table), steps_(steps), mesh_(mesh)
    {
    }
    ImpulseData(const ImpulseData& other)
        : table_(other.table_), steps_(other.steps_), mesh_(other.mesh_), vehicle_(other.vehicle_),
          eventId_(other.eventId_)
    {
    }
    ImpulseData& operator=(const ImpulseData& other);

    void setTable(const RPT_COLLISION_VEH* table);
    // The vehicle's output track and the mesh of its copy in the event (null: none); with the
    // event's id, its box and crush stiffness for the damage energy.
    void setVehicle(const CaVeDataNode* vehicle, int32_t eventId = 0);
    void setSteps(const CaVeOutputTrackManager* steps, const VeGeometry* mesh);
    const RPT_COLLISION_VEH* table() const { return table_; }
    const CaVeOutputTrackManager* steps() const { return steps_; }
    void clearCache() const { cache_.clear(); }

    // The number of impulses, 0..10 whatever the table's count says.
    int count() const;
    double startTime(int i) const;
    double endTime(int i) const;
    bool inWindow(double t, int i) const;
    // The first impulse whose window holds t; -1 when none.
    int impulseAt(double t) const;
    // The impulse of what lasts after it (its crush, impulse and damage energy): the one whose
    // window holds t, else the one that ended last before t; -1 before every impulse.
    int impulseSoFar(double t) const;
    // The impulse's deformation code; "None" for no impulse, "error" without a table.
    std::string cdcText(int i) const;
    bool isImpulseVertex(int vertex, int i) const;
    // The record's damage width, width offset, damage height and height offset.
    double damageWidth(int i) const;
    double widthOffset(int i) const;
    double damageHeight(int i) const;
    double heightOffset(int i) const;

    double deltaVTotal(double t, int i) const;
    // Component k of the delta-V vector: the delta-V against the force direction.
    double deltaV(double t, int i, int k) const;
    // The length of the impact force integrated over the window up to t (the whole window once
    // it has closed); 0 before the window.
    double impulse(double t, int i) const;
    SbVec3f force(double t, int i) const;
    double forceMagnitude(double t, int i) const { return force(t, i).length(); }
    double moment(double t, int i, int k) const;
    // (azimuth, zenith) of the largest force of the impulse up to and at t; (0, 0) without force.
    void pdofAngles(double t, int i, float angles[2]) const;
    SbVec3f impulseCenter(double t, int i) const;
    // The largest distance a vertex of the impulse has moved from its undeformed place, up to t
    // (rising from the window's start, kept after the window and the track: crush stays);
    // vertex numbers outside the mesh are passed over.
    double maxCrush(double t, int i) const;
    // The crush energy of the impulse's profile measured on the body at t (damageprofile::
    // profileCrushEnergy with the crush stiffness of its side); 0 before its window, without the
    // vehicle or for a side outside 0..5.
    double damageEnergy(double t, int i) const;

private:
    // What one step's deformed vertices give one impulse: the running weight and weighted
    // position sums after the step, and the largest move of the step.
    struct StepSums {
        double weight = 0, sum[3] = {0, 0, 0};
        double largestMove = 0;
    };
    struct Cache {
        int impulse = -1;
        const CaVeOutputTrackNode* first = nullptr;
        const CaVeOutputTrackNode* last = nullptr;
        const int32_t* vertexSet = nullptr;
        size_t vertexSetSize = 0;
        std::vector<int32_t> sortedSet;
        std::vector<uint8_t> inSet;  // by vertex number, when the numbers are small enough
        bool byTable = false;
        bool smallNumbers() const;
        bool member(int32_t vertex) const;
        std::vector<StepSums> steps;
        // The damage energy measured with a step's deformed vertices, by step.
        std::vector<std::pair<const CaVeOutputTrackNode*, double>> energies;
    };
    Cache& sums(int i) const;
    double recordWord(int i, int word) const;

    const RPT_COLLISION_VEH* table_ = nullptr;
    const CaVeOutputTrackManager* steps_ = nullptr;
    const VeGeometry* mesh_ = nullptr;
    const CaVeDataNode* vehicle_ = nullptr;
    int32_t eventId_ = 0;
    mutable std::vector<Cache> cache_;
};

}  // namespace dsimpulse
