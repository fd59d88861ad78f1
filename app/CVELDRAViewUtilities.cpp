// The view's colour editors, its result-window bookkeeping and its part of printing a picture.
#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/AppHelpers.h"
#include "app/CVELDRAView.h"
#include "app/commands/ObjectCommands.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/widgets/ColourEditor.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "results/PlaybackManager.h"
#include "results/PlayPrevNode.h"
#include "results/PlaybackNode.h"
#include "results/ResultWindowMakers.h"

#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/SoOffscreenRenderer.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QLayout>
#include <QVBoxLayout>

namespace {

// Each channel is clamped to 0..1 before it reaches Qt: 1.2 becomes 1.0 and -0.1 becomes 0.0.
QColor qcolour(float r, float g, float b)
{
    return QColor::fromRgbF(qBound(0.0f, r, 1.0f), qBound(0.0f, g, 1.0f), qBound(0.0f, b, 1.0f));
}

}  // namespace

// Opens the colour editor on the current human's selected segment and returns at once. The colours
// picked afterwards arrive through currentColorChanged and are applied by onColorEdited. The
// editor and its check box are made on the first call and reused from then on.
void CVELDRAView::OnHumcgColor()
{
    HumanManager* humans = humansOf(document_);
    auto* human = humans ? static_cast<HumanNode*>(humans->getNode(humans->currentId(), "CVELDRAView::OnHumcgColor"))
                         : nullptr;
    if (!human)
        return;
    HumanKit* kit = human->humanKit();
    if (!kit)
        return;
    if (humanColourEditor_) {
        // The connection of the previous opening holds that human's id. Left in place, it would
        // recolour that human when the new start colour is set below, and the connections would
        // pile up with every opening.
        humanColourEditor_->disconnect(this);
    } else {
        humanColourEditor_ = makeColourEditor(this, "HumanColourEditor", "Color");
        applyToAllBox_ = new QCheckBox(QStringLiteral("Apply To All Segments"), humanColourEditor_);
        applyToAllBox_->setObjectName(QStringLiteral("ApplyToAllSegments"));
        if (QLayout* layout = humanColourEditor_->layout())
            layout->addWidget(applyToAllBox_);
    }
    setStatusText("Color Dialog");
    // Each opening starts with one segment as the target, whatever was ticked the last time.
    applyToAllBox_->setChecked(false);
    const int segment = objectCommands_ ? objectCommands_->currentSegment() : 0;
    const SbColor current = kit->getSegmentColor(segment);
    // The start colour is set before the signal is connected, so showing the present colour does
    // not count as an edit and does not mark the document modified.
    humanColourEditor_->setCurrentColor(qcolour(current[0], current[1], current[2]));
    // The human is looked up again at every change: it may have gone while the editor is open.
    const int32_t humanId = human->id();
    connect(humanColourEditor_, &QColorDialog::currentColorChanged, this, [this, humanId](const QColor& colour) {
        HumanManager* list = humansOf(document_);
        HumanNode* edited = list ? list->findHuman(humanId) : nullptr;
        if (edited && edited->hasSceneParts())
            onColorEdited(reinterpret_cast<SoNode*>(edited->humanKit()), colour);
    });
    humanColourEditor_->show();
    humanColourEditor_->raise();
}

// Works as the human's editor does, with a single body colour and no segments: the editor is
// reused, the old connection is dropped first, and onColorEdited applies each change.
void CVELDRAView::OnVehColor()
{
    VehicleManager* vehicles = vehiclesOf(document_);
    auto* vehicle = vehicles
                        ? static_cast<VehicleNode*>(vehicles->getNode(vehicles->currentId(), "CVELDRAView::OnVehColor"))
                        : nullptr;
    if (!vehicle)
        return;
    if (vehicleColourEditor_)
        vehicleColourEditor_->disconnect(this);
    else
        vehicleColourEditor_ = makeColourEditor(this, "VehicleColourEditor", "Color");
    // The first three floats of headerVector are the body colour as red, green and blue;
    // onColorEdited writes the same three back.
    const float* colour = vehicle->info.headerVector;
    vehicleColourEditor_->setCurrentColor(qcolour(colour[0], colour[1], colour[2]));
    const int32_t vehicleId = vehicle->id();
    // Only the id is captured, so a vehicle deleted while the editor is open is simply not found.
    // A vehicle whose kit is not built takes no edit either.
    connect(vehicleColourEditor_, &QColorDialog::currentColorChanged, this, [this, vehicleId](const QColor& edited) {
        VehicleManager* list = vehiclesOf(document_);
        VehicleNode* node = list ? list->findVehicle(vehicleId) : nullptr;
        if (node && node->kit.built())
            onColorEdited(reinterpret_cast<SoNode*>(node->kit.built()), edited);
    });
    vehicleColourEditor_->show();
    vehicleColourEditor_->raise();
    if (CalcManager* list = events())
        list->markMeshDirty(vehicleId);
}

// Applies one edited colour to the scene kit and to the model record behind it, so that both
// agree. The kit's Open Inventor type chooses the branch; a node that is neither a vehicle kit nor
// a human kit is left alone.
void CVELDRAView::onColorEdited(SoNode* kit, const QColor& colour)
{
    if (!kit)
        return;
    const float r = float(colour.redF()), g = float(colour.greenF()), b = float(colour.blueF());
    if (kit->isOfType(VehicleKit::getClassTypeId())) {
        auto* vehicleKit = static_cast<VehicleKit*>(kit);
        // The kit is recoloured whether or not a vehicle is found for it; the record and the
        // document's modified flag change only for the vehicle that owns this very kit.
        vehicleKit->setBodyColor(r, g, b);
        // The record of the vehicle the kit shows (the current vehicle may have changed since).
        if (VehicleManager* vehicles = vehiclesOf(document_))
            for (const auto& node : vehicles->nodes())
                if (auto* vehicle = static_cast<VehicleNode*>(node.get()); vehicle->kit.built() == vehicleKit) {
                    vehicle->info.headerVector[0] = r;
                    vehicle->info.headerVector[1] = g;
                    vehicle->info.headerVector[2] = b;
                    if (document_)
                        document_->setModified(1);
                }
        return;
    }
    if (kit->isOfType(HumanKit::getClassTypeId())) {
        auto* humanKit = static_cast<HumanKit*>(kit);
        // The owner is found by comparing kit pointers, not by the current id, which may have
        // moved on since the editor opened. It stays null when no human shows this kit, and then
        // only the scene changes.
        HumanNode* owner = nullptr;
        if (HumanManager* humans = humansOf(document_))
            for (const auto& node : humans->nodes())
                if (auto* human = static_cast<HumanNode*>(node.get());
                    human->hasSceneParts() && human->humanKit() == humanKit)
                    owner = human;
        const bool all = applyToAllBox_ && applyToAllBox_->isChecked();
        // The segment is read at each edit, not when the editor opened, so choosing another
        // segment meanwhile redirects the next change.
        const int current = objectCommands_ ? objectCommands_->currentSegment() : 0;
        // Both cases share one inclusive loop: with the box ticked it runs from 0 to
        // kHumanSegmentCount - 1, otherwise first and last are equal, so segment 3 gives a single
        // pass.
        const int first = all ? 0 : current;
        const int last = all ? kHumanSegmentCount - 1 : current;
        for (int segment = first; segment <= last; ++segment) {
            // Guards the array against a current segment outside the list: -1 gives one pass that
            // is skipped here.
            if (segment < 0 || segment >= kHumanSegmentCount)
                continue;
            humanKit->setSegmentColor(segment, SbColor(r, g, b));
            if (owner && owner->segments)
                owner->segments[segment].color = Vector3 {r, g, b};
        }
        if (owner && document_)
            document_->setModified(1);
    }
}

// ---- Result windows

int CVELDRAView::activateResultWindow(int32_t id, const std::string& name, int flag)
{
    // The leading :: is needed: plain name lookup would stop at this member of the same name and
    // never reach the free function.
    return ::activateResultWindow(resultWindows, id, name, flag, &CVELDRAView::ensureWindowOnScreen);
}

// Null while no document is attached, so callers test the result before use.
PlaybackManager* CVELDRAView::playbackManager() const
{
    return document_ ? document_->caseFile().sectionAs<PlaybackManager>(CaseSection::Playback) : nullptr;
}

// Brings the toolbar's list, the case's current id and the view's current window into line on one
// id. It does not raise the window.
void CVELDRAView::selectResultWindow(int32_t id)
{
    if (tearingDown_)
        return;
    PrintableResultWindow* window = resultWindows.findById(id);
    if (mode_ == Mode::Playback && frame_ && frame_->toolBar()) {
        QComboBox* combo = frame_->toolBar()->objectCombo();
        // Setting the index would otherwise emit the combo's change signals, as if the user had
        // picked the entry.
        const QSignalBlocker quiet(combo);
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemData(i).toInt() != id)
                continue;
            combo->setCurrentIndex(i);
            // A window retitled since (its event renamed) shows its new title in the list.
            if (window && window->kind() != kindNumber(ResultWindowKind::Playback))
                combo->setItemText(i, QString::fromStdString(window->name()));
        }
    }
    // An id the case does not hold leaves the case's current id as it was.
    if (PlaybackManager* manager = playbackManager(); manager && manager->resultNode(id))
        manager->setCurrentId(id);
    // Likewise, an id with no open window keeps the previous current window and its kind.
    if (window) {
        currentResultWindow = window;
        currentWindowKind_ = window->kind();
    }
}

// Expects the window to have left resultWindows already, since the pointer check and the counts
// read the lists as they stand. Those two steps run in every mode and during teardown; the toolbar
// is touched only in playback mode.
void CVELDRAView::removeResultWindow(int32_t id)
{
    if (currentResultWindow && !resultWindows.contains(currentResultWindow))
        currentResultWindow = nullptr;
    refreshResultWindowCounts();
    if (tearingDown_ || mode_ != Mode::Playback || !frame_ || !frame_->toolBar())
        return;
    QComboBox* combo = frame_->toolBar()->objectCombo();
    int removedAt = -1;
    {
        const QSignalBlocker quiet(combo);
        // The index moves on only when an entry stays, because a removal shifts the next entry
        // into the same place.
        for (int i = 0; i < combo->count();) {
            if (combo->itemData(i).toInt() == id) {
                combo->removeItem(i);
                removedAt = i;
            } else {
                ++i;
            }
        }
    }
    if (combo->count() == 0) {
        combo->clear();
        currentWindowKind_ = -1;
    } else {
        // The entry before the removed one becomes current: removing index 2 selects 1. Removing
        // index 0 gives max(0, -1) = 0, the new first entry.
        selectResultWindow(combo->itemData(std::max(0, removedAt - 1)).toInt());
    }
    updateTimeSlider();
    // Only these three kinds of window keep the time slider in use. When the last of them has
    // closed, the slider goes back to 0 and is disabled, even if a text report is still open.
    if (resultWindows.list(ResultList::Trajectory).empty() && resultWindows.list(ResultList::DamageProfile).empty() &&
        resultWindows.list(ResultList::DamageStudio).empty()) {
        QSlider* slider = frame_->toolBar()->timeSlider();
        slider->setValue(0);
        slider->setEnabled(false);
        setPlaybackButtons(0, 0, 0, 0, 0, 0);
    }
    fillCameraCombo(1);
}

// Counts afresh from the lists instead of adjusting by one, so repeated calls do no harm.
// Trajectory windows are counted apart: two of them with one text report and one Video Creator
// give 2 and 2.
void CVELDRAView::refreshResultWindowCounts()
{
    openTrajectoryWindowCount = int(resultWindows.list(ResultList::Trajectory).size());
    openResultWindowCount = 0;
    for (ResultList list : {ResultList::TextReport, ResultList::SceneReport, ResultList::DamageProfile,
                            ResultList::DamageStudio, ResultList::VideoCreator})
        openResultWindowCount += int(resultWindows.list(list).size());
}

void CVELDRAView::fillResultWindowCombo()
{
    if (!frame_ || !frame_->toolBar())
        return;
    QComboBox* combo = frame_->toolBar()->objectCombo();
    PlaybackManager* manager = playbackManager();
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        // The open windows in the order of the case's list; the Video Creator by its fixed name.
        for (int32_t i = 0; manager && i < manager->count(); ++i) {
            PlayPrevNode* node = manager->resultNodeAt(i);
            // A case may hold results whose windows are closed; they are not offered. The node's
            // id goes along as item data, the key by which selection and removal find the entry.
            if (!resultWindows.findById(node->id()))
                continue;
            const bool videoCreator = node->kind() == kindNumber(ResultWindowKind::Playback);
            combo->addItem(videoCreator ? QStringLiteral("Video Creator") : QString::fromStdString(node->getName()),
                           node->id());
        }
    }
    // The case's current result is selected if its window is listed, otherwise the first entry;
    // with an empty list nothing is selected.
    const int32_t current = manager ? manager->currentId() : 0;
    if (combo->findData(current) >= 0)
        selectResultWindow(current);
    else if (combo->count() > 0)
        selectResultWindow(combo->itemData(0).toInt());
    updateTimeSlider();
}

void CVELDRAView::showResultWindowsForMode()
{
    ::showResultWindowsForMode(resultWindows, mode_ == Mode::Playback,
                               [this] { setPlaybackButtons(0, 0, 0, 0, 0, 0); });
}

void CVELDRAView::refreshDamageStudioForEvent(int32_t eventId)
{
    if (CalcNode* event = currentEvent())
        event->ensureDamageStudioData();
    reloadDamageStudioWindows(resultWindows, eventId);
}

// In event mode only a scene kit that already exists is cleared; in playback mode the result
// windows are. Other modes have nothing to do here.
void CVELDRAView::clearSceneAnimations()
{
    if (mode_ == Mode::Event) {
        if (CalcNode* event = currentEvent())
            if (SceneKit* kit = event->existingSceneKit())
                kit->clearAnimationData();
    } else if (mode_ == Mode::Playback) {
        clearResultWindowAnimations(resultWindows);
    }
}

// ---- Printing

void CVELDRAView::OnBeginPrinting()
{
    if (!isOffscreenPrintKind(currentWindowKind_) || !currentResultWindow)
        return;
    SoQtRenderArea* area = currentResultWindow->renderArea();
    if (!area)
        return;
    // Taking the window's own viewport region gives the printed picture the same pixel size and
    // aspect as the one on screen.
    printRenderer_ = std::make_unique<SoOffscreenRenderer>(area->getViewportRegion());
    printRenderer_->setBackgroundColor(SbColor(1.0f, 1.0f, 1.0f));
}

// Also fine when printing began without a renderer, as resetting an empty pointer does nothing.
void CVELDRAView::OnEndPrinting()
{
    printRenderer_.reset();
}

void CVELDRAView::OnFileVideo()
{
    PlaybackManager* manager = playbackManager();
    if (!manager)
        return;
    // One Video Creator at a time: the open one comes forward.
    const std::vector<PrintableResultWindow*>& open = resultWindows.list(ResultList::VideoCreator);
    if (!open.empty()) {
        open.front()->activate();
        return;
    }
    auto owned = std::make_unique<PlaybackNode>(manager);
    // The plain pointer is taken before the move, because the manager owns the node afterwards and
    // the unique_ptr is empty.
    PlaybackNode* node = owned.get();
    // An id of 0 means the node was not added.
    if (manager->addResultNode(std::move(owned)) == 0)
        return;
    ResultWindowRequest request;
    request.node = node;
    request.place = ResultWindowPlace {ResultList::VideoCreator, kindNumber(ResultWindowKind::Playback)};
    request.title = "Video Creator";
    // Without a window the node is taken out again, so the case keeps no Video Creator that cannot
    // be seen, and the document is not marked modified.
    if (!resultWindowMakers().make(request)) {
        manager->removeNode(node->id());
        return;
    }
    if (document_)
        document_->setModified(1);
    // Comes after the window is made, since both the counts and the combo look only at open
    // windows.
    refreshResultWindowCounts();
    fillResultWindowCombo();
}
