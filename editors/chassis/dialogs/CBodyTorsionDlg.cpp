/*
 * Edits two floats, axis_ and stiffness_, through slider rows that hold pointers to them: load
 * fills the boxes from the floats and store reads the boxes back. OK converts the floats into the
 * record, then puts back the stored value of each box whose text did not change.
 */
#include "editors/chassis/dialogs/CBodyTorsionDlg.h"

#include "editors/chassis/BodyRules.h"
#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/Resources.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CBodyTorsionDlg::CBodyTorsionDlg(const VeTorsionData& record, const std::string& vehicleName,
                                 const BasisOffset& offset, QWidget* parent)
    : CQelDialog(parent), work_(record), offset_(offset), axis_(shownTorsionAxis(record, offset)),
      stiffness_(record.stiffness), rows_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(languageText("VehicleTorsionTitle") + vehicleName));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    rows_->add(grid, 0, "CGtoAxis", &axis_, IDC_AXIS, IDC_AXIS_SLIDER, IDC_AXIS_LABEL);
    rows_->add(grid, 1, "TorsionStiff", &stiffness_, IDC_STIFFNESS, IDC_STIFFNESS_SLIDER, IDC_STIFFNESS_LABEL);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    rows_->load();
    // Must follow load, as these texts are what onOk compares with to tell an edited box from an
    // untouched one.
    shownTexts_[0] = rows_->row(0).edit->text();
    shownTexts_[1] = rows_->row(1).edit->text();
}

// Defined here because the unique_ptr needs the complete SliderRows type, which the header only
// declares.
CBodyTorsionDlg::~CBodyTorsionDlg() = default;

bool CBodyTorsionDlg::onOk()
{
    if (!rows_->store())
        return false;
    // A value left as it was shown is stored as it was (not as its rounded text).
    VeTorsionData stored = work_;
    storeTorsion(stored, axis_, stiffness_, offset_);
    if (rows_->row(0).edit->text() == shownTexts_[0])
        stored.frameAxisZ = work_.frameAxisZ;
    if (rows_->row(1).edit->text() == shownTexts_[1])
        stored.stiffness = work_.stiffness;
    work_ = stored;
    return true;
}
