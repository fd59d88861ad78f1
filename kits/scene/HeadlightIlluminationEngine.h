#pragma once
// Drives one vehicle light bulb kit: on while the light's switch shows a child, placed with the
// matrix of the vehicle's body (the path down to its first VehicleBodyKit, or the whole path).
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFInt32.h>

class SoPath;

class HeadlightIlluminationEngine : public SoEngine {
    SO_ENGINE_HEADER(HeadlightIlluminationEngine);

public:
    SoSFInt32 inputSwitchSetting;
    SoEngineOutput lightIsOn;     // SoSFInt32: 1 on, 0 off
    SoEngineOutput bulbTransform; // SoSFMatrix

    static void initClass();
    HeadlightIlluminationEngine();

    // The path from the scene root to the vehicle's attach point; held while the engine holds it.
    void setBulbPath(SoPath* path);
    SoPath* bulbPath() const { return bulbPath_; }

protected:
    ~HeadlightIlluminationEngine() override;
    void evaluate() override;

private:
    SoPath* bulbPath_ = nullptr;
};
