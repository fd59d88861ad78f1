#pragma once
// The vehicle mesh of one vehicle of an event (template 480): tessellation, weld distance, the
// mesh groups taking part in damage, and per partner (the event's other vehicles and the
// environment) the inter-vehicle friction and one pair value (restitution or relaxation length,
// by the event's TORVEX pair-value mode). It edits a working copy and writes the vehicle's
// CaMeshData only on an OK whose every value passed its check.
#include "calc/records/VehicleCalcRecords.h"
#include "events/methods/CollisionOptionRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <functional>
#include <string>
#include <vector>

class CQelSlider;
class QListWidget;
class QLineEdit;

struct VehicleMeshContext {
    std::string vehicleName;
    std::vector<MeshPartner> partners;
    int pairIndex = 1;          // meshPairIndex of the event's TORVEX options
    bool pairEditable = true;   // the method takes pair values
    // Opens the advanced mesh options of the vehicle (empty: not available, nothing opens).
    std::function<void(QWidget*)> advanced;
};

class CVehicleMeshDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 480,
        IDC_WELD_LABEL = 3631,
        IDC_WELD = 3632,
        IDC_WELD_SLIDER = 3633,
        IDC_TESSELLATE = 3610,
        IDC_MAX_SIDE_LABEL = 3614,
        IDC_MAX_SIDE = 3615,
        IDC_MAX_SIDE_SLIDER = 3616,
        IDC_ADVANCED = 3617,
        IDC_GROUPS_LABEL = 3640,
        IDC_ALL_GROUPS = 3641,
        IDC_ONLY_GROUPS = 3642,
        IDC_FIRST_GROUP = 3643,  // + 0..6
        IDC_VEHICLE_NAME = 3650,
        IDC_VS = 3651,
        IDC_PARTNERS = 3652,
        IDC_FRICTION_LABEL = 3619,
        IDC_FRICTION = 3620,
        IDC_PAIR_LABEL = 3858,
        IDC_PAIR = 3859,
    };

    CVehicleMeshDlg(CaMeshData& mesh, VehicleMeshContext context, QWidget* parent = nullptr);

    const CaMeshData& working() const { return working_; }
    QListWidget* partnerList() const;

protected:
    bool onOk() override;

private:
    void showPartner();
    void commitFriction();
    void commitPair();
    void updateEnabled();
    int selectedPosition() const;

    CaMeshData& mesh_;
    CaMeshData working_;
    VehicleMeshContext context_;
    float weld_ = 0.0f;
    float maxSide_ = 0.0f;
    DialogFields maxSideField_;
};
