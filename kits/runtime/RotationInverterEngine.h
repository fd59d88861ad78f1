#pragma once
// The inverse of a rotation: the same axis, the angle negated. No code creates one; scene
// files name it by its type name.
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFRotation.h>

class RotationInverterEngine : public SoEngine {
    SO_ENGINE_HEADER(RotationInverterEngine);

public:
    SoSFRotation input;
    SoEngineOutput output; // SoSFRotation

    static void initClass();
    RotationInverterEngine();

protected:
    ~RotationInverterEngine() override;
    void evaluate() override;
};
