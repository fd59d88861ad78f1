#pragma once
// The dialogs of environment editing (environment/): the environment information, its overlays
// and terrain materials, the signal starts of an event or a playback, and the modeless image
// tool and traffic signal editor.
#include <cstdint>
#include <functional>
#include <string>

class CMyArr;
class CalcNode;
class EnInfo;
class OverlayList;
class QWidget;
class TrafficSignalTable;
struct EventSignal;
struct MaterialProperties;

// What the environment information dialog needs of the program around it.
struct EnvironmentInfoServices {
    // The location database of the document (the location page offers and updates it).
    CMyArr* locations = nullptr;
    // The main viewer's background colour now, and how to set it (the sky colour is previewed
    // there while the colour editor is open; Cancel puts this colour back).
    float viewerBackground[3] = {0, 0, 0};
    std::function<void(const float rgb[3])> setViewerBackground;
    // Writes the environment's scene to a file (terrain Save As...); 0 on success.
    std::function<int(const std::string& path)> exportScene;
    // An existing environment is edited ("Use As Default" boxes stay disabled).
    bool editExisting = false;
    // The drawing translator (empty: drawconv in the translator's folder). A DWG drawing is read
    // through the translator's DWG bridge, which needs node and the bridge script beside it.
    std::string drawingTranslator;
    // The environment has a geometry file loaded (Save As... needs a scene to write).
    bool hasGeometry = false;
};

// The environment information on a record; the two outputs say what changed (preset by the
// caller, only ever set by the dialog).
class EnvironmentInfoDialog {
public:
    virtual ~EnvironmentInfoDialog() = default;
    virtual bool environmentInfo(QWidget* parent, EnInfo& info, bool newEnvironment, bool& terrainChanged,
                                 bool& skyChanged, const EnvironmentInfoServices& services) = 0;
};

// Options > Overlays: the environment's overlays; hasBackgroundImage enables the backdrop's box.
class OverlaysDialog {
public:
    virtual ~OverlaysDialog() = default;
    virtual bool overlays(QWidget* parent, OverlayList& overlays, bool hasBackgroundImage) = 0;
};

// The material of a terrain surface, edited in place (New, Open..., Save As... and Apply change
// it at once; OK the rest). The 3-D editor's object attributes open it.
class TerrainMaterialDialog {
public:
    virtual ~TerrainMaterialDialog() = default;
    virtual bool terrainMaterial(QWidget* parent, MaterialProperties& material) = 0;
};

// Set-up > Signals: the event's signal list against the environment's signal table.
class EventSignalsDialog {
public:
    virtual ~EventSignalsDialog() = default;
    virtual bool eventSignals(QWidget* parent, CalcNode& event, TrafficSignalTable& table) = 0;
};

// A playback window's own signal start (its "Traffic Signals..." button) against the
// environment's signal table; written only on OK.
class PlaybackSignalsDialog {
public:
    virtual ~PlaybackSignalsDialog() = default;
    virtual bool playbackSignals(QWidget* parent, EventSignal& start, TrafficSignalTable& table) = 0;
};

// The image tool of the case's environment (modeless): opened or brought to the front.
class ImageToolDialog {
public:
    virtual ~ImageToolDialog() = default;
    virtual void imageTool(QWidget* parent) = 0;
};

// The traffic signal editor and its light panel (modeless) on the signal of the case's
// environment with the id; its head in the environment's scene carries the same id. Apply writes
// the signal and rebuilds the head; both are looked up again at each use.
class SignalEditorDialog {
public:
    virtual ~SignalEditorDialog() = default;
    virtual void signalEditor(QWidget* parent, int32_t signalId) = 0;
};

// The traffic signal editor as the 3-D editor's dialog of a signal head: shown on the head's
// signal (as signalEditor shows it), hidden, or told that the 3-D editor moved or turned the head
// (program axes and units; the rotation's angles as yaw, pitch, roll), which the open editor on
// that signal then shows. While the 3-D editor is open the signal editor finds the head among its
// objects. The answer: the signal editor is shown on that signal.
struct SignalHeadRequest {
    enum Action { Show, Hide, Moved };
    Action action = Show;
    int32_t signalId = -1;
    bool hasPosition = false;
    float position[3] = {0, 0, 0};
    bool hasRotation = false;
    float yawPitchRoll[3] = {0, 0, 0};
};
class SignalHeadDialog {
public:
    virtual ~SignalHeadDialog() = default;
    virtual bool signalHead(QWidget* parent, const SignalHeadRequest& request) = 0;
};
