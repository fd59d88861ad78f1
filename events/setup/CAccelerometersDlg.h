#pragma once
// The five accelerometers of a vehicle of the event, one device at a time: in use, and its
// location x, y, z in the vehicle's frame. The dialog edits its own copy: a device is checked
// before the user leaves it for another (a bad value keeps the device shown), and only OK hands
// the copy back, so Cancel leaves the record as it was.
#include "calc/records/VehicleCalcRecords.h"
#include "foundation/widgets/CQelDialog.h"

#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;

class CAccelerometersDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 142,
        IDC_DEVICE = 1282,
        IDC_IN_USE = 1283,
        IDC_GROUP = 1284,
        IDC_X = 1285,
        IDC_Y = 1286,
        IDC_Z = 1287,
        IDC_X_LABEL = 2021,
        IDC_Y_LABEL = 2022,
        IDC_Z_LABEL = 2023,
    };

    // basisOffset: where locations held relative to the sprung-mass centre of gravity are shown
    // relative to the total-mass one, the total-mass centre in the sprung-mass basis (program
    // units); zeros otherwise. threeDimensional: the method takes z (else z is read-only).
    CAccelerometersDlg(const CaAccelerometerData& record, const float basisOffset[3], bool threeDimensional,
                       const std::string& vehicleName, QWidget* parent = nullptr);

    const CaAccelerometerData& record() const { return record_; }
    int shownDevice() const { return shown_; }

protected:
    bool onOk() override;

private:
    void onDeviceChosen(int index);
    void onInUse();
    void showDevice();
    void storeDevice();
    float offset(int axis) const;

    CaAccelerometerData record_;
    float basisOffset_[3];
    int shown_ = 0;
    float shownLocation_[3] = {0, 0, 0};  // the shown device's location less the offset, program units
    float loadedLocation_[3] = {0, 0, 0};
    QString loadedTexts_[3];
    QComboBox* devices_ = nullptr;
    QCheckBox* inUse_ = nullptr;
    QGroupBox* group_ = nullptr;
};
