#include "events/setup/CAccelerometersDlg.h"

#include "foundation/Resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstring>

CAccelerometersDlg::CAccelerometersDlg(const CaAccelerometerData& record, const float basisOffset[3],
                                       bool threeDimensional, const std::string& vehicleName, QWidget* parent)
    : CQelDialog(parent), record_(record)
{
    std::memcpy(basisOffset_, basisOffset, sizeof basisOffset_);
    setWindowTitle(QString::fromStdString(languageText("EventAccelDeviceDataTitle") + vehicleName));
    auto* top = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    auto* deviceLabel = new QLabel(QStringLiteral("Location :"));
    devices_ = withControlId(new QComboBox, IDC_DEVICE);
    for (const char* key : {"NumberOne", "NumberTwo", "NumberThree", "NumberFour", "NumberFive"})
        devices_->addItem(QString::fromStdString(languageText(key)));
    head->addRow(deviceLabel, devices_);
    connectCaption(deviceLabel, devices_);
    inUse_ = withControlId(new QCheckBox(QStringLiteral("Device In Use")), IDC_IN_USE);
    head->addRow(inUse_);
    top->addLayout(head);

    group_ = withControlId(new QGroupBox, IDC_GROUP);
    auto* form = new QFormLayout(group_);
    const int ids[3][2] = {{IDC_X_LABEL, IDC_X}, {IDC_Y_LABEL, IDC_Y}, {IDC_Z_LABEL, IDC_Z}};
    for (int axis = 0; axis < 3; ++axis) {
        auto* label = withControlId(new QLabel, ids[axis][0]);
        auto* edit = withControlId(new QLineEdit, ids[axis][1]);
        form->addRow(label, edit);
        fields().addCoordinate("EventAccelDeviceCoord", axis, edit, &shownLocation_[axis], label);
    }
    top->addWidget(group_);
    top->addStretch(1);
    top->addWidget(makeOkCancel());
    // A two-dimensional method takes no z; it is still checked on OK.
    control<QLineEdit>(IDC_Z)->setReadOnly(!threeDimensional);

    // A stored device number outside the five opens the first device.
    shown_ = record_.selected >= 0 && record_.selected < 5 ? record_.selected : 0;
    record_.selected = shown_;
    showDevice();
    connect(devices_, QOverload<int>::of(&QComboBox::activated), this, &CAccelerometersDlg::onDeviceChosen);
    connect(inUse_, &QCheckBox::toggled, this, &CAccelerometersDlg::onInUse);
}

float CAccelerometersDlg::offset(int axis) const
{
    // Only a location stored while in use is held relative to the sprung-mass centre.
    return record_.devices[shown_].switchedOn ? basisOffset_[axis] : 0.0f;
}

void CAccelerometersDlg::showDevice()
{
    devices_->setCurrentIndex(shown_);
    const Accelerometer& device = record_.devices[shown_];
    inUse_->setChecked(device.used != 0);
    for (int axis = 0; axis < 3; ++axis)
        shownLocation_[axis] = device.location[axis] - offset(axis);
    fields().load();
    for (int axis = 0; axis < 3; ++axis) {
        loadedLocation_[axis] = shownLocation_[axis];
        loadedTexts_[axis] = fields().fields()[static_cast<size_t>(axis)].edit->text();
    }
    onInUse();
}

void CAccelerometersDlg::storeDevice()
{
    // A value whose text the user left as shown keeps its stored value (the format rounds it).
    for (int axis = 0; axis < 3; ++axis)
        if (loadedTexts_[axis] == fields().fields()[static_cast<size_t>(axis)].edit->text())
            shownLocation_[axis] = loadedLocation_[axis];
    // The offset as the device was shown: a device stored in use for the first time was shown
    // without it.
    float offsets[3];
    for (int axis = 0; axis < 3; ++axis)
        offsets[axis] = offset(axis);
    Accelerometer& device = record_.devices[shown_];
    if (inUse_->isChecked()) {
        device.used = 1;
        device.switchedOn = 1;
    } else {
        device.used = 0;
    }
    for (int axis = 0; axis < 3; ++axis)
        device.location[axis] = shownLocation_[axis] + offsets[axis];
    record_.selected = shown_;
}

void CAccelerometersDlg::onInUse()
{
    const bool on = inUse_->isChecked();
    group_->setEnabled(on);
}

void CAccelerometersDlg::onDeviceChosen(int index)
{
    if (index == shown_ || index < 0 || index >= 5)
        return;
    // The device being left is checked first; a bad value keeps it shown.
    if (!fields().store()) {
        devices_->setCurrentIndex(shown_);
        return;
    }
    storeDevice();
    shown_ = index;
    record_.selected = index;
    showDevice();
}

bool CAccelerometersDlg::onOk()
{
    storeDevice();
    return true;
}
