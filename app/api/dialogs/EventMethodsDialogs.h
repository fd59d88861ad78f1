#pragma once
// The dialogs of event management and the calculation-method options (events/methods).
#include <cstdint>

class CalcManager;
class CalcNode;
class EventObjectsWindow;
class HumanManager;
class QWidget;
class VehicleManager;
struct CaMeshData;
struct SimulationControls;
struct SurfaceInfoOptions;
struct TorvexOptions;

// The event information: on OK the event holds its method, name and objects.
class EventInfoDialog {
public:
    virtual ~EventInfoDialog() = default;
    virtual bool eventInfo(QWidget* parent, HumanManager& humans, VehicleManager& vehicles, CalcNode& event,
                           bool edit) = 0;
};

// The copy of the current event: on OK the copy is in the events as the current event.
class CopyEventDialog {
public:
    virtual ~CopyEventDialog() = default;
    virtual bool copyEvent(QWidget* parent, CalcManager& events) = 0;
};

// The event objects window (modeless, a child of parent, which destroys it); null when it
// cannot be made.
class EventObjectsTreeDialog {
public:
    virtual ~EventObjectsTreeDialog() = default;
    virtual EventObjectsWindow* eventObjectsTree(QWidget* parent) = 0;
};

// Options > Simulation Controls.
class SimulationControlsDialog {
public:
    virtual ~SimulationControlsDialog() = default;
    virtual bool simulationControls(QWidget* parent, SimulationControls& controls) = 0;
};

// The calculation-options dialogs, one per method family, chosen by the event's method name.
enum class CalcOptionsDialog {
    Mordex,
    Brunik,
    Talvec,
    TalvecFour,
    Solpar,
    Dowrin,
    Faxelt,
    Ravlin,
    Vusk,
    Qoj,
    Grimel,
};

// Options > Calculation Options: the options dialog of a method family; each reads the current
// event itself. Grimel's dialog also edits the event's download-file text and the options word.
class CalculationOptionsDialog {
public:
    virtual ~CalculationOptionsDialog() = default;
    virtual bool calculationOptions(QWidget* parent, CalcOptionsDialog dialog, CalcNode& event) = 0;
};

// The TORVEX options, the vehicle mesh of the view's selected vehicle (edited in place) and the
// surface information options of the current event.
class TorvexOptionsDialog {
public:
    virtual ~TorvexOptionsDialog() = default;
    virtual bool torvexOptions(QWidget* parent, CalcNode& event, TorvexOptions& options) = 0;
};
class VehicleMeshDialog {
public:
    virtual ~VehicleMeshDialog() = default;
    virtual bool vehicleMesh(QWidget* parent, CaMeshData& mesh) = 0;
};
class SurfaceInfoDialog {
public:
    virtual ~SurfaceInfoDialog() = default;
    virtual bool surfaceInfo(QWidget* parent, SurfaceInfoOptions& options) = 0;
};
