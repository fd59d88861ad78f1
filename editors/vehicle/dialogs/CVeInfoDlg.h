#pragma once
// The vehicle information dialog: a vehicle of the case is made from (or its identity edited
// against) a vehicle of a database, chosen by type, make, model, year, style and database file,
// with its name, number of axles, driver and engine location and driven axles. Save As... stores
// the vehicle in the user database under a key of the user's (CVeSaveAsDlg); Delete removes the
// selected vehicle from the user database and ends the dialog as Cancel. Wizard... lays a generic
// vehicle out from its weights and principal dimensions (CVehWizardDlg). The lists and their
// rules are VehicleInfoRules'; the dialog shows them and hands every choice back.
#include "editors/vehicle/VehicleInfoRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QelManager;
class VehicleNode;

class CVeInfoDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 138,
        IDC_NAME = 1129,
        IDC_TYPE = 1130,
        IDC_MAKE = 3326,
        IDC_MODEL = 3328,
        IDC_YEAR = 3329,
        IDC_STYLE = 3330,
        IDC_DATABASE = 1135,
        IDC_AXLES = 1136,
        IDC_DRIVER = 1137,
        IDC_ENGINE = 1046,
        IDC_DRIVE = 1047,
        IDC_WIZARD = 1924,
        IDC_SAVE_AS = 1921,
        IDC_DELETE = 1922,
    };

    // setup: the working copy and how it is edited. vehicles: the case's vehicle list, for the
    // name check (may be null). wizardVehicle: the edited vehicle (none for a new one): Save As
    // stores it rather than the database vehicle.
    CVeInfoDlg(const VehicleInfoRules::Setup& setup, const QelManager* vehicles, const VehicleNode* wizardVehicle,
               QWidget* parent = nullptr);
    ~CVeInfoDlg() override;

    // After OK: the working copy with the chosen key, layout and name.
    const VeInfo& info() const { return info_; }
    // The case's gravitational constant, which the wizards' weights need.
    void setGravity(float gravity) { gravity_ = gravity; }
    // After a confirmed wizard (the dialog ended as OK): the vehicle the wizard laid out, a copy
    // of the edited vehicle or of the database vehicle chosen.
    bool wizardApplied() const { return wizardResult_ != nullptr; }
    std::unique_ptr<VehicleNode> takeWizardVehicle();
    const VehicleInfoRules& rules() const { return rules_; }

    // The combo box of a list of the rules.
    QComboBox* combo(VehicleInfoRules::List list) const { return combos_[list]; }

protected:
    bool onOk() override;

private:
    void showRules();
    void chosen(VehicleInfoRules::List list, int index);
    void onSaveAs();
    void onDelete();
    // Wizard...: the vehicle laid out by the wizard of its type and chosen axle count; a
    // confirmed wizard ends the dialog as OK.
    void onWizard();
    // The name check: a refused name shows its message and keeps the focus in the name box.
    bool validateName();

    VehicleInfoRules rules_;
    const QelManager* vehicles_;
    const VehicleNode* wizardVehicle_;
    std::unique_ptr<VehicleNode> wizardResult_;
    float gravity_ = 386.088f;
    VeInfo info_;
    QLineEdit* name_ = nullptr;
    QComboBox* combos_[VehicleInfoRules::ListCount] = {};
    QPushButton* wizard_ = nullptr;
    QPushButton* saveAs_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool showing_ = false;
};
