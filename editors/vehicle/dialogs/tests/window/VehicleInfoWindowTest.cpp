// The vehicle information dialog in the running program, opened from Add New and Information in
// Vehicle mode and driven with clicks and keys through the X server: a new three-axle pickup
// reaches the view, Cancel adds nothing, a name too long keeps the dialog open; the vehicle of an
// event renamed and given a third axle reaches the calculation method and the case file.
#include "app/CMainToolBar.h"
#include "calc/PhysicsProcess.h"
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "editors/vehicle/dialogs/tests/window/VehicleWindowSupport.h"
#include "kits/scene/SceneKit.h"
#include "methods/StandInRecordLog.h"
#include "model/records/MessageType.h"

#include <cstddef>
#include <cstring>
#include <filesystem>

namespace {

using namespace vehiclewindow;
using List = VehicleInfoRules::List;

// Test fixture whose helpers build the steps of a script: each step has a name for the wait, a
// condition to wait for and an action to run once it holds. The helpers look the dialog up afresh
// in both parts, so no dialog pointer is carried from one step to the next.
class VehicleInfoWindowTest : public VehicleWindowFixture {
protected:
    // The callback is copied into the step, but whatever it captures by reference must stay alive
    // until runScript returns.
    Script::Step dialogUp(std::function<void(CVeInfoDlg*)> then)
    {
        return {"the vehicle information dialog", [] { return windowUp(shownDialog<CVeInfoDlg>()); },
                [then] { then(shownDialog<CVeInfoDlg>()); }};
    }
    // A pure wait with an empty action. Put last in a script, it makes the checks after runScript
    // see the state the closed dialog left behind.
    Script::Step dialogClosed()
    {
        return {"the dialog closed", [] { return shownDialog<CVeInfoDlg>() == nullptr; }, [] {}};
    }
    // The condition holds at once, so the command goes out without waiting. The ASSERT leaves only
    // the lambda: a refused command is recorded as a failure here and does not itself return from
    // the test.
    Script::Step give(int id)
    {
        return {"the command", [] { return true; }, [this, id] { ASSERT_TRUE(command(id)); }};
    }
    QLineEdit* name(CVeInfoDlg* d) const { return d->control<QLineEdit>(CVeInfoDlg::IDC_NAME); }
};

}  // namespace

TEST_F(VehicleInfoWindowTest, AddNewPickupWithThreeAxlesReachesTheView)
{
    start();
    ASSERT_TRUE(command(cmd::ModeVehicle));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
    std::string status;
    ASSERT_TRUE(runScript({
        give(cmd::AddNewObject),
        dialogUp([&](CVeInfoDlg* d) {
            // Read while the dialog is up and compared after the script has ended.
            status = running->frame()->getStatusText();
            pick(d->combo(List::Type), QStringLiteral("Pickup"));
            retype(user, name(d), QStringLiteral("Striking pickup"));
            // The axle count is set before the drive, because the drive choice below names axle 3.
            pick(d->combo(List::Axles), QStringLiteral("Three"));
            pick(d->combo(List::Drive), QStringLiteral("Axles 2 and 3"));
            saveScreenshot(d, pictureName("vehicle-information"));
        }),
        {"the choices shown", [this] {
             // Keys and clicks arrive through the X server, so OK is pressed only after both the
             // drive list and the name box show what was entered. Pressing earlier could store a
             // half-typed name.
             auto* d = shownDialog<CVeInfoDlg>();
             return d->combo(List::Drive)->currentText() == QStringLiteral("Axles 2 and 3") &&
                    name(d)->text() == QStringLiteral("Striking pickup");
         },
         [this] { press(shownDialog<CVeInfoDlg>(), kIdOk); }},
        dialogClosed(),
    }));
    EXPECT_EQ(status, "Vehicle Information Dialog");
    ASSERT_EQ(vehicles().count(), 1) << messages.lastText();
    VehicleNode* added = vehicles().vehicleAt(0);
    EXPECT_EQ(added->getName(), "Striking pickup");
    // The record keeps codes, not the texts picked: "Pickup" is stored as type 1, "Three" as 3
    // axles and "Axles 2 and 3" as drive code 5.
    EXPECT_EQ(added->info.description.Type, 1);
    EXPECT_EQ(added->info.NumAxles, 3);
    EXPECT_EQ(added->info.DriveAxle, 5);
    ASSERT_EQ(running->view()->objectSceneKit()->numChildren(), 1);
    // Only the addresses are compared: the one child of the object scene must be the very kit the
    // new vehicle owns.
    EXPECT_EQ(running->view()->objectSceneKit()->child(0), reinterpret_cast<SoNode*>(added->kit.get()));
    EXPECT_EQ(running->frame()->toolBar()->objectCombo()->currentText(), QStringLiteral("Striking pickup"));
    EXPECT_EQ(document().modified(), 1);
    running->settledPicture(pictureName("vehicle-added").toStdString());

    // Cancel adds nothing.
    ASSERT_TRUE(runScript({give(cmd::AddNewObject),
                           dialogUp([this](CVeInfoDlg* d) { press(d, kIdCancel); }), dialogClosed()}));
    EXPECT_EQ(vehicles().count(), 1);

    // A name of 31 characters: the message, the dialog open, the focus in the name box.
    ASSERT_TRUE(runScript({
        give(cmd::AddNewObject),
        dialogUp([this](CVeInfoDlg* d) {
            // The next step waits until the box holds all 31 characters, so the refusal has to
            // come from OK and not from the box cutting the text short.
            retype(user, name(d), QString(31, QLatin1Char('n')));
        }),
        {"the long name typed", [this] { return name(shownDialog<CVeInfoDlg>())->text().size() == 31; },
         [this] { press(shownDialog<CVeInfoDlg>(), kIdOk); }},
        {"the message", [this] { return !messages.shown().empty(); },
         [this] {
             auto* d = shownDialog<CVeInfoDlg>();
             // A dialog still found after OK shows that the refusal did not close it. The Cancel
             // below is then needed, or the closing wait would never be met.
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(messages.lastText(), languageText("ErVehicleNameTooLong"));
             EXPECT_EQ(QApplication::focusWidget(), name(d));
             press(d, kIdCancel);
         }},
        dialogClosed(),
    }));
    EXPECT_EQ(vehicles().count(), 1);
}

// Follows one vehicle by its id through the locked dialog, the edit, the calculation run and a
// save, reopen and save again.
TEST_F(VehicleInfoWindowTest, AnEventsVehicleRenamedWithAThirdAxleReachesTheMethodAndTheCaseFile)
{
    // A copy of the sample case: the test saves it.
    const std::string sample = environment.file("crossing.qel");
    std::filesystem::copy_file(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel", sample);
    start({sample});
    CalcNode* event = events() ? events()->getCurrentNode() : nullptr;
    ASSERT_NE(event, nullptr);
    ASSERT_GE(event->info.numVehicles, 1);
    // The id, not the node pointer, identifies the vehicle from here on; it is what finds the
    // vehicle again after the edit and after the case is reopened.
    const int32_t id = event->info.vehicleIds[0];
    VehicleNode* vehicle = vehicles().findVehicle(id);
    ASSERT_NE(vehicle, nullptr);
    // The sample must start with two axles, otherwise choosing three would prove no change.
    ASSERT_EQ(vehicle->info.NumAxles, 2);
    ASSERT_TRUE(command(cmd::ModeVehicle));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
    QComboBox* objects = running->frame()->toolBar()->objectCombo();
    pick(objects, QString::fromStdString(vehicle->getName()));

    // While a calculated event uses it, only its name may change.
    event->calculated = 1;
    ASSERT_TRUE(runScript({
        give(cmd::ObjectInfo),
        dialogUp([this](CVeInfoDlg* d) {
            // Goes through every list by its number, which is printed if that list is wrongly
            // enabled.
            for (int l = 0; l < VehicleInfoRules::ListCount; ++l)
                EXPECT_FALSE(d->combo(static_cast<List>(l))->isEnabled()) << l;
            EXPECT_FALSE(d->control(CVeInfoDlg::IDC_WIZARD)->isEnabled());
            EXPECT_TRUE(name(d)->isEnabled());
            saveScreenshot(d, pictureName("vehicle-information-calculated"));
            press(d, kIdCancel);
        }),
        dialogClosed(),
    }));
    // The flag was set by hand; it is cleared again so that the next dialog lets the axles be
    // changed.
    event->calculated = 0;

    ASSERT_TRUE(runScript({
        give(cmd::ObjectInfo),
        dialogUp([this](CVeInfoDlg* d) {
            EXPECT_TRUE(d->combo(List::Axles)->isEnabled());
            retype(user, name(d), QStringLiteral("Three-axle striker"));
            pick(d->combo(List::Axles), QStringLiteral("Three"));
        }),
        {"the choices shown", [this] {
             auto* d = shownDialog<CVeInfoDlg>();
             return d->combo(List::Axles)->currentText() == QStringLiteral("Three") &&
                    name(d)->text() == QStringLiteral("Three-axle striker");
         },
         [this] { press(shownDialog<CVeInfoDlg>(), kIdOk); }},
        dialogClosed(),
    }));
    vehicle = vehicles().findVehicle(id);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->getName(), "Three-axle striker");
    EXPECT_EQ(vehicle->info.NumAxles, 3);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyVehicleInfo"));

    // The run: the method receives the vehicle's information with the new name and three axles.
    std::vector<standin::ReceivedMessage> log;
    ASSERT_TRUE(runWithRecordLog(event, log));
    bool received = false;
    for (const auto& bytes : standin::messagesOfType(log, int(MessageType::VEHICLE_INFO))) {
        int32_t sentId = 0, axles = 0;
        // A message is a 4-byte vehicle id followed by the VeInfo record. The size is checked
        // first because the reads below go to offsets inside that record.
        ASSERT_GE(bytes.size(), 4 + sizeof(VeInfo));
        std::memcpy(&sentId, bytes.data(), 4);
        // Records of the event's other vehicles are passed over; the flag checked after the loop
        // catches the case where none carried this id.
        if (sentId != id)
            continue;
        received = true;
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4 + offsetof(VeInfo, name)), "Three-axle striker");
        std::memcpy(&axles, bytes.data() + 4 + offsetof(VeInfo, NumAxles), 4);
        EXPECT_EQ(axles, 3);
    }
    EXPECT_TRUE(received);

    // Saved, opened again and saved again: the same bytes.
    const std::string firstPath = environment.file("vehicle-info.qel");
    const std::string secondPath = environment.file("vehicle-info-again.qel");
    // Stands in for the Save As dialog: it fills in the path and title and returns true as an
    // accepted choice. It holds firstPath by reference.
    running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
        choice.path = firstPath;
        choice.caseTitle = "Vehicle information";
        return true;
    };
    running->frame()->action(cmd::FileSaveAs)->trigger();
    ASSERT_TRUE(pumpUntil(pump, [&] { return document().modified() == 0 && std::filesystem::exists(firstPath); }));
    running->view()->openDialog = [&](const std::string&, std::string& path) {
        path = firstPath;
        return true;
    };
    // Taken before the open, since the old case already has this vehicle and is unmodified.
    // Without the change of generation the wait below would be met at once, by the case still
    // loaded.
    const uint64_t generation = document().caseGeneration();
    running->frame()->action(cmd::FileOpen)->trigger();
    ASSERT_TRUE(pumpUntil(pump, [&] {
        return document().caseGeneration() != generation && vehicles().findVehicle(id) && document().modified() == 0;
    }));
    EXPECT_EQ(vehicles().findVehicle(id)->info.NumAxles, 3);
    // Only the path differs from the first save; the title is the same, so it cannot make the two
    // files differ.
    running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
        choice.path = secondPath;
        choice.caseTitle = "Vehicle information";
        return true;
    };
    running->frame()->action(cmd::FileSaveAs)->trigger();
    ASSERT_TRUE(pumpUntil(pump, [&] { return std::filesystem::exists(secondPath); }));
    EXPECT_TRUE(apptest::fileBytes(firstPath) == apptest::fileBytes(secondPath)) << "the reopened case saves the same bytes";
    // Any value of the variable keeps both files, even an empty one. The copies are made after a
    // failed comparison too, since EXPECT does not end the test.
    if (getenv("VELDRA_KEEP_CASES")) {
        std::filesystem::copy_file(firstPath, "/tmp/vehinfo-first.qel", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(secondPath, "/tmp/vehinfo-second.qel", std::filesystem::copy_options::overwrite_existing);
    }
}
