#include "environment/EnvironmentDialogs.h"

#include "environment/CEnvInfoDlg.h"
#include "environment/CEnvironmentMaterialProperties.h"
#include "environment/COverlaysDlg.h"
#include "environment/CEventSignalsSetupDlg.h"
#include "calc/CalcNode.h"

#include <utility>

EnvironmentDialogs::EnvironmentDialogs(std::unique_ptr<DialogFactory> beneath)
    : ForwardingDialogFactory(std::move(beneath))
{
}

bool EnvironmentDialogs::environmentInfo(QWidget* parent, EnInfo& info, bool newEnvironment, bool& terrainChanged,
                                         bool& skyChanged, const EnvironmentInfoServices& services)
{
    CEnvInfoDlg dialog(info, !newEnvironment, services, parent);
    dialog.terrainChanged = terrainChanged;
    dialog.backgroundChanged = skyChanged;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    terrainChanged = dialog.terrainChanged;
    skyChanged = dialog.backgroundChanged;
    return true;
}

bool EnvironmentDialogs::overlays(QWidget* parent, OverlayList& overlays, bool hasBackgroundImage)
{
    COverlaysDlg dialog(overlays, hasBackgroundImage, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool EnvironmentDialogs::terrainMaterial(QWidget* parent, MaterialProperties& material)
{
    CEnvironmentMaterialProperties dialog(material, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool EnvironmentDialogs::eventSignals(QWidget* parent, CalcNode& event, TrafficSignalTable& table)
{
    // An event made before its environment had signals has no record yet: the dialog edits a
    // new one, which joins the event on OK.
    std::vector<EventSignal> own;
    std::vector<EventSignal>& records = event.signals.empty() ? own : event.signals;
    if (records.empty())
        records.emplace_back();
    CEventSignalsSetupDlg dialog(parent);
    dialog.setSignalStarts(static_cast<int>(records.size()), records.data(), &table);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!own.empty())
        event.signals = own;
    return true;
}

bool EnvironmentDialogs::provides(DialogKind dialog) const
{
    return dialog == DialogKind::Overlays || dialog == DialogKind::EventSignals ||
           ForwardingDialogFactory::provides(dialog);
}

void installEnvironmentDialogs()
{
    addProgramDialogLayer("environment", [](CVELDRAView&, std::unique_ptr<DialogFactory> beneath) {
        return std::make_unique<EnvironmentDialogs>(std::move(beneath));
    });
}
