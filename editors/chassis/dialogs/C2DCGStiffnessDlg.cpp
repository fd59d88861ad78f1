/*
 * Builds the dialog for one side of the vehicle and carries its values from the records to the
 * fields and back. The constructor copies the distance and A, B and Kv into members and binds them
 * to four slider rows; row 0 is the distance, rows 1 to 3 the stiffness values, and the other
 * methods rely on that order. Each edit of the distance refreshes the read-only dimensions through
 * distanceTyped. onOk checks the distance, stores the rows into the members, and only then writes
 * the vehicle.
 */
#include "editors/chassis/dialogs/C2DCGStiffnessDlg.h"

#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// Gives null when no resources are loaded, so each caller tests the result before using it.
const ResourceNode* sideEntry(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

// Without an entry the bare key serves as caption. A unit that is empty or "*" is left out, giving
// "Name :" instead of "Name (unit) :".
std::string sideCaption(const char* key)
{
    const ResourceNode* entry = sideEntry(key);
    if (!entry)
        return key;
    const std::string unit = entry->unitName().value_or(std::string());
    return entry->realName() + (unit.empty() || unit == "*" ? std::string() : " (" + unit + ")") + " :";
}

// Converting with 1 goes from program units to the units shown, and with 0 back again. Without an
// entry the number appears unconverted, in program units.
std::string sideText(const char* key, float programValue)
{
    const ResourceNode* entry = sideEntry(key);
    if (!entry)
        return std::to_string(programValue);
    return QString::fromStdString(formatNumber(fieldFormat(*entry), entry->convert(programValue, 1)))
        .trimmed()
        .toStdString();
}

}  // namespace

// Any further language key the constructor reads has to be added here too, or it escapes the check
// made before the dialog is created.
std::vector<std::string> C2DCGStiffnessDlg::languageKeys(CgSide side)
{
    const CgSideKeys& keys = cgSideKeys(side);
    std::vector<std::string> all = {keys.titleKey, keys.distanceKey, keys.checkKey, keys.firstShownKey,
                                    "Astf",        "Bstf",           "Kstf",        "DimensionLbl",
                                    "StiffnessLbl", keys.reasonKey};
    if (keys.secondShownKey)
        all.push_back(keys.secondShownKey);
    return all;
}

C2DCGStiffnessDlg::C2DCGStiffnessDlg(VehicleNode& vehicle, CgSide side, const BasisOffset& offset, QWidget* parent)
    : CQelDialog(parent), vehicle_(vehicle), side_(side), offset_(offset), rows_(std::make_unique<SliderRows>())
{
    const CgSideKeys& keys = cgSideKeys(side);
    setObjectName(QString::fromLatin1(keys.objectName));
    setWindowTitle(QString::fromStdString(languageText(keys.titleKey)));
    distance_ = cgShownDistance(vehicle, side, offset);
    const VeCrushStiffness& crush = vehicle.crushStiffness[keys.crushIndex];
    a_ = crush.a;
    b_ = crush.b;
    kv_ = crush.kv;

    auto* layout = new QVBoxLayout(this);
    auto* dimensions = withControlId(new QGroupBox(QString::fromStdString(languageText("DimensionLbl"))), IDC_DIMENSIONS);
    auto* dimensionGrid = new QGridLayout(dimensions);
    // The rows keep the addresses of the members, which therefore have to be filled before load.
    // The order of the add calls fixes the row numbers used below.
    rows_->add(dimensionGrid, 0, keys.distanceKey, &distance_, keys.distanceEdit, keys.distanceSlider,
               keys.distanceLabel);
    // The dimensions that follow from the distance: shown, never typed.
    auto shownRow = [&](int line, const char* key, int editId, int labelId) {
        auto* label = withControlId(new QLabel(QString::fromStdString(sideCaption(key))), labelId);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = withControlId(new QLineEdit, editId);
        showAsReadOnly(edit);
        edit->setAlignment(Qt::AlignRight);
        connectCaption(label, edit);
        dimensionGrid->addWidget(label, line, 0);
        dimensionGrid->addWidget(edit, line, 2);
        return edit;
    };
    first_ = shownRow(1, keys.firstShownKey, keys.firstShownEdit, keys.firstShownLabel);
    if (keys.secondShownKey)
        second_ = shownRow(2, keys.secondShownKey, keys.secondShownEdit, keys.secondShownLabel);
    layout->addWidget(dimensions);

    auto* stiffness = withControlId(new QGroupBox(QString::fromStdString(languageText("StiffnessLbl"))),
                                    IDC_STIFFNESS_GROUP);
    auto* stiffnessGrid = new QGridLayout(stiffness);
    rows_->add(stiffnessGrid, 0, "Astf", &a_, IDC_A, IDC_A_SLIDER, IDC_A_LABEL);
    rows_->add(stiffnessGrid, 1, "Bstf", &b_, IDC_B, IDC_B_SLIDER, IDC_B_LABEL);
    rows_->add(stiffnessGrid, 2, "Kstf", &kv_, IDC_KV, IDC_KV_SLIDER, IDC_KV_LABEL);
    layout->addWidget(stiffness);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    // Loading comes after the last add and before distanceTyped, which reads the text of row 0.
    rows_->load();
    // Trucks, trailers and barriers (types above 6) have no crush stiffness here.
    if (vehicle.info.description.Type > 6) {
        // A disabled row also counts as unchanged in onOk, so these values cannot cause a write by
        // themselves.
        stiffness->setEnabled(false);
        for (int row = 1; row < 4; ++row)
            rows_->setEnabled(row, false);
    }
    // On opening, right and left show the width taken from the vehicle, which need not be twice
    // the distance; the doubled value appears once the distance is edited.
    if (side == CgSide::Right || side == CgSide::Left)
        first_->setText(QString::fromStdString(sideText("OverallWidthYl", cgStoredWidth(vehicle, side))));
    else
        distanceTyped();
    // Connected only after the fields are filled, so loading the rows does not trigger the update.
    connect(rows_->row(0).edit, &QLineEdit::textChanged, this, [this] { distanceTyped(); });
    rows_->row(0).edit->setFocus();
}

// Defined here, where SliderRows is a complete type, because the unique_ptr needs that to delete
// it.
C2DCGStiffnessDlg::~C2DCGStiffnessDlg() = default;

void C2DCGStiffnessDlg::distanceTyped()
{
    // Text that is empty or not a number reads as 0, so an entry being retyped briefly shows a
    // width of 0.
    const float typed = static_cast<float>(std::atof(rows_->row(0).edit->text().toLatin1().constData()));
    if (side_ == CgSide::Right || side_ == CgSide::Left) {
        // Twice the typed distance's magnitude, in the units it was typed in.
        const ResourceNode* entry = sideEntry("OverallWidthYl");
        // The typed number is already in shown units, so it is formatted directly; sideText would
        // convert it a second time. Typing -36.5 shows 73.
        first_->setText(QString::fromStdString(entry ? formatNumber(fieldFormat(*entry), cgShownWidth(typed))
                                                     : std::to_string(cgShownWidth(typed)))
                            .trimmed());
        return;
    }
    const CgSideKeys& keys = cgSideKeys(side_);
    const float shown = rows_->typedValue(0);
    // The typed distance is in the shown basis and the lengths are worked out from the stored one,
    // so the offset along the side's axis is applied first.
    CgLengths lengths = cgLengthsOf(vehicle_, side_, offset_.stored(keys.axis, shown));
    // The distance as stored shows the sizes the record holds.
    if (!rows_->changed(0)) {
        // Right and left have returned above, so a side that is not the front is the back here.
        const bool front = side_ == CgSide::Front;
        lengths.overallLength = front ? vehicle_.cgToFront.overallLen : vehicle_.cgToRear.overallLen;
        lengths.overhang = front ? vehicle_.cgToFront.overhang : vehicle_.cgToRear.overhang;
    }
    first_->setText(QString::fromStdString(sideText(keys.firstShownKey, lengths.overallLength)));
    // The front and back keys must name a second dimension; otherwise second_ was never created
    // and is still null.
    second_->setText(QString::fromStdString(sideText(keys.secondShownKey, lengths.overhang)));
}

bool C2DCGStiffnessDlg::onOk()
{
    const CgSideKeys& keys = cgSideKeys(side_);
    // The distance is checked with the side's range key, then A, B and Kv (when shown enabled).
    QLineEdit* distance = rows_->row(0).edit;
    const ResourceNode* check = sideEntry(keys.checkKey);
    const ResourceNode* entry = sideEntry(keys.distanceKey);
    if (check && entry) {
        const double typed = std::atof(distance->text().toLatin1().constData());
        // The distance and its range key may use different units, so the value goes to program
        // units through the first entry and then to the units of the second. The check is skipped
        // when either entry is absent.
        if (checkFieldRange(check->convert(entry->convert(static_cast<float>(typed), 0), 1), *check) != 0) {
            distance->setFocus();
            return false;
        }
    }
    // The rows write to the dialog's members, so a refusal here or above leaves the vehicle
    // untouched.
    if (!rows_->store())
        return false;
    // Nothing changed: the records stay as they are. The distance left as stored keeps the
    // side's extent records (their sizes too, as shown) while A, B or Kv are written.
    bool changed = false;
    for (int row = 0; row < rows_->count(); ++row)
        changed = changed || (rows_->row(row).edit->isEnabled() && rows_->changed(row));
    if (!changed)
        return true;
    // All four extent records are copied before storeCgSide runs, so they can be put back
    // whichever side is being edited.
    const CGToFront front = vehicle_.cgToFront;
    const CGToRear rear = vehicle_.cgToRear;
    const CGToRightSide right = vehicle_.cgToRightSide;
    const CGToLeftSide left = vehicle_.cgToLeftSide;
    // distance_ is still in the shown basis, so the offset is passed along with it.
    storeCgSide(vehicle_, side_, distance_, offset_, a_, b_, kv_);
    if (!rows_->changed(0)) {
        vehicle_.cgToFront = front;
        vehicle_.cgToRear = rear;
        vehicle_.cgToRightSide = right;
        vehicle_.cgToLeftSide = left;
    }
    return true;
}
