#pragma once
// The damage-profiles window: the vehicles of one event, one at a time, with their crushed bodies
// at the scene's time in a 3-D viewer of its own; Next Vehicle and Previous Vehicle step through
// them (wrapping around, passing over a vehicle without a kit or kept out of the window). The
// buttons stay at the bottom edge and the viewer grows with the window. The window's name, place
// and camera set-up are kept in its node, like those of the other result windows.
#include "results/windows/CResultWindow.h"

class CameraKit;
class QPushButton;
class ReportSceneFrame;
class SceneKit;
class SoSelection;
class VehicleKit;

class CDamageProfilesReportDlg : public CResultWindow {
public:
    enum { IDC_NEXT_VEHICLE = 1010, IDC_PREVIOUS_VEHICLE = 1011, IDC_SCENE_AREA = 3390 };

    CDamageProfilesReportDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                             const std::string& title, bool restoring);
    ~CDamageProfilesReportDlg() override;

    // Shows the event afresh: its scene built again, the first vehicle that can be shown, the
    // display options and the camera reset. The view calls it when time, options or results
    // change (rebuildScene).
    void showDamageEvent();
    // Next Vehicle (+1) and Previous Vehicle (-1).
    void stepVehicle(int step);

    // The position in the event's vehicle list shown now; -1 when none is shown.
    int shownPosition() const { return position_; }
    VehicleKit* shownKit() const;
    ReportSceneFrame* sceneFrame() const { return frame_; }
    SoSelection* selectionRoot() const { return selectionRoot_; }
    CameraKit* cameraKit() const { return cameraKit_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* previousButton() const { return previous_; }

    // ---- PrintableResultWindow
    QImage printPicture() override;
    SoQtRenderArea* renderArea() const override;
    void rebuildScene() override { showDamageEvent(); }
    SceneKit* ownSceneKit() const override { return sceneKit_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int vehicleCount() const;
    // The kit of the vehicle at the position at position 0 of the event, when it can be shown.
    VehicleKit* showableKit(int position) const;
    // Adds the kit of the current position to the scene and aims the camera at its centre of
    // gravity; the empty scene when no vehicle can be shown.
    void showCurrentVehicle();
    void applyDisplayOptions();

    ReportSceneFrame* frame_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* previous_ = nullptr;
    SoSelection* selectionRoot_ = nullptr;
    CameraKit* cameraKit_ = nullptr;
    SceneKit* sceneKit_ = nullptr;
    int position_ = -1;
};

// Installs the window as the maker of the damage-profile kinds (2 and 19) in the program's
// result-window makers, when the view installs its own.
void installDamageProfilesWindows();
void removeDamageProfilesWindows();
