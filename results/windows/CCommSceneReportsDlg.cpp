/*
 * Builds an Inventor scene from the event's records, chosen by the window's kind, and shows it in
 * a frame: a damage profile, a momentum diagram with buttons that step through its vectors, or the
 * site drawing. buildScene drops the old graph and calls one builder, which creates root_ with a
 * reference of its own and, for a momentum diagram, diagram_ as well. The node points to the frame
 * as its viewer from construction until the window closes or is destroyed.
 */
#include "results/windows/CCommSceneReportsDlg.h"

#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "foundation/Resources.h"
#include "kits/display/CameraKit.h"
#include "kits/scene/SceneKit.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "results/DamageProfileDiagram.h"
#include "results/MomentumDiagram.h"
#include "results/ResultsHost.h"
#include "results/windows/QtText.h"
#include "results/windows/ReportSceneFrame.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Index 0 is treated differently for the two ends: the eye may be attached to target 0, but a
// look-at value below 1 gives no target. An index past the end of the event's list gives null for
// either.
void attachReportCameraTargets(CameraKit& kit, CalcNode& event, const CameraEntry& camera)
{
    std::vector<CameraTarget> targets;
    event.getObjectBasedCameraInfo(targets);
    auto targetPath = [&targets](int32_t index) -> SoPath* {
        return index >= 0 && size_t(index) < targets.size() ? targets[size_t(index)].path : nullptr;
    };
    kit.setEyePath(targetPath(camera.selectedView));
    kit.setTargetPath(camera.viewValue >= 1 ? targetPath(camera.viewValue) : nullptr);
}

CCommSceneReportsDlg::CCommSceneReportsDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event,
                                           ResultWindowPlace place, const std::string& title, bool restoring)
    : CResultWindow(host, node, event, place, title, OwnContent {})
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    frame_ = new ReportSceneFrame(this);
    layout->addWidget(frame_, 1);
    const bool stepping = kind() == 9 || kind() == 10;
    if (stepping) {
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        next_ = new QPushButton(qtText(languageText("MomentumNextBtn")), this);
        next_->setObjectName(QStringLiteral("Next"));
        previous_ = new QPushButton(qtText(languageText("MomentumPreviousBtn")), this);
        previous_->setObjectName(QStringLiteral("Previous"));
        for (QPushButton* button : {next_, previous_}) {
            button->setAutoDefault(false);
            buttons->addWidget(button);
        }
        connect(next_, &QPushButton::clicked, this, [this] { OnNext(); });
        connect(previous_, &QPushButton::clicked, this, [this] { OnPrevious(); });
        layout->addLayout(buttons);
    }
    // Closing and destruction compare the node's viewer with this frame, so they let go only of
    // what was set here.
    node.setViewer(frame_);
    buildScene();
    const QFontMetrics metrics(font());
    // Diagrams without buttons are 25 pixels lower.
    openWindow(restoring, QSize(metrics.averageCharWidth() * 75, metrics.height() * 26 - (stepping ? 0 : 25)));
    // Any framing done during the build came before the window had its size, so the scene is
    // fitted to the view again.
    frame_->viewAll();
}

CCommSceneReportsDlg::~CCommSceneReportsDlg()
{
    // A window that has left may have taken its node with it; one still open lets go of it.
    if (!hasLeft() && node().viewer() == frame_)
        node().setViewer(nullptr);
    // The frame lets go of the scene before the diagram and the root are released, so it never
    // shows a graph that is being taken down.
    frame_->setScene(nullptr);
    diagram_.reset();
    if (root_)
        root_->unref();
}

// Can be called again at any time: the old scene is taken out of the frame and released first. A
// kind without a builder leaves root_ null and the frame empty. The render options are applied
// last, to the scene just built.
void CCommSceneReportsDlg::buildScene()
{
    frame_->setScene(nullptr);
    if (root_)
        root_->unref();
    root_ = nullptr;
    diagram_.reset();
    switch (kind()) {
    case 2: buildDamageProfileView(); break;
    case 9:
    case 10: buildMomentumDiagramView(); break;
    case 14: buildSiteDrawingView(); break;
    default: break;
    }
    applyRenderOptions();
}

void CCommSceneReportsDlg::applyRenderOptions()
{
    if (const Configuration* settings = theConfiguration())
        node().applyRenderOptions(settings->renderOptions);
    resultsHost().applyRenderAreaOptions(place().list, windowId());
}

void CCommSceneReportsDlg::buildDamageProfileView()
{
    root_ = new SoSeparator;
    // A new Inventor node has a count of zero, and the first ref and unref pair from elsewhere
    // would delete it; this reference keeps it until buildScene or the destructor calls unref.
    root_->ref();
    root_->addChild(new SoPerspectiveCamera);
    CalcNode* shown = event();
    // Without an event or a diagram the window still gets a valid, blank scene.
    if (SoSeparator* diagram = shown ? buildDamageProfileScene(shown->damageProfile(), shown->caseVehicles()) : nullptr)
        root_->addChild(diagram);
    root_->addChild(node().complexity());
    root_->addChild(node().lightModel());
    frame_->setScene(root_);
    frame_->setBackground(1, 1, 1);
    frame_->viewAll();
}

void CCommSceneReportsDlg::buildMomentumDiagramView()
{
    root_ = new SoSeparator;
    root_->ref();
    CalcNode* shown = event();
    // Kind 9 takes the record of the damage and kind 10 that of the scene. Without a record
    // diagram_ stays null, and the Next and Previous buttons then do nothing.
    const RPT_MOMENTUM_DIAGRAM_DAMAGE* record =
        shown ? (kind() == 9 ? shown->momentumDamage() : shown->momentumScene()) : nullptr;
    if (record) {
        diagram_ = std::make_unique<MomentumDiagram>(*record);
        const VehicleManager* vehicles = shown->caseVehicles();
        const VehicleNode* first = vehicles ? vehicles->findVehicle(record->entries[0].id) : nullptr;
        const VehicleNode* second = vehicles ? vehicles->findVehicle(record->entries[1].id) : nullptr;
        // The vehicles' own colours are used only if both are found; with one missing, both
        // vectors sets fall back to red and green, so a vehicle's colour is never mixed with a
        // substitute.
        if (first && second) {
            diagram_->setColors(first->vehicleInfo().headerVector, second->vehicleInfo().headerVector);
        } else {
            const float red[3] = {1, 0, 0}, green[3] = {0, 1, 0};
            diagram_->setColors(red, green);
        }
        // The stored count and the drawn count start together at 6, and the buttons step from
        // there.
        vectorsShown_ = 6;
        diagram_->showVectors(6);
        // Inserted at position 0 because a camera affects only the nodes that are traversed after
        // it.
        diagram_->root()->insertChild(new SoPerspectiveCamera, 0);
        root_->addChild(diagram_->root());
    }
    root_->addChild(node().complexity());
    root_->addChild(node().lightModel());
    frame_->setScene(root_);
    frame_->setBackground(1, 1, 1);
    frame_->viewer()->setHeadlight(TRUE);
    frame_->viewAll();
}

void CCommSceneReportsDlg::buildSiteDrawingView()
{
    root_ = new SoSeparator;
    root_->ref();
    CalcNode* shown = event();
    auto* cameraKit = new CameraKit;
    // The camera, complexity and light model go in before the scene kit, since Inventor hands
    // state from earlier children to later ones.
    root_->addChild(cameraKit);
    root_->addChild(node().complexity());
    root_->addChild(node().lightModel());
    if (shown) {
        // The graph is built before sceneKit is asked for it.
        shown->buildSceneGraph();
        root_->addChild(shown->sceneKit());
        cameraKit->setCameraRecord(shown->cameras);
        attachReportCameraTargets(*cameraKit, *shown, shown->cameras.currentCamera());
    }
    frame_->setScene(root_);
    frame_->setBackground(0.07f, 0.54f, 0.84f);
}

void CCommSceneReportsDlg::rebuildScene()
{
    // Entering Playback mode: the damage profile, the momentum diagram of the damage and the site
    // drawing take the event's records again; the scene's diagram keeps its own.
    if (kind() == 10)
        return;
    buildScene();
}

void CCommSceneReportsDlg::OnNext()
{
    if (!diagram_)
        return;
    // The new count is stored as well as shown, so that the next press of either button starts
    // from what is on the screen.
    vectorsShown_ = nextMomentumVectorCount(vectorsShown_);
    diagram_->showVectors(vectorsShown_);
}

void CCommSceneReportsDlg::OnPrevious()
{
    if (!diagram_)
        return;
    vectorsShown_ = previousMomentumVectorCount(vectorsShown_);
    diagram_->showVectors(vectorsShown_);
}

QImage CCommSceneReportsDlg::printPicture()
{
    return frame_->picture();
}

SoQtRenderArea* CCommSceneReportsDlg::renderArea() const
{
    return frame_->viewer();
}

void CCommSceneReportsDlg::closeEvent(QCloseEvent* event)
{
    // The node is released before the base class handles the close. The comparison leaves the node
    // alone if its viewer is no longer this frame, and the destructor repeats the test for a
    // window destroyed without a close event.
    if (!hasLeft() && node().viewer() == frame_)
        node().setViewer(nullptr);
    CResultWindow::closeEvent(event);
}

void CCommSceneReportsDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    CResultWindow::keyPressEvent(event);
}
