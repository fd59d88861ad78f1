#pragma once
// The impulse quantities of one vehicle at a time, from its collision-impulse table and its
// output steps: which impulse a time falls in, the delta-V (the total acceleration integrated over
// the impulse's window), the impact force and moment at a time, the principal direction of force
// and the force-weighted centre of the impulse's deformed vertices. Times in seconds; an impulse
// index below 0, or no table, gives 0 (zeros).
#include <Inventor/SbVec3f.h>

#include <string>

class CaVeOutputTrackManager;
class RPT_COLLISION_VEH;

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

class ImpulseData {
public:
    ImpulseData(const RPT_COLLISION_VEH* table, const CaVeOutputTrackManager* steps) : table_(table), steps_(steps) {}

    // The number of impulses, 0..10 whatever the table's count says.
    int count() const;
    double startTime(int i) const;
    double endTime(int i) const;
    bool inWindow(double t, int i) const;
    // The first impulse whose window holds t; -1 when none.
    int impulseAt(double t) const;
    // The impulse's deformation code; "None" for no impulse, "error" without a table.
    std::string cdcText(int i) const;
    bool isImpulseVertex(int vertex, int i) const;

    double deltaVTotal(double t, int i) const;
    SbVec3f force(double t, int i) const;
    double moment(double t, int i, int k) const;
    // (azimuth, zenith) of the largest force of the impulse up to and at t; (0, 0) without force.
    void pdofAngles(double t, int i, float angles[2]) const;
    SbVec3f impulseCenter(double t, int i) const;

private:
    const RPT_COLLISION_VEH* table_;
    const CaVeOutputTrackManager* steps_;
};

}  // namespace dsimpulse
