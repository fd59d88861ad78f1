#pragma once
// One lamp of a traffic-signal head: its lens in three versions (dark, lit in the primary colour
// and shape, lit in the secondary), a dark back disc, and an optional hood and louvers, built at
// unit size in the head's frame (lens facing +x, -z up, -y to the viewer's right) and scaled to
// the lamp's diameter. A switch shows one version: set directly, or driven by a
// SignalLightEngine. The lamp's settings from the signal record travel with it in fields.
#include "model/records/SignalTable.h"

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class SignalLightEngine;
class SoSeparator;

// A lamp state as a switch child: 0 off, 1 primary, 2 secondary; anything else -1 (nothing).
int signalStateToChild(int state);

class SignalLightKit : public SoBaseKit {
    SO_KIT_HEADER(SignalLightKit);
    SO_KIT_CATALOG_ENTRY_HEADER(slkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(slkLocation);
    SO_KIT_CATALOG_ENTRY_HEADER(slkScale);
    SO_KIT_CATALOG_ENTRY_HEADER(slkGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(slkStateSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(slkStateOffGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(slkState0Geom);
    SO_KIT_CATALOG_ENTRY_HEADER(slkState1Geom);
    SO_KIT_CATALOG_ENTRY_HEADER(slkBackground);
    SO_KIT_CATALOG_ENTRY_HEADER(slkHood);
    SO_KIT_CATALOG_ENTRY_HEADER(slkLouvers);

public:
    SoSFInt32 slkLightNum;
    SoSFInt32 slkSecondaryIsActive;
    SoSFInt32 slkShapePrimary;
    SoSFInt32 slkShapeSecondary;
    SoSFFloat slkLightDiam;
    SoSFInt32 slkColorPrimary;
    SoSFInt32 slkColorSecondary;
    SoSFFloat slkStartTimePrimary;
    SoSFFloat slkStartTimeSecondary;
    SoSFFloat slkDurationPrimary;
    SoSFFloat slkDurationSecondary;
    SoSFInt32 slkHasHood;
    SoSFInt32 slkHasLouvers;
    SoSFFloat slkLouverAngle;
    SoSFInt32 slkIsBlinkerPrimary;
    SoSFInt32 slkIsBlinkerSecondary;
    SoSFFloat slkBlinkerCycleTimePrimary;
    SoSFFloat slkBlinkerCycleTimeSecondary;
    SoSFFloat slkBlinkerCycleOnTimePrimary;
    SoSFFloat slkBlinkerCycleOnTimeSecondary;

    static void initClass();
    SignalLightKit();

    // The lamp of light slot n (0-11; others change nothing).
    void buildFromSignal(const TrafficSignal& signal, int n);
    // The fields into light slot n, when n is this lamp's number (0-11).
    void exportToSignal(TrafficSignal& signal, int n);
    void setLocation(float x, float y, float z);
    void setState(int state);
    // The state switch follows the engine's output.
    void connectStateEngine(SignalLightEngine* engine);
    int shownChild();

protected:
    ~SignalLightKit() override;

private:
    void importFromSignal(const TrafficSignal& signal, int n);
};
