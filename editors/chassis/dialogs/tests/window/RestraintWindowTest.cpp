// The vehicle's airbags and belts in the running program: the vehicle menu's buttons and the
// icons' clicks in the 3-D view, then the dialogs' lists, boxes and buttons, all through the X
// server. A bag out of range on a seat left through the list is refused with that seat shown;
// OK stores, builds the icons and marks only the events that use the vehicle; an icon's click
// opens its dialog, whose Cancel leaves every record of the vehicle as it was.
#include "app/CMainToolBar.h"
#include "app/tests/AppTestSupport.h"
#include "editors/chassis/dialogs/CAirBagDlg.h"
#include "editors/chassis/dialogs/CBeltRestraintsDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "editors/vehicle/VehicleMenuRules.h"
#include "editors/vehicle/dialogs/CVehCGDlg.h"
#include "editors/vehicle/dialogs/tests/window/VehicleWindowSupport.h"
#include "kits/vehicle/AirbagIconKit.h"
#include "kits/vehicle/BeltAnchorKit.h"

#include <Inventor/SoPath.h>

#include <QCheckBox>
#include <QPushButton>
#include <cstring>

namespace {

using namespace vehiclewindow;

template <typename Record>
bool sameRestraintBytes(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The vehicle's records the two dialogs and the drag and torsion dialogs edit.
struct RestraintBodyRecords {
    VeAirbags airbags;
    VeBeltRestraints belts;
    VeDrag drag;
    VeTorsionData torsion;
    explicit RestraintBodyRecords(const VehicleNode& v) : airbags(v.airbags), belts(v.belts), drag(v.drag), torsion(v.torsion) {}
    bool sameAs(const VehicleNode& v) const
    {
        return sameRestraintBytes(airbags, v.airbags) && sameRestraintBytes(belts, v.belts) && sameRestraintBytes(drag, v.drag) &&
               sameRestraintBytes(torsion, v.torsion);
    }
};

class RestraintWindowTest : public VehicleWindowFixture {
protected:
    void SetUp() override
    {
        installChassisDialogs();
        ASSERT_NO_FATAL_FAILURE(startOnTheSampleVehicle());
        // A second event without the vehicle: its edits are no reason to calculate it again.
        int32_t other = 0;
        for (int32_t i = 0; i < vehicles().count(); ++i)
            if (vehicles().vehicleAt(i)->id() != id)
                other = vehicles().vehicleAt(i)->id();
        ASSERT_NE(other, 0);
        otherEvent = apptest::addEvent(document().caseFile(), "Without the vehicle");
        ASSERT_NE(otherEvent, nullptr);
        otherEvent->info.numVehicles = 1;
        otherEvent->info.vehicleIds[0] = other;
        otherEvent->clearDirty();
        events()->setCurrentId(event->id());
        document().setModified(0);
        event->clearDirty();
    }
    void TearDown() override
    {
        VehicleWindowFixture::TearDown();
        removeProgramDialogLayer("editors/chassis");
    }
    Script::Step fromTheMenu(VehicleMenuCommand command)
    {
        return {"the vehicle menu", [] { return windowUp(shownDialog<CVehCGDlg>()); },
                [this, command] {
                    QPushButton* button = shownDialog<CVehCGDlg>()->button(command);
                    ASSERT_NE(button, nullptr);
                    ASSERT_TRUE(button->isEnabled());
                    user.click(button, button->rect().center());
                    user.sync();
                }};
    }
    Script::Step closed()
    {
        return {"the dialogs closed",
                [] {
                    return !shownDialog<CVehCGDlg>() && !shownDialog<CAirBagDlg>() && !shownDialog<CBeltRestraintsDlg>();
                },
                [] {}};
    }
    void clickBox(QCheckBox* box)
    {
        user.click(box, QPoint(box->height() / 2, box->height() / 2));
        user.sync();
    }
    void retypeBox(QLineEdit* box, const QString& text)
    {
        retype(user, box, text);
        ASSERT_TRUE(pumpUntil(pump, [&] { return box->text() == text; }));
    }
    // The icons of a kit type in the vehicle's list part.
    int iconCount(SoType type) const
    {
        SoSearchAction search;
        search.setType(type);
        search.setSearchingAll(TRUE);
        search.setInterest(SoSearchAction::ALL);
        search.apply(running->view()->viewer()->getSceneGraph());
        return search.getPaths().getLength();
    }
    // A click on the first icon of the type where the view draws it.
    Script::Step clickIcon(SoType type)
    {
        return {std::string("a click on a ") + type.getName().getString(), [] { return true; }, [this, type] {
                    SoQtExaminerViewer* viewer = running->view()->viewer();
                    SoSearchAction search;
                    search.setType(type);
                    search.setSearchingAll(TRUE);
                    search.setInterest(SoSearchAction::FIRST);
                    search.apply(viewer->getSceneGraph());
                    ASSERT_NE(search.getPath(), nullptr);
                    SoGetBoundingBoxAction box(viewer->getViewportRegion());
                    box.apply(search.getPath());
                    const SbViewportRegion& region = viewer->getViewportRegion();
                    SbVec3f screen;
                    viewer->getCamera()
                        ->getViewVolume(region.getViewportAspectRatio())
                        .projectToScreen(box.getXfBoundingBox().project().getCenter(), screen);
                    const SbVec2s size = region.getViewportSizePixels();
                    const double ratio = viewer->getGLWidget()->devicePixelRatioF();
                    const QPoint at(int(screen[0] * size[0] / ratio), int((1.0f - screen[1]) * size[1] / ratio));
                    QWidget* area = viewer->getGLWidget();
                    ASSERT_TRUE(area->rect().contains(at)) << at.x() << "," << at.y();
                    user.click(area, at);
                    user.sync();
                }};
    }
    void expectMarkedOnly(const char* reasonKey)
    {
        EXPECT_EQ(document().modified(), 1);
        EXPECT_EQ(event->needsRecalc, 1);
        EXPECT_EQ(std::string(event->dirtyReason), languageText(reasonKey));
        EXPECT_EQ(otherEvent->needsRecalc, 0);
    }

    CalcNode* otherEvent = nullptr;
};

}  // namespace

TEST_F(RestraintWindowTest, AirbagsFromTheMenuThenTheIconsClick)
{
    // The bag of the rear left seat switched on with a length out of range, left for the front
    // right seat: OK refuses it with the rear left seat shown and its box focused.
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        fromTheMenu(VehicleMenuCommand::Airbags),
        {"the airbag dialog", [] { return windowUp(shownDialog<CAirBagDlg>()); },
         [this] {
             CAirBagDlg* d = shownDialog<CAirBagDlg>();
             EXPECT_EQ(running->frame()->getStatusText(), "Vehicle - AirBag Restraints Dialog");
             auto* seat = d->control<QComboBox>(CAirBagDlg::IDC_SEAT);
             pick(seat, QStringLiteral("Rear, Left"));
             auto* installed = d->control<QCheckBox>(CAirBagDlg::IDC_INSTALLED);
             if (!installed->isChecked())
                 clickBox(installed);
             ASSERT_TRUE(pumpUntil(pump, [&] { return installed->isChecked(); }));
             auto* length = d->control<QLineEdit>(CAirBagDlg::editOf(4));
             ASSERT_NO_FATAL_FAILURE(retypeBox(length, QStringLiteral("500")));
             // A radius the icon can be seen and clicked by.
             ASSERT_NO_FATAL_FAILURE(retypeBox(d->control<QLineEdit>(CAirBagDlg::editOf(3)), QStringLiteral("6")));
             saveScreenshot(d, pictureName("airbags"));
             pick(seat, QStringLiteral("Front, Right"));
             messages.clear();
             press(d, kIdOk);
             ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
             EXPECT_EQ(messages.lastText().rfind("Error : Passenger bag length is out of range", 0), 0u)
                 << messages.lastText();
             ASSERT_TRUE(pumpUntil(pump, [&] { return length->hasFocus(); }));
             EXPECT_EQ(seat->currentText(), QStringLiteral("Rear, Left"));
             saveScreenshot(d, pictureName("airbags-refused"));
             ASSERT_NO_FATAL_FAILURE(retypeBox(length, QStringLiteral("25")));
             press(d, kIdOk);
         }},
        closed(),
    }));
    const VehicleNode* car = vehicle();
    EXPECT_EQ(car->airbags.airbags[5].inUse, 1);
    EXPECT_EQ(car->airbags.count, 5);
    expectMarkedOnly("DirtyAirbag");
    ASSERT_GE(iconCount(AirbagIconKit::getClassTypeId()), 1);
    running->settledPicture(pictureName("airbag-icons").toStdString());

    // The icon's click opens the dialog on the seat shown last; Cancel leaves every record.
    document().setModified(0);
    event->clearDirty();
    const RestraintBodyRecords before(*vehicle());
    ASSERT_TRUE(runScript({
        clickIcon(AirbagIconKit::getClassTypeId()),
        {"the airbag dialog of the icon", [] { return windowUp(shownDialog<CAirBagDlg>()); },
         [this] {
             CAirBagDlg* d = shownDialog<CAirBagDlg>();
             EXPECT_EQ(running->frame()->getStatusText(), "AirBag Restraints Dialog");
             EXPECT_EQ(d->control<QComboBox>(CAirBagDlg::IDC_SEAT)->currentText(), QStringLiteral("Rear, Left"));
             clickBox(d->control<QCheckBox>(CAirBagDlg::IDC_INSTALLED));
             press(d, kIdCancel);
         }},
        closed(),
    }));
    EXPECT_TRUE(before.sameAs(*vehicle()));
    EXPECT_EQ(document().modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);

    // Its OK marks the events of the vehicle as the menu's does and builds the icons again.
    ASSERT_TRUE(runScript({
        clickIcon(AirbagIconKit::getClassTypeId()),
        {"the airbag dialog of the icon", [] { return windowUp(shownDialog<CAirBagDlg>()); },
         [this] {
             CAirBagDlg* d = shownDialog<CAirBagDlg>();
             pick(d->control<QComboBox>(CAirBagDlg::IDC_SEAT), QStringLiteral("Front, Left"));
             clickBox(d->control<QCheckBox>(CAirBagDlg::IDC_INSTALLED));
             press(d, kIdOk);
         }},
        closed(),
    }));
    EXPECT_EQ(vehicle()->airbags.airbags[2].inUse, 1);
    expectMarkedOnly("DirtyAirbag");
    EXPECT_GE(iconCount(AirbagIconKit::getClassTypeId()), 2);
    if (qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")) != QStringLiteral("1"))
        return;  // the run once, at scale 1

    // The method receives the changed airbags, all 1120 bytes of them.
    const VeAirbags sent = vehicle()->airbags;
    std::vector<standin::ReceivedMessage> received;
    ASSERT_TRUE(runWithRecordLog(event, received));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_BAGS, sent));
}

TEST_F(RestraintWindowTest, BeltsFromTheMenuThenTheAnchorsClick)
{
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        fromTheMenu(VehicleMenuCommand::Belts),
        {"the belt dialog", [] { return windowUp(shownDialog<CBeltRestraintsDlg>()); },
         [this] {
             CBeltRestraintsDlg* d = shownDialog<CBeltRestraintsDlg>();
             EXPECT_EQ(running->frame()->getStatusText(), "Vehicle - Belt Restraints Dialog");
             pick(d->control<QComboBox>(CBeltRestraintsDlg::IDC_SEAT), QStringLiteral("Front, Left"));
             pick(d->control<QComboBox>(CBeltRestraintsDlg::IDC_BELT), QStringLiteral("Lap Belt"));
             auto* installed = d->control<QCheckBox>(CBeltRestraintsDlg::IDC_INSTALLED);
             if (!installed->isChecked())
                 clickBox(installed);
             ASSERT_TRUE(pumpUntil(pump, [&] { return installed->isChecked(); }));
             ASSERT_NO_FATAL_FAILURE(
                 retypeBox(d->control<QLineEdit>(CBeltRestraintsDlg::editOf(0, 7)), QStringLiteral("2000")));
             ASSERT_NO_FATAL_FAILURE(
                 retypeBox(d->control<QLineEdit>(CBeltRestraintsDlg::editOf(1, 7)), QStringLiteral("1500")));
             saveScreenshot(d, pictureName("belts"));
             press(d, kIdOk);
         }},
        closed(),
    }));
    const VeBeltPart& lap = vehicle()->belts.belts[2].parts[1];
    EXPECT_EQ(lap.inUse, 1);
    EXPECT_FLOAT_EQ(lap.anchors[1].material.value[6], 2000);
    EXPECT_FLOAT_EQ(lap.anchors[0].material.value[6], 1500);
    expectMarkedOnly("DirtyRestraints");
    ASSERT_GE(iconCount(BeltAnchorKit::getClassTypeId()), 2);
    running->settledPicture(pictureName("belt-anchors").toStdString());

    // An anchor's click opens the dialog on the belt shown last; Cancel leaves every record.
    document().setModified(0);
    event->clearDirty();
    const RestraintBodyRecords before(*vehicle());
    ASSERT_TRUE(runScript({
        clickIcon(BeltAnchorKit::getClassTypeId()),
        {"the belt dialog of the anchor", [] { return windowUp(shownDialog<CBeltRestraintsDlg>()); },
         [this] {
             CBeltRestraintsDlg* d = shownDialog<CBeltRestraintsDlg>();
             EXPECT_EQ(running->frame()->getStatusText(), "Belt Restraints Dialog");
             EXPECT_EQ(d->control<QLineEdit>(CBeltRestraintsDlg::editOf(0, 7))->text(), QStringLiteral("2000.0"));
             ASSERT_NO_FATAL_FAILURE(
                 retypeBox(d->control<QLineEdit>(CBeltRestraintsDlg::editOf(0, 7)), QStringLiteral("3000")));
             press(d, kIdCancel);
         }},
        closed(),
    }));
    EXPECT_TRUE(before.sameAs(*vehicle()));
    EXPECT_EQ(document().modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);
    if (qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")) != QStringLiteral("1"))
        return;  // the run and the file once, at scale 1

    // The method receives the vehicle's airbags and belts as stored; saved, opened again and
    // saved again, the case keeps its bytes.
    const VeBeltRestraints sentBelts = vehicle()->belts;
    const VeAirbags sentAirbags = vehicle()->airbags;
    std::vector<standin::ReceivedMessage> received;
    ASSERT_TRUE(runWithRecordLog(event, received));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_BELTS, sentBelts));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_BAGS, sentAirbags));
    const std::string firstPath = environment.file("belts.qel");
    const std::string secondPath = environment.file("belts-again.qel");
    ASSERT_TRUE(saveCaseAs(firstPath, "Belts"));
    const VehicleNode* reopened = vehicle();
    ASSERT_TRUE(openCase(firstPath, [&] { return vehicle() && vehicle() != reopened; }));
    EXPECT_TRUE(sameRestraintBytes(vehicle()->belts, sentBelts));
    EXPECT_TRUE(sameRestraintBytes(vehicle()->airbags, sentAirbags));
    ASSERT_TRUE(saveCaseAs(secondPath, "Belts"));
    EXPECT_TRUE(apptest::fileBytes(firstPath) == apptest::fileBytes(secondPath))
        << "the reopened case saves the same bytes";
}
