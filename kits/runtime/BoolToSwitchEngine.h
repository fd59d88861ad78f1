#pragma once
// An on/off integer as a switch index: 1 shows the first child (0), anything else nothing (-1).
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFInt32.h>

class BoolToSwitchEngine : public SoEngine {
    SO_ENGINE_HEADER(BoolToSwitchEngine);

public:
    SoSFInt32 input;
    SoEngineOutput output; // SoSFInt32

    static void initClass();
    BoolToSwitchEngine();

protected:
    ~BoolToSwitchEngine() override;
    void evaluate() override;
};
