#pragma once
// What the vehicle kits need of the human figures that ride in a vehicle: the human kits belong
// to the scene kits, a layer above the vehicle kits, so the vehicle kits reach them through this
// interface. The scene layer installs its implementation when it registers the kit classes;
// until then no figure is found and nothing is animated.
class SoBaseKit;
class SoNode;
class SoSFFloat;

class OccupantFigures {
public:
    virtual ~OccupantFigures() = default;
    // The hierarchy kit of one segment (id 0-14) of a human kit; null when there is none or the
    // node is no human kit.
    virtual SoBaseKit* segmentLevel(SoNode* humanKit, int segment) const = 0;
    // Connects the figure's animation engines to the time field; empties their keys.
    virtual void connectAnimation(SoNode* humanKit, SoSFFloat* time) const = 0;
    virtual void clearAnimation(SoNode* humanKit) const = 0;
};

// The installed figures; null until the scene layer installs them.
const OccupantFigures* occupantFigures();
void setOccupantFigures(const OccupantFigures* figures);
