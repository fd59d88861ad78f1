#include "results/windows/CTrajectoryReportDlg.h"

#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "kits/display/CameraKit.h"
#include "model/EnvironmentModel.h"
#include "kits/scene/SceneKit.h"
#include "results/PreviewNode.h"
#include "results/ResultsHost.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/ResultWindowHost.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSelection.h>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

CTrajectoryReportDlg::CTrajectoryReportDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event,
                                           ResultWindowPlace place, const std::string& title, bool restoring)
    : CResultWindow(host, node, event, place, title, OwnContent {})
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(13, 13, 13, 13);
    frame_ = new ReportSceneFrame(this);
    layout->addWidget(frame_);
    if (const Configuration* settings = theConfiguration())
        frame_->viewer()->setHeadlight(settings->headlightOn ? TRUE : FALSE);
    frame_->viewer()->setAutoClipping(FALSE);
    selectionRoot_ = new SoSelection;
    selectionRoot_->ref();
    cameraKit_ = new CameraKit;
    selectionRoot_->addChild(cameraKit_);
    selectionRoot_->addChild(node.complexity());
    selectionRoot_->addChild(node.lightModel());
    if (SceneKit* kit = ownSceneKit())
        selectionRoot_->addChild(kit);
    node.setViewer(frame_);
    refreshTrajectoryScene();
    frame_->setScene(selectionRoot_);
    const QFontMetrics metrics(font());
    openWindow(restoring, QSize(metrics.averageCharWidth() * 100, metrics.height() * 30));
}

CTrajectoryReportDlg::~CTrajectoryReportDlg()
{
    if (!hasLeft() && node().viewer() == frame_)
        node().setViewer(nullptr);
    frame_->setScene(nullptr);
    selectionRoot_->unref();
}

PreviewNode* CTrajectoryReportDlg::previewNode() const
{
    return dynamic_cast<PreviewNode*>(&node());
}

SceneKit* CTrajectoryReportDlg::ownSceneKit() const
{
    PreviewNode* preview = hasLeft() ? nullptr : previewNode();
    return preview ? preview->sceneKit() : nullptr;
}

void CTrajectoryReportDlg::refreshTrajectoryScene()
{
    SceneKit* kit = ownSceneKit();
    CalcNode* shown = event();
    if (!kit || !shown)
        return;
    kit->clear();
    shown->buildSceneGraph();
    // Only the window's own time sensors go: the kits added below keep the keys the event's
    // scene just loaded (they are the event's own kits, which a Video Creator shows too).
    kit->clearAnimationData();
    // The window shows the kits of the event's scene (vehicles not hanging on another, free
    // humans, marks and tracks) under its own scene kit, the environment as its main object.
    SceneKit* eventScene = shown->sceneKit();
    SoNode* environment = eventScene->mainObject();
    for (int i = 0; i < eventScene->numChildren(); ++i)
        if (SoNode* child = eventScene->child(i); child && child != environment)
            kit->addChild(child);
    if (environment)
        kit->setMainObject(environment);
    kit->connectToTime();
    // The environment's background colour, and its background picture when it has one.
    frame_->showEnvironmentBackground(*kit, shown->environment());
    if (const Configuration* settings = theConfiguration())
        node().applyRenderOptions(settings->renderOptions);
    resultsHost().applyRenderAreaOptions(place().list, windowId());
    // The window's own camera set-up; a target index outside the list is none.
    if (CameraSetup* setup = node().getCameraSetup()) {
        CameraTargetList targets = node().getCameraTargets();
        const CameraEntry& camera = setup->currentCamera();
        auto targetPath = [&targets](int32_t index) -> SoPath* {
            return index >= 0 && size_t(index) < targets.size() ? targets[size_t(index)].path : nullptr;
        };
        cameraKit_->setEyePath(targetPath(camera.selectedView));
        cameraKit_->setTargetPath(camera.viewValue >= 1 ? targetPath(camera.viewValue) : nullptr);
        cameraKit_->setCameraRecord(*setup);
        clearNameAndPaths(targets);
    }
    shown->attachLightSwitches(kit, false);
    frame_->viewer()->scheduleRedraw();
}

void CTrajectoryReportDlg::setPlaybackShown(bool shown)
{
    CalcNode* played = event();
    if (!played)
        return;
    if (shown)
        played->setPlaybackTimes(played->report.timeOffset(), played->report.beginTime(), played->report.endTime());
    else
        played->setPlaybackTimes(0, 0, played->getEndTime());
}

QImage CTrajectoryReportDlg::printPicture()
{
    return frame_->picture();
}

SoQtRenderArea* CTrajectoryReportDlg::renderArea() const
{
    return frame_->viewer();
}

void CTrajectoryReportDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape switches between viewing and selecting; it never closes the window.
        SoQtFullViewer* viewer = frame_->viewer();
        viewer->setViewing(viewer->isViewing() ? FALSE : TRUE);
        event->accept();
        return;
    }
    CResultWindow::keyPressEvent(event);
}

void CTrajectoryReportDlg::closeWindow()
{
    forcedClose_ = true;
    close();
}

void CTrajectoryReportDlg::closeEvent(QCloseEvent* event)
{
    // The Video Creator plays the trajectory windows: none closes while it is open.
    if (!forcedClose_ && !host().resultWindows().list(ResultList::VideoCreator).empty()) {
        showMessageKey("ErWindowDeletion");
        event->ignore();
        return;
    }
    if (!hasLeft() && node().viewer() == frame_)
        node().setViewer(nullptr);
    CResultWindow::closeEvent(event);
}
