#pragma once
// One light of a vehicle as a spot light of the scene: placed by the vehicle's (attach point's)
// matrix and the light's position in the vehicle, pointing its own way, switched by the light's
// state. The transforms stay inside the kit; the light shines on everything after it.
#include <Inventor/SbLinear.h>
#include <Inventor/SbString.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class SoBase;

class TransformedLightbulbKit : public SoBaseKit {
    SO_KIT_HEADER(TransformedLightbulbKit);
    SO_KIT_CATALOG_ENTRY_HEADER(topSep);
    SO_KIT_CATALOG_ENTRY_HEADER(lightTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(lightPosInVehicleTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(lightItself);
    SO_KIT_CATALOG_ENTRY_HEADER(positionMarker);
    SO_KIT_CATALOG_ENTRY_HEADER(bulbLabelNode);

public:
    static void initClass();
    TransformedLightbulbKit();

    // The label becomes "ref_from_tag_" followed by the id.
    void setLightLabel(const SbString& id);
    const SbString& lightId() const { return lightId_; }
    void setPositionInVehicle(const SbVec3f& position);
    // +x turned about y by a1, then about z by a0, then by the matrix as a direction.
    void setDirection(const float& a0, const float& a1, const SbMatrix& matrix);
    void setColor(float red, float green, float blue);
    void setIntensity(float intensity);
    void setCutOffAngle(float radians);
    void setDropOffRate(float rate);
    void setOn(bool on);
    bool isOn() const { return on_; }
    // Holds the path (or any scene-graph object) to the light's switch; null lets go.
    void setLightPath(SoBase* path);
    SoBase* lightPath() const { return lightPath_; }

protected:
    ~TransformedLightbulbKit() override;

private:
    SbString lightId_{"noID"};
    bool on_ = false;
    SoBase* lightPath_ = nullptr;
};
