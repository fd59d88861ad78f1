/*
 * Edits the terrain data of each tire in a working copy and writes the caller's record only at the
 * end of a successful apply. One tire is loaded into the controls at a time: refresh moves it from
 * the working copy to the controls and storeShownTire moves it back, both addressing it by axle_,
 * side_ and location_. The chooser signals twice for each choice, so the page can first store the
 * tire being left and then load the new one. The four spring fields serve up to six springs in the
 * same way, with spring_ naming the one they hold. Whatever is on screen must therefore be stored
 * before any of these indexes moves, or the typed values are lost.
 */
#include "events/driver/CTireTerrainPage.h"

#include "events/driver/DriverRules.h"
#include "platform/ApplicationProfile.h"
#include "platform/ProfileFile.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/DialogFields.h"
#include "model/VehicleNode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Language text for a key as a Qt string, for captions and titles.
QString tireText(const std::string& key)
{
    return QString::fromStdString(languageText(key));
}

// Null both when no resources are loaded and when the key is not found, so each caller needs a
// path without an entry.
const ResourceNode* tireEntry(const char* key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

// The 1 passed to convert turns program units into display units, and takeTireValue passes 0 for
// the way back. Without an entry the program value is shown unconverted.
QString tireFieldText(const char* key, float program)
{
    const ResourceNode* entry = tireEntry(key);
    if (!entry)
        return QString::number(program);
    return QString::fromStdString(formatNumber(fieldFormat(*entry), entry->convert(program, 1))).trimmed();
}

// The value an edit box shows, in program units; a text that is no number keeps the value the
// record holds (leaving the page or OK refuses such a text first).
void takeTireValue(float& target, const char* key, const QLineEdit* edit)
{
    double typed = 0.0;
    if (!readFieldNumber(edit->text(), typed))
        return;
    // Without an entry the number goes in as typed, which matches tireFieldText showing it
    // unconverted in that case.
    const float display = static_cast<float>(typed);
    const ResourceNode* entry = tireEntry(key);
    target = entry ? entry->convert(display, 0) : display;
}

void writeTireProfile(const char* section, const char* key, const std::string& value)
{
    // With no profile path the value is simply not remembered, and the page works on without it.
    const std::string path = platform::applicationProfilePath();
    if (!path.empty())
        platform::writeProfileString(path, section, key, value);
}

}  // namespace

// ============================================================================ wheel chooser

WheelChooser::WheelChooser(const VehicleNode& vehicle, QWidget* parent) : QWidget(parent), vehicle_(vehicle)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* axleLabel = new QLabel(tireText("EventTireTerrainAxleNum") + QStringLiteral(" : "));
    axle_ = withControlId(new QComboBox, IDC_AXLE);
    layout->addWidget(axleLabel);
    layout->addWidget(axle_);
    connectCaption(axleLabel, axle_);
    // Radio buttons exclude each other among the children of one parent, so side and location each
    // get their own group box. In a shared parent, choosing a side would clear the location.
    auto* sideBox = new QGroupBox(tireText("EventTireTerrainSide"));
    auto* sideLayout = new QHBoxLayout(sideBox);
    left_ = withControlId(new QRadioButton(tireText("Left")), IDC_LEFT);
    right_ = withControlId(new QRadioButton(tireText("Right")), IDC_RIGHT);
    sideLayout->addWidget(left_);
    sideLayout->addWidget(right_);
    auto* locationBox = new QGroupBox(tireText("EventTireTerrainLocn"));
    locationBox_ = locationBox;
    auto* locationLayout = new QHBoxLayout(locationBox);
    inner_ = withControlId(new QRadioButton(tireText("InnerOut")), IDC_INNER);
    outer_ = withControlId(new QRadioButton(tireText("OuterOut")), IDC_OUTER);
    locationLayout->addWidget(inner_);
    locationLayout->addWidget(outer_);
    layout->addWidget(sideBox);
    layout->addWidget(locationBox);
    layout->addStretch(1);
    const int axles = driver::axleCount(vehicle);
    for (int a = 0; a < axles; ++a)
        axle_->addItem(tireText("VeAxle" + std::to_string(a + 1)));
    // Both signals go out after the controls have already moved to the new choice. A slot of
    // changing that wants the tire being left must use indexes it kept itself, not axle(), side()
    // or location().
    auto notify = [this] {
        if (filling_)
            return;
        Q_EMIT changing();
        Q_EMIT changed();
    };
    // The activated and clicked signals come from the user and not from setCurrentIndex or
    // setChecked. Choosing the entry already shown also sends them, so listeners must cope with an
    // unchanged choice.
    connect(axle_, QOverload<int>::of(&QComboBox::activated), this, notify);
    for (QRadioButton* b : {left_, right_, inner_, outer_})
        connect(b, &QRadioButton::clicked, this, notify);
}

QRadioButton* WheelChooser::button(int id) const
{
    switch (id) {
    case IDC_RIGHT: return right_;
    case IDC_LEFT: return left_;
    case IDC_OUTER: return outer_;
    case IDC_INNER: return inner_;
    default: return nullptr;
    }
}

// The index checks come before the array access, so a position outside three axles and two sides
// answers false instead of reading past the array.
bool WheelChooser::dual(int axle, int side) const
{
    return axle >= 0 && axle <= 2 && side >= 0 && side <= 1 && vehicle_.wheels[axle][side].numTires > 1;
}

// Side 1 is left and location 1 is inner; 0 stands for right and outer.
void WheelChooser::show(int axle, int side, int location)
{
    filling_ = true;
    axle = axle >= 0 && axle < axle_->count() ? axle : 0;
    side = side == 1 ? 1 : 0;
    location = location == 1 ? 1 : 0;
    // An empty axle list has no row 0 to select, so it gets -1, which axle() later reports as 0.
    axle_->setCurrentIndex(axle_->count() > 0 ? axle : -1);
    (side == 1 ? left_ : right_)->setChecked(true);
    (location == 1 ? inner_ : outer_)->setChecked(true);
    locationBox_->setEnabled(dual(axle, side));
    filling_ = false;
    // The location box was just enabled by the wheel alone, so the lock is applied again on top.
    // Without this, showing a dual wheel while locked would open the location for changes.
    setLocked(locked_);
}

int WheelChooser::axle() const
{
    // The list answers -1 when it is empty; callers use the result as an array index, so it is
    // raised to 0.
    return std::max(axle_->currentIndex(), 0);
}

int WheelChooser::side() const
{
    return left_->isChecked() ? 1 : 0;
}

int WheelChooser::location() const
{
    return inner_->isChecked() ? 1 : 0;
}

void WheelChooser::setLocked(bool locked)
{
    locked_ = locked;
    axle_->setEnabled(!locked);
    left_->setEnabled(!locked);
    right_->setEnabled(!locked);
    // The location needs both conditions, a wheel with two tires and no lock, so unlocking on a
    // single wheel leaves the box disabled.
    const bool dualWheel = dual(axle(), side());
    locationBox_->setEnabled(dualWheel && !locked);
}

void WheelChooser::setLocationShown(bool shown)
{
    locationBox_->setVisible(shown);
}

// ============================================================================ the page

CTireTerrainPage::CTireTerrainPage(CaTireTerrainData& target, const VehicleNode& vehicle)
    : CQelPropertyPage(tireText("TireTerrainPage")), target_(target), working_(target), vehicle_(vehicle)
{
    // One message covers any number of missing entries, and the page is still built. Fields
    // without an entry show raw program values and skip the range check.
    for (const char* key : {"EventTireTerrainRadInc", "EventTireTerrainAngSpan", "EventTireTerrainAngInc",
                            "EventTireTerrainSidewallMu", "EventTireTerrainSidewallRadDist",
                            "EventTireTerrainSidewallLatDist", "EventTireTerrainSidewallStiff",
                            "EventTireTerrainSidewallMaxDefl"})
        if (!tireEntry(key)) {
            showMessage("No resource found error!");
            break;
        }
    auto* layout = new QVBoxLayout(this);
    chooser_ = new WheelChooser(vehicle, this);
    layout->addWidget(chooser_);
    applyAll_ = withControlId(new QCheckBox(tireText("EventTireTerrainApplyToAllTires")), IDC_APPLY_ALL);
    layout->addWidget(applyAll_);
    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(new QLabel(tireText("EventTireTerrainModel") + QStringLiteral(" :")));
    point_ = withControlId(new QRadioButton(tireText("EventTireTerrainPointContact")), IDC_POINT);
    soft_ = withControlId(new QRadioButton(tireText("EventTireTerrainSoftSoil")), IDC_SOFT);
    radial_ = withControlId(new QRadioButton(tireText("EventTireTerrainRadialSpring")), IDC_RADIAL);
    auto* models = new QButtonGroup(this);
    for (QRadioButton* b : {point_, soft_, radial_}) {
        modelRow->addWidget(b);
        models->addButton(b);
    }
    modelRow->addStretch(1);
    layout->addLayout(modelRow);

    auto* radialBox = new QGroupBox(tireText("EventTireTerrainRadialSpring"));
    radialGroup_ = radialBox;
    auto* radialForm = new QFormLayout(radialBox);
    // Adds one captioned edit box to a form. The caption comes from the resource entry, or from
    // the plain language text of the key when there is no entry.
    auto addField = [](QFormLayout* form, const char* key, int id) {
        auto* label = new QLabel;
        auto* edit = withControlId(new QLineEdit, id);
        // Wide enough for a formatted value at any font size, so a narrow group does not cut it.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-00000.0000")) +
                              edit->fontMetrics().averageCharWidth() * 2);
        const ResourceNode* entry = tireEntry(key);
        label->setText(entry ? fieldCaption(*entry) : tireText(key));
        form->addRow(label, edit);
        connectCaption(label, edit);
        return edit;
    };
    radInc_ = addField(radialForm, "EventTireTerrainRadInc", IDC_RAD_INC);
    angSpan_ = addField(radialForm, "EventTireTerrainAngSpan", IDC_ANG_SPAN);
    angInc_ = addField(radialForm, "EventTireTerrainAngInc", IDC_ANG_INC);
    sidewall_ = withControlId(new QCheckBox(tireText("EventTireTerrainSidewallContact")), IDC_SIDEWALL);
    radialForm->addRow(sidewall_);
    auto* groups = new QHBoxLayout;
    groups->addWidget(radialBox, 0, Qt::AlignTop);
    layout->addLayout(groups);

    auto* sideBox = new QGroupBox;
    sidewallGroup_ = sideBox;
    auto* sideForm = new QFormLayout(sideBox);
    twoSides_ = withControlId(new QCheckBox(tireText("EventTireTerrainInnerSidewallContact")), IDC_TWO_SIDES);
    curb_ = withControlId(new QCheckBox(tireText("EventTireTerrainCurbOnly")), IDC_CURB);
    sideForm->addRow(twoSides_);
    sideForm->addRow(curb_);
    mu_ = addField(sideForm, "EventTireTerrainSidewallMu", IDC_MU);
    auto* countRow = new QHBoxLayout;
    const char* countKeys[3] = {"NumberTwo", "NumberFour", "NumberSix"};
    auto* countGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        // The control ids are counted up from IDC_COUNT2, so the three count ids must stay
        // consecutive and in the order 2, 4, 6.
        counts_[i] = withControlId(new QRadioButton(tireText(countKeys[i])), IDC_COUNT2 + i);
        countRow->addWidget(counts_[i]);
        countGroup->addButton(counts_[i]);
        // The position gives the count: 0, 1 and 2 become 2, 4 and 6 springs.
        connect(counts_[i], &QRadioButton::clicked, this, [this, i] { onCountChosen(2 + 2 * i); });
    }
    sideForm->addRow(new QLabel(tireText("EventTireTerrainSidewallNumSprings") + QStringLiteral(" : ")), countRow);
    springList_ = withControlId(new QComboBox, IDC_SPRING);
    auto* springLabel = new QLabel(tireText("EventTireTerrainSpringNo") + QStringLiteral(" : "));
    sideForm->addRow(springLabel, springList_);
    connectCaption(springLabel, springList_);
    radDist_ = addField(sideForm, "EventTireTerrainSidewallRadDist", IDC_RAD_DIST);
    latDist_ = addField(sideForm, "EventTireTerrainSidewallLatDist", IDC_LAT_DIST);
    stiff_ = addField(sideForm, "EventTireTerrainSidewallStiff", IDC_STIFF);
    maxDefl_ = addField(sideForm, "EventTireTerrainSidewallMaxDefl", IDC_MAX_DEFL);
    // The sidewall group beside the radial-spring group keeps the page low enough for a large font.
    groups->addWidget(sideBox);
    layout->addStretch(1);

    // The shown tire is stored before another one is shown.
    connect(chooser_, &WheelChooser::changing, this, [this] { storeShownTire(); });
    connect(chooser_, &WheelChooser::changed, this, [this] {
        // axle_ and side_ still name the wheel being left, because refresh is what updates them.
        // Comparing with them shows whether the wheel itself changed: another wheel starts at its
        // first spring, while the other tire of the same wheel keeps the spring number.
        const int newAxle = chooser_->axle(), newSide = chooser_->side(), newLocation = chooser_->location();
        if (newAxle != axle_ || newSide != side_)
            spring_ = 0;
        // refresh reads the selection from the working copy and not from the chooser, so the new
        // choice has to be written there first.
        working_.selectedAxle = newAxle;
        working_.axles[newAxle].selectedSide = newSide;
        working_.axles[newAxle].sides[newSide].selectedTire = newLocation;
        refresh();
    });
    for (QRadioButton* b : {point_, soft_, radial_})
        connect(b, &QRadioButton::clicked, this, &CTireTerrainPage::enableByModel);
    connect(sidewall_, &QCheckBox::clicked, this, &CTireTerrainPage::enableByModel);
    // Ticking the box only locks the chooser. The shown tire is copied to the others in onApply.
    connect(applyAll_, &QCheckBox::clicked, this, [this](bool on) { chooser_->setLocked(on); });
    connect(springList_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (filling_)
            return;
        // spring_ still names the spring being left, so its typed values are stored before
        // showSpring moves the index and overwrites the fields.
        storeShownSpring();
        showSpring(index);
        writeTireProfile("WheelTireTerr", "SpringIdx", std::to_string(index));
    });
}

void CTireTerrainPage::onInitPage()
{
    // Takes the record afresh, so changes made to it since the page was constructed are picked up.
    working_ = target_;
    // The spring chosen last opens the page; a value from an edited profile is kept within the six
    // slots here and within the shown tire's spring count when the tire is shown.
    const std::string path = platform::applicationProfilePath();
    // A profile value of 7 becomes 5 here, and a tire with four springs then lowers it to 3 in
    // refresh.
    if (!path.empty())
        spring_ = std::clamp(platform::getProfileInt(path, "WheelTireTerr", "SpringIdx", 0), 0, 5);
}

void CTireTerrainPage::onSetActive()
{
    // Corrects the axle in the working copy itself, while refresh only limits its own axle_.
    if (working_.selectedAxle < 0 || working_.selectedAxle > 2)
        working_.selectedAxle = 0;
    refresh();
}

// Returns a reference into the working copy, so writing through it changes the record being
// edited. The indexes come from refresh, which keeps them within three axles, two sides and two
// locations.
TireTerrainTire& CTireTerrainPage::shownTire()
{
    return working_.axles[axle_].sides[side_].tires[location_];
}

// Loads the selected tire into every control and discards text not yet stored, so callers store
// first when the typed values matter.
void CTireTerrainPage::refresh()
{
    filling_ = true;
    axle_ = working_.selectedAxle >= 0 && working_.selectedAxle <= 2 ? working_.selectedAxle : 0;
    // The record has room for three axles but the vehicle may have fewer. A stored axle 2 on a
    // two-axle vehicle shows axle 0.
    if (axle_ >= chooser_->axleList()->count())
        axle_ = 0;
    const int32_t storedSide = working_.axles[axle_].selectedSide;
    side_ = storedSide == 1 ? 1 : 0;
    const int32_t storedLocation = working_.axles[axle_].sides[side_].selectedTire;
    location_ = storedLocation == 1 ? 1 : 0;
    chooser_->show(axle_, side_, location_);
    applyAll_->setChecked(applyAll_->isChecked());
    // The radial distance's limits follow the wheel shown; the language entry stays as it is.
    float width = 0;
    // The two radii are kept as the range checkValue applies to the radial distance; the width is
    // not used here.
    driver::tireDimensions(vehicle_, axle_, side_, width, rimRadius_, unloadedRadius_);
    const TireTerrainTire& t = shownTire();
    point_->setChecked(t.contactModel == 0);
    soft_->setChecked(t.contactModel == 1);
    // Any model number other than 0 and 1 counts as radial spring. A stored 5 would show as radial
    // and be written back as 2 by storeShownTire.
    radial_->setChecked(t.contactModel != 0 && t.contactModel != 1);
    sidewall_->setChecked(t.sidewallContact != 0);
    twoSides_->setChecked(t.bothSidewalls != 0);
    curb_->setChecked(t.curbOnly != 0);
    radInc_->setText(tireFieldText("EventTireTerrainRadInc", t.radialIncrement));
    angSpan_->setText(tireFieldText("EventTireTerrainAngSpan", t.angularSpan));
    angInc_->setText(tireFieldText("EventTireTerrainAngInc", t.angularIncrement));
    mu_->setText(tireFieldText("EventTireTerrainSidewallMu", t.sidewallMu));
    // The buttons, the list and the limit for spring_ all use this count rather than the raw
    // field, so they agree with each other.
    const int32_t count = driver::springCountInUse(t.numSprings);
    counts_[0]->setChecked(count == 2);
    counts_[1]->setChecked(count == 4);
    counts_[2]->setChecked(count == 6);
    springList_->clear();
    for (int k = 1; k <= count; ++k)
        springList_->addItem(QString::number(k));
    // The spring shown stays within the tire's count.
    spring_ = std::clamp(spring_, 0, count - 1);
    filling_ = false;
    // Fills the four per-spring fields, which the lines above leave untouched.
    showSpring(spring_);
    enableByModel();
}

// Loads one spring into the shared fields without storing the one shown before; callers that keep
// edits call storeShownSpring first.
void CTireTerrainPage::showSpring(int spring)
{
    const TireTerrainTire& t = shownTire();
    spring_ = std::clamp(spring, 0, driver::springCountInUse(t.numSprings) - 1);
    filling_ = true;
    springList_->setCurrentIndex(spring_);
    filling_ = false;
    radDist_->setText(tireFieldText("EventTireTerrainSidewallRadDist", t.radialDist[spring_]));
    latDist_->setText(tireFieldText("EventTireTerrainSidewallLatDist", t.lateralDist[spring_]));
    stiff_->setText(tireFieldText("EventTireTerrainSidewallStiff", t.stiffness[spring_]));
    maxDefl_->setText(tireFieldText("EventTireTerrainSidewallMaxDefl", t.maxDeflection[spring_]));
}

void CTireTerrainPage::storeShownSpring()
{
    TireTerrainTire& t = shownTire();
    // Keeps the index within the six slots of the arrays.
    const int k = std::clamp(spring_, 0, 5);
    takeTireValue(t.radialDist[k], "EventTireTerrainSidewallRadDist", radDist_);
    takeTireValue(t.lateralDist[k], "EventTireTerrainSidewallLatDist", latDist_);
    takeTireValue(t.stiffness[k], "EventTireTerrainSidewallStiff", stiff_);
    takeTireValue(t.maxDeflection[k], "EventTireTerrainSidewallMaxDefl", maxDefl_);
}

// Writes to the tire named by axle_, side_ and location_, not to the chooser's choice, because the
// chooser already shows the next wheel when this runs on a change.
void CTireTerrainPage::storeShownTire()
{
    working_.selectedAxle = axle_;
    working_.axles[axle_].selectedSide = side_;
    working_.axles[axle_].sides[side_].selectedTire = location_;
    TireTerrainTire& t = shownTire();
    // The inverse of refresh: 0 for point contact, 1 for soft soil and 2 for radial spring.
    t.contactModel = point_->isChecked() ? 0 : soft_->isChecked() ? 1 : 2;
    t.sidewallContact = sidewall_->isChecked() ? 1 : 0;
    t.bothSidewalls = twoSides_->isChecked() ? 1 : 0;
    t.curbOnly = curb_->isChecked() ? 1 : 0;
    takeTireValue(t.radialIncrement, "EventTireTerrainRadInc", radInc_);
    takeTireValue(t.angularSpan, "EventTireTerrainAngSpan", angSpan_);
    takeTireValue(t.angularIncrement, "EventTireTerrainAngInc", angInc_);
    takeTireValue(t.sidewallMu, "EventTireTerrainSidewallMu", mu_);
    t.numSprings = driver::springCountInUse(t.numSprings);
    // Only the shown spring has values on screen; the others were stored when they were left.
    storeShownSpring();
}

// The sidewall group needs both the radial model and the sidewall box. Groups are only disabled,
// not cleared, so their values stay and are still stored.
void CTireTerrainPage::enableByModel()
{
    const bool r = radial_->isChecked(), s = sidewall_->isChecked();
    radialGroup_->setEnabled(r);
    sidewallGroup_->setEnabled(r && s);
}

void CTireTerrainPage::onCountChosen(int count)
{
    TireTerrainTire& t = shownTire();
    const int32_t old = driver::springCountInUse(t.numSprings);
    // Clicking the button of the current count must not rebuild the springs or ask the question.
    if (count == old)
        return;
    if (showMessageKey("ErChangeNumSpringsWarning", MsgButtons::OkCancel) != MsgAnswer::Ok) {
        // The click has already moved the mark, so a refusal moves it back: an old count of 2, 4
        // or 6 gives button 0, 1 or 2.
        counts_[old / 2 - 1]->setChecked(true);
        return;
    }
    // refresh reloads every field from the working copy at the end, so values typed elsewhere on
    // the page are stored before the rebuild.
    storeShownTire();
    driver::rebuildSprings(working_, vehicle_, axle_, side_, location_, count);
    // The member and the profile both go back to the first spring, so the page does not reopen on
    // a spring of the earlier layout.
    spring_ = 0;
    writeTireProfile("WheelTireTerr", "SpringIdx", "0");
    refresh();
}

bool CTireTerrainPage::checkValue(QLineEdit* edit, const char* key, bool radialDistance)
{
    const ResourceNode* entry = tireEntry(key);
    // Without an entry there are no limits to hold the value against, so it passes.
    if (!entry)
        return true;
    double value = 0.0;
    if (!takeFieldNumber(edit, QString::fromStdString(entry->realName()), value))
        return false;
    int failed = 0;
    // The wheel's radii replace the limits only when they form a real range. With both at 0, for
    // example, the range would be a single point, so the entry's own limits are used instead.
    if (radialDistance && unloadedRadius_ > rimRadius_) {
        // The wheel's own limits, held here rather than written into the shared entry.
        ResourceNode wheel = *entry;
        // Typical and valid limits are set alike, so no value can lie between the two. A rim
        // radius of 200 and an unloaded radius of 500 give 200 to 500 for both.
        wheel.limits[0].typicalMin = wheel.limits[0].validMin = rimRadius_;
        wheel.limits[0].typicalMax = wheel.limits[0].validMax = unloadedRadius_;
        failed = checkFieldRange(value, wheel);
    } else {
        failed = checkFieldRange(value, *entry);
    }
    if (failed)
        edit->setFocus(Qt::OtherFocusReason);
    return failed == 0;
}

// Checks just the values the chosen model uses, following the same conditions as enableByModel:
// the other models have nothing to check, and the sidewall values count only when the sidewall box
// is ticked.
bool CTireTerrainPage::checkShownTire()
{
    if (!radial_->isChecked())
        return true;
    if (!checkValue(radInc_, "EventTireTerrainRadInc") || !checkValue(angSpan_, "EventTireTerrainAngSpan") ||
        !checkValue(angInc_, "EventTireTerrainAngInc"))
        return false;
    if (!sidewall_->isChecked())
        return true;
    if (!checkValue(mu_, "EventTireTerrainSidewallMu"))
        return false;
    const int count = driver::springCountInUse(shownTire().numSprings);
    // The check reads the edit boxes, so each spring has to be shown in turn, after storing the
    // one before it. Starting at spring 0 of four, the loop loads 1, 2 and 3 and ends on 3. A
    // failure returns at once and leaves the refused spring on screen.
    for (int k = 0; k < count; ++k) {
        if (k != spring_) {
            storeShownSpring();
            showSpring(k);
        }
        if (!checkValue(radDist_, "EventTireTerrainSidewallRadDist", true) ||
            !checkValue(latDist_, "EventTireTerrainSidewallLatDist") ||
            !checkValue(stiff_, "EventTireTerrainSidewallStiff") ||
            !checkValue(maxDefl_, "EventTireTerrainSidewallMaxDefl"))
            return false;
    }
    return true;
}

// Covers all eight fields, including those in disabled groups, because storeShownTire reads them
// all and takeTireValue would silently keep the old value for a text that is no number.
bool CTireTerrainPage::shownTextsAreNumbers()
{
    const std::pair<QLineEdit*, const char*> shown[] = {
        {radInc_, "EventTireTerrainRadInc"},           {angSpan_, "EventTireTerrainAngSpan"},
        {angInc_, "EventTireTerrainAngInc"},           {mu_, "EventTireTerrainSidewallMu"},
        {radDist_, "EventTireTerrainSidewallRadDist"}, {latDist_, "EventTireTerrainSidewallLatDist"},
        {stiff_, "EventTireTerrainSidewallStiff"},     {maxDefl_, "EventTireTerrainSidewallMaxDefl"}};
    for (const auto& [edit, key] : shown) {
        const ResourceNode* entry = tireEntry(key);
        double typed = 0.0;
        if (!takeFieldNumber(edit, QString::fromStdString(entry ? entry->realName() : std::string(key)), typed))
            return false;
    }
    return true;
}

bool CTireTerrainPage::onKillActive()
{
    // Only number texts are required for leaving the page; ranges are checked in onApply. The test
    // comes before the store, so a refusal leaves the working copy as it was.
    if (!shownTextsAreNumbers())
        return false;
    storeShownTire();
    writeTireProfile("EventWheelSheet", "CurrentPage", "TireTerrain");
    return true;
}

bool CTireTerrainPage::onApply()
{
    if (!shownTextsAreNumbers())
        return false;
    // The loop below reloads the controls for each tire, so the shown one has to be in the working
    // copy before it starts.
    storeShownTire();
    // The check moves axle_, side_ and location_ from tire to tire; these copies bring the user's
    // own choice back afterwards.
    const int shownAxle = axle_, shownSide = side_, shownLocation = location_;
    const int axles = driver::axleCount(vehicle_);
    // Makes a tire the shown one through the same path as a user's choice, so the controls, the
    // enabled groups and the wheel's radii all match it before it is checked.
    auto select = [this](int a, int s, int l) {
        working_.selectedAxle = a;
        working_.axles[a].selectedSide = s;
        working_.axles[a].sides[s].selectedTire = l;
        spring_ = 0;
        refresh();
    };
    // Every tire of the vehicle is checked; the first failure stays shown with its field focused.
    // Each wheel, axle and side chosen in the record is chosen again once it has been checked.
    for (int a = 0; a < axles; ++a) {
        // select overwrites the chosen side of the axle and the chosen tire of the wheel, so both
        // are remembered before the checks and put back after them.
        const int32_t storedSide = working_.axles[a].selectedSide;
        for (int s = 0; s < 2; ++s) {
            const int stored = working_.axles[a].sides[s].selectedTire == 1 ? 1 : 0;
            // A dual wheel has both locations checked; a single wheel has only the location its
            // record selects.
            const std::vector<int> locations = chooser_->dual(a, s) ? std::vector<int>{0, 1} : std::vector<int>{stored};
            for (int l : locations) {
                select(a, s, l);
                if (!checkShownTire())
                    return false;
                storeShownTire();
            }
            working_.axles[a].sides[s].selectedTire = stored;
        }
        working_.axles[a].selectedSide = storedSide;
    }
    // Shows the user's tire again, at its first spring, so that the copy to all tires below starts
    // from that tire and not from the last one checked.
    select(shownAxle, shownSide, shownLocation);
    storeShownTire();
    if (applyAll_->isChecked()) {
        // A copy and not a reference, because the loops also assign to the tire it was taken from.
        // They cover every slot of the record, including axles the vehicle does not have.
        const TireTerrainTire shown = shownTire();
        for (auto& axle : working_.axles)
            for (auto& side : axle.sides)
                for (auto& tire : side.tires)
                    tire = shown;
    }
    // The only write to the caller's record. A check that fails returns earlier, so the record
    // then keeps its former values, although the working copy keeps the edits.
    target_ = working_;
    return true;
}

// ============================================================================ one-page sheet

CTireTerrainSheet::CTireTerrainSheet(CaTireTerrainData& target, const VehicleNode& vehicle, QWidget* parent)
    : CQelPropertySheet(tireText("WheelsSheetTitle"), parent)
{
    // The page keeps references to the record and the vehicle, so both must outlive the sheet.
    page_ = new CTireTerrainPage(target, vehicle);
    addPage(page_);
}
