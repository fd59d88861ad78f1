/*
 * Builds the sheet for one vehicle's wheel records and runs its pages. The sheet asks wheelsPages
 * which pages the event's header calls for and hands them references into the vehicle's records.
 * In the per-wheel pages a change in the chooser stores the controls into the wheel shown until
 * then, selects the new wheel and fills the controls again, after which rules() switches rows on
 * or off. Leaving a page stores the wheel shown and sweeps the whole working copy, and onApply
 * writes that copy to the record. shown_ names the wheel the controls stand for throughout.
 */
#include "events/driver/CWheelsSheet.h"

#include "calc/CalcNode.h"
#include "events/driver/CTireTerrainPage.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"
#include "platform/ApplicationProfile.h"
#include "platform/ProfileFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

using namespace driver;

namespace {

QString wheelText(const std::string& key)
{
    return QString::fromStdString(languageText(key));
}

// Compares raw bytes, so T must be a plain record without owned memory. Floats are compared by
// their bits: 0.0 and -0.0 count as different although == calls them equal.
template <typename T>
bool sameImage(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// ============================================================================ per-wheel frame

CWheelRecordPage::CWheelRecordPage(CWheelsSheet& sheet, WheelsPage kind, const std::vector<std::string>& keys,
                                   bool withLocation)
    : CQelPropertyPage(wheelText(wheelsPageKey(kind))), sheet_(sheet), kind_(kind), keys_(keys)
{
    // The derived constructors append their own rows to box_, which places them below the chooser
    // added here.
    box_ = new QVBoxLayout(this);
    chooser_ = new WheelChooser(sheet.vehicle(), this);
    chooser_->setLocationShown(withLocation);
    box_->addWidget(chooser_);
    connect(chooser_, &WheelChooser::changed, this, &CWheelRecordPage::onWheelChosen);
}

void CWheelRecordPage::onInitPage()
{
    // The copy comes first because storedPick reads the selection from the working copy, not from
    // the record.
    copyIn();
    const std::vector<std::string> missing = missingEntries(keys_);
    if (!missing.empty()) {
        // One message; the page stays in the sheet switched off and its record is left alone.
        showMessage(missingEntriesMessage(missing) + "\n\n" +
                        formatText(languageText("ErWheelsPageDisabled"), windowTitle().toStdString()),
                    MsgButtons::Ok, MsgIcon::Error);
        switchedOff_ = true;
        setEnabled(false);
        return;
    }
    // A stored selection outside the vehicle's wheels is read as the first wheel.
    shown_ = storedPick();
    // Writes the selection back, so that a stored one outside the vehicle's wheels is also put
    // right in the working copy.
    selectInWorking(shown_);
    // The derived constructor has run by now, so the search finds its edit boxes and check boxes
    // too. textEdited and clicked come from the user and not from setText or setChecked, so
    // filling the controls for another wheel does not mark the page as modified.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this] { markEdited(); });
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this, [this] { markEdited(); });
}

void CWheelRecordPage::onSetActive()
{
    if (switchedOff_)
        return;
    showPick(shown_);
}

// shown_ has to be set before showWheel, because the rules() called from there look up the dual
// tires or the brake type of the wheel in shown_.
void CWheelRecordPage::showPick(const WheelPick& pick)
{
    shown_ = pick;
    chooser_->show(pick.axle, pick.side, pick.location);
    showWheel(pick);
}

void CWheelRecordPage::onWheelChosen()
{
    // The values shown go to the wheel shown until now; a text that is no number keeps that wheel.
    if (!storeWheel(shown_)) {
        // The refused text stays in its edit box; only the chooser goes back, so that it again
        // names the wheel the controls belong to.
        chooser_->show(shown_.axle, shown_.side, shown_.location);
        return;
    }
    // Another axle opens on the side the record keeps for it, another side on its kept tire.
    const int axle = clampPick(chooser_->axle(), 0, 0, sheet_.axles()).axle;
    int side = chooser_->side();
    int location = chooser_->location();
    // The chooser's side and location still describe the old wheel when the axle changes, so both
    // are replaced by the kept ones. Going from axle 0 to axle 1 with a stored side of 1 opens
    // side 1, whichever side was shown before. If only the tire changed, neither branch runs and
    // the chooser's location stands.
    if (axle != shown_.axle) {
        side = clampPick(axle, storedSide(axle), 0, sheet_.axles()).side;
        location = storedLocation(axle, side);
    } else if (side != shown_.side) {
        location = storedLocation(axle, side);
    }
    // The stored side and location come from the record and may not fit this vehicle, so the whole
    // pick is limited once more before it is used.
    const WheelPick pick = clampPick(axle, side, location, sheet_.axles());
    selectInWorking(pick);
    showPick(pick);
}

bool CWheelRecordPage::onKillActive()
{
    // A page that is switched off has no valid controls to read, and refusing here would trap the
    // user on it.
    if (switchedOff_)
        return true;
    // The controls must be stored before the sweep, which looks at the working copy and would
    // otherwise check old values for the wheel shown.
    if (!storeWheel(shown_))
        return false;
    selectInWorking(shown_);
    // Every wheel of the vehicle is checked, not only the one shown: the first refusal is shown.
    const WheelFault fault = sweep();
    if (fault.found()) {
        // The refusing wheel has to be on display before its row gets the focus, since the same
        // rows serve all wheels.
        selectInWorking(fault.wheel);
        showPick(fault.wheel);
        rows_.focusRow(fault.row);
        return false;
    }
    CWheelsSheet::rememberPage(kind_);
    return true;
}

// Writes the whole working copy and reads no controls. What is on screen gets into the copy
// through storeWheel, which onKillActive calls.
bool CWheelRecordPage::onApply()
{
    if (!switchedOff_)
        copyOut();
    return true;
}

// ============================================================================ blow-out

CBlowoutPage::CBlowoutPage(CWheelsSheet& sheet, CaBlowOut& target)
    : CWheelRecordPageOf(sheet, WheelsPage::Blowout, blowoutRowKeys(), target)
{
    auto* flags = new QHBoxLayout;
    blown_ = withControlId(new QCheckBox(wheelText("EventBlownTireIsBlown")), IDC_BLOWN);
    auto_ = withControlId(new QCheckBox(wheelText("EventBlownTireAutoStart")), IDC_AUTO);
    flags->addWidget(blown_);
    flags->addWidget(auto_);
    flags->addStretch(1);
    box_->addLayout(flags);
    auto* grid = new QGridLayout;
    // One index serves as grid row, key index, offset of the edit id and place in the value
    // arrays. The second row, i = 1, gets id 4302 + 1 = 4303.
    for (int i = 0; i < kBlowRowCount; ++i)
        rows_.add(grid, i, blowoutRowKeys()[i], IDC_FIRST_EDIT + i);
    box_->addLayout(grid);
    box_->addStretch(1);
    // clicked is used rather than toggled so that showWheel can set both boxes and then call
    // rules() once, with no run in between on one new and one old box.
    connect(blown_, &QCheckBox::clicked, this, [this] { rules(); });
    connect(auto_, &QCheckBox::clicked, this, [this] { rules(); });
}

void CBlowoutPage::showWheel(const WheelPick& p)
{
    const BlowOutTire& t = working_.axles[p.axle].sides[p.side].tires[p.location];
    // The order must match kBlowStart, kBlowDuration, kBlowStiffness and kBlowRolling, by which
    // storeWheel reads the rows back; otherwise values would change places each time a wheel is
    // shown and stored.
    const float values[kBlowRowCount] = {t.startTime, t.duration, t.stiffnessMult, t.rollingMult};
    for (int i = 0; i < kBlowRowCount; ++i)
        rows_.show(i, values[i]);
    blown_->setChecked(t.isBlown != 0);
    auto_->setChecked(t.autoStart != 0);
    rules();
}

void CBlowoutPage::rules()
{
    // Whether the wheel has dual tires counts as well as the two boxes, so the enabled rows can
    // differ between wheels with the same ticks. Only the enabling changes here; the values stay.
    const BlowoutEnabling e = blowoutEnabling(blown_->isChecked(), auto_->isChecked(),
                                              sheet_.header().word(kBrakePedalTable) != 0,
                                              chooser_->dual(shown_.axle, shown_.side));
    auto_->setEnabled(e.autoStart);
    for (int i = 0; i < kBlowRowCount; ++i)
        rows_.setRowEnabled(i, e.rows[i]);
}

bool CBlowoutPage::storeWheel(const WheelPick& p)
{
    // All rows are read before the tire is touched, so a text that is no number leaves the working
    // copy unchanged.
    std::vector<float> v;
    if (!readRows(v))
        return false;
    BlowOutTire& t = working_.axles[p.axle].sides[p.side].tires[p.location];
    t.isBlown = blown_->isChecked() ? 1 : 0;
    t.autoStart = auto_->isChecked() ? 1 : 0;
    // The four numbers are stored even when the tire is not marked as blown, so they are still
    // there if the box is ticked later.
    t.startTime = v[kBlowStart];
    t.duration = v[kBlowDuration];
    t.stiffnessMult = v[kBlowStiffness];
    t.rollingMult = v[kBlowRolling];
    return true;
}

WheelFault CBlowoutPage::sweep() const
{
    return sweepBlowout(working_, sheet_.vehicle().wheels, sheet_.axles(), entryRowCheck());
}

// ============================================================================ brakes

CBrakesPage::CBrakesPage(CWheelsSheet& sheet, CaBrakeData& target)
    : CWheelRecordPageOf(sheet, WheelsPage::Brakes, brakeRowKeys(), target)
{
    auto* designer = new QGroupBox(wheelText("EventBrakeDesignerLabel"));
    // Both loops rely on the brake row constants being consecutive, in the order of the value
    // array in showWheel.
    auto* designerGrid = new QGridLayout(designer);
    for (int i = kBrakeLining; i <= kBrakeSlack; ++i)
        rows_.add(designerGrid, i, brakeRowKeys()[i], IDC_FIRST_EDIT + i);
    failure_ = new QGroupBox(wheelText("EventBrakeFailureLabel"));
    auto* failureBox = new QVBoxLayout(failure_);
    auto* flags = new QHBoxLayout;
    failed_ = withControlId(new QCheckBox(wheelText("EventBrakeFailureCheckBox")), IDC_FAILED);
    auto_ = withControlId(new QCheckBox(wheelText("EventBlownTireAutoStart")), IDC_AUTO);
    flags->addWidget(failed_);
    flags->addWidget(auto_);
    flags->addStretch(1);
    failureBox->addLayout(flags);
    auto* failureGrid = new QGridLayout;
    for (int i = kBrakeFailStart; i <= kBrakeFailExtent; ++i)
        rows_.add(failureGrid, i, brakeRowKeys()[i], IDC_FIRST_EDIT + i);
    failureBox->addLayout(failureGrid);
    box_->addWidget(designer);
    box_->addWidget(failure_);
    box_->addStretch(1);
    // Without the method's brake failure the box cannot be changed; the rows still follow it.
    const bool failure = sheet.header().word(kBrakeFailure) != 0;
    failed_->setEnabled(failure);
    // In Qt the children of a disabled group box stay disabled whatever they are set to
    // themselves, so rules() may enable failure rows here without making them editable.
    failure_->setEnabled(failure);
    connect(failed_, &QCheckBox::clicked, this, [this] { rules(); });
    connect(auto_, &QCheckBox::clicked, this, [this] { rules(); });
}

void CBrakesPage::showWheel(const WheelPick& p)
{
    const BrakeSide& b = working_.axles[p.axle].sides[p.side];
    const float values[kBrakeRowCount] = {b.liningT0,     b.drumT0,          b.adjustSlack,
                                          b.failureStart, b.failureDuration, b.failureExtent};
    for (int i = 0; i < kBrakeRowCount; ++i)
        rows_.show(i, values[i]);
    failed_->setChecked(b.isFailed != 0);
    auto_->setChecked(b.autoStart != 0);
    rules();
}

void CBrakesPage::rules()
{
    // The brake type belongs to the vehicle's wheel and not to the record edited here, so it is
    // looked up afresh for the wheel in shown_.
    const int32_t type = sheet_.vehicle().wheels[shown_.axle][shown_.side].brake.currentType;
    const BrakeEnabling e = brakeEnabling(sheet_.header(), type, failed_->isChecked(), auto_->isChecked());
    auto_->setEnabled(e.autoStart);
    for (int i = 0; i < kBrakeRowCount; ++i)
        rows_.setRowEnabled(i, e.rows[i]);
}

bool CBrakesPage::storeWheel(const WheelPick& p)
{
    std::vector<float> v;
    if (!readRows(v))
        return false;
    BrakeSide& b = working_.axles[p.axle].sides[p.side];
    b.liningT0 = v[kBrakeLining];
    b.drumT0 = v[kBrakeDrum];
    b.adjustSlack = v[kBrakeSlack];
    b.isFailed = failed_->isChecked() ? 1 : 0;
    // The failure values are kept for the next time the brake is made to fail.
    if (b.isFailed) {
        // With automatic start the typed start time is not taken over. If the record holds 0.5 and
        // the row shows 0.8, failureStart stays 0.5, while duration and extent are stored as
        // typed.
        b.autoStart = auto_->isChecked() ? 1 : 0;
        if (!b.autoStart)
            b.failureStart = v[kBrakeFailStart];
        b.failureDuration = v[kBrakeFailDuration];
        b.failureExtent = v[kBrakeFailExtent];
    }
    return true;
}

WheelFault CBrakesPage::sweep() const
{
    return sweepBrakes(working_, sheet_.axles(), sheet_.header(), entryRowCheck());
}

// ============================================================================ displacement and damage

CDisplacementPage::CDisplacementPage(CWheelsSheet& sheet, CaWheelDamage& target)
    : CWheelRecordPageOf(sheet, WheelsPage::Displacement, damageRowKeys(), target)
{
    auto* flags = new QHBoxLayout;
    damaged_ = withControlId(new QCheckBox(wheelText("EventWheelDamaged")), IDC_DAMAGED);
    auto_ = withControlId(new QCheckBox(wheelText("EventBlownTireAutoStart")), IDC_AUTO);
    torvex_ = withControlId(new QCheckBox(wheelText("EventWheelDamageUseTorvex")), IDC_TORVEX);
    for (QCheckBox* b : {damaged_, auto_, torvex_})
        flags->addWidget(b);
    flags->addStretch(1);
    box_->addLayout(flags);
    auto* timing = new QGridLayout;
    rows_.add(timing, 0, damageRowKeys()[kDamStart], IDC_FIRST_EDIT + kDamStart);
    rows_.add(timing, 1, damageRowKeys()[kDamDuration], IDC_FIRST_EDIT + kDamDuration);
    rows_.add(timing, 2, damageRowKeys()[kDamTorque], IDC_FIRST_EDIT + kDamTorque);
    box_->addLayout(timing);
    displacement_ = new QGroupBox(wheelText("EventWheelDispLabel"));
    auto* dispGrid = new QGridLayout(displacement_);
    const QString axes[3] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    // x, y and z take three consecutive rows from kDamX on, and storeWheel reads displacement[i]
    // back from kDamX + i.
    for (int i = 0; i < 3; ++i)
        rows_.add(dispGrid, i, damageRowKeys()[kDamX + i], IDC_FIRST_EDIT + kDamX + i, false, 0, axes[i]);
    rows_.add(dispGrid, 3, damageRowKeys()[kDamCamber], IDC_FIRST_EDIT + kDamCamber, false);
    box_->addWidget(displacement_);
    auto* forces = new QGridLayout;
    // Subtracting kDamInitForce starts this grid at row 0, while keys and edit ids keep the
    // numbering of the whole page.
    for (int i = kDamInitForce; i <= kDamMomentMax; ++i)
        rows_.add(forces, i - kDamInitForce, damageRowKeys()[i], IDC_FIRST_EDIT + i);
    box_->addLayout(forces);
    box_->addStretch(1);
    for (QCheckBox* b : {damaged_, auto_, torvex_})
        connect(b, &QCheckBox::clicked, this, [this] { rules(); });
}

void CDisplacementPage::showWheel(const WheelPick& p)
{
    const WheelDamageSide& d = working_.axles[p.axle].sides[p.side];
    // Listed in the order of the kDam constants, because rows_.show takes the position here as the
    // row number.
    const float values[kDamRowCount] = {d.startTime,     d.duration,        d.torque,       d.displacement[0],
                                        d.displacement[1], d.displacement[2], d.camberChange, d.initialForce,
                                        d.forceRate,     d.forceMax,        d.initialMoment, d.momentRate,
                                        d.momentMax};
    for (int i = 0; i < kDamRowCount; ++i)
        rows_.show(i, values[i]);
    damaged_->setChecked(d.isDamaged != 0);
    auto_->setChecked(d.autoStart != 0);
    torvex_->setChecked(d.useTorvex != 0);
    rules();
}

void CDisplacementPage::rules()
{
    const CALC_HEADER& h = sheet_.header();
    const DamageEnabling e =
        damageEnabling(damaged_->isChecked(), torvex_->isChecked(), auto_->isChecked(),
                       sheet_.event().info.torvexOptions.useModel != 0, h.word(kWheelLockupTorque) != 0,
                       h.word(kWheelVerticalDisplacement) != 0);
    torvex_->setEnabled(e.torvexBox);
    // Unlike the other pages, the rules may also change a tick, and storeWheel then saves the
    // changed state. setChecked does not emit clicked, so this neither calls rules() again nor
    // marks the page as modified.
    auto_->setChecked(e.autoStartChecked);
    auto_->setEnabled(e.autoStart);
    // The camber row sits inside this group, so the group must stay enabled when camber alone may
    // be edited; the loop below then disables the three displacement rows one by one.
    displacement_->setEnabled(e.displacementGroup || e.rows[kDamCamber]);
    for (int i = 0; i < kDamRowCount; ++i)
        rows_.setRowEnabled(i, e.rows[i]);
}

bool CDisplacementPage::storeWheel(const WheelPick& p)
{
    std::vector<float> v;
    if (!readRows(v))
        return false;
    WheelDamageSide& d = working_.axles[p.axle].sides[p.side];
    // The numbers are stored whether or not the wheel is marked as damaged, so clearing the box
    // does not lose them.
    d.isDamaged = damaged_->isChecked() ? 1 : 0;
    d.autoStart = auto_->isChecked() ? 1 : 0;
    d.useTorvex = torvex_->isChecked() ? 1 : 0;
    d.startTime = v[kDamStart];
    d.duration = v[kDamDuration];
    d.torque = v[kDamTorque];
    for (int i = 0; i < 3; ++i)
        d.displacement[i] = v[kDamX + i];
    d.camberChange = v[kDamCamber];
    d.initialForce = v[kDamInitForce];
    d.forceRate = v[kDamForceRate];
    d.forceMax = v[kDamForceMax];
    d.initialMoment = v[kDamInitMoment];
    d.momentRate = v[kDamMomentRate];
    d.momentMax = v[kDamMomentMax];
    return true;
}

WheelFault CDisplacementPage::sweep() const
{
    return sweepDamage(working_, sheet_.axles(), entryRowCheck());
}

// ============================================================================ the sheet

CWheelsSheet::CWheelsSheet(CalcNode& event, const VehicleNode& vehicle, VehicleCalcRecords& records, QWidget* parent)
    : CQelPropertySheet(wheelText("WheelDataCaption") + QString::fromStdString(vehicle.getName()), parent),
      event_(event), vehicle_(vehicle), records_(records), blowOutBefore_(records.blowOut),
      damageBefore_(records.wheelDamage), brakesBefore_(records.brakes), tireBefore_(records.tireTerrain)
{
    // The copies for recordsChanged were taken in the initializer list, before any page exists
    // that could write to the records.
    kinds_ = wheelsPages(event.header);
    // Each kind adds exactly one page, which keeps page i in step with kinds_[i]; pageOf depends
    // on that.
    for (WheelsPage kind : kinds_) {
        switch (kind) {
        case WheelsPage::Blowout: addPage(new CBlowoutPage(*this, records.blowOut)); break;
        case WheelsPage::Displacement: addPage(new CDisplacementPage(*this, records.wheelDamage)); break;
        case WheelsPage::Brakes: addPage(new CBrakesPage(*this, records.brakes)); break;
        case WheelsPage::TireTerrain: {
            auto* page = new CTireTerrainPage(records.tireTerrain, vehicle);
            // This page is not given its kind, so its title is set from outside. The tab text is
            // set after addPage, when the new tab is the last one, at pageCount() - 1.
            page->setWindowTitle(wheelText(wheelsPageKey(kind)));
            addPage(page);
            tabs()->setTabText(pageCount() - 1, page->windowTitle());
            break;
        }
        }
    }
    if (!kinds_.empty()) {
        const int start = wheelsStartPage(kinds_, rememberedPage());
        if (start > 0)
            setActivePage(start);
    }
}

const CALC_HEADER& CWheelsSheet::header() const
{
    return event_.header;
}

int CWheelsSheet::axles() const
{
    // Keeps the count within the three axles the sheet handles: 0 axles are treated as 1, and 5 as
    // 3.
    return std::clamp<int32_t>(vehicle_.info.NumAxles, 1, 3);
}

// Returns null when the event's header did not call for a page of this kind.
CQelPropertyPage* CWheelsSheet::pageOf(WheelsPage kind) const
{
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i] == kind)
            return page(static_cast<int>(i));
    return nullptr;
}

// Looks at the records themselves, so edits still in a working copy do not count. An applied
// change counts even if the sheet is cancelled afterwards, and one that was applied and then set
// back does not.
bool CWheelsSheet::recordsChanged() const
{
    return !sameImage(blowOutBefore_, records_.blowOut) || !sameImage(damageBefore_, records_.wheelDamage) ||
           !sameImage(brakesBefore_, records_.brakes) || !sameImage(tireBefore_, records_.tireTerrain);
}

// The page's name is stored rather than its index, because the set of pages depends on the event
// and the same index can mean another page next time.
void CWheelsSheet::rememberPage(WheelsPage kind)
{
    const std::string path = platform::applicationProfilePath();
    if (!path.empty())
        platform::writeProfileString(path, "EventWheelSheet", "CurrentPage", wheelsPageName(kind));
}

std::string CWheelsSheet::rememberedPage()
{
    const std::string path = platform::applicationProfilePath();
    return path.empty() ? std::string() : platform::getProfileString(path, "EventWheelSheet", "CurrentPage", "", 64);
}
