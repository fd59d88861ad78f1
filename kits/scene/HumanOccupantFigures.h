#pragma once
// The human kits as the vehicle kits see their occupants (the vehicle kits' OccupantFigures),
// installed by the class registry.
#include "kits/vehicle/OccupantFigures.h"

class HumanOccupantFigures : public OccupantFigures {
public:
    SoBaseKit* segmentLevel(SoNode* humanKit, int segment) const override;
    void connectAnimation(SoNode* humanKit, SoSFFloat* time) const override;
    void clearAnimation(SoNode* humanKit) const override;
};

// The one instance the registry installs.
const OccupantFigures& humanOccupantFigures();
