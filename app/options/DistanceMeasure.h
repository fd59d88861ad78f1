#pragma once
// The rules of the distance tool without its window: the markers it places (through a small
// interface, so the view's marker kit, a plain list or a test fake can hold them), which marker
// a click moves, and the arithmetic of the line from the "from" point to the "to" point.
// Points are in program units, angles in radians.
#include <vector>

struct DistancePoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline bool operator==(const DistancePoint& a, const DistancePoint& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The marker spheres of the view: marker 0 is the "from" point, marker 1 the "to" point.
class DistanceMarkers {
public:
    virtual ~DistanceMarkers() = default;
    virtual int getNumMarkers() const = 0;
    // The zero point for an index outside the list.
    virtual DistancePoint getMarkerPosition(int index) const = 0;
    // Ignored for an index outside the list.
    virtual void setMarkerPosition(int index, const DistancePoint& point) = 0;
    virtual void addMarker(const DistancePoint& point) = 0;
    // Colours a marker green (highlighted) or red.
    virtual void highlightMarker(int index) = 0;
    virtual void unhighlightMarker(int index) = 0;
    virtual void removeAllMarkers() = 0;
};

// Markers held in a plain list with their colours.
class MarkerList : public DistanceMarkers {
public:
    enum class Colour { None, Green, Red };

    int getNumMarkers() const override { return static_cast<int>(points_.size()); }
    DistancePoint getMarkerPosition(int index) const override;
    void setMarkerPosition(int index, const DistancePoint& point) override;
    void addMarker(const DistancePoint& point) override;
    void highlightMarker(int index) override;
    void unhighlightMarker(int index) override;
    void removeAllMarkers() override;
    Colour colour(int index) const;

private:
    bool inList(int index) const { return index >= 0 && index < getNumMarkers(); }
    std::vector<DistancePoint> points_;
    std::vector<Colour> colours_;
};

// The line from one point to another.
struct DistanceResult {
    float dx = 0.0f;
    float dy = 0.0f;
    float dz = 0.0f;
    float total = 0.0f;
    float azimuth = 0.0f;  // atan2(dy, dx)
    float zenith = 0.0f;   // above the x-y plane
};
DistanceResult measureDistance(const DistancePoint& from, const DistancePoint& to);

// A mouse event as the view's markers kit picked it.
struct MarkerPick {
    enum class Kind { Press, Release, Other };
    Kind kind = Kind::Other;
    bool picked = false;       // the ray hit something
    DistancePoint point;       // where, in scene coordinates
    int markerIndex = -1;      // the marker hit, -1 for none
};

class DistanceToolRules {
public:
    // The marker being dragged; -1 when none.
    int currentMarker = -1;

    // Handles one mouse event; true when the tool consumed it (the selection then leaves it
    // alone). changed tells that markers moved or were added, so the display needs a refresh.
    bool handlePick(DistanceMarkers& markers, const MarkerPick& pick, bool& changed);

    // The marker a press on empty space moves: with fewer than two markers a new one (the
    // count); with two or more marker 1 when the point is strictly nearer to it than to marker 0
    // (marker 0 when the two lie on the same spot).
    static int targetMarker(const DistanceMarkers& markers, const DistancePoint& point);

    // Puts the markers at typed points: none yet, both added; one, it moves and "to" is added;
    // two, both move; more than two, none moves. Marker 0 is green, marker 1 red.
    static void applyPoints(DistanceMarkers& markers, const DistancePoint& from, const DistancePoint& to);
};

// The points the display shows: marker 0 and marker 1, the origin for a missing one.
DistancePoint markerOrOrigin(const DistanceMarkers& markers, int index);
