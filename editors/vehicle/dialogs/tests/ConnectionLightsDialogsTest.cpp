// The inter-vehicle connection dialogs and the lights dialog on the offscreen platform, opened
// through the layer over a fake shell (U.S. display units): what they show, what OK and Cancel
// leave in the vehicle, the refusals with the focus on the refused box; the light test's global
// field and the change stamp.
#include "app/api/tests/FakeShellServices.h"
#include "editors/vehicle/dialogs/CInterVehicleConnectionDlg3D.h"
#include "editors/vehicle/dialogs/CVehCGDlg.h"
#include "editors/vehicle/dialogs/VehLightsDlg.h"
#include "editors/vehicle/dialogs/VehicleEditorLayer.h"
#include "editors/vehicle/tests/VehicleEditorTestSupport.h"
#include "foundation/MessageBox.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/scene/GlobalFields.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/SoDB.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using ConnDlg = CInterVehicleConnectionDlg3D;
using PropsDlg = VehConnectionPropertiesDlg;

// Queues the action for a dialog that does not exist yet. The opening call blocks in the dialog's
// own event loop, so a timer running in that loop has to do the test's work. While the active
// modal window is absent, hidden or of another type, the poll just waits. Queue it before the call
// or click that opens the dialog. The action is captured by value, since it runs after this
// function has returned.
template <typename T>
void connectionDialogUp(std::function<void(T*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the action runs, because the action may open another modal dialog whose
        // event loop would fire this timer again and run the action a second time.
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

// Sends real key events instead of calling setText, which does not emit textEdited and clears the
// box's modified flag. Code that tells typed boxes from untouched ones therefore sees this as a
// user's edit.
void retypeConnectionBox(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// A missing button fails the test, but ASSERT leaves just this helper and the caller goes on.
// Clicking a disabled button does nothing. When the click opens a modal dialog, it returns after
// that dialog has closed, so the next line of a test can already look at the result.
void pressConnectionButton(QWidget* dialog, int id)
{
    auto* button = findControl<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// The id must belong to a line edit of the dialog, as the found pointer is used directly. Trimming
// keeps padding in the shown number out of the comparison.
QString boxText(QWidget* dialog, int id)
{
    return findControl<QLineEdit>(dialog, id)->text().trimmed();
}

// Gives each test a fresh case with one current vehicle, "Tractor", carrying a head light (type 1)
// and a tail light (type 5). Dialogs are reached through the registry, so the layer's own handling
// is tested along with them.
class ConnectionLightsDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Open Inventor has to be initialised before global fields can be created, and
        // testingField() reads one of those fields later.
        SoDB::init();
        createGlobalFields();
        auto car = std::make_unique<VehicleNode>(false);
        car->setName("Tractor");
        car->info.NumAxles = 2;
        for (int i = 0; i < 2; ++i) {
            VeLight light;
            light.inUse = 1;
            std::snprintf(light.nodeName, sizeof light.nodeName, "QEL_LIGHT_%s", i == 0 ? "HeadLeft" : "TailRight");
            std::snprintf(light.description, sizeof light.description, "%s", i == 0 ? "Head" : "Tail");
            light.lightType = i == 0 ? 1 : 5;
            // In radians: 0.1 is 5.73 degrees, which the lights test expects to see as "5.7" in
            // the azimuth box.
            light.direction[0] = 0.1f;
            car->lights.entries.push_back(light);
        }
        // Taken before the move, which hands ownership to the manager. The pointer is borrowed and
        // valid while the manager keeps the vehicle.
        vehicle = car.get();
        vehicles.setCurrentId(vehicles.addNode(std::move(car)));
        shell.vehicles = &vehicles;
        shell.caseGravity = 386.4f;
        shell.registry.add(std::make_unique<VehicleEditorLayer>(shell));
    }
    // Blocks until the dialog ends, so the action must be queued beforehand and must itself close
    // the dialog with OK or Cancel. The result is true after OK.
    bool connections()
    {
        return shell.registry.ask(&InterVehicleConnectionDialog::interVehicleConnection, nullptr, vehicle->connection);
    }
    // The vehicle menu's Lights button, then the action in the lights dialog.
    bool lights(std::function<void(VehLightsDlg*)> action)
    {
        // Both polls are queued before the menu opens. The second one ignores the menu, because
        // the cast to VehLightsDlg gives null, and waits until the button has brought up the
        // lights dialog.
        connectionDialogUp<CVehCGDlg>([](CVehCGDlg* menu) { pressConnectionButton(menu, 3); });
        connectionDialogUp<VehLightsDlg>(action);
        // Cleared so that a "modified" left by an earlier call in the same test is not taken for
        // this one's result.
        shell.calls.clear();
        shell.registry.ask(&VehicleCGDialog::vehicleCG, nullptr, std::string("cg_sprung"));
        return std::find(shell.calls.begin(), shell.calls.end(), "modified") != shell.calls.end();
    }
    // Gives -1 when the field does not exist, which keeps a missing field apart from a test that
    // is switched off (0).
    static int testingField()
    {
        SoSFInt32* field = globalIntField("vehicleModeTestingLights");
        return field ? field->getValue() : -1;
    }

    vehicleeditortest::ShippedTexts language;
    MessageRecorder messages;
    VehicleManager vehicles;
    VehicleNode* vehicle = nullptr;
    // Declared after the vehicles, so it is destroyed before them: it points to the manager, and
    // its registry owns the layer that refers back to the shell.
    apitest::FakeShellServices shell;
};

}  // namespace

TEST_F(ConnectionLightsDialogsTest, PropertiesShowTheDefaultsAndReachTheVehicleOnlyWithTheConnectionsOk)
{
    const VeConnection before = vehicle->connection;
    connectionDialogUp<ConnDlg>([this](ConnDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Inter - Vehicle Connections : Tractor"));
        EXPECT_EQ(findControl<QComboBox>(d, ConnDlg::IDC_REAR_TYPE)->currentText(), QStringLiteral("None"));
        EXPECT_FALSE(d->box(1, 0)->isEnabled());
        EXPECT_FALSE(findControl<QWidget>(d, ConnDlg::IDC_PROPERTIES)->isEnabled());
        // Queued now but idle until the Properties button is pressed further down, when the
        // properties dialog becomes the active modal window.
        connectionDialogUp<PropsDlg>([](PropsDlg* p) {
            EXPECT_EQ(p->windowTitle(), QStringLiteral("Connection Properties : Tractor"));
            EXPECT_EQ(boxText(p, 3926), QStringLiteral("100000.0"));   // ft*lb/deg
            EXPECT_EQ(boxText(p, 3922), QStringLiteral("1000000.0"));  // ft*lb
            EXPECT_EQ(boxText(p, PropsDlg::IDC_PITCH), QStringLiteral("20.0"));
            EXPECT_EQ(boxText(p, PropsDlg::IDC_YAW), QStringLiteral("90.0"));
            EXPECT_EQ(findControl<QLabel>(p, 3919)->text().remove('&'), QStringLiteral("Friction :"));
            retypeConnectionBox(p->box(3917), QStringLiteral("6"));
            pressConnectionButton(p, kIdOk);
        });
        // The Properties button of a rear connection that is not none.
        auto* rear = findControl<QComboBox>(d, ConnDlg::IDC_REAR_TYPE);
        // setCurrentIndex does not emit activated, which Qt sends for a user's choice, so the
        // signal is emitted by hand. The list position is not the stored code: position 2 ends up
        // as rearType 6.
        rear->setCurrentIndex(2);
        Q_EMIT rear->activated(2);
        ASSERT_TRUE(findControl<QWidget>(d, ConnDlg::IDC_PROPERTIES)->isEnabled());
        pressConnectionButton(d, ConnDlg::IDC_PROPERTIES);
        // The properties dialog's OK reaches the connection dialog's working copy. The Cancel that
        // follows must drop it again, which the byte comparison with the earlier record proves.
        EXPECT_FLOAT_EQ(d->working().radius, 6);
        pressConnectionButton(d, kIdCancel);
    });
    EXPECT_FALSE(connections());
    EXPECT_EQ(std::memcmp(&vehicle->connection, &before, sizeof before), 0);

    // The same with OK: the properties and the type reach the vehicle.
    connectionDialogUp<ConnDlg>([](ConnDlg* d) {
        connectionDialogUp<PropsDlg>([](PropsDlg* p) {
            retypeConnectionBox(p->box(3917), QStringLiteral("6"));
            pressConnectionButton(p, kIdOk);
        });
        auto* rear = findControl<QComboBox>(d, ConnDlg::IDC_REAR_TYPE);
        rear->setCurrentIndex(2);
        Q_EMIT rear->activated(2);
        pressConnectionButton(d, ConnDlg::IDC_PROPERTIES);
        pressConnectionButton(d, kIdOk);
    });
    EXPECT_TRUE(connections());
    EXPECT_FLOAT_EQ(vehicle->connection.radius, 6);
    EXPECT_EQ(vehicle->connection.rearType, 6);
    EXPECT_FLOAT_EQ(vehicle->connection.angularStiffness, before.angularStiffness);
}

// Type 9 has no entry in the list, so nothing is selected, yet it is not "none" and the front
// point stays editable. As no entry is chosen, OK must write the 9 back unchanged.
TEST_F(ConnectionLightsDialogsTest, PointsAreCheckedAndATypeOutsideItsListIsKept)
{
    vehicle->connection.frontType = 9;
    connectionDialogUp<ConnDlg>([this](ConnDlg* d) {
        EXPECT_EQ(findControl<QComboBox>(d, ConnDlg::IDC_FRONT_TYPE)->currentIndex(), -1);
        EXPECT_TRUE(d->box(0, 0)->isEnabled());
        // The rear connection is none: its point is disabled, kept and written as it was.
        EXPECT_FALSE(d->box(1, 1)->isEnabled());
        // 900 ft is refused: the dialog stays open with the focus on this box. The -2 typed next
        // is accepted and stored in inches, -2 x 12 = -24.
        retypeConnectionBox(d->box(0, 1), QStringLiteral("900"));
        pressConnectionButton(d, kIdOk);
        EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
        EXPECT_EQ(d->focusWidget(), d->box(0, 1));
        EXPECT_TRUE(d->isVisible());
        retypeConnectionBox(d->box(0, 1), QStringLiteral("-2"));
        pressConnectionButton(d, kIdOk);
    });
    ASSERT_TRUE(connections());
    EXPECT_EQ(vehicle->connection.frontType, 9);
    EXPECT_EQ(vehicle->connection.rearType, 0);
    EXPECT_FLOAT_EQ(vehicle->connection.frontPoint[1], -24);
    EXPECT_FLOAT_EQ(vehicle->connection.rearPoint[1], 150);
    EXPECT_FLOAT_EQ(vehicle->connection.rearPoint[0], 100);
}

// A connection of type none: its disabled point (here the record's own 100, 150, 200 in, far off
// the usual range) neither warns nor blocks the OK, and is kept; a point in use is checked.
TEST_F(ConnectionLightsDialogsTest, ADisabledPointNeitherWarnsNorBlocksTheOk)
{
    // The front connection is none and keeps its far-off point, while the rear one is in use and
    // gets a plausible point. A message could then come only from checking the disabled front
    // boxes.
    vehicle->connection.frontType = 0;
    vehicle->connection.rearType = 5;
    const float ball[3] = {-110, 0, 5.8f};
    std::memcpy(vehicle->connection.rearPoint, ball, sizeof ball);
    connectionDialogUp<ConnDlg>([](ConnDlg* d) {
        EXPECT_FALSE(d->box(0, 1)->isEnabled());
        EXPECT_TRUE(d->box(1, 1)->isEnabled());
        pressConnectionButton(d, kIdOk);
    });
    ASSERT_TRUE(connections());
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    EXPECT_FLOAT_EQ(vehicle->connection.frontPoint[1], 150);
    EXPECT_FLOAT_EQ(vehicle->connection.frontPoint[2], 200);
    EXPECT_FLOAT_EQ(vehicle->connection.rearPoint[0], -110);

    // The same point once its connection is chosen is checked: the usual range warns.
    messages.clear();
    connectionDialogUp<ConnDlg>([](ConnDlg* d) {
        auto* front = findControl<QComboBox>(d, ConnDlg::IDC_FRONT_TYPE);
        front->setCurrentIndex(1);
        QMetaObject::invokeMethod(front, "activated", Q_ARG(int, 1));
        EXPECT_TRUE(d->box(0, 1)->isEnabled());
        pressConnectionButton(d, kIdOk);
    });
    // The range message here is a warning, not a refusal: OK still ends the dialog with true and
    // the new type is stored, unlike the 900 ft of the previous test.
    ASSERT_TRUE(connections());
    EXPECT_FALSE(messages.texts().empty());
    EXPECT_EQ(vehicle->connection.frontType, 1);
}

// With this basis the boxes show points shifted by the vehicle's offset and rounded. Converting
// the shown text back would alter the stored floats slightly, so a box nobody typed in must leave
// its value exactly as it was.
TEST_F(ConnectionLightsDialogsTest, TheTotalMassBasisLeavesThePointsAsTheyWere)
{
    language.configuration.totalMassDimensions = 1;
    vehicle->inertialData.mass = 9.7f;
    for (int axle = 0; axle < 2; ++axle)
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& w = vehicle->wheels[axle][side];
            // Uneven on purpose: the sums over the four wheels are -24.8, 4 and 42.8 in, so equal
            // wheel masses do not cancel out on any axis.
            w.location.loc[0] = axle == 0 ? 51.3f : -63.7f;
            w.location.loc[1] = side == 0 ? 31 : -29;
            w.location.loc[2] = 10.7f;
            w.tire.physical.mass = 0.13f;
        }
    vehicle->connection.frontType = 1;
    vehicle->connection.rearType = 5;
    vehicle->connection.frontPoint[0] = 101.234f;
    vehicle->connection.rearPoint[2] = 7.777f;
    const VeConnection before = vehicle->connection;
    // Without an offset the comparison below would prove nothing about the basis, so the test
    // stops here if the setup gives none.
    ASSERT_FALSE(BasisOffset::ofVehicle(*vehicle, 386.4f).none());
    connectionDialogUp<ConnDlg>([](ConnDlg* d) { pressConnectionButton(d, kIdOk); });
    ASSERT_TRUE(connections());
    EXPECT_EQ(std::memcmp(&vehicle->connection, &before, sizeof before), 0);
}

TEST_F(ConnectionLightsDialogsTest, LightsTypesStampTestFieldAndNames)
{
    const int32_t stamp = vehicle->lights.changeStamp;
    ASSERT_TRUE(lights([this](VehLightsDlg* d) {
        auto* list = findControl<QListWidget>(d, VehLightsDlg::IDC_LIST);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("HeadLeft"));
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_TRUE(d->edit(VehicleLightRules::Azimuth)->isEnabled());
        EXPECT_EQ(d->edit(VehicleLightRules::Azimuth)->text(), QStringLiteral("5.7"));
        // Test switches the lights on; a failing value says so and is not stored.
        retypeConnectionBox(d->edit(VehicleLightRules::Intensity), QStringLiteral("3"));
        // The test comes on even though the intensity of 3 is out of range. The message appears
        // and the working copy keeps its intensity of 1.
        pressConnectionButton(d, VehLightsDlg::IDC_TEST);
        EXPECT_EQ(testingField(), 1);
        EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
        EXPECT_FLOAT_EQ(d->rules().working().entries[0].intensity, 1);
        // The light cannot be left while the value fails.
        list->setCurrentRow(1);
        EXPECT_EQ(list->currentRow(), 0);
        retypeConnectionBox(d->edit(VehicleLightRules::Intensity), QStringLiteral("0.5"));
        auto* type = findControl<QComboBox>(d, VehLightsDlg::IDC_TYPE);
        type->setCurrentIndex(2);
        Q_EMIT type->activated(2);
        list->setCurrentRow(1);
        EXPECT_EQ(list->currentRow(), 1);
        // A tail light: direction disabled, its values kept.
        EXPECT_FALSE(d->edit(VehicleLightRules::Azimuth)->isEnabled());
        retypeConnectionBox(findControl<QLineEdit>(d, VehLightsDlg::IDC_NAME), QString(40, 'T'));
        type->setCurrentIndex(6);
        Q_EMIT type->activated(6);
        pressConnectionButton(d, kIdOk);
    }));
    EXPECT_EQ(testingField(), 0);
    // Both lights got another type in this session and the stamp rose by two. The colour change at
    // the end of the test leaves it alone.
    EXPECT_EQ(vehicle->lights.changeStamp, stamp + 2);
    EXPECT_EQ(vehicle->lights.entries[0].lightType, 2);
    EXPECT_FLOAT_EQ(vehicle->lights.entries[0].intensity, 0.5f);
    // Forty characters were typed and thirty are kept: the description is cut, not refused.
    EXPECT_EQ(std::string(vehicle->lights.entries[1].description), std::string(30, 'T'));
    EXPECT_EQ(vehicle->lights.entries[1].lightType, 6);
    // Compared exactly, because reading the disabled box back would turn 0.1 into 5.7 degrees,
    // about 0.0995 radians.
    EXPECT_EQ(vehicle->lights.entries[1].direction[0], 0.1f);
    EXPECT_EQ(vehicle->lights.current, 1);

    // Colours only: no stamp. Cancel after Test: nothing changes and the test is off.
    const VeLightList kept = vehicle->lights;
    EXPECT_FALSE(lights([](VehLightsDlg* d) {
        pressConnectionButton(d, VehLightsDlg::IDC_TEST);
        EXPECT_TRUE(d->testing());
        pressConnectionButton(d, kIdCancel);
    }));
    EXPECT_EQ(testingField(), 0);
    EXPECT_EQ(vehicle->lights.changeStamp, kept.changeStamp);
    // The dialog opens on the second light, since the first session stored current = 1. That is
    // why the red, with its green part 0, is looked for in entries[1].
    ASSERT_TRUE(lights([](VehLightsDlg* d) {
        pressConnectionButton(d, VehLightsDlg::IDC_COLOR);
        ASSERT_NE(d->colourEditor(), nullptr);
        d->colourEditor()->setCurrentColor(QColor(255, 0, 0));
        pressConnectionButton(d, kIdOk);
        EXPECT_FALSE(d->colourEditor()->isVisible());
    }));
    EXPECT_EQ(vehicle->lights.changeStamp, kept.changeStamp);
    EXPECT_FLOAT_EQ(vehicle->lights.entries[1].color1[1], 0);
}

// No event loop, OK or Cancel is involved: the inner block ends the dialog's life while the test
// is on, so its destructor alone has to reset the global field.
TEST_F(ConnectionLightsDialogsTest, TheDestructorEndsTheLightTest)
{
    {
        VehLightsDlg dialog(vehicle->lights, "Tractor");
        pressConnectionButton(&dialog, VehLightsDlg::IDC_TEST);
        EXPECT_EQ(testingField(), 1);
    }
    EXPECT_EQ(testingField(), 0);
}
