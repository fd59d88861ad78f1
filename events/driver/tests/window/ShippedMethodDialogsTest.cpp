// The set-up dialogs a simulation method offers, reached as a user reaches them on an event of a
// shipped stand-in method: the case opened from its file, the stand-in asked for its header by the
// program (nothing of it given by the test), then Driver Controls (gears, lights, path follower),
// Wheels and Payload opened from the program's menus with clicks and keys sent through the X
// server; after a run, the stand-in's record log holds what each dialog stored. Pictures of each
// dialog at the scale of the run.
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CPathFollowerNewDlg.h"
#include "events/driver/CWheelsSheet.h"
#include "events/driver/tests/window/DriverProgramFixture.h"
#include "events/setup/CPayloadDlg.h"
#include "events/setup/PlacingLayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

namespace {

using namespace eventwindow;
using drivertest::bytesOf;

class PlacingDialogsInstalled {
public:
    PlacingDialogsInstalled() { installPlacingDialogs(); }
    ~PlacingDialogsInstalled() { removePlacingDialogs(); }
};

class ShippedMethodDialogs : public drivertest::DriverProgramTest {
protected:
    // The picture's name carries the scale of the run.
    static QString pictureName(const char* name)
    {
        return QString::fromLatin1(name) + QStringLiteral("-scale") +
               qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    }
    // A choice of a combo box, its list opened by a click.
    ::testing::AssertionResult choose(QComboBox* combo, int index)
    {
        user.click(combo, combo->rect().center());
        user.sync();
        // The list's window is placed and shown by the X server before it takes a click.
        if (!pumpUntil(pump, [&] {
                QWindow* list = combo->view()->window()->windowHandle();
                return combo->view()->isVisible() && list && list->isExposed();
            }))
            return ::testing::AssertionFailure() << "the list did not open";
        // Picked with the keys of the list: to its top, down to the choice, Return.
        QAbstractItemView* popup = combo->view();
        constexpr uint32_t kKeyDown = 0xff54;
        user.typeKey(popup, XServerInput::kKeyHome);
        for (int k = 0; k < index; ++k)
            user.typeKey(popup, kKeyDown);
        user.typeKey(popup, XServerInput::kKeyReturn);
        user.sync();
        if (!pumpUntil(pump, [&] { return !combo->view()->isVisible() && combo->currentIndex() == index; }))
            return ::testing::AssertionFailure() << "choice " << index << " not taken: " << combo->currentIndex()
                                                 << " of " << combo->count() << ", list shown "
                                                 << combo->view()->isVisible() << ", enabled "
                                                 << combo->isEnabled();
        return ::testing::AssertionSuccess();
    }
    void turnTo(CDriverControlsSheet& sheet, driver::Page kind)
    {
        QWidget* page = sheet.pageOf(kind);
        ASSERT_NE(page, nullptr);
        QTabBar* bar = sheet.tabs()->tabBar();
        const int index = sheet.tabs()->indexOf(page);
        user.click(bar, bar->tabRect(index).center());
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return sheet.activeIndex() == index; }));
    }
    void tick(QCheckBox* box)
    {
        user.click(box, QPoint(6, box->height() / 2));
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return box->isChecked(); }));
    }

    PlacingDialogsInstalled placing;
};

TEST_F(ShippedMethodDialogs, GearsLightsPathFollowerWheelsAndPayloadReachTheStandIn)
{
    // A car with lights in an event of TALVEC whose header is empty, as a case written elsewhere
    // may hold it; three set positions give the path follower a path.
    PlacedCar placed = addCarEvent("Shipped sedan", "TALVEC, Shipped", {});
    ASSERT_NE(placed.data, nullptr);
    const int32_t id = placed.id;
    placed.event->header = CALC_HEADER();
    const float at[3][2] = {{-600.0f, 0.0f}, {0.0f, 150.0f}, {600.0f, 0.0f}};
    const int stages[3] = {0, 3, 7};
    for (int k = 0; k < 3; ++k) {
        PosVel& p = placed.data->records.positions[stages[k]];
        p.isUsed = 1;
        p.xPos = at[k][0];
        p.yPos = at[k][1];
        p.zPos = -20.0f;
        p.uVel = p.totalVel = 500.0f;
    }
    const std::string path = environment.file("shipped-method.qel");
    ASSERT_TRUE(saveAs(path, "Shipped method"));
    ASSERT_TRUE(reopen(path));
    CalcNode* event = events().eventAt(0);
    ASSERT_TRUE(selectInEventMode(id));
    // What the stand-in says of itself, asked by the program when the case was opened.
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->header.word(CALC_HEADER::acceptsGear) != 0; }))
        << "the stand-in was not heard from";
    EXPECT_STREQ(event->header.methodText1, "TALVEC");
    EXPECT_EQ(event->calculated, 0);
    CaVeDataNode* data = event->vehicleData.findVehicle(id);
    ASSERT_NE(data, nullptr);

    // Driver Controls: a shift into the second gear at 0.5 s, the headlight on from 0.5 to 2 s,
    // and the path follower.
    ASSERT_TRUE(inSheet<CDriverControlsSheet>(
        cmd::SetupDriverControls,
        [this](CDriverControlsSheet& sheet) {
            const auto& kinds = sheet.pageKinds();
            for (driver::Page kind : {driver::Page::Gear, driver::Page::Light, driver::Page::PathFollower})
                ASSERT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << int(kind);
            turnTo(sheet, driver::Page::Gear);
            ASSERT_TRUE(choose(findControl<QComboBox>(&sheet, CGearPage::IDC_COUNT), 1));
            auto* time = findControl<QLineEdit>(&sheet, CGearPage::IDC_TIME1);
            retype(user, time, QStringLiteral("0.5"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return time->text() == QStringLiteral("0.5"); }));
            ASSERT_TRUE(choose(findControl<QComboBox>(&sheet, CGearPage::IDC_GEAR1), 3));
            saveScreenshot(&sheet, pictureName("shipped-method-gear"));

            turnTo(sheet, driver::Page::Light);
            clickRow(user, findControl<QListWidget>(&sheet, CEvtLightsPage::IDC_LIST), 0);
            tick(findControl<QCheckBox>(&sheet, CEvtLightsPage::IDC_ACTIVE));
            auto* grid = findControl<CEditGrid>(&sheet, CEvtLightsPage::IDC_GRID);
            const char* cells[2] = {"0.5", "2"};
            for (int c = 0; c < 2; ++c) {
                user.click(grid->viewport(), grid->visualItemRect(grid->item(1, c)).center());
                user.sync();
                ASSERT_TRUE(pumpUntil(pump, [&] { return grid->row() == 1 && grid->col() == c && grid->isEditing(); }));
                user.typeKey(grid, 'a', XServerInput::kControl);  // over the value the row holds
                for (const char* k = cells[c]; *k; ++k)
                    user.typeKey(grid, static_cast<unsigned char>(*k));
                user.sync();
                ASSERT_TRUE(pumpUntil(pump, [&] { return grid->editor()->text() == QString::fromLatin1(cells[c]); }));
            }
            // Tab takes the typed cell and goes on (Return would press OK).
            user.typeKey(grid, XServerInput::kKeyTab);
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return grid->textMatrix(1, 1).trimmed().toDouble() == 2.0; }));
            saveScreenshot(&sheet, pictureName("shipped-method-lights"));

            turnTo(sheet, driver::Page::PathFollower);
            auto* page = dynamic_cast<CPathFollowerNewDlg*>(sheet.pageOf(driver::Page::PathFollower));
            ASSERT_NE(page, nullptr);
            tick(page->useBox());
            saveScreenshot(&sheet, pictureName("shipped-method-path-follower"));
        },
        kIdOk))
        << messages.lastText();
    const CaDriverControls& driver = data->records.driver;
    ASSERT_EQ(driver.gear.numShifts, 1);
    EXPECT_FLOAT_EQ(driver.gear.shifts[0].time, 0.5f);
    EXPECT_EQ(driver.gear.shifts[0].gear, 3);
    ASSERT_GT(driver.lights.count(), 0);
    EXPECT_EQ(driver.lights.entries[0].isActive, 1);
    ASSERT_EQ(driver.lights.entries[0].numRows, 1);
    EXPECT_FLOAT_EQ(driver.lights.entries[0].rows[0].start, 0.5f);
    EXPECT_FLOAT_EQ(driver.lights.entries[0].rows[0].end, 2.0f);
    EXPECT_EQ(driver.pathFollower.usePathFollower, 1);

    // Wheels: the front right tire blows out at 0.25 s.
    ASSERT_TRUE(inSheet<CWheelsSheet>(
        cmd::SetupWheels,
        [this](CWheelsSheet& sheet) {
            EXPECT_EQ(sheet.pageCount(), 4) << "blow-out, displacement, brakes, tire-terrain";
            tick(findControl<QCheckBox>(&sheet, CBlowoutPage::IDC_BLOWN));
            auto* start = findControl<QLineEdit>(&sheet, CBlowoutPage::IDC_FIRST_EDIT + driver::kBlowStart);
            retype(user, start, QStringLiteral("0.25"));
            ASSERT_TRUE(pumpUntil(pump, [&] { return start->text() == QStringLiteral("0.25"); }));
            saveScreenshot(&sheet, pictureName("shipped-method-wheels"));
        },
        kIdOk))
        << messages.lastText();
    EXPECT_EQ(data->records.blowOut.axles[0].sides[0].tires[0].isBlown, 1);
    EXPECT_FLOAT_EQ(data->records.blowOut.axles[0].sides[0].tires[0].startTime, 0.25f);

    // Payload: 300 lb in the car.
    ASSERT_TRUE(runScript({
        {"the command", [] { return true; }, [this] { ASSERT_TRUE(command(cmd::SetupPayload)); }},
        {"the dialog", [] { return shownDialog<CPayloadDlg>() != nullptr; },
         [this] {
             auto* d = shownDialog<CPayloadDlg>();
             tick(d->control<QCheckBox>(CPayloadDlg::IDC_EXISTS));
             QLineEdit* weight = d->control<QLineEdit>(CPayloadDlg::IDC_WEIGHT);
             retype(user, weight, QStringLiteral("300"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return weight->text() == QStringLiteral("300"); }));
             saveScreenshot(d, pictureName("shipped-method-payload"));
             clickButton(d, kIdOk);
         }},
        {"closed", [] { return shownDialog<CPayloadDlg>() == nullptr; }, [] {}},
    })) << messages.lastText();
    EXPECT_EQ(data->records.payload.payloads[0].payloadExists, 1);
    EXPECT_FLOAT_EQ(data->records.payload.payloads[0].weight, 300.0f);

    // The run: the stand-in receives each record as the dialogs stored it.
    ASSERT_TRUE(runToTheEnd(*event));
    const VehicleCalcRecords& r = data->records;
    const CaDriverControlsImage image = r.driver.image();
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_DRIVER), bytesOf(&image, sizeof image));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_LIGHTS), bytesOf(r.driver.lightEntriesImage()));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_BLOW_OUT), bytesOf(&r.blowOut, sizeof r.blowOut));
    EXPECT_EQ(receivedOnce(MessageType::CALCVEH_PAYLOAD), bytesOf(&r.payload, sizeof r.payload));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace
