// The path-follower page and the wheels sheet on the X server, driven by clicks and keys sent
// through it: a value refused on a sub-page or a wheel that is not in view brings that sub-page
// or wheel back with the range message and the focus in the field; OK stores, Cancel does not;
// a picture of every sub-page and every page of the wheels sheet.
#include "app/tests/AppTestSupport.h"
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CPathFollowerNewDlg.h"
#include "events/driver/CTireTerrainPage.h"
#include "events/driver/CWheelsSheet.h"
#include "events/driver/tests/DriverSheetSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "platform/ApplicationProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

using namespace drivertest;
using namespace driver;

namespace {

// The X keysym of the Down arrow; chooseAxle sends it once per row to walk down an open list.
constexpr uint32_t kKeyDown = 0xff54;

// The scale becomes part of the name, so runs at different scales keep separate pictures: with
// QT_SCALE_FACTOR=2, "wheels-blowout" is saved as "wheels-blowout-scale2". An unset variable
// counts as "1" and leaves the name alone. The comparison is on text, so "1.0" would still add a
// suffix.
void wheelPicture(QWidget* window, const QString& name)
{
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    saveScreenshot(window, scale == QStringLiteral("1") ? name : name + QStringLiteral("-scale") + scale);
}

// The step handed to pumpUntil. One call handles the events already pending, for 20 ms at most,
// and does not wait for new ones, so a result that takes longer needs the repeated calls of
// pumpUntil.
void pumpWheelEvents()
{
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// GoogleTest builds this fixture anew for each test, so edits to the event, the controls and the
// records do not carry over from one test to the next.
class DriverSheetWindowPathWheels : public ::testing::Test {
protected:
    DriverSheetWindowPathWheels()
    {
        // The profile path points into the temporary directory, away from the user's own settings.
        // The destructor body replaces it while dir still exists, since members are destroyed
        // after that body has run.
        platform::setApplicationProfilePath(dir.filePath("VELDRA.ini").toStdString());
        // This has to happen before a test constructs a sheet, because both sheets take the event
        // in their constructor.
        acceptAll(event, {kWheelData, 132, kVariableSteering, kSpeedFollower, kNeuroMuscularFilter, kTireBlowout,
                          kWheelDisplacement, kBrakeLiningTemperature, kBrakeDrumTemperature, kBrakeFailure,
                          kTireTerrainContact, kBrakePedalTable});
        // The path follower starts switched on, so the click on its use box in the Cancel test is
        // a real change, from on to off, that must not reach the record.
        controls.pathFollower.usePathFollower = 1;
    }
    ~DriverSheetWindowPathWheels() override { platform::setApplicationProfilePath(std::string()); }

    // A negative x, as in the default point, selects the centre of the widget, whatever y is.
    // Events are pumped once after the click, so a caller that depends on its effect must still
    // wait with pumpUntil.
    void clickOn(QWidget* w, QPoint at = QPoint(-1, -1))
    {
        user.click(w, at.x() < 0 ? w->rect().center() : at);
        user.sync();
        pumpWheelEvents();
    }
    // The result of the wait is dropped here: a tab that does not come forward fails no check in
    // this helper, and tests that depend on the switch assert the index themselves.
    void clickTab(QTabWidget* tabs, int index)
    {
        QTabBar* bar = tabs->tabBar();
        clickOn(bar, bar->tabRect(index).center());
        pumpUntil(pumpWheelEvents, [&] { return tabs->currentIndex() == index; });
    }
    // Clicks into the edit box, selects its text with Ctrl+A and types over it.
    void typeInto(QLineEdit* edit, const char* text)
    {
        clickOn(edit);
        // Input arrives through the X server with a delay, so focus is awaited before the first
        // key and the complete text after the last one.
        pumpUntil(pumpWheelEvents, [&] { return edit->hasFocus(); });
        user.typeKey(edit, 'a', XServerInput::kControl);
        // The cast keeps a char above 127 from turning negative when it is widened to a key code;
        // Latin-1 characters have keysyms equal to their codes.
        for (const char* p = text; *p; ++p)
            user.typeKey(edit, static_cast<unsigned char>(*p));
        user.sync();
        pumpUntil(pumpWheelEvents, [&] { return edit->text() == QString::fromLatin1(text); });
    }
    // Returns without waiting for the sheet to close, because OK may be refused; the caller waits
    // for either the message or the hidden sheet.
    void clickButton(QDialog& sheet, int id)
    {
        clickOn(findControl<QPushButton>(&sheet, id));
    }
    // Chooses an axle in the chooser's list with the keyboard.
    void chooseAxle(WheelChooser* chooser, int index)
    {
        QComboBox* list = chooser->axleList();
        clickOn(list, QPoint(4, list->height() / 2));
        pumpUntil(pumpWheelEvents, [&] { return list->view()->isVisible(); });
        // Home makes the result independent of the row chosen before. For index 1 the keys are
        // Home, Down, Return, which takes the second axle.
        user.typeKey(list->view(), XServerInput::kKeyHome);
        for (int i = 0; i < index; ++i)
            user.typeKey(list->view(), kKeyDown);
        user.typeKey(list->view(), XServerInput::kKeyReturn);
        user.sync();
        // A closed list alone does not prove that the choice was taken, so the index is awaited
        // too.
        pumpUntil(pumpWheelEvents, [&] { return !list->view()->isVisible() && list->currentIndex() == index; });
    }

    QTemporaryDir dir;
    apptest::ShippedLanguage language;
    MessageRecorder messages;
    XServerInput user;
    CalcNode event;
    std::unique_ptr<VehicleNode> car = makeCar();
    // The driver controls sheet works on this object and the wheels sheet on records; after OK or
    // Cancel the tests read the outcome from them.
    CaDriverControls controls;
    VehicleCalcRecords records;
};

}  // namespace

TEST_F(DriverSheetWindowPathWheels, PathFollowerSubPagesRefusedStoredAndPictured)
{
    CDriverControlsSheet sheet(event, *car, controls);
    ASSERT_TRUE(showAndWait(&sheet));
    ASSERT_TRUE(user.connected());
    auto* page = dynamic_cast<CPathFollowerNewDlg*>(sheet.pageOf(Page::PathFollower));
    ASSERT_NE(page, nullptr);
    clickTab(sheet.tabs(), sheet.tabs()->indexOf(page));
    ASSERT_EQ(sheet.activePage(), page);
    CPathTabCtrl* tabs = page->tabControl();
    const char* names[] = {"path-source", "driver", "steering", "speed", "filter"};
    for (int i = 0; i < 5; ++i) {
        clickTab(tabs, i);
        ASSERT_EQ(tabs->currentIndex(), i);
        ASSERT_TRUE(tabs->subPage(i)->isVisible());
        wheelPicture(&sheet, QStringLiteral("path-follower-") + QLatin1String(names[i]));
    }
    // A lag time out of range typed on the filter sub-page, then the driver sub-page chosen with
    // the keyboard: OK shows the filter sub-page again with the message and the focus on the field.
    auto* filterBox = findControl<QCheckBox>(&sheet, CPathFollowerFilterPage::IDC_USE);
    ASSERT_TRUE(filterBox->isEnabled());
    // QCheckBox reacts to clicks on its indicator and label, not on blank space beside them. A
    // point 6 pixels from the left edge hits the box even where the widget is much wider than its
    // text.
    clickOn(filterBox, QPoint(6, filterBox->height() / 2));
    ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return filterBox->isChecked(); }));
    auto* lagEdit = findControl<QLineEdit>(&sheet, CPathFollowerFilterPage::IDC_FIRST_EDIT);
    ASSERT_TRUE(lagEdit->isEnabled());
    // The value is not refused while it is typed or when the tab changes; the range check being
    // tested comes with OK.
    typeInto(lagEdit, "-2");
    // The filter tab clicked, then Left three times: speed, steering, then the driver sub-page.
    clickOn(tabs->tabBar(), tabs->tabBar()->tabRect(4).center());
    // The filter tab is already current after the picture loop, so the click changes no page; it
    // gives the tab bar the focus that the Left keys need.
    ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return tabs->tabBar()->hasFocus(); }));
    // Each key waits for its tab, 3, then 2, then 1, so a missed step is reported where it
    // happens.
    for (int expected = 3; expected >= 1; --expected) {
        user.typeKey(tabs->tabBar(), 0xff51);
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return tabs->currentIndex() == expected; }))
            << tabs->currentIndex();
    }
    EXPECT_TRUE(tabs->subPage(1)->isVisible()) << "a tab chosen with the keyboard shows its sub-page";
    // Copied before OK, to show that the refused OK left the stored lag time as it was.
    const CaPathFollower before = controls.pathFollower;
    clickButton(sheet, kIdOk);
    ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return !messages.shown().empty(); }));
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
    EXPECT_TRUE(sheet.isVisible());
    // The driver sub-page, index 1, was in view when OK was clicked, so the sheet itself must have
    // gone back to index 4.
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_TRUE(pumpUntil(pumpWheelEvents, [&] { return lagEdit->hasFocus(); }));
    EXPECT_FLOAT_EQ(controls.pathFollower.timeLag, before.timeLag);
    wheelPicture(&sheet, QStringLiteral("path-follower-filter-refused"));

    // Mended and a driver value typed: OK stores both.
    messages.clear();
    typeInto(lagEdit, "0.08");
    clickTab(tabs, 1);
    typeInto(findControl<QLineEdit>(&sheet, CPathFollowerDriverPage::IDC_FIRST_EDIT), "2.5");
    clickButton(sheet, kIdOk);
    ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return !sheet.isVisible(); })) << messages.lastText();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(controls.pathFollower.timeLag, 0.08f);
    EXPECT_FLOAT_EQ(controls.pathFollower.followerStartTime, 2.5f);
    // The filter box was ticked before the refusal and not touched since, so its state must have
    // survived the refused OK.
    EXPECT_EQ(controls.pathFollower.useFilter, 1);
    // The event remembers the sub-page in view at OK, here the driver one.
    EXPECT_EQ(event.pathFollowerSubPage, 1);
}

TEST_F(DriverSheetWindowPathWheels, PathFollowerCancelAfterSwitchingTabsStoresNothing)
{
    const CaDriverControls before = controls;
    CDriverControlsSheet sheet(event, *car, controls);
    ASSERT_TRUE(showAndWait(&sheet));
    auto* page = dynamic_cast<CPathFollowerNewDlg*>(sheet.pageOf(Page::PathFollower));
    clickTab(sheet.tabs(), sheet.tabs()->indexOf(page));
    clickTab(page->tabControl(), 1);
    typeInto(findControl<QLineEdit>(&sheet, CPathFollowerDriverPage::IDC_FIRST_EDIT + 2), "3");
    clickTab(page->tabControl(), 3);
    clickOn(page->useBox(), QPoint(6, page->useBox()->height() / 2));
    // Leaving the whole page, after switching its sub-pages, covers edits that might be stored on
    // a page change rather than by OK.
    clickTab(sheet.tabs(), sheet.tabs()->indexOf(sheet.pageOf(Page::WheelData)));
    clickButton(sheet, kIdCancel);
    ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return !sheet.isVisible(); }));
    // Comparing the bytes covers the whole path-follower record, not just the edited fields.
    EXPECT_EQ(std::memcmp(&before.pathFollower, &controls.pathFollower, sizeof(CaPathFollower)), 0);
}

TEST_F(DriverSheetWindowPathWheels, WheelsSheetRefusalOnAnotherWheelOkAndCancel)
{
    VehicleCalcRecords original = records;
    {
        CWheelsSheet sheet(event, *car, records);
        ASSERT_TRUE(showAndWait(&sheet));
        ASSERT_TRUE(user.connected());
        const char* names[] = {"wheels-blowout", "wheels-displacement", "wheels-brakes", "wheels-tire-terrain"};
        for (int i = 0; i < 4; ++i) {
            clickTab(sheet.tabs(), i);
            ASSERT_EQ(sheet.activeIndex(), i) << messages.lastText();
            wheelPicture(&sheet, QLatin1String(names[i]));
        }
        // Brakes: the left wheel of axle 2 gets a drum temperature out of range; then axle 1.
        clickTab(sheet.tabs(), 2);
        auto* brakes = static_cast<CBrakesPage*>(sheet.pageOf(WheelsPage::Brakes));
        // Indexes count from zero: index 1 is the second axle. Side 1 is the left wheel, as the
        // wait after the next click shows.
        chooseAxle(brakes->chooser(), 1);
        clickOn(brakes->chooser()->button(WheelChooser::IDC_LEFT));
        ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return brakes->shownWheel().side == 1; }));
        auto* drum = findControl<QLineEdit>(&sheet, CBrakesPage::IDC_FIRST_EDIT + kBrakeDrum);
        typeInto(drum, "5000");
        // The 5000 typed for axle index 1 must be kept while axle 0 is shown; otherwise OK would
        // have nothing to refuse.
        chooseAxle(brakes->chooser(), 0);
        ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return brakes->shownWheel().axle == 0; }));
        clickButton(sheet, kIdOk);
        ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return !messages.shown().empty(); }));
        EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
        EXPECT_TRUE(sheet.isVisible());
        // The wheel shown and the chooser's list and button are checked separately, since the page
        // could return to the right wheel while the chooser still pointed at another.
        EXPECT_EQ(brakes->shownWheel().axle, 1);
        EXPECT_EQ(brakes->shownWheel().side, 1);
        EXPECT_EQ(brakes->chooser()->axleList()->currentIndex(), 1);
        EXPECT_TRUE(brakes->chooser()->button(WheelChooser::IDC_LEFT)->isChecked());
        EXPECT_TRUE(pumpUntil(pumpWheelEvents, [&] { return drum->hasFocus(); }));
        wheelPicture(&sheet, QStringLiteral("wheels-brakes-refused"));
        // Cancel after switching wheels and pages: nothing stored.
        clickTab(sheet.tabs(), 2);
        clickButton(sheet, kIdCancel);
        ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return !sheet.isVisible(); }));
        // Neither the refused OK nor the Cancel may count as a change.
        EXPECT_FALSE(sheet.recordsChanged());
    }
    EXPECT_EQ(std::memcmp(&original.brakes, &records.brakes, sizeof(CaBrakeData)), 0);
    {
        // A tire blown on the second axle's left wheel, stored by OK.
        CWheelsSheet sheet(event, *car, records);
        ASSERT_TRUE(showAndWait(&sheet));
        clickTab(sheet.tabs(), 0);
        auto* blowout = static_cast<CBlowoutPage*>(sheet.pageOf(WheelsPage::Blowout));
        chooseAxle(blowout->chooser(), 1);
        clickOn(blowout->chooser()->button(WheelChooser::IDC_LEFT));
        auto* blown = findControl<QCheckBox>(&sheet, CBlowoutPage::IDC_BLOWN);
        clickOn(blown, QPoint(6, blown->height() / 2));
        ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return blown->isChecked(); }));
        typeInto(findControl<QLineEdit>(&sheet, CBlowoutPage::IDC_FIRST_EDIT + kBlowStart), "1.5");
        wheelPicture(&sheet, QStringLiteral("wheels-blowout-typed"));
        clickButton(sheet, kIdOk);
        ASSERT_TRUE(pumpUntil(pumpWheelEvents, [&] { return !sheet.isVisible(); })) << messages.lastText();
        EXPECT_TRUE(sheet.recordsChanged());
    }
    // Axle index 1, side 1 is the wheel chosen above; the first tire is the one edited when no
    // other is picked.
    const BlowOutTire& tire = records.blowOut.axles[1].sides[1].tires[0];
    EXPECT_EQ(tire.isBlown, 1);
    EXPECT_FLOAT_EQ(tire.startTime, 1.5f);
}
