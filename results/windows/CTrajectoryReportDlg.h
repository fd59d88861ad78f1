#pragma once
// The trajectory simulation window: one calculated event played back in a 3-D viewer of its
// own - the environment, the event's vehicles and free humans, skid marks and tire tracks -
// driven by the scene's global time and seen through the window's own camera set-up (its node's).
// Escape switches the viewer between viewing and selecting; the window never closes on it. While
// a Video Creator is open the window refuses to close ("ErWindowDeletion").
#include "results/windows/CResultWindow.h"

class CameraKit;
class PreviewNode;
class ReportSceneFrame;
class SoSelection;

class CTrajectoryReportDlg : public CResultWindow {
    Q_OBJECT
public:
    CTrajectoryReportDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                         const std::string& title, bool restoring);
    ~CTrajectoryReportDlg() override;

    ReportSceneFrame* sceneFrame() const { return frame_; }
    SoSelection* selectionRoot() const { return selectionRoot_; }
    CameraKit* cameraKit() const { return cameraKit_; }

    // The event's scene built again into the window's scene kit, and the camera set up.
    void refreshTrajectoryScene();

    // ---- PrintableResultWindow
    QImage printPicture() override;
    SoQtRenderArea* renderArea() const override;
    void rebuildScene() override { refreshTrajectoryScene(); }
    void setPlaybackShown(bool shown) override;
    SceneKit* ownSceneKit() const override;
    // The document closing its windows: closes even while a Video Creator is open.
    void closeWindow() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PreviewNode* previewNode() const;

    ReportSceneFrame* frame_ = nullptr;
    SoSelection* selectionRoot_ = nullptr;
    CameraKit* cameraKit_ = nullptr;
    bool forcedClose_ = false;
};
