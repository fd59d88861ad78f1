// The wheel menu and the wheel location dialog over a fake shell, on the offscreen platform:
// what each choice opens, stores and marks, the checks of OK, and the image commands.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/chassis/SuspensionRules.h"
#include "editors/chassis/dialogs/CJounceReboundDlg.h"
#include "editors/chassis/dialogs/CSolidAxleDlgs.h"
#include "editors/chassis/dialogs/CSpringsShocksDlg.h"
#include "editors/chassis/dialogs/CSuspensionPropertiesDlg.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/CWheelLocationDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "foundation/AppServices.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the action on the next modal dialog of the type, from inside its own event loop.
template <typename T>
void whenDialog(std::function<void(T*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* found = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!found || !found->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(found);
    });
    poll->start();
}

void click(QWidget* dialog, int id)
{
    auto* button = dialog->findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// A click that opens a dialog of its own, sent once the present timer's slot has returned: a
// dialog's event loop inside a timer's slot would hold back the timers that drive that dialog.
void clickLater(QWidget* dialog, int id)
{
    auto* button = dialog->findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QMetaObject::invokeMethod(
        button, [button] { QTest::mouseClick(button, Qt::LeftButton); }, Qt::QueuedConnection);
}

void typeInto(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class WheelDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto node = std::make_unique<VehicleNode>();
        vehicle = node.get();
        vehicle->setName("Blue car");
        vehicle->info.NumAxles = 2;
        for (int axle = 0; axle < 3; ++axle) {
            for (int side = 0; side < 2; ++side) {
                float* loc = vehicle->wheels[axle][side].location.loc;
                loc[0] = axle == 0 ? 50.0f : -50.0f;
                loc[1] = side == 0 ? 30.0f : -30.0f;
                loc[2] = 12.0f;
                vehicle->wheels[axle][side].tire.physical.mass = 0.1f;
                std::strcpy(vehicle->wheels[axle][side].wheelImage, "rim.bmp");
            }
        }
        vehicles.addNode(node.release());
        vehicles.setCurrentId(vehicle->id());
        using_ = addEvent("Crossing", vehicle->id());
        other_ = addEvent("Other", 0);
        shell.vehicles = &vehicles;
        shell.events = &events;
        layer = std::make_unique<ChassisLayer>(shell);
    }

    CalcNode* addEvent(const char* name, int32_t vehicleId)
    {
        auto* event = new CalcNode(&events);
        std::strcpy(event->eventName, name);
        event->info.numVehicles = vehicleId ? 1 : 0;
        event->info.vehicleIds[0] = vehicleId;
        events.addEvent(event);
        return event;
    }
    std::vector<char> locationBytes() const
    {
        std::vector<char> bytes;
        for (const auto& axle : vehicle->wheels)
            for (const VeWheelInfo& wheel : axle)
                bytes.insert(bytes.end(), reinterpret_cast<const char*>(wheel.location.loc),
                             reinterpret_cast<const char*>(wheel.location.loc) + sizeof wheel.location.loc);
        return bytes;
    }
    std::vector<std::string> statusCalls() const
    {
        std::vector<std::string> texts;
        for (const std::string& call : shell.calls)
            if (call.rfind("status", 0) == 0)
                texts.push_back(call);
        return texts;
    }
    bool called(const std::string& what) const
    {
        return std::find(shell.calls.begin(), shell.calls.end(), what) != shell.calls.end();
    }

    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    VehicleManager vehicles;
    CalcManager events;
    VehicleNode* vehicle = nullptr;
    CalcNode* using_ = nullptr;
    CalcNode* other_ = nullptr;
    apitest::FakeShellServices shell;
    std::unique_ptr<ChassisLayer> layer;
};

TEST_F(WheelDialogsTest, TheMenuShowsItsChoicesForTheWheelOfTheCode)
{
    CWheelDlg menu(layer->host(), "3l");
    EXPECT_EQ(menu.wheel(), (WheelPosition {2, 1}));
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Wheel"));
    const struct {
        int id;
        const char* text;
        bool enabled;
    } buttons[] = {
        {CWheelDlg::IDC_SUSPENSION, "Suspension...", true}, {CWheelDlg::IDC_BRAKE, "Brake...", true},
        {CWheelDlg::IDC_TIRE, "Tire...", false},              {CWheelDlg::IDC_LOCATION, "Wheel Location", true},
        {CWheelDlg::IDC_IMAGE, "Wheel Image...", true},       {kIdCancel, "Cancel", true},
    };
    for (const auto& b : buttons) {
        auto* button = menu.control<QPushButton>(b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->text(), QString::fromLatin1(b.text));
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.id;
    }
    EXPECT_EQ(CWheelDlg(layer->host(), "x9").wheel(), (WheelPosition {0, 0}));
}

TEST_F(WheelDialogsTest, BrakeEndsTheMenuWithOkAndDoesNothingElse)
{
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { click(menu, CWheelDlg::IDC_BRAKE); });
    EXPECT_TRUE(layer->wheel(nullptr, "2r"));
    EXPECT_TRUE(shell.calls.empty());
    // Cancel and a case without a vehicle on show answer Cancel.
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { click(menu, kIdCancel); });
    EXPECT_FALSE(layer->wheel(nullptr, "2r"));
    vehicles.setCurrentId(0);
    EXPECT_FALSE(layer->wheel(nullptr, "2r"));
}

TEST_F(WheelDialogsTest, LocationOkMovesTheWheelMarksTheEventsUsingTheVehicleAndEmptiesTheStatus)
{
    vehicle->wheels[1][1].suspension.spindle.stubAxleLength = 4;
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { clickLater(menu, CWheelDlg::IDC_LOCATION); });
    whenDialog<CWheelLocationDlg>([](CWheelLocationDlg* location) {
        EXPECT_EQ(location->windowTitle(), QStringLiteral("Wheel Location(Axle 2, Left)"));
        // Feet, the display unit of lengths in the US units.
        typeInto(location, CWheelLocationDlg::IDC_X, QStringLiteral("-4.5"));
        typeInto(location, CWheelLocationDlg::IDC_Y, QStringLiteral("-2.75"));
        click(location, kIdOk);
        if (location->isVisible())
            location->reject();  // refused: the test fails below rather than waiting
    });
    EXPECT_FALSE(layer->wheel(nullptr, "2l"));
    const float* loc = vehicle->wheels[1][1].location.loc;
    EXPECT_FLOAT_EQ(loc[0], -54.0f);
    EXPECT_FLOAT_EQ(loc[1], -33.0f);
    EXPECT_FLOAT_EQ(loc[2], 12.0f);
    EXPECT_FLOAT_EQ(vehicle->wheels[1][1].suspension.spindle.steerAxis[1], -29.0f);
    EXPECT_FLOAT_EQ(vehicle->wheels[1][0].location.loc[0], -50.0f);
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Location Dialog", "status "}));
    EXPECT_TRUE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 1);
    EXPECT_EQ(std::string(using_->dirtyReason), languageText("DirtyWheelLocation"));
    EXPECT_EQ(other_->needsRecalc, 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(WheelDialogsTest, LocationCancelStoresNothing)
{
    const std::vector<char> before = locationBytes();
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { clickLater(menu, CWheelDlg::IDC_LOCATION); });
    whenDialog<CWheelLocationDlg>([](CWheelLocationDlg* location) {
        typeInto(location, CWheelLocationDlg::IDC_X, QStringLiteral("2"));
        click(location, kIdCancel);
    });
    EXPECT_FALSE(layer->wheel(nullptr, "1r"));
    EXPECT_EQ(locationBytes(), before);
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Location Dialog", "status "}));
    EXPECT_FALSE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 0);
}

TEST_F(WheelDialogsTest, LocationOkStopsAtTheFirstRefusal)
{
    struct Case {
        const char* x;
        const char* y;
        std::string message;  // the one message OK shows, its beginning
        int focus;
    };
    const Case cases[] = {
        // Out of range: the range box alone, though the side is wrong too.
        // (feet: 50 ft is 600 in)
        {"50", "-2.5", "Error : Coordinates - x is out of range", CWheelLocationDlg::IDC_X},
        // y is range-checked without its sign, then refused for the side.
        {"4", "-2.5", languageText("ErBadWheelLocRightSide"), CWheelLocationDlg::IDC_Y},
        {"4", "0", languageText("ErBadWheelLocRightSide"), CWheelLocationDlg::IDC_Y},
        {"-5", "2.5", languageText("ErBadWheelLocAxle"), CWheelLocationDlg::IDC_X},
        {"abc", "2.5", "Coordinates", CWheelLocationDlg::IDC_X},
    };
    for (const Case& c : cases) {
        const std::vector<char> before = locationBytes();
        messages.clear();
        CWheelLocationDlg dialog(*vehicle, 0, 0, shell.gravity(), 1, 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        typeInto(&dialog, CWheelLocationDlg::IDC_X, QString::fromLatin1(c.x));
        typeInto(&dialog, CWheelLocationDlg::IDC_Y, QString::fromLatin1(c.y));
        click(&dialog, kIdOk);
        ASSERT_EQ(messages.shown().size(), 1u) << c.x << " " << c.y;
        EXPECT_EQ(messages.lastText().rfind(c.message, 0), 0u) << messages.lastText();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.control(c.focus)) << c.x << " " << c.y;
        EXPECT_EQ(locationBytes(), before) << c.x << " " << c.y;
    }
}

TEST_F(WheelDialogsTest, LocationCaptionsAndTheTwoDimensionalModel)
{
    CWheelLocationDlg full(*vehicle, 0, 0, shell.gravity(), 1, 0);
    EXPECT_EQ(full.control<QLabel>(CWheelLocationDlg::IDC_X_LABEL)->text().remove('&'),
              QStringLiteral("Coordinates (ft) - x :"));
    EXPECT_EQ(full.control<QLabel>(CWheelLocationDlg::IDC_Y_LABEL)->text().remove('&'), QStringLiteral("y :"));
    EXPECT_EQ(full.control<QLineEdit>(CWheelLocationDlg::IDC_X)->text().trimmed(), QStringLiteral("4.17"));
    EXPECT_TRUE(full.control(CWheelLocationDlg::IDC_Z)->isEnabled());
    EXPECT_FALSE(full.control<QCheckBox>(CWheelLocationDlg::IDC_COPY_TO_OTHER_SIDE)->isChecked());

    // Two-dimensional: z fixed, the wheel always mirrored.
    CWheelLocationDlg planar(*vehicle, 0, 0, shell.gravity(), 0, 0);
    auto* copy = planar.control<QCheckBox>(CWheelLocationDlg::IDC_COPY_TO_OTHER_SIDE);
    EXPECT_FALSE(planar.control(CWheelLocationDlg::IDC_Z)->isEnabled());
    EXPECT_TRUE(copy->isChecked());
    EXPECT_FALSE(copy->isEnabled());
    planar.show();
    typeInto(&planar, CWheelLocationDlg::IDC_X, QStringLiteral("5"));
    typeInto(&planar, CWheelLocationDlg::IDC_Y, QStringLiteral("2.75"));
    click(&planar, kIdOk);
    EXPECT_EQ(planar.result(), QDialog::Accepted);
    EXPECT_TRUE(planar.copyToOtherSide());
    const float* left = vehicle->wheels[0][1].location.loc;
    EXPECT_FLOAT_EQ(left[0], 60.0f);
    EXPECT_FLOAT_EQ(left[1], -33.0f);
    EXPECT_FLOAT_EQ(left[2], 12.0f);
}

TEST_F(WheelDialogsTest, AnUnchangedOkInTheTotalMassBasisStoresTheSameBytes)
{
    vehicle->wheels[0][0].location.loc[0] = 50.123456f;  // more decimals than the boxes show
    language.configuration.totalMassDimensions = 1;
    const std::vector<char> before = locationBytes();
    CWheelLocationDlg dialog(*vehicle, 0, 0, shell.gravity(), 1, 1);
    const BasisOffset offset = BasisOffset::ofVehicle(*vehicle, shell.gravity(), 1);
    ASSERT_FALSE(offset.none());
    EXPECT_EQ(dialog.control<QLineEdit>(CWheelLocationDlg::IDC_X)->text().trimmed().toStdString(),
              formatText("%.2f", offset.shown(0, 50.123456f) / 12.0f));
    dialog.show();
    click(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(locationBytes(), before);
}

TEST_F(WheelDialogsTest, ImageNewClearsTheScopesNamesAndModifiesTheCase)
{
    CWheelDlg menu(layer->host(), "2l");
    menu.runImageCommand(CWheelDlg::ID_ALL_IMAGE_NEW);
    for (int axle = 0; axle < 3; ++axle)
        for (int side = 0; side < 2; ++side)
            EXPECT_STREQ(vehicle->wheels[axle][side].wheelImage, axle < 2 ? "" : "rim.bmp") << axle << side;
    EXPECT_TRUE(called("modified"));
    EXPECT_TRUE(statusCalls().empty());
    EXPECT_EQ(using_->needsRecalc, 0);
}

TEST_F(WheelDialogsTest, ImageOpenOffersTheFileDialogAgainForANameTooLong)
{
    const std::string folder = folderPath(DP_WHEELSIMAGES);
    const std::string tooLong = std::string(27, 'a') + ".bmp";  // 31 characters
    const std::string fits = std::string(26, 'b') + ".tif";     // 30 characters
    shell.chosenFiles = {folder + tooLong, folder + fits};
    CWheelDlg menu(layer->host(), "1r");
    menu.runImageCommand(CWheelDlg::ID_AXLE_IMAGE_OPEN);
    ASSERT_EQ(shell.fileRequests.size(), 2u);
    EXPECT_EQ(shell.fileRequests[0].folder, folder);
    EXPECT_EQ(shell.fileRequests[0].currentName, "rim.bmp");
    EXPECT_EQ(shell.fileRequests[0].filters, wheelImageFilterText());
    EXPECT_FALSE(shell.fileRequests[0].save);
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {
                                    "Specified name is too long.  Please rename the wheel image file to less than 30 "
                                    "characters."}));
    EXPECT_EQ(std::string(vehicle->wheels[0][0].wheelImage), fits);
    EXPECT_EQ(std::string(vehicle->wheels[0][1].wheelImage), fits);
    EXPECT_STREQ(vehicle->wheels[1][0].wheelImage, "rim.bmp");
    EXPECT_TRUE(called("modified"));
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Image File Dialog",
                                                        "status Wheel Image File Dialog", "status "}));
    EXPECT_EQ(using_->needsRecalc, 0);

    // Cancelled: nothing stored, the case not modified.
    shell.calls.clear();
    CWheelDlg again(layer->host(), "1r");
    again.runImageCommand(CWheelDlg::ID_WHEEL_IMAGE_OPEN);
    EXPECT_EQ(std::string(vehicle->wheels[0][0].wheelImage), fits);
    EXPECT_FALSE(called("modified"));
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Image File Dialog", "status "}));
}

// ---- The suspension dialogs

std::vector<unsigned char> suspensionBytes(const VehicleNode& vehicle)
{
    std::vector<unsigned char> bytes;
    for (const auto& axle : vehicle.wheels)
        for (const VeWheelInfo& wheel : axle) {
            const auto* s = reinterpret_cast<const unsigned char*>(&wheel.suspension);
            bytes.insert(bytes.end(), s, s + sizeof wheel.suspension);
        }
    return bytes;
}

QString editText(QWidget* dialog, int id)
{
    return dialog->findChild<QLineEdit*>(QString::number(id))->text().trimmed();
}

QSlider* sliderOf(QWidget* dialog, int id)
{
    return dialog->findChild<QSlider*>(QString::number(id));
}

TEST_F(WheelDialogsTest, SpringsAndShocksFieldsSlidersAndChecks)
{
    VeSpringsShocks record;
    record.ride = 250;
    record.rollCenter = 8;
    record.spacing = 40;
    record.damping = 12;
    CSpringsShocksDlg dialog(record, 2, 0, kSolidAxle);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Springs and Shocks :  Axle 3 (Right)"));
    EXPECT_EQ(dialog.control<QLabel>(CSpringsShocksDlg::IDC_RIDE_LABEL)->text().remove('&'),
              QStringLiteral("Ride rate at wheel (lb/in) :"));
    EXPECT_EQ(editText(&dialog, CSpringsShocksDlg::IDC_RIDE), QStringLiteral("250.0"));
    EXPECT_EQ(sliderOf(&dialog, CSpringsShocksDlg::IDC_RIDE_SLIDER)->value(), 2500);
    EXPECT_EQ(sliderOf(&dialog, CSpringsShocksDlg::IDC_RIDE_SLIDER)->maximum(), 200000);
    EXPECT_TRUE(dialog.control(CSpringsShocksDlg::IDC_ROLL_CENTER)->isEnabled());
    dialog.show();
    // 12.34 in a field of one decimal: the slider at 123.
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("12.34"));
    EXPECT_EQ(sliderOf(&dialog, CSpringsShocksDlg::IDC_RIDE_SLIDER)->value(), 123);
    // The slider moved: its value with the field's decimals in the edit box, the slider stays.
    QSlider* damping = sliderOf(&dialog, CSpringsShocksDlg::IDC_DAMPING_SLIDER);
    damping->setFocus();
    QTest::keyClick(damping, Qt::Key_Right);
    EXPECT_EQ(editText(&dialog, CSpringsShocksDlg::IDC_DAMPING), QStringLiteral("12.01"));
    EXPECT_EQ(damping->value(), 1201);

    // Out of range: the error box, the focus on the field, the dialog stays.
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("20000.5"));
    click(&dialog, kIdOk);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText().rfind("Error : Ride rate at wheel", 0), 0u) << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CSpringsShocksDlg::IDC_RIDE));
    EXPECT_TRUE(dialog.isVisible());
    // No number: the toolkit's message names the field.
    messages.clear();
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("stiff"));
    click(&dialog, kIdOk);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText().rfind("Ride rate at wheel (lb/in) : 'stiff' is not a number.", 0), 0u)
        << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CSpringsShocksDlg::IDC_RIDE));

    messages.clear();
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("12.34"));
    click(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_FLOAT_EQ(dialog.record().ride, 12.34f);
    EXPECT_FLOAT_EQ(dialog.record().damping, 12.01f);
    EXPECT_FLOAT_EQ(dialog.record().spacing, 40);
}

TEST_F(WheelDialogsTest, SpringsOfAnIndependentSuspensionKeepTheAxleValuesUnchecked)
{
    VeSpringsShocks record;
    record.rollCenter = 500;       // out of its valid range, yet it cannot be changed here
    record.spacing = 40.123456f;   // more decimals than the field shows
    record.ride = 30000;           // out of range, stored: the slider at the nearer end
    record.damping = 10;
    CSpringsShocksDlg dialog(record, 0, 1, kIndependent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Springs and Shocks :  Axle 1 (Left)"));
    for (int id : {CSpringsShocksDlg::IDC_ROLL_CENTER, CSpringsShocksDlg::IDC_ROLL_CENTER_SLIDER,
                   CSpringsShocksDlg::IDC_ROLL_CENTER_LABEL, CSpringsShocksDlg::IDC_SPACING,
                   CSpringsShocksDlg::IDC_SPACING_SLIDER, CSpringsShocksDlg::IDC_SPACING_LABEL})
        EXPECT_FALSE(dialog.control(id)->isEnabled()) << id;
    EXPECT_EQ(editText(&dialog, CSpringsShocksDlg::IDC_RIDE), QStringLiteral("30000.0"));
    EXPECT_EQ(sliderOf(&dialog, CSpringsShocksDlg::IDC_RIDE_SLIDER)->value(), 200000);
    dialog.show();
    typeInto(&dialog, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("300"));
    click(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(dialog.record().rollCenter, 500);
    EXPECT_EQ(dialog.record().spacing, 40.123456f);
    EXPECT_EQ(dialog.record().ride, 300);
}

TEST_F(WheelDialogsTest, InertiasShowTheWeightUnderTheCasesGravity)
{
    VeInertias record;
    record.mass = 2;
    record.weight = 1;  // not shown: the weight is the mass under gravity
    record.inertia = 120;
    for (float gravity : {386.088f, 193.044f}) {
        messages.clear();
        const ScopedGravity caseGravity(gravity == 386.088f ? 1.0f : 386.088f);  // the program's is another: the dialog's own counts
        CInertiasDlg dialog(record, 1, gravity);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Inertias :  Axle 2 (Solid Axle)"));
        EXPECT_EQ(editText(&dialog, CInertiasDlg::IDC_WEIGHT).toStdString(), formatText("%.1f", 2 * gravity));
        // The valid range is the mass's (0 to 50) under gravity.
        dialog.show();
        typeInto(&dialog, CInertiasDlg::IDC_WEIGHT, QString::number(50 * gravity + 1, 'f', 1));
        click(&dialog, kIdOk);
        ASSERT_EQ(messages.shown().size(), 1u) << gravity;
        EXPECT_EQ(dialog.focusWidget(), dialog.control(CInertiasDlg::IDC_WEIGHT));
        typeInto(&dialog, CInertiasDlg::IDC_WEIGHT, QStringLiteral("772.2"));
        click(&dialog, kIdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_FLOAT_EQ(dialog.record().weight, 772.2f);
        EXPECT_FLOAT_EQ(dialog.record().mass, 772.2f / gravity);
        EXPECT_FLOAT_EQ(dialog.record().inertia, 120);
    }
}

TEST_F(WheelDialogsTest, SmallCamberAndRollSteerTitlesAndValues)
{
    CSmallCamberDlg camber(0.0349066f, 0, 0);
    EXPECT_EQ(camber.windowTitle(), QStringLiteral("Camber :  Axle 1 (Right Side)"));
    EXPECT_EQ(editText(&camber, CSmallCamberDlg::IDC_CAMBER), QStringLiteral("2.00"));
    camber.show();
    typeInto(&camber, CSmallCamberDlg::IDC_CAMBER, QStringLiteral("-1.5"));
    click(&camber, kIdOk);
    ASSERT_EQ(camber.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_NEAR(camber.value(), -1.5 * 3.14159265 / 180, 1e-6);

    CSmallRollSteerDlg rollSteer(0.1f, 1);
    EXPECT_EQ(rollSteer.windowTitle(), QStringLiteral("Roll Steer :  Axle 2 (Solid Axle)"));
    rollSteer.show();
    typeInto(&rollSteer, CSmallRollSteerDlg::IDC_ROLL_STEER, QStringLiteral("1.5"));
    click(&rollSteer, kIdOk);
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(rollSteer.focusWidget(), rollSteer.control(CSmallRollSteerDlg::IDC_ROLL_STEER));
    click(&rollSteer, kIdCancel);
    EXPECT_EQ(rollSteer.result(), QDialog::Rejected);
}

TEST_F(WheelDialogsTest, JounceAndReboundStopsSwitchAndAreBothChecked)
{
    VeJounceRebound record;
    record.flags = 1;
    record.stops[0] = {3, 1000, 50, 0.5f};
    record.stops[1] = {2, 800, 40, 0.4f};
    CJounceReboundDlg dialog(record, 0, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Jounce and Rebound Stops :  Axle 1 (Right)"));
    auto* jounce = dialog.control<QRadioButton>(CJounceReboundDlg::IDC_JOUNCE);
    auto* rebound = dialog.control<QRadioButton>(CJounceReboundDlg::IDC_REBOUND);
    EXPECT_TRUE(rebound->isChecked());
    EXPECT_FALSE(jounce->isChecked());
    EXPECT_EQ(editText(&dialog, CJounceReboundDlg::IDC_DEFLECTION), QStringLiteral("2.00"));
    dialog.show();
    // The rebound's energy ratio out of range, then the jounce stop shown and changed.
    typeInto(&dialog, CJounceReboundDlg::IDC_ENERGY, QStringLiteral("1.5"));
    QTest::mouseClick(jounce, Qt::LeftButton);
    EXPECT_TRUE(jounce->isChecked());
    EXPECT_EQ(editText(&dialog, CJounceReboundDlg::IDC_DEFLECTION), QStringLiteral("3.00"));
    EXPECT_TRUE(messages.shown().empty());
    typeInto(&dialog, CJounceReboundDlg::IDC_DEFLECTION, QStringLiteral("3.5"));
    // OK checks the hidden stop too: the rebound comes back with the focus on its energy ratio.
    click(&dialog, kIdOk);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText().rfind("Error : Energy ratio of stop", 0), 0u) << messages.lastText();
    EXPECT_TRUE(rebound->isChecked());
    EXPECT_EQ(editText(&dialog, CJounceReboundDlg::IDC_ENERGY), QStringLiteral("1.50"));
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CJounceReboundDlg::IDC_ENERGY));
    EXPECT_TRUE(dialog.isVisible());
    typeInto(&dialog, CJounceReboundDlg::IDC_ENERGY, QStringLiteral("0.6"));
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog.record().flags, 1);
    EXPECT_FLOAT_EQ(dialog.record().stops[0].maxDefl, 3.5f);
    EXPECT_FLOAT_EQ(dialog.record().stops[1].energy, 0.6f);
    EXPECT_FLOAT_EQ(dialog.record().stops[1].maxDefl, 2);
    EXPECT_FLOAT_EQ(dialog.record().stops[0].linDefl, 1000);
}

TEST_F(WheelDialogsTest, NewStopsAreAcceptedUnchanged)
{
    // A new vehicle's stops lie inside every range the dialog checks, so OK without an edit passes.
    VeJounceRebound record;
    CJounceReboundDlg dialog(record, 0, 0);
    dialog.show();
    click(&dialog, kIdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(std::memcmp(&dialog.record(), &record, sizeof record), 0);
}

TEST_F(WheelDialogsTest, SuspensionDialogShowsTheTypesAndWhatEachEnables)
{
    vehicle->wheels[0][0].suspension.type = 2;  // a tandem type on an axle that has none
    CSuspensionPropertiesDlg dialog(layer->host(), *vehicle, 0, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Suspension Data : Blue car  (Axle 1, Right Side)"));
    auto* type = dialog.control<QComboBox>(CSuspensionPropertiesDlg::IDC_TYPE);
    ASSERT_EQ(type->count(), 2);
    EXPECT_EQ(type->currentText(), QStringLiteral("Solid Axle"));
    const struct {
        int index;
        bool inertia, camber, interTandem;
    } cases[] = {{0, false, false, false}, {1, true, true, false}};
    for (const auto& c : cases) {
        type->setCurrentIndex(c.index);
        EXPECT_EQ(dialog.control(CSuspensionPropertiesDlg::IDC_INERTIA)->isEnabled(), c.inertia) << c.index;
        EXPECT_EQ(dialog.control(CSuspensionPropertiesDlg::IDC_CAMBER)->isEnabled(), c.camber) << c.index;
        EXPECT_EQ(dialog.control(CSuspensionPropertiesDlg::IDC_ROLL_STEER)->isEnabled(), c.camber) << c.index;
        EXPECT_EQ(dialog.control(CSuspensionPropertiesDlg::IDC_INTER_TANDEM)->isEnabled(), c.interTandem) << c.index;
        EXPECT_FALSE(dialog.control(CSuspensionPropertiesDlg::IDC_SPINDLE)->isEnabled());
        EXPECT_FALSE(dialog.control(CSuspensionPropertiesDlg::IDC_ANTI_PITCH)->isEnabled());
    }
    EXPECT_TRUE(dialog.control(CSuspensionPropertiesDlg::IDC_ROLL_COUPLE)->isEnabled());
    // OK with the type as shown stores a solid axle on both wheels of the axle.
    type->setCurrentIndex(1);
    dialog.show();
    click(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(vehicle->wheels[0][0].suspension.type, kSolidAxle);
    EXPECT_EQ(vehicle->wheels[0][1].suspension.type, kSolidAxle);
}

TEST_F(WheelDialogsTest, SuspensionOkRefusesTooMuchRollCoupleOnARearAxleEvenWhenItCannotBeChanged)
{
    vehicle->info.NumAxles = 3;
    vehicle->info.DriverSide = 0;
    vehicle->info.description.Type = 2;
    vehicle->wheels[1][0].suspension.latLoadTransfer = 0.6f;
    vehicle->wheels[1][0].suspension.type = kSolidAxle;
    vehicle->wheels[1][0].suspension.interTandemLoad = 40;  // disabled and out of range: kept
    const std::vector<unsigned char> before = suspensionBytes(*vehicle);
    CSuspensionPropertiesDlg dialog(layer->host(), *vehicle, 1, 0);
    EXPECT_FALSE(dialog.control(CSuspensionPropertiesDlg::IDC_ROLL_COUPLE)->isEnabled());
    EXPECT_FALSE(dialog.control(CSuspensionPropertiesDlg::IDC_INTER_TANDEM)->isEnabled());
    EXPECT_EQ(dialog.control<QComboBox>(CSuspensionPropertiesDlg::IDC_TYPE)->count(), 4);
    dialog.show();
    click(&dialog, kIdOk);
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("ErVehSuspLatLoadXfer")}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(suspensionBytes(*vehicle), before);

    // 0.4 on axle 1 of the truck: axle 2 carries 0.4 as well, the front 0.2.
    vehicle->wheels[1][0].suspension.latLoadTransfer = 0.4f;
    messages.clear();
    CSuspensionPropertiesDlg again(layer->host(), *vehicle, 1, 0);
    again.show();
    click(&again, kIdOk);
    ASSERT_EQ(again.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(vehicle->wheels[1][0].suspension.interTandemLoad, 40);
    for (int s = 0; s < 2; ++s) {
        EXPECT_FLOAT_EQ(vehicle->wheels[0][s].suspension.latLoadTransfer, 0.2f);
        EXPECT_FLOAT_EQ(vehicle->wheels[2][s].suspension.latLoadTransfer, 0.4f);
    }
}

// Sub-dialogs of the suspension dialog confirmed, then the suspension dialog cancelled: the
// vehicle is as it was; the status pane names each sub-dialog and gets its text back.
TEST_F(WheelDialogsTest, SuspensionCancelAfterConfirmedSubDialogsChangesNothing)
{
    const std::vector<unsigned char> before = suspensionBytes(*vehicle);
    shell.setStatusText("Vehicle mode");
    shell.calls.clear();
    whenDialog<CSuspensionPropertiesDlg>([](CSuspensionPropertiesDlg* dialog) {
        clickLater(dialog, CSuspensionPropertiesDlg::IDC_SPRINGS);
        whenDialog<CSpringsShocksDlg>([dialog](CSpringsShocksDlg* springs) {
            typeInto(springs, CSpringsShocksDlg::IDC_RIDE, QStringLiteral("180"));
            click(springs, kIdOk);
            EXPECT_FALSE(springs->isVisible());
            if (springs->isVisible())
                springs->reject();
            clickLater(dialog, CSuspensionPropertiesDlg::IDC_INERTIA);
            whenDialog<CInertiasDlg>([dialog](CInertiasDlg* inertias) {
                typeInto(inertias, CInertiasDlg::IDC_INERTIA, QStringLiteral("42"));
                click(inertias, kIdOk);
                EXPECT_FALSE(inertias->isVisible());
                if (inertias->isVisible())
                    inertias->reject();  // refused: the test fails rather than waits
                EXPECT_FLOAT_EQ(dialog->workCopy().springs.ride, 180);
                click(dialog, kIdCancel);
            });
        });
    });
    CSuspensionPropertiesDlg dialog(layer->host(), *vehicle, 0, 1);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FLOAT_EQ(dialog.workCopy().inertias.inertia, 42 * 12);
    EXPECT_EQ(suspensionBytes(*vehicle), before);
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Springs and Shocks Dialog", "status Vehicle mode",
                                                        "status Inertial Data Dialog", "status Vehicle mode"}));
}

// "Suspension..." of the wheel menu: OK writes, marks and updates the steer axes of a steerable
// axle; the status pane is emptied.
TEST_F(WheelDialogsTest, SuspensionFromTheWheelMenu)
{
    vehicle->steering.axles[0].isSteerable = 1;
    vehicle->wheels[0][0].suspension.spindle.stubAxleLength = 4;
    vehicle->wheels[0][1].suspension.spindle.stubAxleLength = 4;
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { clickLater(menu, CWheelDlg::IDC_SUSPENSION); });
    whenDialog<CSuspensionPropertiesDlg>([](CSuspensionPropertiesDlg* dialog) {
        dialog->control<QCheckBox>(CSuspensionPropertiesDlg::IDC_COPY_TO_OTHER_SIDE)->setChecked(true);
        typeInto(dialog, CSuspensionPropertiesDlg::IDC_ROLL_COUPLE, QStringLiteral("0.65"));
        click(dialog, kIdOk);
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_FALSE(layer->wheel(nullptr, "1r"));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_FLOAT_EQ(vehicle->wheels[0][1].suspension.latLoadTransfer, 0.65f);
    EXPECT_FLOAT_EQ(vehicle->wheels[1][0].suspension.latLoadTransfer, 0.35f);
    EXPECT_FLOAT_EQ(vehicle->wheels[0][0].suspension.spindle.steerAxis[1], 26.0f);
    EXPECT_FLOAT_EQ(vehicle->wheels[0][1].suspension.spindle.steerAxis[1], -26.0f);
    EXPECT_EQ(statusCalls(), (std::vector<std::string> {"status Wheel Suspension Dialog", "status "}));
    EXPECT_TRUE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 1);
    EXPECT_EQ(std::string(using_->dirtyReason), languageText("DirtyWheelSuspension"));
    EXPECT_EQ(other_->needsRecalc, 0);

    // Cancelled: nothing marked. With the two-dimensional model the button is off.
    using_->needsRecalc = 0;
    shell.calls.clear();
    whenDialog<CWheelDlg>([](CWheelDlg* menu) { clickLater(menu, CWheelDlg::IDC_SUSPENSION); });
    whenDialog<CSuspensionPropertiesDlg>([](CSuspensionPropertiesDlg* dialog) { click(dialog, kIdCancel); });
    EXPECT_FALSE(layer->wheel(nullptr, "1r"));
    EXPECT_FALSE(called("modified"));
    EXPECT_EQ(using_->needsRecalc, 0);
    shell.threeD = 0;
    EXPECT_FALSE(CWheelDlg(layer->host(), "1r").control(CWheelDlg::IDC_SUSPENSION)->isEnabled());
}

}  // namespace
