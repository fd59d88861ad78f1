// The path-follower page and the wheels sheet driven through their widgets on the offscreen
// platform: what OK stores, what a refusal keeps open and shows, and what Cancel leaves.
#include "app/tests/AppTestSupport.h"
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CPathFollowerNewDlg.h"
#include "events/driver/CTireTerrainPage.h"
#include "events/driver/CWheelsSheet.h"
#include "events/driver/tests/DriverSheetSupport.h"
#include "foundation/MessageBox.h"
#include "platform/ApplicationProfile.h"
#include "platform/ProfileFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace drivertest;
using namespace driver;
using apptest::ShippedLanguage;

namespace {

// Looks a control up by id and throws when it is missing, so a wrong id ends the test with that id
// in the report instead of a null dereference. T can be plain QWidget when just the enabled state
// matters. The wheels sheet tests use it too.
template <typename T>
T* pathCtl(QWidget* sheet, int id)
{
    T* w = findControl<T>(sheet, id);
    if (!w)
        throw std::runtime_error("no control " + std::to_string(id));
    return w;
}

// Searches the whole recorded history for a substring, not just the last message. A text from an
// earlier step would therefore satisfy a later check, which is why tests that provoke two refusals
// clear the recorder in between.
bool anyMessageWith(const MessageRecorder& messages, const std::string& part)
{
    for (const std::string& text : messages.texts())
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

// Gives each test its own event, vehicle and controls record. The sheets are locals of the test
// bodies, so they are destroyed before the objects they were given. A sheet writes its result into
// the controls record passed to it, and the tests read it back from there.
class PathFollowerPageTest : public ::testing::Test {
protected:
    PathFollowerPageTest()
    {
        // acceptAll adds to what the event already accepts. A test can call it again to allow
        // more, but must clear a word or the whole header to allow less.
        acceptAll(event, {kWheelData, 132, kVariableSteering});
        controls.pathFollower.usePathFollower = 1;
    }

    // Finds the path-follower page and makes it the active one. The tab index is looked up from
    // the page itself, so it does not depend on which other pages the sheet holds. Activation
    // matters as well: some messages are expected as soon as the page is shown, before any OK.
    CPathFollowerNewDlg* openPage(CDriverControlsSheet& sheet)
    {
        auto* page = dynamic_cast<CPathFollowerNewDlg*>(sheet.pageOf(Page::PathFollower));
        if (!page)
            throw std::runtime_error("no path-follower page");
        sheet.setActivePage(sheet.tabs()->indexOf(page));
        return page;
    }

    ShippedLanguage language;
    MessageRecorder messages;
    CalcNode event;
    std::unique_ptr<VehicleNode> car = makeCar();
    CaDriverControls controls;
};

}  // namespace

// The sub-page index is read from the event on opening and written back on OK. With five tabs the
// valid range is 0 to 4, so the stored values 7 and -1 both open on tab 0.
TEST_F(PathFollowerPageTest, TheRememberedSubPageAndTheTabsTitles)
{
    event.pathFollowerSubPage = 3;
    {
        CDriverControlsSheet sheet(event, *car, controls);
        CPathFollowerNewDlg* page = openPage(sheet);
        ASSERT_EQ(page->tabControl()->count(), 5);
        EXPECT_EQ(page->tabControl()->tabText(0).toStdString(), "Path");
        EXPECT_EQ(page->tabControl()->currentIndex(), 3);
        // Moves away from the stored 3, so the 2 expected after OK can come from nothing but the
        // write on accept.
        page->tabControl()->setCurrentIndex(2);
        sheet.accept();
    }
    EXPECT_EQ(event.pathFollowerSubPage, 2);
    for (int32_t stored : {7, -1}) {
        event.pathFollowerSubPage = stored;
        CDriverControlsSheet sheet(event, *car, controls);
        EXPECT_EQ(openPage(sheet)->tabControl()->currentIndex(), 0) << stored;
    }
}

// Edits controls on several sub-pages without bringing those sub-pages to the front, then checks
// that one OK collects them all into the record.
TEST_F(PathFollowerPageTest, OkStoresEverySubPageIntoTheWorkingCopy)
{
    acceptAll(event, {kVariableSteering, kSpeedFollower, kNeuroMuscularFilter});
    CDriverControlsSheet sheet(event, *car, controls);
    openPage(sheet);
    pathCtl<QLineEdit>(&sheet, CPathFollowerDriverPage::IDC_FIRST_EDIT)->setText("1.25");
    // click() toggles, so this relies on the box starting unchecked in a default record; a box
    // already on would be stored as 0.
    pathCtl<QCheckBox>(&sheet, CPathFollowerSpeedPage::IDC_USE)->click();
    pathCtl<QLineEdit>(&sheet, CPathFollowerSpeedPage::IDC_FIRST_EDIT + 8)->setText("0.75");
    pathCtl<QCheckBox>(&sheet, CPathFollowerFilterPage::IDC_USE)->click();
    pathCtl<QLineEdit>(&sheet, CPathFollowerFilterPage::IDC_FIRST_EDIT)->setText("0.2");
    pathCtl<QRadioButton>(&sheet, CPathFollowerNewDlg::IDC_VER1)->click();
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
    const CaPathFollower& p = controls.pathFollower;
    EXPECT_FLOAT_EQ(p.followerStartTime, 1.25f);
    EXPECT_EQ(p.useSpeedFollower, 1);
    EXPECT_FLOAT_EQ(p.pedalSwitchDelay, 0.75f);
    EXPECT_EQ(p.useFilter, 1);
    EXPECT_FLOAT_EQ(p.timeLag, 0.2f);
    // The stored version counts from zero: the VER1 button gives 0.
    EXPECT_EQ(p.modelVersion, 0);
    EXPECT_EQ(p.steerControl, 0);
}

// The sub-page in view is 1, while the bad value sits on the filter sub-page, index 4. OK has to
// refuse, bring tab 4 forward and leave the time lead as it was. The filter's own box is not
// ticked here, so its rows are checked even while the filter is off.
TEST_F(PathFollowerPageTest, ARefusalOnAHiddenSubPageShowsItAndStoresNothingOfIt)
{
    CDriverControlsSheet sheet(event, *car, controls);
    CPathFollowerNewDlg* page = openPage(sheet);
    page->tabControl()->setCurrentIndex(1);
    pathCtl<QLineEdit>(&sheet, CPathFollowerFilterPage::IDC_FIRST_EDIT + 1)->setText("-4");
    const float lead = controls.pathFollower.timeLead;
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(page->tabControl()->currentIndex(), 4);
    EXPECT_TRUE(anyMessageWith(messages, "out of range")) << messages.lastText();
    EXPECT_FLOAT_EQ(controls.pathFollower.timeLead, lead);

    // Text that is no number is refused like a range failure, on its own sub-page.
    messages.clear();
    // Mends the first bad value, so the text typed next is the one reason left for a refusal. The
    // tab is then set to 0, because landing on 2 proves something only when the page starts
    // elsewhere.
    pathCtl<QLineEdit>(&sheet, CPathFollowerFilterPage::IDC_FIRST_EDIT + 1)->setText("0.01");
    pathCtl<QLineEdit>(&sheet, CPathFollowerMethodPage::IDC_FIRST_EDIT + 5)->setText("ten");
    page->tabControl()->setCurrentIndex(0);
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(page->tabControl()->currentIndex(), 2);
    EXPECT_TRUE(anyMessageWith(messages, "'ten' is not a number")) << messages.lastText();
}

// A refusal has to undo two levels of navigation: the sheet returns from the wheel data page to
// the path-follower page, and that page moves from sub-page 1 to the speed sub-page, index 3.
TEST_F(PathFollowerPageTest, OkFromAnotherPageBringsTheRefusedSubPage)
{
    CDriverControlsSheet sheet(event, *car, controls);
    CPathFollowerNewDlg* page = openPage(sheet);
    page->tabControl()->setCurrentIndex(1);
    pathCtl<QLineEdit>(&sheet, CPathFollowerSpeedPage::IDC_FIRST_EDIT + 1)->setText("2");  // pedal 0..1
    // Leaving the page with an out-of-range number is allowed. The range is checked on OK, not on
    // the page change.
    ASSERT_TRUE(sheet.setActivePage(sheet.tabs()->indexOf(sheet.pageOf(Page::WheelData))));
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.activePage(), page);
    EXPECT_EQ(page->tabControl()->currentIndex(), 3);
    EXPECT_TRUE(anyMessageWith(messages, "out of range")) << messages.lastText();
}

// Disabled rows are not exempt from checking. The test switches the path follower on and off again
// to see the rows follow it, then types a bad value while it is off and expects OK to refuse.
TEST_F(PathFollowerPageTest, PathFollowerOffDisablesEveryControlButOkStillChecks)
{
    acceptAll(event, {kVariableSteering, kSpeedFollower, kNeuroMuscularFilter});
    controls.pathFollower.usePathFollower = 0;
    CDriverControlsSheet sheet(event, *car, controls);
    CPathFollowerNewDlg* page = openPage(sheet);
    // The ids belong to different classes' enumerations, and a braced list in a range-for needs
    // one element type, hence the casts to int.
    for (int id : {int(CPathFollowerDriverPage::IDC_FIRST_EDIT), int(CPathFollowerMethodPage::IDC_STEERING),
                   int(CPathFollowerSpeedPage::IDC_USE), int(CPathFollowerFilterPage::IDC_FIRST_EDIT),
                   int(CPathFollowerNewDlg::IDC_VER2)})
        EXPECT_FALSE(pathCtl<QWidget>(&sheet, id)->isEnabled()) << id;
    page->useBox()->click();
    EXPECT_TRUE(pathCtl<QWidget>(&sheet, CPathFollowerDriverPage::IDC_FIRST_EDIT)->isEnabled());
    EXPECT_FALSE(pathCtl<QWidget>(&sheet, CPathFollowerFilterPage::IDC_FIRST_EDIT)->isEnabled())
        << "the filter rows follow their box";
    page->useBox()->click();
    // The second click on the box has switched the path follower off again, so this value goes
    // into a disabled row. OK must still find it and bring the driver sub-page, index 1.
    pathCtl<QLineEdit>(&sheet, CPathFollowerDriverPage::IDC_FIRST_EDIT + 1)->setText("-1");
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(page->tabControl()->currentIndex(), 1);
}

// steerControl is 0 for steering and 1 for torque. Each block changes what the method allows or
// what the record says, then checks both the controls and the value that OK leaves behind.
TEST_F(PathFollowerPageTest, SteeringWaysAgainstTheMethod)
{
    // The method allows no way: the message on showing the page; OK refuses while the path
    // follower is on.
    event.header.setWord(kVariableSteering, 0);
    {
        // Each block hands the sheet a copy, so whatever one sheet stores cannot become the
        // starting record of the next.
        CaDriverControls copy = controls;
        CDriverControlsSheet sheet(event, *car, copy);
        openPage(sheet);
        EXPECT_TRUE(anyMessageWith(messages, "does not allow")) << messages.lastText();
        // The record says steering, but the method does not allow it, so the button stays
        // unchecked. The refused OK leaves the stored 0 alone.
        EXPECT_FALSE(pathCtl<QRadioButton>(&sheet, CPathFollowerMethodPage::IDC_STEERING)->isChecked());
        sheet.accept();
        EXPECT_NE(sheet.result(), QDialog::Accepted);
        EXPECT_EQ(copy.pathFollower.steerControl, 0);
    }
    // Torque only, a record that says steering: the way stays steering instead of becoming a
    // torque the user never chose.
    acceptAll(event, {kVariableTorque});
    {
        CaDriverControls copy = controls;
        CDriverControlsSheet sheet(event, *car, copy);
        openPage(sheet);
        sheet.accept();
        EXPECT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(copy.pathFollower.steerControl, 0);
    }
    // A torque record with a method that allows torque keeps 1; choosing steering writes 0.
    acceptAll(event, {kVariableSteering});
    // Both ways are allowed from here on, since torque was accepted in the block before and
    // steering has just been added back.
    controls.pathFollower.steerControl = 1;
    {
        CaDriverControls copy = controls;
        CDriverControlsSheet sheet(event, *car, copy);
        openPage(sheet);
        // The edit rows are split between the two ways: the first row belongs to steering and the
        // row at offset 4 to torque. With a torque record the first is disabled and the other
        // enabled; choosing steering below swaps them.
        EXPECT_FALSE(pathCtl<QWidget>(&sheet, CPathFollowerMethodPage::IDC_FIRST_EDIT)->isEnabled());
        EXPECT_TRUE(pathCtl<QWidget>(&sheet, CPathFollowerMethodPage::IDC_FIRST_EDIT + 4)->isEnabled());
        sheet.accept();
        EXPECT_EQ(copy.pathFollower.steerControl, 1);
    }
    {
        CaDriverControls copy = controls;
        CDriverControlsSheet sheet(event, *car, copy);
        openPage(sheet);
        pathCtl<QRadioButton>(&sheet, CPathFollowerMethodPage::IDC_STEERING)->click();
        EXPECT_TRUE(pathCtl<QWidget>(&sheet, CPathFollowerMethodPage::IDC_FIRST_EDIT)->isEnabled());
        EXPECT_FALSE(pathCtl<QWidget>(&sheet, CPathFollowerMethodPage::IDC_FIRST_EDIT + 4)->isEnabled());
        sheet.accept();
        EXPECT_EQ(copy.pathFollower.steerControl, 0);
    }
}

// ============================================================================ the wheels sheet

namespace {

// Like the path-follower fixture, but the wheels sheet also remembers its current page in the
// application profile. The fixture therefore points the profile at an ini file in a temporary
// directory that is new for each test, so no remembered page carries over from one test to
// another.
class WheelsSheetTest : public ::testing::Test {
protected:
    WheelsSheetTest()
    {
        // Must happen before a sheet is built, because the sheet takes its opening page from the
        // profile.
        platform::setApplicationProfilePath(dir.filePath("VELDRA.ini").toStdString());
        acceptAll(event, {kTireBlowout, kWheelDisplacement, kBrakeLiningTemperature, kBrakeDrumTemperature,
                          kBrakeFailure, kTireTerrainContact, kBrakePedalTable});
    }
    // A destructor body runs before the members are destroyed, so the profile path is changed
    // while the temporary directory still exists.
    ~WheelsSheetTest() override { platform::setApplicationProfilePath(std::string()); }

    // Reads the remembered page from the ini file itself, not from a sheet, so the tests see what
    // the next sheet would find there.
    std::string profilePage() const
    {
        return platform::getProfileString(dir.filePath("VELDRA.ini").toStdString(), "EventWheelSheet", "CurrentPage",
                                          "", 64);
    }

    QTemporaryDir dir;
    ShippedLanguage language;
    MessageRecorder messages;
    CalcNode event;
    std::unique_ptr<VehicleNode> car = makeCar();
    VehicleCalcRecords records;
};

}  // namespace

// Follows the remembered page through three sheets: the first stores it on OK, the second opens on
// it, and the third has no such page and falls back to its first one.
TEST_F(WheelsSheetTest, PagesCaptionAndTheRememberedPage)
{
    {
        CWheelsSheet sheet(event, *car, records);
        ASSERT_EQ(sheet.pageCount(), 4);
        EXPECT_EQ(sheet.windowTitle().toStdString(), "Wheel Data : Sedan");
        EXPECT_EQ(sheet.tabs()->tabText(2).toStdString(), "Brakes");
        EXPECT_EQ(sheet.tabs()->tabText(3).toStdString(), "Tire-Terrain");
        EXPECT_EQ(sheet.activeIndex(), 0);
        ASSERT_TRUE(sheet.setActivePage(2));
        // Switching to tab 2 does not yet record that page: the profile still names Blowout here
        // and names Brakes after OK.
        EXPECT_EQ(profilePage(), "Blowout");
        sheet.accept();
        EXPECT_EQ(profilePage(), "Brakes");
        EXPECT_FALSE(sheet.recordsChanged()) << "an unchanged OK changes nothing";
    }
    {
        CWheelsSheet sheet(event, *car, records);
        EXPECT_EQ(sheet.activeIndex(), 2);
    }
    // The header is replaced first because acceptAll only adds. With blowout alone accepted, one
    // page remains, and the profile's "Brakes" has nothing to match.
    event.header = CALC_HEADER();
    acceptAll(event, {kTireBlowout});
    CWheelsSheet sheet(event, *car, records);
    EXPECT_EQ(sheet.pageCount(), 1);
    EXPECT_EQ(sheet.activeIndex(), 0);
}

// The page holds the typed values of every wheel while the sheet is open. The records receive them
// on OK, and Cancel drops them. Indices count from zero, side 0 is the right wheel and 1 the left,
// and tire 1 is the inner one.
TEST_F(WheelsSheetTest, BlowoutValuesFollowTheirWheelAndOkStoresCancelDoesNot)
{
    // The inner button is enabled for a wheel with two tires, so this wheel gets a second one
    // before any sheet is built.
    car->wheels[1][1].numTires = 2;
    // Cancel runs first on purpose. Had it stored anything, the second pass would start with the
    // tire already blown and the click on the box would clear it instead of setting it.
    for (bool ok : {false, true}) {
        VehicleCalcRecords before = records;
        CWheelsSheet sheet(event, *car, records);
        auto* page = static_cast<CBlowoutPage*>(sheet.pageOf(WheelsPage::Blowout));
        pathCtl<QCheckBox>(&sheet, CBlowoutPage::IDC_BLOWN)->click();
        pathCtl<QLineEdit>(&sheet, CBlowoutPage::IDC_FIRST_EDIT + kBlowDuration)->setText("0.5");
        // To the inner tire of the left wheel of axle 2, where another duration is typed.
        page->chooser()->axleList()->setCurrentIndex(1);
        // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the test
        // emits it by hand. Without it the page would not learn that another axle was picked.
        Q_EMIT page->chooser()->axleList()->activated(1);
        page->chooser()->button(WheelChooser::IDC_LEFT)->click();
        EXPECT_TRUE(page->chooser()->button(WheelChooser::IDC_INNER)->isEnabled());
        page->chooser()->button(WheelChooser::IDC_INNER)->click();
        EXPECT_FALSE(pathCtl<QCheckBox>(&sheet, CBlowoutPage::IDC_BLOWN)->isChecked());
        pathCtl<QLineEdit>(&sheet, CBlowoutPage::IDC_FIRST_EDIT + kBlowDuration)->setText("0.7");
        // Back to the first wheel: its typed value is still there.
        page->chooser()->axleList()->setCurrentIndex(0);
        Q_EMIT page->chooser()->axleList()->activated(0);
        // The typed "0.5" comes back as "0.500": the text was read as a number when the wheel was
        // left and is formatted with three decimals when it is shown again.
        EXPECT_EQ(pathCtl<QLineEdit>(&sheet, CBlowoutPage::IDC_FIRST_EDIT + kBlowDuration)->text().toStdString(),
                  "0.500");
        if (ok)
            sheet.accept();
        else
            sheet.reject();
        if (!ok) {
            // Compares the whole record, so Cancel must also drop the wheel choices, which are
            // stored in the same structure.
            EXPECT_EQ(std::memcmp(&before.blowOut, &records.blowOut, sizeof(CaBlowOut)), 0) << "Cancel stored";
            EXPECT_FALSE(sheet.recordsChanged());
            continue;
        }
        EXPECT_TRUE(sheet.recordsChanged());
        EXPECT_EQ(records.blowOut.axles[0].sides[0].tires[0].isBlown, 1);
        EXPECT_FLOAT_EQ(records.blowOut.axles[0].sides[0].tires[0].duration, 0.5f);
        EXPECT_FLOAT_EQ(records.blowOut.axles[1].sides[1].tires[1].duration, 0.7f);
        // Axle index 0 was the last one shown, so it is the stored choice. Axle index 1 still
        // keeps its own side and tire, each 1, from the earlier visit.
        EXPECT_EQ(records.blowOut.selectedAxle, 0);
        EXPECT_EQ(records.blowOut.axles[1].selectedSide, 1);
        EXPECT_EQ(records.blowOut.axles[1].sides[1].selectedTire, 1);
    }
}

// An out-of-range number does not stop the user from going to another wheel. Apply checks the
// wheels that are out of view too, and on a refusal the page and its chooser return to the
// offending one, here axle index 1, side 1.
TEST_F(WheelsSheetTest, ARefusedValueOnAnotherWheelShowsThatWheel)
{
    // Creates an empty ini file. The QFile is a temporary, so it is closed at the end of this
    // statement, before the profile entry is written.
    ASSERT_TRUE(QFile(dir.filePath("VELDRA.ini")).open(QIODevice::WriteOnly));
    platform::writeProfileString(dir.filePath("VELDRA.ini").toStdString(), "EventWheelSheet", "CurrentPage", "Brakes");
    CWheelsSheet sheet(event, *car, records);
    auto* page = static_cast<CBrakesPage*>(sheet.pageOf(WheelsPage::Brakes));
    ASSERT_EQ(sheet.activePage(), page);
    // The left wheel of axle 2 gets a drum temperature outside its range, then the right wheel of
    // axle 1 is shown again.
    page->chooser()->axleList()->setCurrentIndex(1);
    Q_EMIT page->chooser()->axleList()->activated(1);
    page->chooser()->button(WheelChooser::IDC_LEFT)->click();
    pathCtl<QLineEdit>(&sheet, CBrakesPage::IDC_FIRST_EDIT + kBrakeDrum)->setText("5000");
    page->chooser()->axleList()->setCurrentIndex(0);
    Q_EMIT page->chooser()->axleList()->activated(0);
    page->chooser()->button(WheelChooser::IDC_RIGHT)->click();
    EXPECT_FALSE(sheet.apply());
    EXPECT_EQ(page->shownWheel().axle, 1);
    EXPECT_EQ(page->shownWheel().side, 1);
    EXPECT_EQ(page->chooser()->axleList()->currentIndex(), 1);
    EXPECT_TRUE(page->chooser()->button(WheelChooser::IDC_LEFT)->isChecked());
    EXPECT_TRUE(anyMessageWith(messages, "out of range")) << messages.lastText();
    EXPECT_FALSE(sheet.recordsChanged());
    // Apply with the value mended, then Cancel: the applied records stay and count as a change.
    pathCtl<QLineEdit>(&sheet, CBrakesPage::IDC_FIRST_EDIT + kBrakeDrum)->setText("300");
    EXPECT_TRUE(sheet.apply());
    sheet.reject();
    EXPECT_FLOAT_EQ(records.brakes.axles[1].sides[1].drumT0, 300.0f);
    EXPECT_TRUE(sheet.recordsChanged());
}

// Unlike an out-of-range number, text that cannot be read as a number holds the user on the wheel.
// The left button's click is undone, the right one is checked again, and the shown side stays 0.
TEST_F(WheelsSheetTest, TextThatIsNoNumberKeepsTheWheelAndTheSheet)
{
    CWheelsSheet sheet(event, *car, records);
    auto* page = static_cast<CBlowoutPage*>(sheet.pageOf(WheelsPage::Blowout));
    pathCtl<QLineEdit>(&sheet, CBlowoutPage::IDC_FIRST_EDIT + kBlowStiffness)->setText("soft");
    page->chooser()->button(WheelChooser::IDC_LEFT)->click();
    EXPECT_EQ(page->shownWheel().side, 0);
    EXPECT_TRUE(page->chooser()->button(WheelChooser::IDC_RIGHT)->isChecked());
    EXPECT_TRUE(anyMessageWith(messages, "'soft' is not a number")) << messages.lastText();
    // Without this, the message from the refused wheel change would satisfy the last check even if
    // OK said nothing.
    messages.clear();
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(anyMessageWith(messages, "'soft' is not a number"));
}

// Stored choices are checked against the vehicle level by level. Axle 2 and axle -3 do not exist
// and become 0. Axle 1 does exist and is kept, while its side 77 becomes 0. OK then writes the
// corrected choices back into the records.
TEST_F(WheelsSheetTest, StoredChoicesOutsideTheVehicleOpenOnTheFirstWheel)
{
    records.blowOut.selectedAxle = 2;
    records.wheelDamage.selectedAxle = 1;
    records.wheelDamage.axles[1].selectedSide = 77;
    records.brakes.selectedAxle = -3;
    CWheelsSheet sheet(event, *car, records);
    for (WheelsPage kind : {WheelsPage::Blowout, WheelsPage::Displacement, WheelsPage::Brakes}) {
        auto* page = static_cast<CWheelRecordPage*>(sheet.pageOf(kind));
        sheet.setActivePage(sheet.tabs()->indexOf(page));
        EXPECT_EQ(page->shownWheel().axle, kind == WheelsPage::Displacement ? 1 : 0);
        EXPECT_EQ(page->shownWheel().side, 0);
    }
    sheet.accept();
    EXPECT_EQ(records.blowOut.selectedAxle, 0);
    EXPECT_EQ(records.wheelDamage.axles[1].selectedSide, 0);
}

// Walks through the rules that enable rows on the displacement and brakes pages for the first
// wheel, axle index 0, side 0, then checks that OK stores the resulting flags.
TEST_F(WheelsSheetTest, DamageAndBrakeControlsFollowTheirRules)
{
    event.info.torvexOptions.useModel = 1;
    car->wheels[0][0].brake.currentType = 5;
    // Accepting the slack variable rules out the method as the reason for the disabled slack row
    // below, so the brake type is what the check tests.
    acceptAll(event, {kBrakeAdjusterSlack});
    CWheelsSheet sheet(event, *car, records);
    sheet.setActivePage(sheet.tabs()->indexOf(sheet.pageOf(WheelsPage::Displacement)));
    auto* torvex = pathCtl<QCheckBox>(&sheet, CDisplacementPage::IDC_TORVEX);
    EXPECT_FALSE(torvex->isEnabled());
    pathCtl<QCheckBox>(&sheet, CDisplacementPage::IDC_DAMAGED)->click();
    EXPECT_TRUE(torvex->isEnabled());
    EXPECT_FALSE(pathCtl<QWidget>(&sheet, CDisplacementPage::IDC_FIRST_EDIT + kDamZ)->isEnabled())
        << "the method declares no vertical displacement";
    // Ticking this box forces the auto box on and locks it, enables the maximum moment row and
    // disables the x displacement row. That is why autoStart is stored as 1 although the test does
    // not click that box.
    torvex->click();
    EXPECT_TRUE(pathCtl<QCheckBox>(&sheet, CDisplacementPage::IDC_AUTO)->isChecked());
    EXPECT_FALSE(pathCtl<QWidget>(&sheet, CDisplacementPage::IDC_AUTO)->isEnabled());
    EXPECT_TRUE(pathCtl<QWidget>(&sheet, CDisplacementPage::IDC_FIRST_EDIT + kDamMomentMax)->isEnabled());
    EXPECT_FALSE(pathCtl<QWidget>(&sheet, CDisplacementPage::IDC_FIRST_EDIT + kDamX)->isEnabled());
    sheet.setActivePage(sheet.tabs()->indexOf(sheet.pageOf(WheelsPage::Brakes)));
    EXPECT_FALSE(pathCtl<QWidget>(&sheet, CBrakesPage::IDC_FIRST_EDIT + kBrakeSlack)->isEnabled())
        << "brake type 5 has no adjuster";
    EXPECT_FALSE(pathCtl<QWidget>(&sheet, CBrakesPage::IDC_FIRST_EDIT + kBrakeFailExtent)->isEnabled());
    pathCtl<QCheckBox>(&sheet, CBrakesPage::IDC_FAILED)->click();
    EXPECT_TRUE(pathCtl<QWidget>(&sheet, CBrakesPage::IDC_FIRST_EDIT + kBrakeFailExtent)->isEnabled());
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(records.wheelDamage.axles[0].sides[0].useTorvex, 1);
    EXPECT_EQ(records.wheelDamage.axles[0].sides[0].autoStart, 1);
    EXPECT_EQ(records.brakes.axles[0].sides[0].isFailed, 1);
}

// A page that cannot find one of its language entries reports it once, disables itself and is
// skipped by OK. The rest of the sheet keeps working, and the page's record stays byte for byte
// the same.
TEST_F(WheelsSheetTest, AMissingLanguageEntrySwitchesThePageOffWithOneMessage)
{
    // The table without the drum temperature entry (the lookup passes over unit conversions).
    language.table.findNode("EventBrakeDrumT0")->kind = ResourceKind::Convert;
    // Puts a known value into the record before the copy is taken, so a page that wrote its fields
    // back would have something to disturb.
    records.brakes.axles[0].sides[0].liningT0 = 99.0f;
    const CaBrakeData before = records.brakes;
    CWheelsSheet sheet(event, *car, records);
    auto* brakes = static_cast<CBrakesPage*>(sheet.pageOf(WheelsPage::Brakes));
    ASSERT_TRUE(sheet.setActivePage(sheet.tabs()->indexOf(brakes)));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("Unable to find resource for \"EventBrakeDrumT0\"!"), std::string::npos)
        << messages.lastText();
    EXPECT_TRUE(brakes->switchedOff());
    EXPECT_FALSE(brakes->isEnabled());
    // The sheet goes on: other pages can be shown, OK closes it, the brake record is as it was.
    ASSERT_TRUE(sheet.setActivePage(0));
    ASSERT_TRUE(sheet.setActivePage(sheet.tabs()->indexOf(brakes)));
    EXPECT_EQ(messages.shown().size(), 1u) << "one message for the page";
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(std::memcmp(&before, &records.brakes, sizeof before), 0);
}

// The same rule one level down: the missing entry switches off the speed sub-page, index 3, and
// not the whole path-follower page. OK is still accepted, and the brake value set beforehand stays
// 3.
TEST_F(PathFollowerPageTest, AMissingLanguageEntrySwitchesTheSpeedSubPageOff)
{
    language.table.findNode("EventDriverBrakeCor")->kind = ResourceKind::Convert;
    controls.pathFollower.brakeCor = 3.0f;
    CDriverControlsSheet sheet(event, *car, controls);
    CPathFollowerNewDlg* page = openPage(sheet);
    ASSERT_EQ(messages.shown().size(), 1u) << messages.lastText();
    EXPECT_EQ(messages.lastText(), "Unable to find resource for \"EventDriverBrakeCor\"!");
    EXPECT_TRUE(page->tabControl()->subPage(3)->switchedOff());
    EXPECT_FALSE(page->tabControl()->subPage(3)->isEnabled());
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_FLOAT_EQ(controls.pathFollower.brakeCor, 3.0f);
}
