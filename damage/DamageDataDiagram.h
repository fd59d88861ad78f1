#pragma once
// The top view of the damage data dialog as a scene: the vehicle's extent rectangle with its X
// and Y axes from the centre of gravity, the principal direction of force as an arrow ending at
// the impulse centre, and the crush profile (the crushed line and a bar from each undamaged
// station to its crushed point). Front up, in the diagram units of damageprofile::toDiagram; an
// orthographic camera looks down on it.
#include "damage/DamageProfileEditor.h"

class SoCoordinate3;
class SoGroup;
class SoOrthographicCamera;
class SoRotationXYZ;
class SoSeparator;
class SoTranslation;

class DamageDataDiagram {
public:
    DamageDataDiagram();
    ~DamageDataDiagram();
    DamageDataDiagram(const DamageDataDiagram&) = delete;
    DamageDataDiagram& operator=(const DamageDataDiagram&) = delete;

    // The scene the render area shows (held by the diagram).
    SoSeparator* root() const { return root_; }

    // The camera, light, colour, outline and axes for the vehicle; the arrow and profile are
    // dropped (drawn again by the calls below).
    void build(const CdcVehicleData& vehicle);
    // The arrow at the record's impulse centre turned by its PDOF: made once, moved afterwards.
    void showPdofArrow(const VehicleDamageData& record, const CdcVehicleData& vehicle);
    bool hasPdofArrow() const { return arrow_ != nullptr; }
    // The profile drawn afresh (nothing for no side).
    void drawCrushProfile(const VehicleDamageData& record, const CdcVehicleData& vehicle,
                          damageprofile::DamagedSide side);
    // Everything removed (no damage).
    void clear();

    // The camera made to show the whole drawing in a render area of the shape (width over
    // height): the extents (740 up, 380 across) with the axis arrows and their labels beyond the
    // front and right.
    void fitTo(float aspect);
    float cameraHeight() const;

private:
    SoSeparator* root_ = nullptr;
    // Not a separator: its camera, light and colour reach the arrow and the profile after it.
    SoGroup* base_ = nullptr;
    SoOrthographicCamera* camera_ = nullptr;
    float aspect_ = 1.0f;
    SoSeparator* arrow_ = nullptr;
    SoTranslation* arrowAt_ = nullptr;
    SoRotationXYZ* arrowTurn_ = nullptr;
    SoSeparator* profile_ = nullptr;
};
