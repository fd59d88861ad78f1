// The wheel menu and the wheel location dialog over a fake shell, on the offscreen platform:
// what each choice opens, stores and marks, the checks of OK, and the image commands.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/CWheelLocationDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
        {CWheelDlg::IDC_SUSPENSION, "Suspension...", false}, {CWheelDlg::IDC_BRAKE, "Brake...", true},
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

}  // namespace
