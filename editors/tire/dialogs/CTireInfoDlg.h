#pragma once
// The tire of one wheel: chosen from the tire databases through five lists (type, manufacturer,
// model, size, source database), renamed, single or dual with the dual spacing, its physical
// data edited, saved into or deleted from the user's database, and on OK written into the wheel
// and, on request, the other side's wheel and every axle. Everything happens on the dialog's
// own copy of the tire until OK; OK checks every value before it writes anything.
#include "editors/tire/TireChoice.h"
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

class QComboBox;
class TireHost;
class VehicleNode;

class CTireInfoDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 281,
        IDC_NAME_LABEL = 3498, IDC_NAME = 1754,
        IDC_TYPE_LABEL = 3499, IDC_TYPE = 1755,
        IDC_MANUFACTURER_LABEL = 3505, IDC_MANUFACTURER = 1539,
        IDC_MODEL_LABEL = 3500, IDC_MODEL = 1554,
        IDC_SIZE_LABEL = 3506, IDC_SIZE = 1555,
        IDC_DATABASE_LABEL = 3507, IDC_DATABASE = 1556,
        IDC_DUALS = 1942, IDC_SPACING_LABEL = 2367, IDC_SPACING = 1756,
        IDC_PHYSICAL = 1880, IDC_FRICTION = 1881, IDC_FY_SLIP = 1882, IDC_FY_CAMBER = 1883, IDC_ROLLOFF = 1884,
        IDC_COPY_OTHER_SIDE = 1552, IDC_COPY_AXLES = 1553,
        IDC_SAVE_AS = 1551, IDC_DELETE = 2006,
    };

    // slot: a copy of the wheel (axle 0..2, side 0 right, 1 left) of the vehicle.
    CTireInfoDlg(TireHost& host, VehicleNode& vehicle, int axle, int side, const VeWheelInfo& slot,
                 QWidget* parent = nullptr);

    // After OK: what the wheel gets (the new tire, tire count and spacing).
    const VeWheelInfo& slot() const { return slot_; }
    // The dialog's working copy of the tire.
    const VeTireInfo& tireCopy() const { return tireCopy_; }
    const TireChoice& choice() const { return choice_; }

protected:
    bool onOk() override;

private:
    QComboBox* list(TireChoice::List which) const;
    void showLists();
    void onListChosen(TireChoice::List which, int index);
    void onDuals();
    void onPhysicalData();
    void onFriction();
    void onFyVsSlipAngle();
    void onFyVsCamberAngle();
    void onRollOff();
    void onSaveAs();
    void onDelete();
    void updateDeleteButton();
    // The language text of "Unknown", shown when no database holds the tire.
    static std::string unknownText();

    TireHost& host_;
    VehicleNode& vehicle_;
    int axle_;
    int side_;
    VeWheelInfo slot_;
    VeTireInfo tireCopy_;
    TireChoice choice_;
    std::string loadedName_;
    float spacing_ = 12;  // program units
    bool filling_ = false;
};
