#pragma once
// Drives the state switch of one traffic-signal lamp: off, primary or secondary, from the
// signal's timing at the global time, shifted by the signal start time of the event or playback
// the lamp is shown in (given when the engine is attached to the scene that shows it).
#include <Inventor/SbName.h>
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>

#include <cstdint>

class SignalLightEngine : public SoEngine {
    SO_ENGINE_HEADER(SignalLightEngine);

public:
    SoSFFloat inputTime;
    SoSFInt32 inputTestingLights; // not read: a change re-evaluates
    SoSFInt32 inputMode;          // not read: a change re-evaluates
    SoEngineOutput whichChild;    // SoSFInt32: 0 off, 1 primary, 2 secondary, -1 none

    static void initClass();
    SignalLightEngine();

    // The inputs from "time", "vehicleModeTestingLights" and "qelMode".
    void connectInputs();
    void setEnabled(int enabled) { enabled_ = enabled; }
    // The lamp's light name ("S:<signal>_L:<light>_").
    void setSignalName(const SbName& name) { signalName_ = name; }
    // Where the signal cycles start: an event's or a playback's signal start record
    // (KitHost::EventSignals or PlaybackSignals, and its id); id 0: no shift.
    void setTimeSource(int kind, int32_t id);
    const SbName& signalName() const { return signalName_; }
    int timeSourceKind() const { return sourceKind_; }
    int32_t timeSourceId() const { return sourceId_; }

protected:
    ~SignalLightEngine() override;
    void evaluate() override;

private:
    int enabled_ = 1;
    SbName signalName_;
    int sourceKind_ = 0;
    int32_t sourceId_ = 0;
};
