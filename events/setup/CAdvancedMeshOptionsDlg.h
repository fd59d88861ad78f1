#pragma once
// The advanced mesh options of a vehicle of the event: a super-tessellation region (the mesh is
// subdivided down to a smaller maximum side) and a cull region (its vertices are left out), each
// an upright cylinder over the vehicle with a centre and a radius, edited in fields and in a
// top-view preview where each region's cylinder can be dragged and resized. The cull region is
// not offered yet (its group stays disabled). OK hands the edited copy back (options()).
#include "calc/records/VehicleCalcRecords.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/DialogFields.h"

#include <QString>

class CylinderKit;
class QCheckBox;
class QLineEdit;
class SceneKit;
class SoQtExaminerViewer;
class SoSelection;
class VehicleNode;

class CAdvancedMeshOptionsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 499,
        IDC_PREVIEW = 3818,
        IDC_SUPER_GROUP = 3819,
        IDC_SUPER_ON = 3820,
        IDC_SUPER_X = 3821,
        IDC_SUPER_X_LABEL = 3822,
        IDC_SUPER_Y = 3823,
        IDC_SUPER_Y_LABEL = 3824,
        IDC_SUPER_RADIUS = 3827,
        IDC_SUPER_RADIUS_LABEL = 3830,
        IDC_MAX_SIDE = 3833,
        IDC_MAX_SIDE_LABEL = 3836,
        IDC_CULL_GROUP = 3838,
        IDC_CULL_ON = 3841,
        IDC_CULL_X = 3844,
        IDC_CULL_X_LABEL = 3846,
        IDC_CULL_Y = 3848,
        IDC_CULL_Y_LABEL = 3850,
        IDC_CULL_RADIUS = 3853,
        IDC_CULL_RADIUS_LABEL = 3855,
        IDC_APPLY = 3261,
    };

    // vehicle: the event's copy of the vehicle, shown in the preview (none: the regions alone).
    CAdvancedMeshOptionsDlg(const CaAdvancedMeshOptions& options, VehicleNode* vehicle, QWidget* parent = nullptr);
    ~CAdvancedMeshOptionsDlg() override;

    // False when a language entry the dialog needs is missing (each was reported); the dialog
    // is then not to be shown.
    bool ready() const { return ready_; }
    const CaAdvancedMeshOptions& options() const { return options_; }
    QWidget* preview() const { return previewArea_; }
    SoQtExaminerViewer* viewer() const { return viewer_; }
    CylinderKit* superTessRegion() const { return superTess_; }
    CylinderKit* cullRegion() const { return cull_; }

    void onApply();
    // What the draggers report, in program units and preview coordinates (y mirrored).
    void onSuperTessCentreMoved(float x, float y);
    void onSuperTessRadiusChanged(float r);
    void onCullCentreMoved(float x, float y);
    void onCullRadiusChanged(float r);

protected:
    bool onOk() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPreviewScene(VehicleNode* vehicle);
    void enableRegionFields();
    void placeRegions();
    // Checks the fields of the regions that are on; false with the focus on the first bad one.
    bool validate();
    void rememberLoaded();
    void keepUntouched(DialogFields& fields, float* const values[], const float loaded[], const QString texts[], int n);
    void showCentre(int xId, int yId, const char* entry, float x, float y);

    bool ready_ = true;
    CaAdvancedMeshOptions options_;
    // The values the fields edit, program units: super x, y, radius, maximum side; cull x, y, radius.
    float values_[7] = {};
    float loaded_[7] = {};
    QString loadedTexts_[7];
    DialogFields superFields_;
    DialogFields cullFields_;
    QCheckBox* superOn_ = nullptr;
    QCheckBox* cullOn_ = nullptr;
    QWidget* previewArea_ = nullptr;
    SoQtExaminerViewer* viewer_ = nullptr;
    SoSelection* root_ = nullptr;
    SceneKit* scene_ = nullptr;
    CylinderKit* superTess_ = nullptr;
    CylinderKit* cull_ = nullptr;
};
