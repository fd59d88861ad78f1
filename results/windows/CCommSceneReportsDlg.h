#pragma once
// The graphic report window: one graphic result of a calculated event in its own 3-D viewer -
// the damage-profile diagram (kind 2, a reconstruction's), the momentum diagram (kinds 9 and 10,
// with Next and Previous to build it up one vector at a time) or the site drawing (kind 14, the
// event's scene through the event's current camera). Entering Playback mode refreshes kinds 2,
// 9 and 14 (rebuildScene). Escape closes it, as its close box does.
#include "results/windows/CResultWindow.h"

#include <memory>

class MomentumDiagram;
class QPushButton;
class ReportSceneFrame;
class SoSeparator;

class CCommSceneReportsDlg : public CResultWindow {
    Q_OBJECT
public:
    CCommSceneReportsDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                         const std::string& title, bool restoring);
    ~CCommSceneReportsDlg() override;

    ReportSceneFrame* sceneFrame() const { return frame_; }
    SoSeparator* root() const { return root_; }
    MomentumDiagram* diagram() const { return diagram_.get(); }
    int vectorsShown() const { return vectorsShown_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* previousButton() const { return previous_; }

    void OnNext();
    void OnPrevious();

    // ---- PrintableResultWindow
    QImage printPicture() override;
    SoQtRenderArea* renderArea() const override;
    void rebuildScene() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildScene();
    void buildDamageProfileView();
    void buildMomentumDiagramView();
    void buildSiteDrawingView();
    void applyRenderOptions();

    ReportSceneFrame* frame_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* previous_ = nullptr;
    SoSeparator* root_ = nullptr;
    std::unique_ptr<MomentumDiagram> diagram_;
    int vectorsShown_ = 6;
};

// The camera targets an event's camera names, as indices into its target list: an index outside
// the list (a damaged file among them) is none. Returns the eye and look-at paths to attach.
class CameraKit;
struct CameraEntry;
void attachReportCameraTargets(CameraKit& kit, CalcNode& event, const CameraEntry& camera);
