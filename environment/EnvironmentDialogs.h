#pragma once
// The dialogs of environment editing in the program: the layer of the program's dialog factory
// that opens the environment information, overlays and terrain material dialogs, the event
// traffic signal set-up and the background image tool.
#include "app/ForwardingDialogFactory.h"

#include <QPointer>

#include <memory>

class CImageToolDlg;
class CSignalLightPropertiesDlg;
class CTrafficSignalEditorDlg;
class CVELDRAView;

class EnvironmentDialogs : public ForwardingDialogFactory {
public:
    // view: the view whose environment the image tool calibrates (none: the tool is not offered).
    explicit EnvironmentDialogs(std::unique_ptr<DialogFactory> beneath, CVELDRAView* view = nullptr);
    ~EnvironmentDialogs() override;

    bool environmentInfo(QWidget* parent, EnInfo& info, bool newEnvironment, bool& terrainChanged, bool& skyChanged,
                         const EnvironmentInfoServices& services) override;
    bool overlays(QWidget* parent, OverlayList& overlays, bool hasBackgroundImage) override;
    bool terrainMaterial(QWidget* parent, MaterialProperties& material) override;
    bool eventSignals(QWidget* parent, CalcNode& event, TrafficSignalTable& table) override;
    bool playbackSignals(QWidget* parent, EventSignal& start, TrafficSignalTable& table) override;
    void imageTool(QWidget* parent) override;
    void signalEditor(QWidget* parent, TrafficSignalTable& table, TrafficSignal& signal,
                      PickableSignalKit* kit) override;
    bool provides(DialogKind dialog) const override;
    // The signal editor and its light panel close when the view leaves Environment mode.
    void hideModeToolWindows() override;

    // The open image tool, if any.
    CImageToolDlg* openImageTool() const;
    CTrafficSignalEditorDlg* openSignalEditor() const;
    CSignalLightPropertiesDlg* openLightPanel() const;

private:
    CVELDRAView* view_ = nullptr;
    QPointer<CImageToolDlg> imageTool_;
    QPointer<CTrafficSignalEditorDlg> signalEditor_;
    QPointer<CSignalLightPropertiesDlg> lightPanel_;
};

// Adds the layer to the program's dialog factory (the program calls it once at start-up).
void installEnvironmentDialogs();
