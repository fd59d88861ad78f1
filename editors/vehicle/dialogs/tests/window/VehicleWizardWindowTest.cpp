// The vehicle wizards in the running program, reached as the user reaches them: Add New in
// Vehicle mode, a generic template chosen in the vehicle information dialog, Wizard. A new
// wheelbase typed and left with Tab moves the axles about the centre of gravity; a total weight
// out of range keeps the wizard open with the focus on it; OK lays the vehicle out and shows it.
// Cancelling a wizard of a vehicle being edited leaves it byte for byte as it was.
#include "app/CMainToolBar.h"
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "editors/vehicle/dialogs/CVehWizardDlg.h"
#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "editors/vehicle/dialogs/tests/window/VehicleWindowSupport.h"
#include "kits/scene/SceneKit.h"

#include <cmath>
#include <cstring>

namespace {

using namespace vehiclewindow;
using List = VehicleInfoRules::List;
using S = WizardSymbol;

constexpr uint32_t kTab = 0xff09;

class VehicleWizardWindowTest : public VehicleWindowFixture {
protected:
    Script::Step infoUp(std::function<void(CVeInfoDlg*)> then)
    {
        return {"the vehicle information dialog", [] { return windowUp(shownDialog<CVeInfoDlg>()); },
                [then] { then(shownDialog<CVeInfoDlg>()); }};
    }
    Script::Step wizardUp(std::function<void(CVehWizardDlg*)> then)
    {
        return {"the wizard", [] { return windowUp(shownDialog<CVehWizardDlg>()); },
                [then] { then(shownDialog<CVehWizardDlg>()); }};
    }
    Script::Step give(int id)
    {
        return {"the command", [] { return true; }, [this, id] { ASSERT_TRUE(command(id)); }};
    }
    static QLineEdit* box(S symbol) { return shownDialog<CVehWizardDlg>()->edit(symbol); }
    // A length in program units as its field shows it, and a shown value in program units.
    static QString shown(const char* key, float programValue)
    {
        const ResourceNode* entry = theResources()->findNode(key);
        return vehicledlg::programText(*entry, programValue);
    }
    static float program(const char* key, float shownValue)
    {
        return theResources()->findNode(key)->convert(shownValue, 0);
    }
    // The generic two-axle car template chosen, named, and its Wizard button pressed.
    void chooseTemplate(CVeInfoDlg* d, const QString& name)
    {
        pick(d->combo(List::Type), QString::fromStdString(languageText("PassengerCar")));
        pick(d->combo(List::Model), QStringLiteral("Generic Template"));
        retype(user, d->control<QLineEdit>(CVeInfoDlg::IDC_NAME), name);
    }
};

float axleX(const VehicleNode& v, int axle)
{
    return (v.wheels[axle][0].location.loc[0] + v.wheels[axle][1].location.loc[0]) / 2;
}

}  // namespace

TEST_F(VehicleWizardWindowTest, AGenericCarLaidOutAnewFromTheInformationDialog)
{
    start();
    ASSERT_TRUE(command(cmd::ModeVehicle));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
    messages.clear();
    float frontEnd = 0, rearEnd = 0;
    const QString wheelbaseText = shown("VehWheelbase", 118);
    ASSERT_TRUE(runScript({
        give(cmd::AddNewObject),
        infoUp([&](CVeInfoDlg* d) { chooseTemplate(d, QStringLiteral("Wizard car")); }),
        {"the template chosen",
         [] {
             auto* d = shownDialog<CVeInfoDlg>();
             return d->control<QLineEdit>(CVeInfoDlg::IDC_NAME)->text() == QStringLiteral("Wizard car") &&
                    d->control(CVeInfoDlg::IDC_WIZARD)->isEnabled();
         },
         [this] {
             saveScreenshot(shownDialog<CVeInfoDlg>(), pictureName("vehicle-wizard-template"));
             press(shownDialog<CVeInfoDlg>(), CVeInfoDlg::IDC_WIZARD);
         }},
        wizardUp([&](CVehWizardDlg* w) {
            EXPECT_EQ(w->windowTitle().toStdString(), languageText("VehWizardTitle") + "Wizard car");
                    EXPECT_NEAR(program("VehWheelbase", w->rules().value(S::WB)), 108, 0.01);
            frontEnd = w->rules().value(S::A) + w->rules().value(S::Of);
            rearEnd = w->rules().value(S::Bcg) + w->rules().value(S::Or);
            saveScreenshot(w, pictureName("vehicle-wizard"));
            retype(user, box(S::WB), wheelbaseText);
        }),
        {"the wheelbase typed", [&] { return box(S::WB)->text() == wheelbaseText; },
         [this] {
             user.typeKey(box(S::WB), kTab);
             user.sync();
         }},
        {"the wheelbase left", [] { return QApplication::focusWidget() != box(S::WB); },
         [&] {
             const VehicleWizardRules& rules = shownDialog<CVehWizardDlg>()->rules();
             EXPECT_EQ(box(S::WB)->text(), wheelbaseText);
             const float step = 0.0011f * 3;  // three values each rounded to three decimals
             EXPECT_NEAR(rules.value(S::A) - rules.value(S::Bcg), rules.value(S::WB), step);
             EXPECT_NEAR(rules.value(S::A) + rules.value(S::Of), frontEnd, step);
             EXPECT_NEAR(rules.value(S::Bcg) + rules.value(S::Or), rearEnd, step);
             retype(user, box(S::W), QStringLiteral("0"));
         }},
        {"no weight typed", [] { return box(S::W)->text() == QStringLiteral("0"); },
         [this] { press(shownDialog<CVehWizardDlg>(), kIdOk); }},
        {"the range message", [this] { return !messages.shown().empty(); },
         [this] {
             EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
             ASSERT_NE(shownDialog<CVehWizardDlg>(), nullptr);
             EXPECT_EQ(QApplication::focusWidget(), box(S::W));
             // Every value stays a number: the split of no weight keeps the loads shown.
             for (float value : shownDialog<CVehWizardDlg>()->rules().values().v)
                 EXPECT_TRUE(std::isfinite(value));
             retype(user, box(S::W), QStringLiteral("3300"));
         }},
        {"the weight typed again", [] { return box(S::W)->text() == QStringLiteral("3300"); },
         [this] { press(shownDialog<CVehWizardDlg>(), kIdOk); }},
        {"both dialogs closed", [] { return !shownDialog<CVehWizardDlg>() && !shownDialog<CVeInfoDlg>(); }, [] {}},
    }));
    ASSERT_EQ(vehicles().count(), 1) << messages.lastText();
    VehicleNode* added = vehicles().vehicleAt(0);
    EXPECT_EQ(added->getName(), "Wizard car");
    EXPECT_EQ(added->info.NumAxles, 2);
    EXPECT_NEAR(axleX(*added, 0) - axleX(*added, 1), 118, 0.1);
    EXPECT_NEAR(added->cgToFront.length - added->cgToRear.length, program("OverallLength", frontEnd - rearEnd), 0.1);
    const float gravity = document().getGravity();
    EXPECT_NEAR(added->inertialData.mass * gravity, 3300, 0.5);
    EXPECT_FLOAT_EQ(added->inertialData.weight, gravity * added->inertialData.mass);
    ASSERT_EQ(running->view()->objectSceneKit()->numChildren(), 1);
    EXPECT_EQ(running->view()->objectSceneKit()->child(0), reinterpret_cast<SoNode*>(added->kit.get()));
    running->settledPicture(pictureName("vehicle-wizard-laid-out").toStdString());

    // The wizard of the vehicle being edited, cancelled: the vehicle stays as it was.
    messages.clear();
    const VeInfo info = added->info;
    VeWheelInfo wheels[3][2];
    std::memcpy(wheels, added->wheels, sizeof wheels);
    const VeInertialData inertial = added->inertialData;
    ASSERT_TRUE(runScript({
        give(cmd::ObjectInfo),
        infoUp([this](CVeInfoDlg* d) {
            pick(d->combo(List::Axles), QStringLiteral("Three"));
        }),
        {"three axles chosen", [] { return shownDialog<CVeInfoDlg>()->combo(List::Axles)->currentIndex() == 2; },
         [this] {
             // A three-axle layout of a two-axle template offers no wizard.
             EXPECT_FALSE(shownDialog<CVeInfoDlg>()->control(CVeInfoDlg::IDC_WIZARD)->isEnabled());
             pick(shownDialog<CVeInfoDlg>()->combo(List::Axles), QStringLiteral("Two"));
         }},
        {"two axles again", [] { return shownDialog<CVeInfoDlg>()->control(CVeInfoDlg::IDC_WIZARD)->isEnabled(); },
         [this] { press(shownDialog<CVeInfoDlg>(), CVeInfoDlg::IDC_WIZARD); }},
        wizardUp([this](CVehWizardDlg* w) {
            EXPECT_NEAR(program("VehWheelbase", w->rules().value(S::WB)), 118, 0.1);
            retype(user, box(S::L), shown("OverallLength", 250));
        }),
        {"a length typed", [this] { return box(S::L)->text() == shown("OverallLength", 250); },
         [this] { press(shownDialog<CVehWizardDlg>(), kIdCancel); }},
        // Without a window manager nothing hands the activation back to the dialog below.
        {"the wizard closed", [] { return !shownDialog<CVehWizardDlg>() && shownDialog<CVeInfoDlg>(); },
         [] { shownDialog<CVeInfoDlg>()->activateWindow(); }},
        {"the information dialog active again", [] { return windowUp(shownDialog<CVeInfoDlg>()); },
         [this] { press(shownDialog<CVeInfoDlg>(), kIdCancel); }},
        {"the information closed", [] { return !shownDialog<CVeInfoDlg>(); }, [] {}},
    }));
    EXPECT_EQ(std::memcmp(&added->info, &info, sizeof info), 0);
    EXPECT_EQ(std::memcmp(added->wheels, wheels, sizeof wheels), 0);
    EXPECT_EQ(std::memcmp(&added->inertialData, &inertial, sizeof inertial), 0);
}

// A car laid out by the wizard in the sample case and put in its event: the method receives the
// rebuilt wheels, extents, connection points and inertial record (the weight g times the mass);
// saved, opened and saved again, the case keeps its bytes and the vehicle its records.
TEST_F(VehicleWizardWindowTest, TheLaidOutCarIsSentToTheMethodAndSavedByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheSampleVehicle());
    messages.clear();
    const QString wheelbaseText = shown("VehWheelbase", 112);
    ASSERT_TRUE(runScript({
        give(cmd::AddNewObject),
        infoUp([&](CVeInfoDlg* d) { chooseTemplate(d, QStringLiteral("Laid out")); }),
        {"the template chosen",
         [] {
             auto* d = shownDialog<CVeInfoDlg>();
             return d->control<QLineEdit>(CVeInfoDlg::IDC_NAME)->text() == QStringLiteral("Laid out") &&
                    d->control(CVeInfoDlg::IDC_WIZARD)->isEnabled();
         },
         [this] { press(shownDialog<CVeInfoDlg>(), CVeInfoDlg::IDC_WIZARD); }},
        wizardUp([&](CVehWizardDlg*) { retype(user, box(S::WB), wheelbaseText); }),
        {"the wheelbase typed", [&] { return box(S::WB)->text() == wheelbaseText; },
         [this] {
             user.typeKey(box(S::WB), kTab);
             user.sync();
         }},
        {"the wheelbase left", [] { return QApplication::focusWidget() != box(S::WB); },
         [this] { press(shownDialog<CVehWizardDlg>(), kIdOk); }},
        {"both dialogs closed", [] { return !shownDialog<CVehWizardDlg>() && !shownDialog<CVeInfoDlg>(); }, [] {}},
    }));
    VehicleNode* laidOut = nullptr;
    for (int32_t i = 0; i < vehicles().count(); ++i)
        if (vehicles().vehicleAt(i)->getName() == "Laid out")
            laidOut = vehicles().vehicleAt(i);
    ASSERT_NE(laidOut, nullptr) << messages.lastText();
    EXPECT_NEAR(axleX(*laidOut, 0) - axleX(*laidOut, 1), 112, 0.1);
    EXPECT_FLOAT_EQ(laidOut->inertialData.weight, document().getGravity() * laidOut->inertialData.mass);
    // The sample event drives the laid-out car in place of its first vehicle.
    const int32_t laidOutId = laidOut->id();
    event->replaceVehicleId(id, laidOutId);
    document().setModified(1);

    std::vector<standin::ReceivedMessage> received;
    ASSERT_TRUE(runWithRecordLog(event, received));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_INERTIA, laidOut->inertialData));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CG_TO_FRONT, laidOut->cgToFront));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CG_TO_REAR, laidOut->cgToRear));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CG_TO_RIGHT, laidOut->cgToRightSide));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CG_TO_LEFT, laidOut->cgToLeftSide));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CONNECTS, laidOut->connection));
    for (int axle = 0; axle < 2; ++axle)
        EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_WHEEL_INFO, laidOut->wheels[axle])) << "axle " << axle;

    const VeInertialData inertial = laidOut->inertialData;
    VeWheelInfo wheels[3][2];
    std::memcpy(wheels, laidOut->wheels, sizeof wheels);
    const CGToFront front = laidOut->cgToFront;
    const CGToRear rear = laidOut->cgToRear;
    const std::string firstPath = environment.file("laid-out.qel");
    const std::string secondPath = environment.file("laid-out-again.qel");
    ASSERT_TRUE(saveCaseAs(firstPath, "Laid out"));
    ASSERT_TRUE(openCase(firstPath, [&] { return vehicles().findVehicle(laidOutId) != nullptr; }));
    const VehicleNode* reread = vehicles().findVehicle(laidOutId);
    EXPECT_EQ(std::memcmp(&reread->inertialData, &inertial, sizeof inertial), 0);
    EXPECT_EQ(std::memcmp(reread->wheels, wheels, sizeof wheels), 0);
    EXPECT_EQ(std::memcmp(&reread->cgToFront, &front, sizeof front), 0);
    EXPECT_EQ(std::memcmp(&reread->cgToRear, &rear, sizeof rear), 0);
    ASSERT_TRUE(saveCaseAs(secondPath, "Laid out"));
    EXPECT_TRUE(apptest::fileBytes(firstPath) == apptest::fileBytes(secondPath)) << "the reopened case saves the same bytes";
}
