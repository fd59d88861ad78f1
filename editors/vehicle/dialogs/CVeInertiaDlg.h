#pragma once
// The vehicle's mass properties in two columns, the whole vehicle (Total) and the body without
// its unsprung parts (Sprung): weight, mass, roll, pitch and yaw inertia, and the sprung XZ
// product. An edited box's other column follows on Apply; with "auto update" the inertias follow
// a new weight. OK writes the record (total weight and mass, sprung inertias, product) and keeps
// the view and the check box in the profile. The basic view shows the Total column only. The
// rules are InertiaDialogRules'.
#include "editors/vehicle/MassPropertiesRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <memory>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ResourceNode;

class CVeInertiaDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 494,
        IDC_TOTAL_WEIGHT = 3743,
        IDC_SPRUNG_WEIGHT = 1802,
        IDC_TOTAL_MASS = 3744,
        IDC_SPRUNG_MASS = 1803,
        IDC_TOTAL_ROLL = 3746,
        IDC_TOTAL_PITCH = 3747,
        IDC_TOTAL_YAW = 3748,
        IDC_SPRUNG_ROLL = 3754,
        IDC_SPRUNG_PITCH = 3755,
        IDC_SPRUNG_YAW = 3756,
        IDC_PRODUCT = 1807,
        IDC_WEIGHT_LABEL = 3742,
        IDC_MASS_LABEL = 3753,
        IDC_ROLL_LABEL = 3745,
        IDC_PITCH_LABEL = 3751,
        IDC_YAW_LABEL = 3752,
        IDC_PRODUCT_LABEL = 3750,
        IDC_TOTAL_GROUP = 3771,
        IDC_SPRUNG_GROUP = 3772,
        IDC_AUTO_UPDATE = 3741,
        IDC_VIEW = 3739,
        IDC_APPLY = 3261,
    };

    // record: the vehicle's own (written on OK); offset: the user's dimensions basis;
    // profilePath: where the view and the check box are kept (empty: nowhere).
    CVeInertiaDlg(const VehicleNode& vehicle, VeInertialData& record, const BasisOffset& offset, float gravity,
                  const std::string& profilePath, QWidget* parent = nullptr);
    ~CVeInertiaDlg() override;

    bool entriesMissing() const { return entriesMissing_; }
    bool basicView() const { return basic_; }
    QLineEdit* box(int id) const;

    // Apply: the edited boxes' other columns; false when the weight was refused.
    bool apply();

protected:
    bool onOk() override;

private:
    void showAll();
    void showWeights();
    void showInertia(int axis);
    void setBox(QLineEdit* box, const ResourceNode& entry, float programValue);
    float typedValue(QLineEdit* box, const ResourceNode& entry) const;
    void setBasic(bool basic);

    VeInertialData& record_;
    std::unique_ptr<InertiaDialogRules> rules_;
    std::string profilePath_;
    const ResourceNode* weightEntry_ = nullptr;
    const ResourceNode* massEntry_ = nullptr;
    const ResourceNode* inertiaEntry_ = nullptr;
    const ResourceNode* productEntry_ = nullptr;
    bool entriesMissing_ = false;
    QGroupBox* sprungGroup_ = nullptr;
    QCheckBox* autoUpdate_ = nullptr;
    QPushButton* view_ = nullptr;
    bool basic_ = true;
    // Set while the dialog writes its own boxes: those are no edits.
    bool updating_ = false;
    InertiaDialogRules::Edits edits_;
    bool productEdited_ = false;
    // A weight Apply refused stays typed; OK refuses while it does.
    QLabel* productCaption_ = nullptr;
};
