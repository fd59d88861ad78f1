#pragma once
// View > Set Camera: the named cameras of the scene the main view shows. CCameraDlg serves the
// 3-D viewer (the eye and a look-at point, each may follow an object of the scene);
// C2DCameraSetUpDialog serves the plane viewer (the eye above a point of the ground, and the
// drawing's scale). Both edit a working copy of the scene's set-up: pick, save under a name,
// delete and edit cameras, Apply shows the camera in the scene at once, OK stores the set-up and
// Cancel after Apply puts back the camera the view had when the dialog opened.
#include "calc/CameraTarget.h"
#include "foundation/widgets/CQelDialog.h"
#include "model/records/CameraSetup.h"
#include "results/CameraSetupRules.h"

#include <functional>
#include <memory>
#include <string>

class CameraKit;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the camera dialogs are given of the scene the view shows.
struct CameraDialogScene {
    enum Mode { Environment = 2, Event = 3, Playback = 4 };
    int mode = Event;
    CameraSetup* setup = nullptr;  // the scene's set-up; OK stores nothing without one
    CameraKit* kit = nullptr;      // the camera rig that shows it (none: Apply shows nothing)
    CameraTargetList targets;      // the objects a camera can follow, 0 the environment
    bool viewEdited = false;       // the view's camera was moved by hand
    bool damageStudio = false;     // a damage-studio window is the current result window
    // Refills the view's camera list (with the edited view when the flag is set).
    std::function<void(bool edited)> fillCameraCombo;
    // Asks for the name of a camera to save (proposed in name); false when the user cancels.
    std::function<bool(QWidget* parent, const CameraSetup& cameras, std::string& name)> askCameraName;
    // The plane viewer's viewport height (pixels) and the screen: width in pixels and the
    // configured width in inches.
    int viewportHeightPixels = 0;
    int screenWidthPixels = 0;
    double screenInches = 0;
};

class CCameraDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 135,
        IDC_CAMERA_LIST = 3702,
        IDC_VIEW_FROM_GROUP = 1179,
        IDC_VIEW_FROM_LIST = 1165,
        IDC_EYE_X = 1166,
        IDC_EYE_Y = 1167,
        IDC_EYE_Z = 1168,
        IDC_LOOK_AT_GROUP = 1178,
        IDC_LOOK_AT_LIST = 3699,
        IDC_LOOK_AT_X = 1169,
        IDC_LOOK_AT_Y = 1170,
        IDC_LOOK_AT_Z = 1171,
        IDC_NEAR = 1172,
        IDC_FAR = 1173,
        IDC_FOCAL = 1174,
        IDC_SAVE = 3703,
        IDC_DELETE = 3704,
        IDC_RENAME = 3705,
        IDC_APPLY = 1010,
    };

    CCameraDlg(CameraDialogScene scene, QWidget* parent = nullptr);
    ~CCameraDlg() override;

    const CameraSetupEditor& editor() const { return *editor_; }

protected:
    // The plane dialog's form.
    struct PlaneLayout {};
    CCameraDlg(CameraDialogScene scene, PlaneLayout, QWidget* parent);

    bool onOk() override;
    void reject() override;

    // Fills the camera list and the fields from the working copy.
    void fillCameraList();
    void refreshFields();
    // Checks the fields and stores them into the current camera; false (with the check's message
    // and the focus on the field) when one is refused.
    bool storeFields();
    // The fields' values (already checked) into the current camera.
    void takeFieldValues();
    void onCameraRowChanged(int row);
    void onSave();
    void onDelete();
    void onApply();
    void onEdited();
    // Attaches the rig to the camera's objects and loads the set's current camera into it.
    void attachAndApply(CameraSetup& setup, bool whenOk);
    void setEditText(QLineEdit* edit, const char* entry, int component, float value);
    QLineEdit* addField(QWidget* box, const char* entry, int component, int id, float* value);

    bool plane_;
    CameraDialogScene scene_;
    std::unique_ptr<CameraSetupEditor> editor_;
    bool applied_ = false;
    bool updating_ = false;
    // The fields' values, program units; bound to the edits.
    float eye_[3] = {0, 0, 0};
    float lookAt_[3] = {0, 0, 0};
    float near_ = 0, far_ = 0, focal_ = 0, scale_ = 0;

    QListWidget* cameraList_ = nullptr;
    QComboBox* viewFromList_ = nullptr;
    QComboBox* lookAtList_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QLineEdit* zEdit_ = nullptr;
    QLineEdit* scaleEdit_ = nullptr;

private:
    void build();
    double viewportInches() const;
    void showScale();
    void onScaleEdited();
    void onHeightEdited();
};

class C2DCameraSetUpDialog : public CCameraDlg {
    Q_OBJECT
public:
    enum {
        IDD = 467,
        IDC_CAMERA_LIST = 3702,
        IDC_VIEW_FROM_LABEL = 3521,
        IDC_VIEW_FROM_LIST = 3522,
        IDC_X = 3525,
        IDC_Y = 3527,
        IDC_Z = 3529,
        IDC_NEAR = 3532,
        IDC_FAR = 3534,
        IDC_FOCAL = 3536,
        IDC_SCALE = 1001,
        IDC_ADD = 3703,
        IDC_DELETE = 3704,
        IDC_RENAME = 3705,
        IDC_APPLY = 3537,
    };

    C2DCameraSetUpDialog(CameraDialogScene scene, QWidget* parent = nullptr);
};
