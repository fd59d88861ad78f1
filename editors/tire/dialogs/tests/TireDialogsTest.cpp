// The tire dialogs over a fake shell, on the offscreen platform, opened from the wheel menu as
// the program opens them: the lists, OK's checks and what it writes and marks, Cancel, the
// physical data's weight, Save As into and Delete from the user database.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "editors/tire/UserTireDatabase.h"
#include "editors/tire/dialogs/CTireInfoDlg.h"
#include "editors/tire/dialogs/CTireInfoSaveAs.h"
#include "editors/tire/dialogs/CTirePhysicalDataDlg.h"
#include "editors/tire/dialogs/TireLayer.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/tests/OffscreenDialogDriving.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

using offscreendialog::press;
using offscreendialog::pressLater;
using offscreendialog::retype;
using offscreendialog::whenShown;

// The item of a list chosen as a user chooses it (activated).
void chooseItem(QWidget* dialog, int id, const QString& text)
{
    auto* combo = dialog->findChild<QComboBox*>(QString::number(id));
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // Setting the index in code does not emit activated, which Qt keeps for a user's choice, so it
    // is sent by hand.
    Q_EMIT combo->activated(index);
}

QStringList itemsOf(QWidget* dialog, int id)
{
    // A box that is not found gives an empty list, so the caller's comparison fails without a
    // crash.
    auto* combo = dialog->findChild<QComboBox*>(QString::number(id));
    QStringList items;
    for (int i = 0; combo && i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

VeTireInfo databaseTire(int32_t category, const char* model, const char* size, const char* name, float radius)
{
    VeTireInfo tire;
    tire.description.category = category;
    std::strcpy(tire.description.manufacturer, "Generic");
    std::strcpy(tire.description.model, model);
    std::strcpy(tire.description.sizeDesignation, size);
    std::strcpy(tire.name, name);
    VeTirePhysicalData& p = tire.physical;
    p.unloadedRadius = radius;
    // The physical data test presses OK with these values and expects no message, so changes here
    // must still pass that dialog's checks.
    p.deflRate1 = p.deflRate2 = 1500;
    p.defl2 = 1;
    p.deflMax = 3;
    p.pneumaticTrail = 1;
    p.torqueCoef = 0.1f;
    p.polarInertia = 10;
    p.steerInertia = 5;  // about a diameter, half the spin inertia
    // Under the fixture's gravity of 386.4 this mass weighs 0.05176 * 386.4 = 20.0, the text the
    // physical data test looks for.
    p.mass = 0.05176f;
    p.treadWidth = 6;
    p.treadDepth = 0.3f;
    p.nominalPressure = 32;
    return tire;
}

class TireDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sections are registered before a CaseFile is made, since the tire section is fetched
        // from one below.
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        folderPath(DP_DB);
        // Both settings of the database folder point into the temporary directory, so the tests
        // work on databases of their own.
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_DB, dir.path() + "/", perUser);
        CaseFile generic(true);
        auto* tires = generic.sectionAs<TireManager>(CaseSection::Tires);
        // One tire for each category, 0 to 2, with different radii, so a test can tell from the
        // radius which one was chosen: 20.9 means the heavy truck.
        for (const VeTireInfo& tire : {databaseTire(0, "Touring", "P195/65R15", "P195/65R15 Touring", 12.5f),
                                       databaseTire(1, "Highway", "LT245/75R16", "LT245/75R16 Highway", 15.2f),
                                       databaseTire(2, "Highway", "11R22.5", "11R22.5 Highway", 20.9f)}) {
            auto node = std::make_unique<TireNode>(false);
            *node->record() = tire;
            tires->addNode(std::move(node));
        }
        // The file has to be on disk before the catalog is built from it.
        ASSERT_TRUE(generic.saveAs(dir.file("generic.DB"), "generic"));
        ASSERT_TRUE(createDatabaseCatalog(0, dir.file("generic.DB")));

        auto node = std::make_unique<VehicleNode>();
        vehicle = node.get();
        vehicle->setName("Blue car");
        vehicle->info.NumAxles = 2;
        // Every wheel starts with the passenger car tire under a name the database does not have,
        // so a changed name or category shows where a dialog has written.
        for (auto& axle : vehicle->wheels)
            for (VeWheelInfo& wheel : axle)
                wheel.tire = databaseTire(0, "Touring", "P195/65R15", "Front tire", 12.5f);
        // The manager takes the node over; the plain pointer in vehicle stays for the tests to
        // look through.
        vehicles.addNode(node.release());
        vehicles.setCurrentId(vehicle->id());
        // This event uses the vehicle, so a stored tire change has to mark it for recalculation.
        auto* event = new CalcNode(&events);
        std::strcpy(event->eventName, "Crossing");
        event->info.numVehicles = 1;
        event->info.vehicleIds[0] = vehicle->id();
        events.addEvent(event);
        usingEvent = event;
        shell.vehicles = &vehicles;
        shell.events = &events;
        shell.caseGravity = 386.4f;
        // Both layers are needed: the chassis layer opens the wheel menu, and the tire layer
        // answers its tire button.
        chassis = static_cast<ChassisLayer*>(shell.registry.add(std::make_unique<ChassisLayer>(shell)));
        shell.registry.add(std::make_unique<TireLayer>(shell));
    }
    void TearDown() override
    {
        // The catalog and the path manager are shared by the whole process, so they are reset for
        // the tests that follow.
        theVdbCatalog()->clear();
        thePathMgr().init(PathMgr::ModeClassic);
    }
    // A snapshot of the wheels' raw bytes: the eight from numTires on, then the whole tire record.
    // Equal snapshots show that a refused or cancelled dialog wrote nothing there.
    std::vector<char> wheelBytes() const
    {
        std::vector<char> bytes;
        for (const auto& axle : vehicle->wheels)
            for (const VeWheelInfo& wheel : axle) {
                CBinFile image;
                const auto* p = reinterpret_cast<const char*>(&wheel.numTires);
                bytes.insert(bytes.end(), p, p + 8);
                const auto* t = reinterpret_cast<const char*>(&wheel.tire);
                bytes.insert(bytes.end(), t, t + sizeof wheel.tire);
            }
        return bytes;
    }
    // The wheel menu of the wheel, its "Tire..." pressed, then the action in the tire dialog.
    bool inTireDialog(const char* wheelCode, std::function<void(CTireInfoDlg*)> action)
    {
        // Both handlers must be in place before wheel() is called, because it runs the modal
        // dialogs and returns only when they are closed.
        whenShown<CWheelDlg>([](CWheelDlg* menu) {
            EXPECT_TRUE(menu->control(CWheelDlg::IDC_TIRE)->isEnabled());
            pressLater(menu, CWheelDlg::IDC_TIRE);
        });
        whenShown<CTireInfoDlg>(action);
        // The code gives the axle, counted from 1, and the side: 1r is wheels[0][0] and 2l is
        // wheels[1][1]. The tests expect false from this call even after OK in the tire dialog.
        return chassis->wheel(nullptr, wheelCode);
    }
    // Waits until a nested dialog has really ended: the given dialog must be the active modal one
    // again and the status text must be its own. Checks made earlier could see the tire copy
    // before the nested result has arrived.
    void whenBackIn(QWidget* dialog, std::function<void()> action)
    {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [this, poll, dialog, action] {
            if (QApplication::activeModalWidget() != dialog || shell.statusText() != "Tire Information Dialog")
                return;
            // The timer stops before the action, which may run an event loop and would otherwise
            // be started again. It is freed with deleteLater() because its own signal is still
            // being handled.
            poll->stop();
            poll->deleteLater();
            action();
        });
        poll->start();
    }
    bool called(const std::string& what) const
    {
        // The whole recorded text must match, so a status call has to be given with its full text.
        return std::find(shell.calls.begin(), shell.calls.end(), what) != shell.calls.end();
    }

    testsupport::ShippedLanguage language;
    TempDir dir;
    MessageRecorder messages;
    VehicleManager vehicles;
    CalcManager events;
    CalcNode* usingEvent = nullptr;
    VehicleNode* vehicle = nullptr;
    // The shell points to the two managers above and is declared after them, so it is destroyed
    // first.
    apitest::FakeShellServices shell;
    ChassisLayer* chassis = nullptr;
};

}  // namespace

TEST_F(TireDialogsTest, TheListsShowTheWheelsTireAndOkStoresTheChosenOne)
{
    EXPECT_FALSE(inTireDialog("2l", [](CTireInfoDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(),
                  languageText("TireInformationTitle") + "Blue car  (Axle 2, Left Side)");
        // The three categories come from the tires put into the generic database; the size list
        // below holds only the sizes of the chosen category.
        EXPECT_EQ(itemsOf(dialog, CTireInfoDlg::IDC_TYPE),
                  (QStringList {"Passenger Car", "Light Truck", "Heavy Truck"}));
        EXPECT_EQ(itemsOf(dialog, CTireInfoDlg::IDC_SIZE), QStringList {"P195/65R15"});
        EXPECT_EQ(itemsOf(dialog, CTireInfoDlg::IDC_DATABASE), QStringList {"generic.DB"});
        EXPECT_EQ(dialog->control<QLineEdit>(CTireInfoDlg::IDC_NAME)->text(), QStringLiteral("Front tire"));
        // Delete is off for a tire of generic.DB; the Save As test finds it on for user.DB.
        // Spacing is off because the wheel has a single tire.
        EXPECT_FALSE(dialog->control(CTireInfoDlg::IDC_DELETE)->isEnabled());
        EXPECT_FALSE(dialog->control(CTireInfoDlg::IDC_SPACING)->isEnabled());
        // The heavy-truck tire: the lists, the name (untouched) and the tire follow.
        chooseItem(dialog, CTireInfoDlg::IDC_TYPE, QStringLiteral("Heavy Truck"));
        EXPECT_EQ(itemsOf(dialog, CTireInfoDlg::IDC_SIZE), QStringList {"11R22.5"});
        // The name had not been edited, so it changed from Front tire to the name of the chosen
        // database tire.
        EXPECT_EQ(dialog->control<QLineEdit>(CTireInfoDlg::IDC_NAME)->text(), QStringLiteral("11R22.5 Highway"));
        // A name typed is kept through the next choice.
        retype(dialog, CTireInfoDlg::IDC_NAME, QStringLiteral("Truck tire"));
        chooseItem(dialog, CTireInfoDlg::IDC_TYPE, QStringLiteral("Light Truck"));
        EXPECT_EQ(dialog->control<QLineEdit>(CTireInfoDlg::IDC_NAME)->text(), QStringLiteral("Truck tire"));
        // Going back to the heavy truck makes the radius tell: the light truck tire would give
        // 15.2.
        chooseItem(dialog, CTireInfoDlg::IDC_TYPE, QStringLiteral("Heavy Truck"));
        EXPECT_FLOAT_EQ(dialog->tireCopy().physical.unloadedRadius, 20.9f);
        dialog->control<QCheckBox>(CTireInfoDlg::IDC_COPY_OTHER_SIDE)->setChecked(true);
        press(dialog, kIdOk);
    }));
    // Both sides of the second axle must have the tire, since the copy to the other side was
    // ticked. The typed name replaces the database name in both.
    for (int side = 0; side < 2; ++side) {
        const VeTireInfo& tire = vehicle->wheels[1][side].tire;
        EXPECT_EQ(tire.description.category, 2) << side;
        EXPECT_STREQ(tire.description.sizeDesignation, "11R22.5");
        EXPECT_STREQ(tire.name, "Truck tire");
        EXPECT_FLOAT_EQ(tire.physical.unloadedRadius, 20.9f);
    }
    // The front axle was not part of the edit and keeps its passenger car tire.
    EXPECT_EQ(vehicle->wheels[0][1].tire.description.category, 0);
    EXPECT_TRUE(called("modified"));
    // Storing the tire also marks the event that uses the vehicle and records the reason for it.
    EXPECT_EQ(usingEvent->needsRecalc, 1);
    EXPECT_EQ(std::string(usingEvent->dirtyReason), languageText("DirtyWheelTire"));
    // Opening the dialog sets the status text first; after closing, the earlier empty text is
    // back.
    EXPECT_EQ(shell.calls.front(), "status Tire Information Dialog");
    EXPECT_EQ(shell.statusText(), "");
}

TEST_F(TireDialogsTest, OkChecksEverythingBeforeItWritesAndCancelKeepsTheWheels)
{
    const std::vector<char> before = wheelBytes();
    EXPECT_FALSE(inTireDialog("1r", [this, &before](CTireInfoDlg* dialog) {
        auto* duals = dialog->control<QCheckBox>(CTireInfoDlg::IDC_DUALS);
        // The click lands near the left edge, on the box itself, as the widget may be wider than
        // its text.
        QTest::mouseClick(duals, Qt::LeftButton, {}, QPoint(4, duals->height() / 2));
        ASSERT_TRUE(dialog->control(CTireInfoDlg::IDC_SPACING)->isEnabled());
        // 30 in of dual spacing: beyond the valid 20.
        retype(dialog, CTireInfoDlg::IDC_SPACING, QStringLiteral("30"));
        press(dialog, kIdOk);
        ASSERT_EQ(messages.shown().size(), 1u);
        // rfind with position 0 only tests how the message begins; the rest of its text is left
        // open.
        EXPECT_EQ(messages.lastText().rfind("Error : Dual spacing is out of range", 0), 0u) << messages.lastText();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(wheelBytes(), before);
        // A blank name: refused, the focus on the name; nothing written either.
        retype(dialog, CTireInfoDlg::IDC_SPACING, QStringLiteral("13"));
        // The spacing is made valid first, so that the name is what stops OK this time. A blank
        // name gets the same message as a duplicate one.
        retype(dialog, CTireInfoDlg::IDC_NAME, QStringLiteral("  "));
        press(dialog, kIdOk);
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.lastText(), languageText("ErDupName"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(wheelBytes(), before);
        // Cancel also drops the ticked duals box and the valid spacing of 13, which the comparison
        // below confirms.
        press(dialog, kIdCancel);
    }));
    EXPECT_EQ(wheelBytes(), before);
    EXPECT_FALSE(called("modified"));
    EXPECT_EQ(usingEvent->needsRecalc, 0);

    // A single tire's spacing, however far out, never stops OK; dual tires store theirs.
    vehicle->wheels[0][0].tireSpacing = 99;
    EXPECT_FALSE(inTireDialog("1r", [](CTireInfoDlg* dialog) { press(dialog, kIdOk); }));
    EXPECT_EQ(vehicle->wheels[0][0].tireSpacing, 99.0f);
    // OK counts as a change even though nothing was edited. No such call had been recorded before
    // this dialog, as checked above.
    EXPECT_TRUE(called("modified"));
    EXPECT_FALSE(inTireDialog("1r", [](CTireInfoDlg* dialog) {
        dialog->control<QCheckBox>(CTireInfoDlg::IDC_DUALS)->setChecked(true);
        retype(dialog, CTireInfoDlg::IDC_SPACING, QStringLiteral("13.5"));
        press(dialog, kIdOk);
    }));
    EXPECT_EQ(vehicle->wheels[0][0].tireSpacing, 13.5f);
    EXPECT_EQ(vehicle->wheels[0][0].numTires, 2);
    // Without the copy to the other side, the left wheel keeps its single tire.
    EXPECT_EQ(vehicle->wheels[0][1].numTires, 1);
}

TEST_F(TireDialogsTest, PhysicalDataShowsTheMassAsAWeightAndKeepsTheMaximumWidth)
{
    // The third decimal matters: the box shows 7.68, so a width read back from the text would no
    // longer be 7.677.
    vehicle->wheels[0][0].tire.physical.maxWidth = 7.677f;
    EXPECT_FALSE(inTireDialog("1r", [this](CTireInfoDlg* dialog) {
        whenShown<CTirePhysicalDataDlg>([this, dialog](CTirePhysicalDataDlg* physical) {
            auto* weight = physical->control<QLineEdit>(CTirePhysicalDataDlg::IDC_WEIGHT);
            EXPECT_EQ(weight->text(), QStringLiteral("20.0"));
            EXPECT_FALSE(physical->control(CTirePhysicalDataDlg::IDC_MAX_WIDTH)->isEnabled());
            EXPECT_EQ(physical->control<QLineEdit>(CTirePhysicalDataDlg::IDC_MAX_WIDTH)->text(),
                      QStringLiteral("7.68"));
            // Twice the weight must give twice the mass: 40 / 386.4 = 0.10352.
            retype(physical, CTirePhysicalDataDlg::IDC_WEIGHT, QStringLiteral("40"));
            press(physical, kIdOk);
            EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
            // If OK was refused, the dialog is closed here so the test fails instead of waiting in
            // its modal loop.
            if (physical->isVisible())
                physical->reject();
            whenBackIn(dialog, [this, dialog] {
                    // First the dialog's copy is checked, then, after OK, the vehicle's own wheel
                    // at the end of the test.
                    EXPECT_NEAR(dialog->tireCopy().physical.mass, 0.10352f, 1e-5);
                    EXPECT_FLOAT_EQ(dialog->tireCopy().physical.maxWidth, 7.677f);
                    EXPECT_TRUE(called("status Tire Physical Data Dialog"));
                    EXPECT_EQ(shell.statusText(), "Tire Information Dialog");
                    press(dialog, kIdOk);
                });
        });
        // The button is pressed only after the handler above is registered, so the modal dialog it
        // opens finds someone to drive it.
        pressLater(dialog, CTireInfoDlg::IDC_PHYSICAL);
    }));
    EXPECT_NEAR(vehicle->wheels[0][0].tire.physical.mass, 0.10352f, 1e-5);
    EXPECT_FLOAT_EQ(vehicle->wheels[0][0].tire.physical.maxWidth, 7.677f);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(TireDialogsTest, SaveAsIntoTheUserDatabaseThenDeleteIt)
{
    EXPECT_FALSE(inTireDialog("1r", [this](CTireInfoDlg* dialog) {
        whenShown<CTireInfoSaveAs>([this, dialog](CTireInfoSaveAs* saveAs) {
            EXPECT_EQ(saveAs->control<QLineEdit>(CTireInfoSaveAs::IDC_TYPE)->text(), QStringLiteral("Passenger Car"));
            EXPECT_TRUE(saveAs->control<QLineEdit>(CTireInfoSaveAs::IDC_TYPE)->isReadOnly());
            // Only the manufacturer changes, so the new key differs from the generic tire's key in
            // that part alone.
            retype(saveAs, CTireInfoSaveAs::IDC_MANUFACTURER, QStringLiteral("Acme"));
            press(saveAs, kIdOk);
            whenBackIn(dialog, [this, dialog] {
                    // The list joins the manufacturers of both databases, and the tire just saved
                    // becomes the selection.
                    EXPECT_EQ(itemsOf(dialog, CTireInfoDlg::IDC_MANUFACTURER), (QStringList {"Acme", "Generic"}));
                    EXPECT_EQ(dialog->control<QComboBox>(CTireInfoDlg::IDC_MANUFACTURER)->currentText(),
                              QStringLiteral("Acme"));
                    EXPECT_EQ(dialog->control<QComboBox>(CTireInfoDlg::IDC_DATABASE)->currentText(),
                              QStringLiteral("user.DB"));
                    EXPECT_TRUE(dialog->control(CTireInfoDlg::IDC_DELETE)->isEnabled());
                    // Delete asks naming the key of the lists, removes it and closes as Cancel.
                    messages.answerNext(MsgAnswer::Yes);
                    // The answer is queued beforehand because the question comes up while the
                    // button press is still running.
                    press(dialog, CTireInfoDlg::IDC_DELETE);
                    EXPECT_NE(messages.lastText().find("Acme Touring P195/65R15"), std::string::npos)
                        << messages.lastText();
                    if (dialog->isVisible())
                        dialog->reject();
                });
        });
        pressLater(dialog, CTireInfoDlg::IDC_SAVE_AS);
    }));
    // The database is read again from disk: the file must still load, but with no tire left in it.
    UserTireDatabase database;
    ASSERT_EQ(database.load(), UserTireDatabase::Load::Loaded);
    EXPECT_EQ(database.tires()->count(), 0);
    // Saving and deleting a database tire, then leaving without OK, changes neither the wheel nor
    // the case.
    EXPECT_STREQ(vehicle->wheels[0][0].tire.description.manufacturer, "Generic");
    EXPECT_FALSE(called("modified"));
}
