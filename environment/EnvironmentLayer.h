#pragma once
// The environment's dialogs in the program: the layer that opens the environment information,
// overlays and terrain material dialogs, the signal starts of an event or a playback window, the
// background image tool and the traffic signal editor with its light panel. The only file of the
// folder that knows the shell: its dialogs see the case's environment through the lookups it
// gives them. The modeless windows close when the case goes.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EnvironmentDialogs.h"

#include <QPointer>

class CImageToolDlg;
class CSignalLightPropertiesDlg;
class CTrafficSignalEditorDlg;
class EnvironmentModel;
class PickableSignalKit;
class ShellServices;

class EnvironmentLayer : public DialogLayer,
                         public EnvironmentInfoDialog,
                         public OverlaysDialog,
                         public TerrainMaterialDialog,
                         public EventSignalsDialog,
                         public PlaybackSignalsDialog,
                         public ImageToolDialog,
                         public SignalEditorDialog,
                         public SignalHeadDialog {
public:
    // shell: the shell whose environment the image tool and the signal editor work on (none:
    // they are not offered).
    explicit EnvironmentLayer(ShellServices* shell);
    ~EnvironmentLayer() override;

    // The image tool, the signal editor and its light panel close: what they show goes.
    void caseClosing() override;
    // The signal editor and its light panel close when the view leaves Environment mode.
    void hideModeToolWindows() override;

    bool environmentInfo(QWidget* parent, EnInfo& info, bool newEnvironment, bool& terrainChanged, bool& skyChanged,
                         const EnvironmentInfoServices& services) override;
    bool overlays(QWidget* parent, OverlayList& overlays, bool hasBackgroundImage) override;
    bool terrainMaterial(QWidget* parent, MaterialProperties& material) override;
    bool eventSignals(QWidget* parent, CalcNode& event, TrafficSignalTable& table) override;
    bool playbackSignals(QWidget* parent, EventSignal& start, TrafficSignalTable& table) override;
    void imageTool(QWidget* parent) override;
    void signalEditor(QWidget* parent, int32_t signalId) override;
    bool signalHead(QWidget* parent, const SignalHeadRequest& request) override;

    // The open windows, if any.
    CImageToolDlg* openImageTool() const;
    CTrafficSignalEditorDlg* openSignalEditor() const;
    CSignalLightPropertiesDlg* openLightPanel() const;

private:
    void closeWindows();
    // The signal editor on the signal; placement (may be null): where the head stands.
    void openSignalEditor(QWidget* parent, int32_t signalId, const SignalHeadRequest* placement);

    ShellServices* shell_ = nullptr;
    QPointer<CImageToolDlg> imageTool_;
    QPointer<CTrafficSignalEditorDlg> signalEditor_;
    QPointer<CSignalLightPropertiesDlg> lightPanel_;
};

// The head in the environment's scene (or, while the 3-D editor edits it, among the editor's
// objects) that carries the signal's id; null when there is none.
PickableSignalKit* signalHeadOf(EnvironmentModel* environment, int32_t signalId);

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installEnvironmentDialogs();
void removeEnvironmentDialogs();
