#pragma once
// The rules of the TORVEX collision-mesh options, the vehicle mesh and the surface information
// options: what each dialog shows of its record, which controls are enabled, and what OK stores.
// Tested without windows; the dialogs (CTorvexOptionsDlg, CVehicleMeshDlg, CGetSurfaceInfoDlg)
// are thin views over them.
#include "calc/records/CalcInfo.h"
#include "calc/records/VehicleCalcRecords.h"

#include <string>
#include <vector>

class CalcNode;

// ---- TORVEX options
// TorvexOptions.param44 is the pair-value mode (which per-partner value the vehicle mesh edits).
int32_t torvexPairValueMode(const TorvexOptions& options);

// The TORVEX times a new event shows until the TORVEX intervals were applied once.
constexpr float kTorvexTrajectoryStep = 0.001f;
constexpr float kTorvexOutputInterval = 0.02f;

struct TorvexDialogState {
    bool use = false;
    bool includeEnvironment = false;
    bool forceXYPlane = false;
    int version = -1;    // 0 "Version 3", 1 "Version 4", -1 none
    int search = -1;     // 0 "Automatic", 1 "Set Box Size", -1 none
    int smoothing = -1;  // 0 "Version 1", 1 "Version 2", -1 none
    bool useIntervals = false;  // "Use TORVEX Time Intervals" (the user setting)
    float boxSize = 0.0f;       // program units
    float trajectoryStep = 0.0f;
    float outputInterval = 0.0f;
};

TorvexDialogState shownTorvexOptions(const TorvexOptions& options, const SimulationControls& controls,
                                     bool useIntervalsSetting);
bool torvexBoxSizeEnabled(const TorvexDialogState& state);
bool torvexTimesEnabled(const TorvexDialogState& state);
// Which of the three values OK checks: the box size with "Set Box Size", the times with both
// "Use TORVEX" and the time check box.
bool torvexChecksBoxSize(const TorvexDialogState& state);
bool torvexChecksTimes(const TorvexDialogState& state);

struct TorvexOkResult {
    TorvexOptions options;     // the working copy the view copies into the event
    bool writeTimes = false;   // the times go into the event's simulation controls
    float trajectoryStep = 0.0f;
    float outputInterval = 0.0f;
    int userSetting = -1;      // the new "use TORVEX intervals" setting; -1 unchanged
};
TorvexOkResult torvexOk(const TorvexDialogState& state, const TorvexOptions& working);

// ---- Vehicle mesh
// Which pair value the dialog edits: 0 restitution, 1 relaxation length, -1 none. Modes other
// than 1 and 2 (a damaged or foreign file) count as none.
int meshPairIndex(int32_t pairValueMode);
const char* meshPairKey(int pairIndex);

// The partners of a vehicle: the event's other calculation vehicles with their positions in the
// event's list, then the environment at the position after the last vehicle. Positions past the
// record's table (an event of more than 20 vehicles) are left out.
struct MeshPartner {
    std::string name;
    int position = 0;
};
constexpr int kMeshPartnerEntries = 21;
std::vector<MeshPartner> meshPartners(const std::vector<std::pair<int32_t, std::string>>& eventVehicles,
                                      int32_t vehicleId, const std::string& environmentName);

// ---- Surface information
struct SurfaceInfoState {
    int method = -1;     // the checked method button, -1 none
    int direction = -1;  // the checked direction button, -1 none
    float zLimit = 0.0f; // program units
};
SurfaceInfoState shownSurfaceInfo(const SurfaceInfoOptions& options);
bool surfaceZEnabled(const SurfaceInfoState& state);
// OK: the method and direction of the checked buttons (none: 3, 2), the z limit only with
// "Z Component".
void storeSurfaceInfo(const SurfaceInfoState& state, SurfaceInfoOptions& options);
