/*
 * Edits the path follower settings: a main on/off box, a model version and five tabs that share
 * one CaPathFollower record by reference. At the first activation the tabs are filled through
 * initDialog; at each activation and each click on the main box its state reaches them through
 * enableControls. On apply the sub-pages store into the record one after another until one
 * refuses, and the main page's own values follow last. A sub-page whose resource entries are
 * missing is switched off, and its store then succeeds without touching the record.
 */
#include "events/driver/CPathFollowerNewDlg.h"

#include "calc/CalcNode.h"
#include "events/driver/CDriverControlsSheet.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

using namespace driver;

namespace {

QString pathText(const std::string& key)
{
    return QString::fromStdString(languageText(key));
}

}  // namespace

// ============================================================================ sub-page base

CPathSubPage::CPathSubPage(CDriverControlsSheet& sheet, CaPathFollower& record) : sheet_(sheet), record_(record)
{
}

bool CPathSubPage::allows(int word) const
{
    return sheet_.header().word(word) != 0;
}

void CPathSubPage::addRows(QGridLayout* grid, const std::vector<std::string>& keys, int firstId, int firstLine)
{
    for (size_t i = 0; i < keys.size(); ++i)
        rows_.add(grid, firstLine + static_cast<int>(i), keys[i], firstId + static_cast<int>(i));
}

void CPathSubPage::showRows(const std::vector<float*>& fields)
{
    for (int i = 0; i < rows_.count() && i < static_cast<int>(fields.size()); ++i)
        rows_.show(i, *fields[i]);
}

// All rows are read into a temporary list first, so one refused entry leaves every field of the
// record as it was.
bool CPathSubPage::storeRows(const std::vector<float*>& fields)
{
    std::vector<float> values;
    if (!rows_.read(values))
        return false;
    for (size_t i = 0; i < values.size() && i < fields.size(); ++i)
        *fields[i] = values[i];
    return true;
}

// Both bounds are inclusive and the end is clipped to the rows that exist. With no rows, last =
// rows_.count() - 1 is -1 and nothing happens.
void CPathSubPage::enableRows(int first, int last, bool on)
{
    for (int i = first; i <= last && i < rows_.count(); ++i)
        rows_.setRowEnabled(i, on);
}

bool CPathSubPage::switchOffWhenMissing(const std::vector<std::string>& keys)
{
    const std::vector<std::string> missing = missingEntries(keys);
    if (missing.empty())
        return false;
    // One message for the sub-page; its controls stay off and the record keeps its values.
    showMessage(missingEntriesMessage(missing), MsgButtons::Ok, MsgIcon::Error);
    // The flag must outlast this call, because the main page enables the sub-pages again at each
    // activation. enableControls tests it to keep the controls off, and store tests it so that
    // unfilled rows are not written.
    switchedOff_ = true;
    setEnabled(false);
    return true;
}

// ============================================================================ path source

CPathFollowerPathPage::CPathFollowerPathPage(CDriverControlsSheet& sheet, CaPathFollower& record)
    : CPathSubPage(sheet, record)
{
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(pathText("EventDriverPathDataSource"));
    positions_ = withControlId(new QRadioButton(pathText("EventDriverPathFromPositions")), IDC_POSITIONS);
    table_ = withControlId(new QRadioButton(pathText("EventDriverPathFromTable")), IDC_TABLE);
    positions_->setChecked(true);
    table_->setEnabled(false);
    layout->addWidget(label_);
    layout->addWidget(positions_);
    layout->addWidget(table_);
    layout->addStretch(1);
}

// table_ stays disabled for either value of on, which leaves positions_, checked in the
// constructor, as the one source that can be chosen.
void CPathFollowerPathPage::enableControls(bool on)
{
    label_->setEnabled(on);
    positions_->setEnabled(on);
    table_->setEnabled(false);
}

// ============================================================================ driver model

CPathFollowerDriverPage::CPathFollowerDriverPage(CDriverControlsSheet& sheet, CaPathFollower& record)
    : CPathSubPage(sheet, record)
{
    auto* layout = new QVBoxLayout(this);
    group_ = new QGroupBox(pathText("EventDriverDriverGroup"));
    auto* grid = new QGridLayout(group_);
    addRows(grid, driverRowKeys(), IDC_FIRST_EDIT);
    layout->addWidget(group_);
    layout->addStretch(1);
}

void CPathFollowerDriverPage::initDialog()
{
    if (switchOffWhenMissing(driverRowKeys()))
        return;
    showRows(driverRowFields(record_));
}

void CPathFollowerDriverPage::enableControls(bool on)
{
    if (switchedOff_)
        return;
    group_->setEnabled(on);
    enableRows(0, rows_.count() - 1, on);
}

bool CPathFollowerDriverPage::store()
{
    return switchedOff_ || storeRows(driverRowFields(record_));
}

// ============================================================================ steering method

CPathFollowerMethodPage::CPathFollowerMethodPage(CDriverControlsSheet& sheet, CaPathFollower& record)
    : CPathSubPage(sheet, record)
{
    auto* layout = new QVBoxLayout(this);
    group_ = new QGroupBox;
    auto* grid = new QGridLayout(group_);
    steering_ = withControlId(new QRadioButton(pathText("EventDriverVariableSteering")), IDC_STEERING);
    torque_ = withControlId(new QRadioButton(pathText("EventDriverVariableTorque")), IDC_TORQUE);
    // The two buttons are set by the rules, not by each other.
    steering_->setAutoExclusive(false);
    torque_->setAutoExclusive(false);
    const std::vector<std::string>& keys = methodRowKeys();
    grid->addWidget(steering_, 0, 0, 1, 3);
    for (int i = 0; i < 4; ++i)
        rows_.add(grid, 1 + i, keys[i], IDC_FIRST_EDIT + i);
    grid->addWidget(torque_, 5, 0, 1, 3);
    for (int i = 4; i < 8; ++i)
        rows_.add(grid, 2 + i, keys[i], IDC_FIRST_EDIT + i);
    layout->addWidget(group_);
    layout->addStretch(1);
    // Without auto-exclusion a click toggles the button and may clear it; onSteering then sets the
    // mark again from the view that the rules return.
    connect(steering_, &QRadioButton::clicked, this, &CPathFollowerMethodPage::onSteering);
}

void CPathFollowerMethodPage::applyView(const SteerWayView& view)
{
    if (view.message)
        showMessageKey(view.message);
    steering_->setChecked(view.steeringSelected);
    torque_->setChecked(false);
    enableRows(0, 3, view.steeringRows);
    enableRows(4, 7, view.torqueRows);
}

void CPathFollowerMethodPage::initDialog()
{
    if (switchOffWhenMissing(methodRowKeys()))
        return;
    steering_->setChecked(record_.steerControl == 0);
    torque_->setChecked(false);
    torque_->setEnabled(false);
    showRows(methodRowFields(record_));
}

void CPathFollowerMethodPage::enableControls(bool on)
{
    if (switchedOff_)
        return;
    torque_->setEnabled(false);
    steering_->setEnabled(on);
    group_->setEnabled(on);
    // Everything is opened first and applyView then narrows it to the rows the rules permit; in
    // the reverse order all rows would end up open. Switching off returns before applyView and so
    // shows no rule message.
    enableRows(0, rows_.count() - 1, on);
    if (!on)
        return;
    applyView(steerWayOnEnable(record_.steerControl, steering_->isChecked(), allows(kVariableSteering),
                               allows(kVariableTorque)));
}

void CPathFollowerMethodPage::onSteering()
{
    applyView(steerWayOnSelect(allows(kVariableSteering)));
}

bool CPathFollowerMethodPage::store()
{
    if (switchedOff_)
        return true;
    const SteerWayStore way = steerWayToStore(steering_->isChecked(), record_.steerControl, pathFollowerOn_,
                                              allows(kVariableSteering), allows(kVariableTorque));
    if (way.refusalKey) {
        showMessageKey(way.refusalKey);
        steering_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!storeRows(methodRowFields(record_)))
        return false;
    // Written last, so a refused number leaves the stored steering way unchanged too.
    record_.steerControl = way.way;
    return true;
}

// ============================================================================ speed follower

CPathFollowerSpeedPage::CPathFollowerSpeedPage(CDriverControlsSheet& sheet, CaPathFollower& record)
    : CPathSubPage(sheet, record)
{
    auto* layout = new QVBoxLayout(this);
    use_ = withControlId(new QCheckBox(pathText("EventDriverUseSpeedFollower")), IDC_USE);
    throttle_ = new QGroupBox(pathText("EventDriverThrottleLbl"));
    brake_ = new QGroupBox(pathText("EventDriverBrakeLbl"));
    auto* throttleGrid = new QGridLayout(throttle_);
    auto* brakeGrid = new QGridLayout(brake_);
    auto* restGrid = new QGridLayout;
    const std::vector<std::string>& keys = speedRowKeys();
    for (int i = 0; i < 9; ++i)
        rows_.add(i < 4 ? throttleGrid : i < 8 ? brakeGrid : restGrid, i % 4, keys[i], IDC_FIRST_EDIT + i);
    layout->addWidget(use_);
    layout->addWidget(throttle_);
    layout->addWidget(brake_);
    layout->addLayout(restGrid);
    layout->addStretch(1);
    connect(use_, &QCheckBox::clicked, this, &CPathFollowerSpeedPage::boxRule);
}

// The rows open only when both the main switch, kept in on_, and this sub-page's own box are set.
// The last row belongs to neither group, so enableRows is what reaches it.
void CPathFollowerSpeedPage::boxRule()
{
    const bool rows = on_ && use_->isChecked();
    throttle_->setEnabled(rows);
    brake_->setEnabled(rows);
    enableRows(0, rows_.count() - 1, rows);
}

void CPathFollowerSpeedPage::initDialog()
{
    // The nine entries are looked up once; a missing one switches the sub-page off.
    if (switchOffWhenMissing(speedRowKeys()))
        return;
    use_->setEnabled(allows(kSpeedFollower));
    showRows(speedRowFields(record_));
    use_->setChecked(record_.useSpeedFollower != 0);
    // setChecked emits no clicked signal, so the rows have to be brought into line with the box by
    // hand.
    boxRule();
}

void CPathFollowerSpeedPage::enableControls(bool on)
{
    if (switchedOff_)
        return;
    on_ = on;
    const BoxedRowsEnabling e = boxedRowsEnabling(on, allows(kSpeedFollower), use_->isChecked());
    use_->setEnabled(e.box);
    boxRule();
}

bool CPathFollowerSpeedPage::store()
{
    if (switchedOff_)
        return true;
    // The numbers are stored even with the box clear, so edits are kept while the speed follower
    // is off. They go first: if one is refused, the flag keeps its stored value.
    if (!storeRows(speedRowFields(record_)))
        return false;
    record_.useSpeedFollower = use_->isChecked() ? 1 : 0;
    return true;
}

// ============================================================================ neuro-muscular filter

CPathFollowerFilterPage::CPathFollowerFilterPage(CDriverControlsSheet& sheet, CaPathFollower& record)
    : CPathSubPage(sheet, record)
{
    auto* layout = new QVBoxLayout(this);
    use_ = withControlId(new QCheckBox(pathText("EventDriverUseFilter")), IDC_USE);
    group_ = new QGroupBox(pathText("EventDriverFilterGroup"));
    auto* grid = new QGridLayout(group_);
    addRows(grid, filterRowKeys(), IDC_FIRST_EDIT);
    layout->addWidget(use_);
    layout->addWidget(group_);
    layout->addStretch(1);
    connect(use_, &QCheckBox::clicked, this, &CPathFollowerFilterPage::boxRule);
}

// With on_ true and the box clear, rows is false: the group closes but the box itself is left
// alone, so it can still be ticked if it is enabled.
void CPathFollowerFilterPage::boxRule()
{
    const bool rows = on_ && use_->isChecked();
    group_->setEnabled(rows);
    enableRows(0, rows_.count() - 1, rows);
}

void CPathFollowerFilterPage::initDialog()
{
    if (switchOffWhenMissing(filterRowKeys()))
        return;
    use_->setEnabled(allows(kNeuroMuscularFilter));
    showRows(filterRowFields(record_));
    use_->setChecked(record_.useFilter != 0);
    boxRule();
}

void CPathFollowerFilterPage::enableControls(bool on)
{
    if (switchedOff_)
        return;
    on_ = on;
    const BoxedRowsEnabling e = boxedRowsEnabling(on, allows(kNeuroMuscularFilter), use_->isChecked());
    use_->setEnabled(e.box);
    boxRule();
}

bool CPathFollowerFilterPage::store()
{
    if (switchedOff_)
        return true;
    if (!storeRows(filterRowFields(record_)))
        return false;
    // initDialog ticks the box for any non-zero value, and this writes it back as exactly 1, so a
    // stored 2 becomes 1.
    record_.useFilter = use_->isChecked() ? 1 : 0;
    return true;
}

// ============================================================================ tab control

CPathTabCtrl::CPathTabCtrl(CDriverControlsSheet& sheet, CaPathFollower& record)
{
    setControlId(this, IDC_TABS);
    // The order matters: pathTabKey(i) titles the page at index i, and CPathFollowerNewDlg casts
    // subPage(2) to the method page without a check. Keep both in step when adding or moving a
    // sub-page.
    pages_ = {new CPathFollowerPathPage(sheet, record), new CPathFollowerDriverPage(sheet, record),
              new CPathFollowerMethodPage(sheet, record), new CPathFollowerSpeedPage(sheet, record),
              new CPathFollowerFilterPage(sheet, record)};
    for (int i = 0; i < kPathTabCount; ++i)
        addTab(pages_[i], pathText(pathTabKey(i)));
    // A clicked tab takes the focus, so the arrow keys choose the next sub-page from there.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
}

void CPathTabCtrl::createPages()
{
    if (created_)
        return;
    // Set before the loop because initDialog can open a message box, and a nested call must not
    // fill the sub-pages again.
    created_ = true;
    for (CPathSubPage* page : pages_)
        page->initDialog();
}

// Does nothing until createPages has run. An index outside the tabs, such as -1 or count(), keeps
// the current tab.
void CPathTabCtrl::showPage(int index)
{
    if (!created_)
        return;
    if (index < 0 || index >= count())
        index = currentIndex();
    setCurrentIndex(index);
}

void CPathTabCtrl::enablePages(bool on)
{
    for (CPathSubPage* page : pages_)
        page->enableControls(on);
}

// Sub-pages store in tab order. The first refusal ends the loop with that tab in front, where
// onApply of the main page reads its index; the sub-pages before it have already written to the
// record.
bool CPathTabCtrl::storePages()
{
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        // The sub-page is shown before it stores, so a refusal leaves it in view with its field focused.
        const int shown = currentIndex();
        showPage(i);
        if (!pages_[i]->store())
            return false;
        if (i == static_cast<int>(pages_.size()) - 1)
            showPage(shown);
    }
    return true;
}

// ============================================================================ the page

CPathFollowerNewDlg::CPathFollowerNewDlg(CDriverControlsSheet& sheet, CaPathFollower& record)
    : CQelPropertyPage(pathText("PathFollowerPage")), sheet_(sheet), record_(record)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    use_ = withControlId(new QCheckBox(pathText("EventDriverUsePathFollower")), IDC_USE);
    model_ = new QLabel(pathText("EventDriverModelLbl"));
    ver1_ = withControlId(new QRadioButton(QStringLiteral("Ver. 1")), IDC_VER1);
    ver2_ = withControlId(new QRadioButton(QStringLiteral("Ver. 2")), IDC_VER2);
    top->addWidget(use_);
    top->addStretch(1);
    top->addWidget(model_);
    top->addWidget(ver1_);
    top->addWidget(ver2_);
    layout->addLayout(top);
    tabs_ = new CPathTabCtrl(sheet, record);
    layout->addWidget(tabs_, 1);
    connect(use_, &QCheckBox::clicked, this, &CPathFollowerNewDlg::onUsePathFollower);
}

void CPathFollowerNewDlg::onSetActive()
{
    // An unset dynamic property reads as false, so first is true only at the first activation.
    // createPages must precede showPage, which ignores calls until then.
    const bool first = !tabs_->property("created").toBool();
    tabs_->createPages();
    tabs_->setProperty("created", true);
    tabs_->showPage(pathTabToShow(sheet_.event().pathFollowerSubPage));
    // The box shows the working record at every activation; an unapplied tick is dropped.
    use_->setChecked(record_.usePathFollower != 0);
    onUsePathFollower();
    // The version buttons are set only once, so a choice not yet applied survives leaving the page
    // and coming back, unlike the tick above.
    if (first) {
        // Another stored version leaves both buttons clear and the record's value stays.
        if (record_.modelVersion == 0)
            ver1_->setChecked(true);
        else if (record_.modelVersion == 1)
            ver2_->setChecked(true);
    }
    sheet_.enableRowButtons(false, false);
}

void CPathFollowerNewDlg::onUsePathFollower()
{
    const bool on = use_->isChecked();
    // The method page keeps this state for its store, where it helps decide which steering way is
    // written or refused.
    static_cast<CPathFollowerMethodPage*>(tabs_->subPage(2))->setPathFollowerOn(on);
    tabs_->enablePages(on);
    model_->setEnabled(on);
    ver1_->setEnabled(on);
    ver2_->setEnabled(on);
}

// Leaving the page stores no settings; that is left to onApply. The current tab is remembered only
// if this page's title is among those listed in the event.
bool CPathFollowerNewDlg::onKillActive()
{
    sheet_.rememberPage(windowTitle());
    if (indexOfTitle(sheet_.event().driverControlsPageTitles, sheet_.event().driverControlsPageCount,
                     windowTitle().toStdString()) >= 0)
        sheet_.event().pathFollowerSubPage = tabs_->currentIndex();
    return true;
}

bool CPathFollowerNewDlg::onApply()
{
    // Everything goes into the sheet's working copy: the event receives it only after the whole
    // sheet has been accepted.
    CaPathFollower stored = record_;
    stored.usePathFollower = use_->isChecked() ? 1 : 0;
    // With neither button marked, as for a stored version 5, modelVersion keeps the value copied
    // from the record.
    if (ver1_->isChecked())
        stored.modelVersion = 0;
    else if (ver2_->isChecked())
        stored.modelVersion = 1;
    static_cast<CPathFollowerMethodPage*>(tabs_->subPage(2))->setPathFollowerOn(use_->isChecked());
    if (!tabs_->storePages()) {
        // The sheet may show this page again for the refusal: it opens on the refused sub-page.
        sheet_.event().pathFollowerSubPage = tabs_->currentIndex();
        return false;
    }
    // Only these two fields are copied back. The sub-pages have written to record_ since the copy
    // was taken, so assigning all of stored would replace their new values with the old ones.
    record_.usePathFollower = stored.usePathFollower;
    record_.modelVersion = stored.modelVersion;
    return true;
}
