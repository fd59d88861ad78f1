/*
 * Runs the human editor's modal dialogs for the shell and puts accepted results where they belong.
 * Body data and information are written to what the caller passed in, and true means accepted. The
 * segment editor works instead on the current human of the case, notes the stored bytes before the
 * dialog and, if an OK changed them, has the shell mark the events that use the human. The layer
 * is registered and removed under one name.
 */
#include "editors/human/dialogs/HumanEditorLayer.h"

#include "app/api/ProfilePath.h"
#include "app/api/ShellServices.h"
#include "editors/human/dialogs/CHuInfoDlg.h"
#include "editors/human/dialogs/CHuInjuryToleranceDlg.h"
#include "editors/human/dialogs/CHumCGDlg.h"
#include "editors/human/dialogs/HuInertiaDlg.h"
#include "editors/human/dialogs/HuJointDataDlg.h"
#include "editors/human/dialogs/HuContactEllipsoidsDlg.h"
#include "editors/human/dialogs/HuGebodDlg.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VdbCatalog.h"

#include <string>

namespace {
constexpr const char* kLayerName = "editors/human";

// The human's segments, joints and injury tolerances as they are stored.
std::string bodyRecordBytes(const HumanNode& human)
{
    // Copies raw memory, so the three records must exist; humanSegment() checks hasRecords()
    // first. An editor that changed anything outside these records would go unnoticed by its
    // comparison.
    std::string bytes(reinterpret_cast<const char*>(human.segments.get()), kHuSegmentsImageSize);
    bytes.append(reinterpret_cast<const char*>(human.joints.get()), kHuJointsImageSize);
    bytes.append(reinterpret_cast<const char*>(human.injuryTolerance.get()), sizeof(HuInjuryTolerance));
    return bytes;
}
}  // namespace

std::string HumanEditorLayer::profile() const
{
    return profilePath.empty() ? applicationProfilePath() : profilePath;
}

bool HumanEditorLayer::humanBodyData(QWidget* parent, HumanBodyDataRequest& request)
{
    // The edited human has precedence over the one the request owns.
    HumanNode* target = request.edited ? request.edited : request.human.get();
    if (!target)
        return false;
    HuGebodDlg::Setup setup;
    setup.info = request.info ? *request.info : target->info;
    setup.editable = request.newHuman || request.notInCalculatedEvent;
    setup.keepOptions = !request.newHuman;
    setup.choices = readGebodChoices(profile());
    setup.humans = shell_.caseHumans();
    setup.humanId = request.newHuman ? 0 : request.id;
    setup.dataFile = dataFile;
    HuGebodDlg dialog(setup, *target, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // After OK the target holds the new information; a caller that passed its own copy gets it
    // too. Cancel leaves that copy and the profile's choices as they were.
    if (request.info)
        *request.info = target->info;
    writeGebodChoices(profile(), dialog.form().choices());
    return true;
}

bool HumanEditorLayer::humanInfo(QWidget* parent, HuInfo& info, int32_t id, bool notInCalculatedEvent)
{
    CHuInfoDlg dialog(info, theVdbCatalog(), shell_.caseHumans(), id, notInCalculatedEvent, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    info = dialog.info();
    return true;
}

// Returns true only for the colour choice, which is left to the caller; an accepted edit returns
// false like a Cancel, its effect being in the human and the shell.
bool HumanEditorLayer::humanSegment(QWidget* parent, int segment)
{
    HumanManager* humans = shell_.caseHumans();
    HumanNode* human = humans ? humans->findHuman(humans->currentId()) : nullptr;
    if (!human || !human->hasRecords() || segment < 0 || segment >= kHumanSegmentCount)
        return false;
    // Inertias, ellipsoids, injury tolerance, joints.
    const bool offered[4] = {true, true, true, true};
    CHumCGDlg panel(segment, offered, parent);
    panel.exec();
    if (panel.choice() == CHumCGDlg::Choice::Colour)
        return true;
    if (panel.choice() != CHumCGDlg::Choice::Editor)
        return false;
    const SegmentEditor editor = panel.editor();
    shell_.setStatusText(segmentEditorStatusText(editor));
    // Taken before any editor opens: the inertia and injury tolerance dialogs are passed the
    // records themselves, and nothing is stored here for them after OK.
    const std::string before = bodyRecordBytes(*human);
    bool accepted = false;
    const std::string name = human->getName();
    switch (editor) {
    case SegmentEditor::Inertia: {
        const double gravity = shell_.gravity();
        HuInertiaDlg dialog(human->segments[segment], segment, name, gravity, totalWeight(*human, gravity), parent);
        accepted = dialog.exec() == QDialog::Accepted;
        break;
    }
    case SegmentEditor::InjuryTolerance: {
        CHuInjuryToleranceDlg dialog(*human->injuryTolerance, name, parent);
        accepted = dialog.exec() == QDialog::Accepted;
        break;
    }
    case SegmentEditor::Joints: {
        HuJointDataDlg dialog(human->segments[segment].jointList, human->joints.get(), segment, name, parent);
        dialog.statusText = [this] { return shell_.statusText(); };
        dialog.setStatusText = [this](const std::string& text) { shell_.setStatusText(text); };
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted) {
            // The list must be stored first, since the translations below are read from it.
            dialog.rules().storeInto(human->segments[segment].jointList, human->joints.get());
            // The figure follows the moved joints at once; the moved part no longer shows picked.
            human->setJointTranslations(segment, human->segments[segment].jointList);
            shell_.clearPickSelection();
            shell_.redraw();
        }
        break;
    }
    case SegmentEditor::Ellipsoids: {
        HuContactEllipsoidsDlg dialog(human->segments[segment].ellipsoids, segment, name, parent);
        dialog.statusText = [this] { return shell_.statusText(); };
        dialog.setStatusText = [this](const std::string& text) { shell_.setStatusText(text); };
        dialog.chooseFile = [this](const FileRequest& request) { return shell_.chooseFile(request); };
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted) {
            dialog.rules().storeInto(human->segments[segment].ellipsoids);
            // The events whose contacts named a deleted ellipsoid reset them.
            if (dialog.rules().deleted())
                shell_.markContactsChanged(human->id());
            // The scene parts are updated after the store and before the redraw, so the picture
            // shows the accepted ellipsoids.
            human->updateSceneParts();
            shell_.redraw();
        }
        break;
    }
    }
    shell_.setStatusText(std::string());
    // An OK that changed nothing leaves the case and its calculated events as they were.
    if (accepted && bodyRecordBytes(*human) != before) {
        shell_.setCaseModified();
        // The reason key depends on the editor used; for ellipsoids the events end up with the
        // text "Human contact ellipsoids changed".
        shell_.markEventsUsingObject(human->id(), segmentEditorReasonKey(editor));
    }
    return false;
}

void installHumanEditorDialogs()
{
    // The layer keeps a reference to the shell it is made with, so the shell must outlive it.
    addProgramDialogLayer(kLayerName, [](ShellServices& shell) { return std::make_unique<HumanEditorLayer>(shell); });
}

void removeHumanEditorDialogs()
{
    removeProgramDialogLayer(kLayerName);
}
