/*
 * Edits eight single tire values of one wheel on private copies of the slot and its tire. The
 * constructor reduces the tire to an array of floats, and each input row is bound to one element
 * of it. The roll-off button changes the tire copy through a dialog of its own. OK reads the rows
 * back into the array, merges the array into the tire copy and hands slot, tire and copy choices
 * to storeTireInfo, the one place here where the vehicle is passed on to be written.
 */
#include "editors/tire/dialogs/C2DTireDataDlg.h"

#include "editors/chassis/dialogs/SliderRows.h"
#include "editors/tire/TireRules.h"
#include "editors/tire/TwoDTireRules.h"
#include "editors/tire/dialogs/CSlipVsRollOffDlg.h"
#include "editors/tire/dialogs/TireHost.h"
#include "foundation/Resources.h"
#include "foundation/TableRecordCopy.h"
#include "foundation/widgets/CQelSlider.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order is shared by index with shown, edits, labels and values_: element 3 is the velocity
// dependence in all of them, and onOk relies on that. A key moved here must be moved there too.
const char* const kTwoDTireKeys[8] = {"TireMuxPeak",  "TireMuSlide",   "TireSlipMuxPeak",    "VelDependence",
                                      "TireCalfa",    "TireMinSkidFz", "TireUnloadedRadius", "TireDeflRate1"};

}  // namespace

std::vector<std::string> C2DTireDataDlg::languageKeys()
{
    std::vector<std::string> keys(std::begin(kTwoDTireKeys), std::end(kTwoDTireKeys));
    for (const char* key : {"TireInformationTitle", "TireDuals", "VehSuspCopyButn", "VehSuspCopyAxlesButn",
                            "SlipVsRollOff"})
        keys.push_back(key);
    // The roll-off dialog is opened from this page, so its texts are listed here as well.
    for (const std::string& key : CSlipVsRollOffDlg::languageKeys())
        keys.push_back(key);
    return keys;
}

C2DTireDataDlg::C2DTireDataDlg(TireHost& host, VehicleNode& vehicle, int axle, int side, const VeWheelInfo& slot,
                               QWidget* parent)
    : CQelDialog(parent), host_(host), vehicle_(vehicle), axle_(axle), side_(side), slot_(slot), tire_(slot.tire),
      rows_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(tireInfoTitle(vehicle.getName(), axle, side)));
    const TwoDTireValues v = twoDTireValues(tire_);
    const float shown[8] = {v.muxPeak,   v.muSlide,   v.slipAtPeak, v.velocityDependence,
                            v.cornering, v.minSkidFz, v.radius,     v.deflRate1};
    const int edits[8] = {IDC_MUX, IDC_SLIDE, IDC_SLIP, IDC_VELOCITY, IDC_CORNERING, IDC_MIN_SKID, IDC_RADIUS,
                          IDC_DEFL_RATE};
    const int labels[8] = {3466, 3467, 3468, 3469, 3470, 3607, 2325, 2326};
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        // The row keeps to this member's address, so the value has to be in place before
        // rows_->load() further down.
        values_[i] = shown[i];
        // The page has no sliders: each row's slider stays hidden.
        rows_->add(grid, i, kTwoDTireKeys[i], &values_[i], edits[i], 9000 + i, labels[i]).slider->hide();
    }
    layout->addLayout(grid);
    auto* duals = withControlId(new QCheckBox(QString::fromStdString(languageText("TireDuals"))), IDC_DUALS);
    auto* copyOther =
        withControlId(new QCheckBox(QString::fromStdString(languageText("VehSuspCopyButn"))), IDC_COPY_OTHER_SIDE);
    auto* copyAxles =
        withControlId(new QCheckBox(QString::fromStdString(languageText("VehSuspCopyAxlesButn"))), IDC_COPY_AXLES);
    auto* rollOff = withControlId(new QPushButton(QString::fromStdString(languageText("SlipVsRollOff"))), IDC_ROLLOFF);
    // Qt makes push buttons in a dialog auto-default; without this, Enter could open the roll-off
    // dialog instead of accepting the page.
    rollOff->setAutoDefault(false);
    for (QWidget* w : std::initializer_list<QWidget*>{duals, copyOther, copyAxles, rollOff})
        layout->addWidget(w, 0, w == rollOff ? Qt::AlignLeft : Qt::Alignment());
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    rows_->load();
    // The box starts from the slot's tire count, not from the tire's own dual flag, which onOk
    // overwrites from the box.
    duals->setChecked(slot.numTires == 2);
    connect(rollOff, &QPushButton::clicked, this, &C2DTireDataDlg::onRollOff);
    rows_->row(0).edit->setFocus();
}

// Defined here because the header only forward-declares SliderRows, and unique_ptr needs the
// complete type to delete it.
C2DTireDataDlg::~C2DTireDataDlg() = default;

void C2DTireDataDlg::onRollOff()
{
    // The reduced form on a copy of the roll-off table alone; its title names no tire.
    CSlipVsRollOffDlg dialog(tire_.rollOff, VeTireInfo(), false, this);
    // The status text is saved before the modal dialog and put back afterwards, whether that was
    // accepted or cancelled.
    const std::string previous = host_.statusText();
    host_.setStatusText("Slip Vs Rolloff Dialog");
    if (dialog.exec() == QDialog::Accepted)
        tire_.rollOff = dialog.record();
    host_.setStatusText(previous);
}

bool C2DTireDataDlg::onOk()
{
    // Checked with the cornering stiffness before the velocity dependence; the first refused
    // keeps the focus.
    if (!rows_->store({0, 1, 2, 4, 3, 5, 6, 7}))
        return false;
    const SliderRow& velocity = rows_->row(3);
    // Texts are compared, not numbers: a loaded "0.50" left alone counts as unchanged, while a box
    // reading "0.5" counts as changed. storeTwoDTire is told which case it is.
    const bool velocityChanged = velocity.edit->text().trimmed().toStdString() != velocity.loadedText;
    // Initialised by position, so the elements of values_ must stand in the member order of
    // TwoDTireValues.
    const TwoDTireValues v{values_[0], values_[1], values_[2], values_[3],
                           values_[4], values_[5], values_[6], values_[7]};
    storeTwoDTire(tire_, v, velocityChanged);
    TireInfoChoice choice;
    choice.dual = control<QCheckBox>(IDC_DUALS)->isChecked();
    // The page has no field for the spacing, so the slot's own value is passed through.
    choice.spacing = slot_.tireSpacing;
    choice.copyToOtherSide = control<QCheckBox>(IDC_COPY_OTHER_SIDE)->isChecked();
    choice.copyToOtherAxles = control<QCheckBox>(IDC_COPY_AXLES)->isChecked();
    // The flag goes into the tire copy as well as into the choice, and before storeTireInfo
    // receives both.
    tire_.dual = choice.dual ? 1 : 0;
    storeTireInfo(vehicle_, axle_, side_, slot_, tire_, choice);
    return true;
}
