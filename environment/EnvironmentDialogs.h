#pragma once
// The dialogs of environment editing in the program: the layer of the program's dialog factory
// that opens the environment information, overlays and terrain material dialogs, the event
// traffic signal set-up and the background image tool.
#include "app/ForwardingDialogFactory.h"

#include <memory>

class EnvironmentDialogs : public ForwardingDialogFactory {
public:
    explicit EnvironmentDialogs(std::unique_ptr<DialogFactory> beneath);

    bool environmentInfo(QWidget* parent, EnInfo& info, bool newEnvironment, bool& terrainChanged, bool& skyChanged,
                         const EnvironmentInfoServices& services) override;
    bool overlays(QWidget* parent, OverlayList& overlays, bool hasBackgroundImage) override;
    bool terrainMaterial(QWidget* parent, MaterialProperties& material) override;
    bool eventSignals(QWidget* parent, CalcNode& event, TrafficSignalTable& table) override;
    bool provides(DialogKind dialog) const override;
};

// Adds the layer to the program's dialog factory (the program calls it once at start-up).
void installEnvironmentDialogs();
