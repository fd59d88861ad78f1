/*
 * Shows a VeESS record as two check boxes and a set of slider rows, split into a threshold group
 * and a rate group. The constructor copies each stored field into values_, which the rows reach
 * through pointers, so work_ stays unchanged while the user types. Both check boxes lead to
 * enableRows, which asks the stability rules what may be edited. OK first tests the rows that
 * count and only then writes rows and switches into work_.
 */
#include "editors/chassis/dialogs/CESSDlg.h"

#include "editors/chassis/DrivetrainParts.h"
#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

// Each triple runs label, slider, edit, while SliderRows::add takes edit, slider, label, so the
// constructor reads it backwards: row 0 passes 4190, 4189, 4188. The ids skip 4181, which is the
// rates group box.
const int CESSDlg::kRowIds[9][3] = {{4188, 4189, 4190}, {4163, 4164, 4165}, {4166, 4167, 4168},
                                    {4169, 4170, 4171}, {4172, 4173, 4174}, {4175, 4176, 4177},
                                    {4178, 4179, 4180}, {4182, 4183, 4184}, {4185, 4186, 4187}};

std::vector<std::string> CESSDlg::languageKeys()
{
    std::vector<std::string> keys = {"VehEspDataTitle", "VehEspHasTscLbl", "VehEspHasYcsLbl", "VehEspThresholdsLbl",
                                     "VehEspRatesLbl"};
    for (int f = 0; f < stability::kFields; ++f)
        keys.push_back(stability::languageKey(static_cast<stability::Field>(f)));
    return keys;
}

CESSDlg::CESSDlg(const VeESS& record, const std::string& vehicleName, QWidget* parent)
    : CQelDialog(parent), work_(record), rows_(std::make_unique<SliderRows>())
{
    using namespace stability;
    setWindowTitle(QString::fromStdString(languageText("VehEspDataTitle") + vehicleName));
    auto* layout = new QVBoxLayout(this);
    tcs_ = withControlId(new QCheckBox(QString::fromStdString(languageText("VehEspHasTscLbl"))), IDC_TCS);
    ysc_ = withControlId(new QCheckBox(QString::fromStdString(languageText("VehEspHasYcsLbl"))), IDC_YSC);
    tcs_->setChecked(record.hasTCS != 0);
    ysc_->setChecked(record.hasYSC != 0);
    layout->addWidget(tcs_);
    layout->addWidget(ysc_);
    thresholds_ = withControlId(new QGroupBox(QString::fromStdString(languageText("VehEspThresholdsLbl"))),
                                IDC_THRESHOLDS);
    rates_ = withControlId(new QGroupBox(QString::fromStdString(languageText("VehEspRatesLbl"))), IDC_RATES);
    auto* thresholdGrid = new QGridLayout(thresholds_);
    auto* rateGrid = new QGridLayout(rates_);
    // values_ and kRowIds have nine entries each, so kFields must not grow past nine without them.
    for (int f = 0; f < kFields; ++f) {
        values_[f] = valueOf(work_, static_cast<Field>(f));
        const bool rate = f == DriveTorqueRate || f == BrakePressureRate;
        QGridLayout* grid = rate ? rateGrid : thresholdGrid;
        // rowCount() gives the next free row and is already 1 for an empty QGridLayout, so the
        // rows of each group start at index 1 and stack in field order.
        rows_->add(grid, grid->rowCount(), languageKey(static_cast<Field>(f)), &values_[f], kRowIds[f][2],
                   kRowIds[f][1], kRowIds[f][0]);
    }
    layout->addWidget(thresholds_);
    layout->addWidget(rates_);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    rows_->load();
    // Connected after the boxes got their stored state, so the setChecked calls above run no
    // handler; the direct call below sets the first state.
    connect(tcs_, &QCheckBox::toggled, this, [this] { enableRows(); });
    connect(ysc_, &QCheckBox::toggled, this, [this] { enableRows(); });
    enableRows();
}

CESSDlg::~CESSDlg() = default;

void CESSDlg::enableRows()
{
    const bool tcs = tcs_->isChecked(), ysc = ysc_->isChecked();
    thresholds_->setEnabled(stability::groupsEnabled(tcs, ysc));
    rates_->setEnabled(stability::groupsEnabled(tcs, ysc));
    // Enabling a group box does not enable a child that was disabled by itself, so single rows can
    // stay grey inside an enabled group.
    for (int f = 0; f < stability::kFields; ++f)
        rows_->setEnabled(f, stability::enabled(static_cast<stability::Field>(f), tcs, ysc));
}

bool CESSDlg::onOk()
{
    const bool tcs = tcs_->isChecked(), ysc = ysc_->isChecked();
    // The rows of the systems checked, in their order; the first refused keeps the focus.
    for (stability::Field f : stability::fieldsToCheck(tcs, ysc)) {
        // The number goes to a scratch variable because a refused row has to leave work_
        // untouched.
        float scratch = 0;
        DialogFields field;
        field.add(stability::languageKey(f), rows_->row(f).edit, &scratch);
        if (!field.store())
            return false;
    }
    // Every row stored as shown (a row left as it was keeps its value exactly); a row of a system
    // switched off whose text is no number keeps its stored value.
    for (int f = 0; f < stability::kFields; ++f) {
        float value = 0;
        if (rows_->readValue(f, value))
            stability::valueOf(work_, static_cast<stability::Field>(f)) = value;
    }
    // A switch left as it was keeps its stored word.
    if ((work_.hasTCS != 0) != tcs)
        work_.hasTCS = tcs ? 1 : 0;
    // A stored 2 with the box still checked stays 2; unchecking makes it 0, and checking a stored
    // 0 makes it 1.
    if ((work_.hasYSC != 0) != ysc)
        work_.hasYSC = ysc ? 1 : 0;
    return true;
}
