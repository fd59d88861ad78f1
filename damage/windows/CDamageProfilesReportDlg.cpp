#include "damage/windows/CDamageProfilesReportDlg.h"

#include "calc/CalcNode.h"
#include "damage/DamageProfilesRules.h"
#include "damage/windows/DamageWindowDisplay.h"
#include "foundation/Configuration.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/Resources.h"
#include "kits/display/CameraKit.h"
#include "kits/display/KitParts.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/records/CameraSetup.h"
#include "results/PlayPrevNode.h"
#include "results/PlaybackManager.h"
#include "results/ResultWindowKinds.h"
#include "results/ResultWindowMakers.h"
#include "results/windows/AddedResultWindows.h"
#include "results/windows/QtText.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/ResultWindowHost.h"

#include <Inventor/Qt/viewers/SoQtFullViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSelection.h>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The scene's global time, which the crushed bodies' flip-books follow.
void setSceneTime(float seconds)
{
    SoField* field = SoDB::getGlobalField("time");
    if (field && field->isOfType(SoSFFloat::getClassTypeId()))
        static_cast<SoSFFloat*>(field)->setValue(seconds);
}

std::string buttonText(const char* key, const char* plain)
{
    const std::string text = languageText(key);
    return text.empty() ? plain : text;
}

}  // namespace

CDamageProfilesReportDlg::CDamageProfilesReportDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event,
                                                   ResultWindowPlace place, const std::string& title, bool restoring)
    : CResultWindow(host, node, event, place, title, OwnContent {})
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    // The 3-D area takes what the window grows by; the buttons keep their height at the bottom.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    frame_ = new ReportSceneFrame(this);
    setControlId(frame_, IDC_SCENE_AREA);
    layout->addWidget(frame_, 1);
    auto* buttons = new QHBoxLayout;
    previous_ = new QPushButton(qtText(buttonText("PreviousVehicle", "Previous Vehicle")), this);
    setControlId(previous_, IDC_PREVIOUS_VEHICLE);
    next_ = new QPushButton(qtText(buttonText("NextVehicle", "Next Vehicle")), this);
    setControlId(next_, IDC_NEXT_VEHICLE);
    // Neither button takes Enter from the viewer.
    previous_->setAutoDefault(false);
    next_->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(next_);
    buttons->addWidget(previous_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(next_, &QPushButton::clicked, this, [this] { stepVehicle(1); });
    connect(previous_, &QPushButton::clicked, this, [this] { stepVehicle(-1); });

    if (const Configuration* settings = theConfiguration())
        frame_->viewer()->setHeadlight(settings->headlightOn ? TRUE : FALSE);
    frame_->viewer()->setAutoClipping(FALSE);
    frame_->viewer()->setTransparencyType(damageprofiles::kTransparencyType);
    sceneKit_ = new SceneKit;
    sceneKit_->ref();
    selectionRoot_ = new SoSelection;
    selectionRoot_->ref();
    cameraKit_ = new CameraKit;
    selectionRoot_->addChild(cameraKit_);
    selectionRoot_->addChild(node.complexity());
    selectionRoot_->addChild(node.lightModel());
    selectionRoot_->addChild(sceneKit_);
    node.setViewer(frame_);
    frame_->setScene(selectionRoot_);
    // The view moves the event's scene through time with its animator.
    if (event)
        host.ensureEventAnimator(*event);
    showDamageEvent();
    const QFontMetrics metrics(font());
    openWindow(restoring, QSize(metrics.averageCharWidth() * 100, metrics.height() * 30));
}

CDamageProfilesReportDlg::~CDamageProfilesReportDlg()
{
    if (!hasLeft() && node().viewer() == frame_)
        node().setViewer(nullptr);
    frame_->setScene(nullptr);
    cameraKit_->setEyePath(nullptr);
    cameraKit_->setTargetPath(nullptr);
    selectionRoot_->unref();
    sceneKit_->unref();
}

int CDamageProfilesReportDlg::vehicleCount() const
{
    CalcNode* shown = event();
    return shown ? std::clamp(shown->getNumVehicles(), 0, int(CALC_INFO::kMaxVehicles)) : 0;
}

VehicleKit* CDamageProfilesReportDlg::showableKit(int position) const
{
    CalcNode* shown = event();
    VehicleKit* kit = shown ? shown->getVehicleFromIndex(position, 0) : nullptr;
    return kit && !kit->isExcluded() ? kit : nullptr;
}

VehicleKit* CDamageProfilesReportDlg::shownKit() const
{
    return position_ >= 0 ? showableKit(position_) : nullptr;
}

void CDamageProfilesReportDlg::showDamageEvent()
{
    sceneKit_->clear();
    cameraKit_->setEyePath(nullptr);
    cameraKit_->setTargetPath(nullptr);
    position_ = -1;
    CalcNode* shown = event();
    if (shown && vehicleCount() > 0) {
        shown->buildSceneGraph();
        position_ = damageprofiles::steppedVehicle(-1, 0, vehicleCount(),
                                                   [this](int position) { return showableKit(position) != nullptr; });
    }
    applyDisplayOptions();
    // The window's own camera, reset each time the event is shown.
    if (CameraSetup* setup = node().getCameraSetup())
        damageprofiles::resetCamera(setup->currentCamera());
    // Opened for another kind than the damage profiles' own (no window of that kind in the list),
    // the scene takes the main view's time.
    const PlaybackManager* list = host().playbackManager();
    if (position_ >= 0 && list && list->countNodesOfKind(kindNumber(ResultWindowKind::DamageProfiles)) == 0)
        setSceneTime(host().currentTime());
    showCurrentVehicle();
}

void CDamageProfilesReportDlg::stepVehicle(int step)
{
    if (vehicleCount() <= 0)
        return;
    position_ = damageprofiles::steppedVehicle(position_, step, vehicleCount(),
                                               [this](int position) { return showableKit(position) != nullptr; });
    sceneKit_->clear();
    cameraKit_->setEyePath(nullptr);
    cameraKit_->setTargetPath(nullptr);
    showCurrentVehicle();
}

void CDamageProfilesReportDlg::showCurrentVehicle()
{
    if (VehicleKit* kit = shownKit()) {
        sceneKit_->addChild(kit);
        // The camera follows the centre of gravity the user's setting shows (a path from the
        // scene, below the camera kit, whose moves would otherwise move the target too). The eye
        // goes with it, so that every vehicle is seen from the same side wherever it stands.
        const Configuration* settings = theConfiguration();
        const char* marker = settings && settings->totalMassDimensions == 1 ? "vhkTotalMassCGMarker"
                                                                            : "vhkSprungMassCGMarker";
        SoNode* cg = kit->hierarchy() ? anyPartOf(kit->hierarchy(), marker, false) : nullptr;
        if (SoPath* path = cg ? pathToNode(sceneKit_, cg) : nullptr) {
            cameraKit_->setEyePath(path);
            cameraKit_->setTargetPath(path);
            path->unref();
        }
    }
    // The camera aimed again from the window's set-up, at the vehicle now followed.
    if (CameraSetup* setup = node().getCameraSetup())
        cameraKit_->setCameraRecord(*setup);
    frame_->viewer()->scheduleRedraw();
}

void CDamageProfilesReportDlg::applyDisplayOptions()
{
    damagewindows::applyDisplayOptions(*frame_, *sceneKit_, event(), node());
}

QImage CDamageProfilesReportDlg::printPicture()
{
    return frame_->picture();
}

SoQtRenderArea* CDamageProfilesReportDlg::renderArea() const
{
    return frame_->viewer();
}

void CDamageProfilesReportDlg::closeEvent(QCloseEvent* event)
{
    if (!hasLeft()) {
        host().setStatusText(std::string());
        if (node().viewer() == frame_)
            node().setViewer(nullptr);
    }
    CResultWindow::closeEvent(event);
}

void installDamageProfilesWindows()
{
    addResultWindowMakerInstaller("damage/profiles", [](ResultWindowHost& host, const std::function<void()>& made) {
        // A reconstruction's damage diagram (and whatever else the kind's earlier maker shows)
        // stays with that maker.
        const int32_t kind = kindNumber(ResultWindowKind::DamageProfiles);
        auto maker = [&host, made, earlier = resultWindowMakers().maker(kind)](const ResultWindowRequest& request) {
            if (request.place.list != ResultList::DamageProfile || !request.node)
                return earlier ? earlier(request) : false;
            new CDamageProfilesReportDlg(host, *request.node, request.event, request.place, request.title,
                                         request.restoring);
            if (made)
                made();
            return true;
        };
        resultWindowMakers().install(kind, maker);
    });
}

void removeDamageProfilesWindows()
{
    removeResultWindowMakerInstaller("damage/profiles");
}
