#pragma once
// The Set-up menu and the event's options of the Options and Set-up menus: each command opens
// a dialog of another subsystem (through the view's dialog registry) for the current event and
// the object chosen in it, hands it the records it edits, and after OK marks the case modified
// and the event as needing recalculation with the reason's text. A few do more (vehicle mesh,
// payload, simulation controls). Also the two helpers that give a new event its defaults.
#include "calc/records/CalcInfo.h"

#include <cstdint>
#include <string>

class CVELDRAView;
class CalcNode;
enum class CalcOptionsDialog;

// The options dialog of a method name (exact, case-sensitive); false for a name without one.
bool calcOptionsDialogOf(const std::string& methodName, CalcOptionsDialog& dialog);

// After an OK on a vehicle's mesh dialog: every other vehicle of the event takes, in its entry
// for this vehicle, this vehicle's entry for it, so each pair holds the same settings both ways.
void shareVehicleMeshEntries(CalcNode& event, int32_t vehicleId);

// A new event's step defaults: the trajectory step 0.0025 for a three-dimensional method, else
// 0.02; with humans an output interval of 0.005 and a maximum time of 0.25.
void setNewEventStepDefaults(CalcNode& event);
// A new event's contact table: with a method that takes contacts, one interaction per unordered
// pair of its objects, each object with itself included (n (n + 1) / 2).
void initNewEventContacts(CalcNode& event);

class SetupCommands {
public:
    explicit SetupCommands(CVELDRAView& view);
    void registerCommands();

    void OnEventsetupPositionvelocity();
    void OnSetupDriverControls();
    void OnSetupDamageProfiles();
    void OnSetupCollisionPulse();
    void OnSetupVehicleMesh();
    void OnSetupPayload();
    void OnSetupWheels();
    void OnSetupAccelerometers();
    void OnSetupContacts();
    void OnSetupAirbags();
    void OnSetupBelts();
    void OnSetupSignals();

    void OnOptionsCalculationOptions();
    void OnOptionsCollisionMesh();
    void OnOptionsGetSurfaceInfo();
    void OnOptionsShowPath();
    void OnOptionsSimulationControls();
    void OnOptionsPlayback();
    void OnViewOverlays();
    void OnViewSetCamera();

    // The view's own copy of the simulation controls, held while the event is calculated.

private:
    // The status text while a dialog runs; cleared afterwards.
    class StatusText;
    // OK of a set-up dialog: the case modified, the event marked with the reason's text.
    void markEdited(CalcNode& event, const char* reasonKey);
    void markCaseModified();

    CVELDRAView& view_;
};
