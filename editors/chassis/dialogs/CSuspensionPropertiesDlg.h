#pragma once
// The suspension of one wheel: its type, the share of the roll couple its axle carries and the
// inter-tandem load transfer, and buttons that open the dialogs of its springs and shocks,
// axle inertias, stops, camber and roll steer. Those edit the dialog's own copy; OK checks the
// two fields and writes the vehicle (SuspensionRules: the distribution over the axles, the
// partner's axle-level values, the copies to the other side and to every axle). Cancel leaves
// the vehicle as it was.
#include "editors/chassis/SuspensionRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <memory>

class ChassisHost;
class QCheckBox;
class QComboBox;
class SliderRows;
class VehicleNode;

class CSuspensionPropertiesDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 270,
        IDC_TYPE = 1739,
        IDC_ROLL_COUPLE = 1741, IDC_ROLL_COUPLE_SLIDER = 1740, IDC_ROLL_COUPLE_LABEL = 2319,
        IDC_INTER_TANDEM = 1738, IDC_INTER_TANDEM_SLIDER = 1737, IDC_INTER_TANDEM_LABEL = 2318,
        IDC_SPRINGS = 1873,
        IDC_INERTIA = 1874,
        IDC_JOUNCE_REBOUND = 1875,
        IDC_SPINDLE = 1876,
        IDC_CAMBER = 1877,
        IDC_ANTI_PITCH = 1878,
        IDC_ROLL_STEER = 1879,
        IDC_COPY_TO_OTHER_SIDE = 1013,
        IDC_COPY_TO_OTHER_AXLES = 1014,
    };

    CSuspensionPropertiesDlg(ChassisHost& host, VehicleNode& vehicle, int axle, int side, QWidget* parent = nullptr);
    ~CSuspensionPropertiesDlg() override;

    // The spindle's dialog was confirmed inside this one (the vehicle's scene is then rebuilt).
    bool spindleConfirmed() const { return spindleConfirmed_; }
    // The copy the sub-dialogs edit.
    const VeSuspensionData& workCopy() const { return work_; }

protected:
    bool onOk() override;

private:
    // What the selected type enables.
    void applyTypeRule();
    int selectedType() const;
    // A sub-dialog run with the status pane naming it (the text before put back after).
    template <typename Run>
    void runSubDialog(const char* statusText, Run run);

    ChassisHost& host_;
    VehicleNode& vehicle_;
    WheelPosition wheel_;
    VeSuspensionData work_;
    float rollCouple_ = 0;
    float interTandem_ = 0;
    bool spindleConfirmed_ = false;
    std::unique_ptr<SliderRows> rows_;
    QComboBox* type_ = nullptr;
    QCheckBox* copySide_ = nullptr;
    QCheckBox* copyAxles_ = nullptr;
};
