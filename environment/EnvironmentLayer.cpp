/*
 * Opens the environment's dialogs for the shell. The modal ones run on the stack and report OK as
 * true; the image tool, the signal editor and its light panel are modeless and are deleted when
 * the case closes or the layer ends. The modeless tools reach the case through lambdas that ask
 * the shell for its environment at each use. Both signalEditor and signalHead open the editor
 * through openSignalEditor, which attaches the signal, then sets the placement, then shows the
 * editor and puts the panel beside it. signalHead also passes on later moves of the head and
 * answers whether the editor is showing that signal.
 */
#include "environment/EnvironmentLayer.h"

#include "foundation/widgets/WindowFit.h"
#include "app/api/ShellServices.h"
#include "calc/CalcNode.h"
#include "environment/CEnvInfoDlg.h"
#include "environment/CEnvironmentMaterialProperties.h"
#include "environment/CEventSignalsSetupDlg.h"
#include "environment/CImageToolDlg.h"
#include "environment/COverlaysDlg.h"
#include "environment/CSignalLightPropertiesDlg.h"
#include "environment/CTrafficSignalEditorDlg.h"
#include "foundation/widgets/WindowFit.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "model/EnvironmentModel.h"
#include "model/EnvironmentScene.h"

#include <Inventor/nodes/SoSeparator.h>
#include <QScreen>

#include <utility>

namespace {

// Installing and removing share this constant, because the layer has to be removed under the name
// it was added with.
constexpr const char* kLayerName = "environment";

}  // namespace

// If several heads carry the same id, the first one found wins: scene root, then the environment's
// lights, then the 3-D editor's objects.
PickableSignalKit* signalHeadOf(EnvironmentModel* environment, int32_t signalId)
{
    if (!environment)
        return nullptr;
    // New heads stand in the scene root; the environment's own among its lights; those placed in
    // the open 3-D editor among its objects.
    SoNode* roots[] = {environment->sceneRoot(), nullptr, editedObjects()};
    // FALSE tells getPart not to create a missing part, so a search leaves the scene unchanged;
    // the root is then null.
    if (EnvironmentKit* kit = environment->environmentKit())
        roots[1] = kit->getPart("ekEnvLights", FALSE);
    for (SoNode* root : roots)
        for (SoNode* node : nodesOfType(root, PickableSignalKit::getClassTypeId()))
            if (static_cast<PickableSignalKit*>(node)->getSignalId() == signalId)
                return static_cast<PickableSignalKit*>(node);
    return nullptr;
}

EnvironmentLayer::EnvironmentLayer(ShellServices* shell) : shell_(shell) {}

EnvironmentLayer::~EnvironmentLayer()
{
    closeWindows();
}

void EnvironmentLayer::closeWindows()
{
    // Each QPointer turns null once its window is deleted, so this can run at case closing and
    // again in the destructor. The editor goes before the panel, to which it holds a plain
    // pointer.
    delete imageTool_.data();
    delete signalEditor_.data();
    delete lightPanel_.data();
}

void EnvironmentLayer::caseClosing()
{
    // The windows are deleted rather than hidden because the editor keeps the id and a copy of a
    // signal of the closing case. The next opening makes new ones.
    closeWindows();
}

void EnvironmentLayer::hideModeToolWindows()
{
    // Unlike closeWindows, this keeps the objects, so returning to the mode does not have to build
    // them again.
    if (signalEditor_ && signalEditor_->isVisible())
        signalEditor_->close();
    if (lightPanel_)
        lightPanel_->hide();
}

CImageToolDlg* EnvironmentLayer::openImageTool() const
{
    return imageTool_.data();
}

CTrafficSignalEditorDlg* EnvironmentLayer::openSignalEditor() const
{
    return signalEditor_.data();
}

CSignalLightPropertiesDlg* EnvironmentLayer::openLightPanel() const
{
    return lightPanel_.data();
}

void EnvironmentLayer::signalEditor(QWidget* parent, int32_t signalId)
{
    openSignalEditor(parent, signalId, nullptr);
}

void EnvironmentLayer::openSignalEditor(QWidget* parent, int32_t signalId, const SignalHeadRequest* placement)
{
    if (!shell_)
        return;
    ShellServices* shell = shell_;
    EnvironmentModel* environment = shell->caseEnvironment();
    // The id is resolved before any window is made or changed. An unknown id or a case without an
    // environment therefore opens nothing and leaves an editor already open as it was.
    const TrafficSignal* signal = environment ? environment->info().signals.findById(signalId) : nullptr;
    if (!signal)
        return;
    // One editor and one light panel, made at the first use and kept until the case goes.
    if (!lightPanel_)
        lightPanel_ = new CSignalLightPropertiesDlg(parent);
    if (!signalEditor_) {
        signalEditor_ = new CTrafficSignalEditorDlg(parent);
        signalEditor_->setLightPanel(lightPanel_);
        CTrafficSignalEditorDlg::SignalSource source;
        // The source is set once, when the editor is made, and still follows a change of
        // environment because both lambdas ask the shell anew. They hold the shell by plain
        // pointer, so it must outlive the editor.
        source.table = [shell]() -> TrafficSignalTable* {
            EnvironmentModel* model = shell->caseEnvironment();
            return model ? &model->info().signals : nullptr;
        };
        source.head = [shell](int32_t id) { return signalHeadOf(shell->caseEnvironment(), id); };
        signalEditor_->setSignalSource(std::move(source));
    }
    // This comes before the placement calls, which are meant for the signal attached here, and
    // before working() is read for the panel.
    signalEditor_->SetGlobalPtr(signal);
    // The 3-D editor's head stays where it stands: the editor opens on its placement.
    if (placement && placement->hasPosition)
        signalEditor_->setTranslation(placement->position[0], placement->position[1], placement->position[2]);
    if (placement && placement->hasRotation)
        signalEditor_->setRotation(placement->yawPitchRoll[0], placement->yawPitchRoll[1], placement->yawPitchRoll[2]);
    signalEditor_->show();
    signalEditor_->raise();
    signalEditor_->applyPlacement();
    // The editor owns the working copy; the panel only borrows it, so both windows edit the same
    // data.
    lightPanel_->setSignal(signalEditor_->working(), signalEditor_);
    // Beside the editor, not over it, and whole on the screen.
    if (!lightPanel_->isVisible())
        lightPanel_->resize(lightPanel_->sizeHint());
    // Where the two fit side by side on the screen only when the editor moves, it moves.
    if (const QScreen* screen = signalEditor_->screen()) {
        const QRect area = screen->availableGeometry();
        const QRect editor = signalEditor_->frameGeometry();
        const int panelWidth = lightPanel_->frameGeometry().width();
        // The gap of 8 has to match the one given to placeWindowBeside, or the room made here
        // would not fit the panel.
        const int need = editor.width() + 8 + panelWidth;
        // QRect's right() is the last column inside, hence the + 1. Take a screen area of 0 to
        // 1919, an editor at 200 that is 1500 wide and a panel of 300: the right side needs 2008
        // of 1920 and the left side would start at -108, so neither fits. Together they need 1808,
        // so the editor moves to 112, ends at 1611, and the panel has 1620 to 1919.
        const bool rightFits = editor.right() + 1 + 8 + panelWidth <= area.right() + 1;
        const bool leftFits = editor.left() - 8 - panelWidth >= area.left();
        // When the two together are wider than the screen, moving the editor could not help, so it
        // stays.
        if (need <= area.width() && !rightFits && !leftFits)
            signalEditor_->move(area.right() + 1 - need, signalEditor_->y());
    }
    // The panel is placed after any move of the editor, whose position it depends on, and before
    // it is shown, so a hidden panel does not first appear at its old place.
    placeWindowBeside(lightPanel_, signalEditor_, 8, BesideSide::Right);
    lightPanel_->show();
}

bool EnvironmentLayer::signalHead(QWidget* parent, const SignalHeadRequest& request)
{
    switch (request.action) {
    case SignalHeadRequest::Show:
        openSignalEditor(parent, request.signalId, &request);
        break;
    case SignalHeadRequest::Hide:
        if (signalEditor_)
            signalEditor_->hide();
        if (lightPanel_)
            lightPanel_->hide();
        // After Hide the answer is false even if no editor was ever made.
        return false;
    case SignalHeadRequest::Moved:
        // A move of some other signal's head is ignored; otherwise its position would end up in
        // the signal being edited.
        if (!signalEditor_ || signalEditor_->storedId() != request.signalId)
            return false;
        if (request.hasPosition)
            signalEditor_->setTranslation(request.position[0], request.position[1], request.position[2]);
        if (request.hasRotation)
            signalEditor_->setRotation(request.yawPitchRoll[0], request.yawPitchRoll[1], request.yawPitchRoll[2]);
        break;
    }
    // The result is read from the editor itself because Show may have been refused. If the id was
    // unknown and the editor is open on another signal, the ids differ and the answer is false.
    return signalEditor_ && signalEditor_->isVisible() && signalEditor_->storedId() == request.signalId;
}

void EnvironmentLayer::imageTool(QWidget* parent)
{
    if (!shell_)
        return;
    // One tool at a time: an open one is ended and replaced.
    delete imageTool_.data();
    ShellServices* shell = shell_;
    ImageToolServices services;
    // As with the signal editor, the environment is looked up at each call, and null is returned
    // while the case has none.
    services.kit = [shell]() -> EnvironmentKit* {
        EnvironmentModel* model = shell->caseEnvironment();
        return model ? model->environmentKit() : nullptr;
    };
    services.terrain = [shell]() -> EnTerrain* {
        EnvironmentModel* model = shell->caseEnvironment();
        return model ? &model->info().terrain : nullptr;
    };
    services.setModified = [shell] { shell->setCaseModified(); };
    imageTool_ = new CImageToolDlg(std::move(services), parent);
    // A closed tool stays in memory until the next opening, the end of the case or the end of the
    // layer deletes it.
    imageTool_->setAttribute(Qt::WA_DeleteOnClose, false);
    imageTool_->show();
    imageTool_->startOnKit();
}

bool EnvironmentLayer::environmentInfo(QWidget* parent, EnInfo& info, bool newEnvironment, bool& terrainChanged,
                                         bool& skyChanged, const EnvironmentInfoServices& services)
{
    // The dialog takes the opposite of newEnvironment: true is passed on as false.
    CEnvInfoDlg dialog(info, !newEnvironment, services, parent);
    dialog.terrainChanged = terrainChanged;
    dialog.backgroundChanged = skyChanged;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only OK reaches these lines, so Cancel leaves the caller's two flags untouched.
    terrainChanged = dialog.terrainChanged;
    skyChanged = dialog.backgroundChanged;
    return true;
}

bool EnvironmentLayer::overlays(QWidget* parent, OverlayList& overlays, bool hasBackgroundImage)
{
    COverlaysDlg dialog(overlays, hasBackgroundImage, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool EnvironmentLayer::terrainMaterial(QWidget* parent, MaterialProperties& material)
{
    CEnvironmentMaterialProperties dialog(material, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool EnvironmentLayer::eventSignals(QWidget* parent, CalcNode& event, TrafficSignalTable& table)
{
    // An event made before its environment had signals has no record yet: the dialog edits a
    // new one, which joins the event on OK.
    std::vector<EventSignal> own;
    // The reference avoids a copy: stored records go to the dialog directly, and own is used only
    // when the event has none, with one default record added.
    std::vector<EventSignal>& records = event.signals.empty() ? own : event.signals;
    if (records.empty())
        records.emplace_back();
    CEventSignalsSetupDlg dialog(parent);
    dialog.setSignalStarts(static_cast<int>(records.size()), records.data(), &table);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // own is non-empty only when the event had no records, so a stored list is not overwritten
    // here.
    if (!own.empty())
        event.signals = own;
    return true;
}

bool EnvironmentLayer::playbackSignals(QWidget* parent, EventSignal& start, TrafficSignalTable& table)
{
    // The window's one record: the dialog edits a copy and writes it back on OK.
    CEventSignalsSetupDlg dialog(parent);
    dialog.setSignalStarts(1, &start, &table);
    return dialog.exec() == QDialog::Accepted;
}

void installEnvironmentDialogs()
{
    // The registry passes the shell by reference, so a layer made here does not meet the null
    // shell that the other methods check for.
    addProgramDialogLayer(kLayerName, [](ShellServices& shell) { return std::make_unique<EnvironmentLayer>(&shell); });
}

void removeEnvironmentDialogs()
{
    removeProgramDialogLayer(kLayerName);
}
