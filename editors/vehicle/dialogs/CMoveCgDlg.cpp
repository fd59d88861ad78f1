/*
 * Moves a vehicle's centre of gravity by a shift typed as three components, and shows the
 * resulting height in a read-only box. Apply and OK both go through validate(), which turns the
 * boxes into a shift; apply() then only previews the height, while onOk() moves the vehicle and
 * updates its kit if one is built. shown_ and heightShown_ hold what the dialog last put on
 * display, and validation relies on both.
 */
#include "editors/vehicle/dialogs/CMoveCgDlg.h"

#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Maps component 0, 1, 2 to its box, so the loops can use one index for the box, the shown text
// and the shift.
constexpr int kShiftBoxes[3] = {CMoveCgDlg::IDC_DX, CMoveCgDlg::IDC_DY, CMoveCgDlg::IDC_DZ};

}  // namespace

CMoveCgDlg::CMoveCgDlg(VehicleNode& vehicle, const BasisOffset& offset, bool totalMassBasis, float gravity,
                       QWidget* parent)
    : CQelDialog(parent), vehicle_(vehicle)
{
    withControlId(this, IDD);
    shiftEntry_ = vehicledlg::entryOrComplain("VeChangeCG");
    heightEntry_ = vehicledlg::entryOrComplain("VeCGHeight");
    entriesMissing_ = !shiftEntry_ || !heightEntry_;
    setWindowTitle(vehicledlg::text("VeChangeCGTitle") + QString::fromStdString(vehicle.getName()));
    rules_ = std::make_unique<MoveCgRules>(vehicle, offset, totalMassBasis, gravity);

    QFormLayout* form = makeFormWithOkCancel();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const int labels[4] = {IDC_DX_LABEL, IDC_DY_LABEL, IDC_DZ_LABEL, IDC_HEIGHT_LABEL};
    const int boxes[4] = {IDC_DX, IDC_DY, IDC_DZ, IDC_HEIGHT};
    QLabel* captions[4] = {};
    for (int i = 0; i < 4; ++i) {
        captions[i] = withControlId(new QLabel, labels[i]);
        auto* edit = withControlId(new QLineEdit, boxes[i]);
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 14);
        form->addRow(captions[i], edit);
    }
    showAsReadOnly(box(IDC_HEIGHT));
    auto* applyRow = new QHBoxLayout;
    auto* applyButton = withControlId(new QPushButton(QStringLiteral("Apply")), IDC_APPLY);
    applyButton->setAutoDefault(false);
    applyRow->addWidget(applyButton);
    applyRow->addStretch(1);
    form->addRow(applyRow);
    for (int i = 0; i < 4; ++i)
        connectCaption(captions[i], box(boxes[i]));
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    // The Apply button is already connected at this point, so apply() tests entriesMissing_ for
    // itself.
    if (entriesMissing_)
        return;

    const std::string unit = shiftEntry_->unitName().value_or("");
    captions[0]->setText(QString::fromStdString(shiftEntry_->text + "  (" + unit + ") - " +
                                                shiftEntry_->componentNames[0] + " : "));
    captions[1]->setText(QString::fromStdString(shiftEntry_->componentNames[1] + " : "));
    captions[2]->setText(QString::fromStdString(shiftEntry_->componentNames[2] + " : "));
    captions[3]->setText(QString::fromStdString(languageText("VeCGHeight") + "  (" +
                                                heightEntry_->unitName().value_or("") + ") : "));
    for (int k = 0; k < 3; ++k) {
        // The text is remembered so that boxValue() can recognise a box nobody edited.
        shown_[k] = vehicledlg::programText(*shiftEntry_, rules_->shownShift()[size_t(k)]);
        box(kShiftBoxes[k])->setText(shown_[k]);
    }
    heightShown_ = rules_->shownHeight();
    box(IDC_HEIGHT)->setText(vehicledlg::programText(*heightEntry_, heightShown_));
    box(IDC_DX)->setFocus(Qt::OtherFocusReason);
}

CMoveCgDlg::~CMoveCgDlg() = default;

QLineEdit* CMoveCgDlg::box(int id) const
{
    return control<QLineEdit>(id);
}

// An unedited box gives back the exact shift behind its text; an edited one is parsed and
// converted. The parse result is not tested, so the box must already be known to hold a number, as
// validate() makes sure.
float CMoveCgDlg::boxValue(int component) const
{
    QLineEdit* edit = box(kShiftBoxes[component]);
    if (edit->text() == shown_[component])
        return rules_->shownShift()[size_t(component)];
    double display = 0;
    vehicledlg::parseNumber(edit->text(), display);
    return shiftEntry_->convert(static_cast<float>(display), 0);
}

// Checks in three stages: all boxes hold numbers, the height is acceptable, each component is in
// range. A false result leaves the dialog open with the vehicle unchanged.
bool CMoveCgDlg::validate(std::array<float, 3>& shift)
{
    double display = 0;
    for (int k = 0; k < 3; ++k)
        if (!vehicledlg::readNumber(box(kShiftBoxes[k]), *shiftEntry_, display))
            return false;
    for (int k = 0; k < 3; ++k)
        shift[size_t(k)] = boxValue(k);
    // heightShown_ is the height from opening or from the last successful Apply, so the test
    // depends on what is on display.
    if (MoveCgRules::refusesHeight(shift[2], heightShown_)) {
        showMessageKey("ErBadCGHeight");
        box(IDC_DZ)->setFocus();
        box(IDC_DZ)->selectAll();
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        // Parsed again because shift holds converted values, while the range is checked on the
        // number as displayed.
        vehicledlg::parseNumber(box(kShiftBoxes[k])->text(), display);
        if (checkCoordRange(display, *shiftEntry_, k)) {
            box(kShiftBoxes[k])->setFocus();
            box(kShiftBoxes[k])->selectAll();
            return false;
        }
    }
    return true;
}

bool CMoveCgDlg::apply()
{
    std::array<float, 3> shift {};
    if (entriesMissing_ || !validate(shift))
        return false;
    // Only the preview changes here; the vehicle is not touched until OK.
    heightShown_ = rules_->previewHeight(shift[2]);
    box(IDC_HEIGHT)->setText(vehicledlg::programText(*heightEntry_, heightShown_));
    return true;
}

bool CMoveCgDlg::onOk()
{
    std::array<float, 3> shift {};
    if (entriesMissing_ || !validate(shift))
        return false;
    // The move uses the vector that newShift() makes of the typed shift, not the typed shift
    // itself, and keeps it in moveVector_.
    moveVector_ = rules_->newShift(shift);
    MoveCgRules::moveVehicle(vehicle_, moveVector_);
    // Without a built kit there is nothing to update. Otherwise the body is translated opposite to
    // the move, so a vector of (1, 0, 0.5) gives (-1, 0, -0.5), and this is set before the
    // rebuild.
    if (VehicleKit* kit = vehicle_.kit.built()) {
        kit->setBodyTranslation(-moveVector_[0], -moveVector_[1], -moveVector_[2]);
        kit->rebuild(0);
    }
    return true;
}
