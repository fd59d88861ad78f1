/*
 * Opens the environment's dialogs as one layer over another dialog factory. The modal ones are
 * built on the stack, run with exec and report OK as true. The image tool and the signal editor
 * with its light panel are modeless: they live on the heap, outlast the call that opened them and
 * are held through QPointers, which turn null when a parent window destroys them. Because the
 * editor is kept, each opening gives it its signal first, and the panel then takes the editor's
 * working copy.
 */
#include "environment/EnvironmentDialogs.h"

#include "environment/CEnvInfoDlg.h"
#include "environment/CEnvironmentMaterialProperties.h"
#include "environment/COverlaysDlg.h"
#include "environment/CEventSignalsSetupDlg.h"
#include "calc/CalcNode.h"
#include "environment/CImageToolDlg.h"
#include "environment/CSignalLightPropertiesDlg.h"
#include "environment/CTrafficSignalEditorDlg.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "model/EnvironmentModel.h"

#include <utility>

EnvironmentDialogs::EnvironmentDialogs(std::unique_ptr<DialogFactory> beneath, CVELDRAView* view)
    : ForwardingDialogFactory(std::move(beneath)), view_(view)
{
}

EnvironmentDialogs::~EnvironmentDialogs()
{
    // data() is null when a window was never made or its parent has already destroyed it, and
    // deleting null does nothing.
    delete imageTool_.data();
    // The editor goes before the panel because it holds the panel by a plain pointer, which would
    // dangle in the other order.
    delete signalEditor_.data();
    delete lightPanel_.data();
}

CImageToolDlg* EnvironmentDialogs::openImageTool() const
{
    return imageTool_.data();
}

CTrafficSignalEditorDlg* EnvironmentDialogs::openSignalEditor() const
{
    return signalEditor_.data();
}

CSignalLightPropertiesDlg* EnvironmentDialogs::openLightPanel() const
{
    return lightPanel_.data();
}

void EnvironmentDialogs::signalEditor(QWidget* parent, TrafficSignalTable& table, TrafficSignal& signal,
                                      PickableSignalKit* kit)
{
    // One editor and one light panel, made at the first use and kept.
    if (!lightPanel_)
        lightPanel_ = new CSignalLightPropertiesDlg(parent);
    if (!signalEditor_) {
        signalEditor_ = new CTrafficSignalEditorDlg(parent);
        signalEditor_->setLightPanel(lightPanel_);
    }
    signalEditor_->setSignalTable(&table);
    signalEditor_->setRealKit(kit);
    signalEditor_->SetGlobalPtr(&signal);
    signalEditor_->show();
    signalEditor_->raise();
    signalEditor_->applyPlacement();
    // This must follow SetGlobalPtr, which sets up the working copy the panel is given here.
    lightPanel_->setSignal(signalEditor_->working(), signalEditor_);
    lightPanel_->show();
    // Beside the editor, not over it.
    lightPanel_->move(signalEditor_->frameGeometry().topRight() + QPoint(8, 0));
}

void EnvironmentDialogs::imageTool(QWidget* parent)
{
    if (!view_)
        return;
    // One tool at a time: an open one is ended and replaced.
    delete imageTool_.data();
    CVELDRAView* view = view_;
    ImageToolServices services;
    // The lambdas capture the view, not this layer, and ask it for the model at each call. A model
    // replaced while the tool is open is thus picked up, and no model gives null.
    services.kit = [view]() -> EnvironmentKit* {
        EnvironmentModel* model = view->environmentModel();
        return model ? model->environmentKit() : nullptr;
    };
    services.terrain = [view]() -> EnTerrain* {
        EnvironmentModel* model = view->environmentModel();
        return model ? &model->info().terrain : nullptr;
    };
    services.setModified = [view] {
        if (view->document())
            view->document()->setModified(1);
    };
    imageTool_ = new CImageToolDlg(std::move(services), parent);
    // Closing the tool does not delete it: openImageTool still returns it until the next opening
    // or the destructor ends it.
    imageTool_->setAttribute(Qt::WA_DeleteOnClose, false);
    imageTool_->show();
    imageTool_->startOnKit();
}

bool EnvironmentDialogs::environmentInfo(QWidget* parent, EnInfo& info, bool newEnvironment, bool& terrainChanged,
                                         bool& skyChanged, const EnvironmentInfoServices& services)
{
    CEnvInfoDlg dialog(info, !newEnvironment, services, parent);
    // Both flags start with the caller's values and are copied back only after OK, so Cancel
    // leaves them as they were.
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
    // With two stored records this refers to event.signals and own stays empty. With none it
    // refers to own, which then gets one default record, so the dialog receives a count of 1 and a
    // valid pointer.
    std::vector<EventSignal>& records = event.signals.empty() ? own : event.signals;
    if (records.empty())
        records.emplace_back();
    CEventSignalsSetupDlg dialog(parent);
    dialog.setSignalStarts(static_cast<int>(records.size()), records.data(), &table);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Existing records were handed to the dialog by pointer and need no copy. After Cancel this is
    // not reached, so an event without records stays without them.
    if (!own.empty())
        event.signals = own;
    return true;
}

bool EnvironmentDialogs::playbackSignals(QWidget* parent, EventSignal& start, TrafficSignalTable& table)
{
    // The window's one record: the dialog edits a copy and writes it back on OK.
    CEventSignalsSetupDlg dialog(parent);
    dialog.setSignalStarts(1, &start, &table);
    return dialog.exec() == QDialog::Accepted;
}

void EnvironmentDialogs::hideModeToolWindows()
{
    if (signalEditor_ && signalEditor_->isVisible())
        signalEditor_->close();
    // The panel is hidden, not deleted, so that the next opening can use it again.
    if (lightPanel_)
        lightPanel_->hide();
    ForwardingDialogFactory::hideModeToolWindows();
}

bool EnvironmentDialogs::provides(DialogKind dialog) const
{
    return dialog == DialogKind::Overlays || dialog == DialogKind::EventSignals ||
           dialog == DialogKind::SignalEditor ||
           ForwardingDialogFactory::provides(dialog);
}

void installEnvironmentDialogs()
{
    // The view arrives by reference, so a layer made here has one, although the constructor also
    // accepts null. The new layer takes ownership of the factory beneath it.
    addProgramDialogLayer("environment", [](CVELDRAView& view, std::unique_ptr<DialogFactory> beneath) {
        return std::make_unique<EnvironmentDialogs>(std::move(beneath), &view);
    });
}
