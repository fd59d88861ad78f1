// The extent and crush stiffness dialogs in the running program, opened by clicks on the extent
// markers of the shown vehicle and driven with keys and clicks through the X server: a distance
// out of range is refused with the focus on it, Cancel after a stiffness change stores nothing,
// OK stores and rebuilds the vehicle's kit; the calculation method receives the new extent and
// crush records and the case saves the same bytes after a reopening.
#include "app/CMainToolBar.h"
#include "calc/PhysicsProcess.h"
#include "editors/vehicle/dialogs/CCGExtentDlg.h"
#include "editors/vehicle/dialogs/CVe3DStiffnessDlg.h"
#include "editors/vehicle/dialogs/tests/window/VehicleWindowSupport.h"
#include "methods/StandInRecordLog.h"
#include "model/records/MessageType.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

using namespace vehiclewindow;

class ExtentWindowTest : public VehicleWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startOnTheSampleVehicle());
        running->settledPicture(pictureName("extent-vehicle").toStdString());
        document().setModified(0);
        event->clearDirty();
    }

    Script::Step extentUp(std::function<void(CCGExtentDlg*)> then)
    {
        return {"the extent dialog", [] { return windowUp(shownDialog<CCGExtentDlg>()); },
                [then] { then(shownDialog<CCGExtentDlg>()); }};
    }
    Script::Step stiffnessUp(std::function<void(CVe3DStiffnessDlg*)> then)
    {
        return {"the stiffness dialog", [] { return windowUp(shownDialog<CVe3DStiffnessDlg>()); },
                [then] { then(shownDialog<CVe3DStiffnessDlg>()); }};
    }
    // Without a window manager the program gives the focus back itself.
    Script::Step backInTheExtentDialog()
    {
        return {"back in the extent dialog",
                [] { return shownDialog<CVe3DStiffnessDlg>() == nullptr && shownDialog<CCGExtentDlg>(); },
                [] { shownDialog<CCGExtentDlg>()->activateWindow(); }};
    }
    Script::Step closed()
    {
        return {"the dialogs closed",
                [] { return shownDialog<CCGExtentDlg>() == nullptr && shownDialog<CVe3DStiffnessDlg>() == nullptr; },
                [] {}};
    }
    // A length in program units (inches) as the U.S. units show it (feet).
    static QString feet(float inches) { return QString::number(inches / 12.0, 'f', 3); }

};

}  // namespace

TEST_F(ExtentWindowTest, TheBackMarkersDialogRefusesStoresAndRebuilds)
{
    const CGToRear rear = vehicle()->cgToRear;
    const VeCrushStiffness crush = vehicle()->crushStiffness[2];
    const SbBox3f markerBefore = boxOfNamed("back");
    std::string status;
    messages.clear();

    // Out of range: the range message, the focus on the distance, nothing stored. Then the
    // stiffness changed and the extent dialog cancelled: nothing stored either.
    ASSERT_TRUE(runScript({
        clickMarker("back"),
        extentUp([&](CCGExtentDlg* d) {
            status = running->frame()->getStatusText();
            saveScreenshot(d, pictureName("extent-back"));
            retype(user, d->distanceBox(), QStringLiteral("2"));
        }),
        {"the value typed", [] { return shownDialog<CCGExtentDlg>()->distanceBox()->text() == QStringLiteral("2"); },
         [this] { press(shownDialog<CCGExtentDlg>(), kIdOk); }},
        {"the range message", [this] { return !messages.shown().empty(); },
         [&] {
             auto* d = shownDialog<CCGExtentDlg>();
             ASSERT_NE(d, nullptr);
             EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
             EXPECT_EQ(QApplication::focusWidget(), d->distanceBox());
             press(d, extentSideFacts(ExtentSide::Back).stiffnessButton);
         }},
        stiffnessUp([&](CVe3DStiffnessDlg* s) {
            saveScreenshot(s, pictureName("crush-stiffness"));
            retype(user, s->box(CVe3DStiffnessDlg::A), QStringLiteral("400"));
        }),
        {"A typed", [] { return shownDialog<CVe3DStiffnessDlg>()->box(CVe3DStiffnessDlg::A)->text() == "400"; },
         [this] { press(shownDialog<CVe3DStiffnessDlg>(), kIdOk); }},
        backInTheExtentDialog(),
        {"the extent dialog active", [] { return windowUp(shownDialog<CCGExtentDlg>()); },
         [this] {
             EXPECT_FLOAT_EQ(shownDialog<CCGExtentDlg>()->crushCopy().a, 400);
             press(shownDialog<CCGExtentDlg>(), kIdCancel);
         }},
        closed(),
    }));
    EXPECT_EQ(status, "CG To Back Dialog");
    EXPECT_EQ(std::memcmp(&vehicle()->cgToRear, &rear, sizeof rear), 0);
    EXPECT_EQ(std::memcmp(&vehicle()->crushStiffness[2], &crush, sizeof crush), 0);
    EXPECT_EQ(document().modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);

    // A foot further back and a stiffer A: stored, the events marked, the kit rebuilt.
    const QString further = feet(rear.length - 12);
    messages.clear();
    ASSERT_TRUE(runScript({
        clickMarker("back"),
        extentUp([&](CCGExtentDlg* d) { retype(user, d->distanceBox(), further); }),
        {"the value typed", [&] { return shownDialog<CCGExtentDlg>()->distanceBox()->text() == further; },
         [this] { press(shownDialog<CCGExtentDlg>(), extentSideFacts(ExtentSide::Back).stiffnessButton); }},
        stiffnessUp([&](CVe3DStiffnessDlg* s) { retype(user, s->box(CVe3DStiffnessDlg::A), QStringLiteral("400")); }),
        {"A typed", [] { return shownDialog<CVe3DStiffnessDlg>()->box(CVe3DStiffnessDlg::A)->text() == "400"; },
         [this] { press(shownDialog<CVe3DStiffnessDlg>(), kIdOk); }},
        backInTheExtentDialog(),
        {"the extent dialog active", [] { return windowUp(shownDialog<CCGExtentDlg>()); },
         [this] { press(shownDialog<CCGExtentDlg>(), kIdOk); }},
        closed(),
    }));
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    EXPECT_NEAR(vehicle()->cgToRear.length, rear.length - 12, 0.01);
    EXPECT_NEAR(vehicle()->cgToRear.overallLen, rear.overallLen + 12, 0.01);
    EXPECT_FLOAT_EQ(vehicle()->crushStiffness[2].a, 400);
    EXPECT_EQ(document().modified(), 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyVehicleBackCgStiff"));
    // The marker at the back moved with the rebuilt kit.
    const SbBox3f markerAfter = boxOfNamed("back");
    ASSERT_FALSE(markerAfter.isEmpty());
    const SbVec3f moved = markerAfter.getCenter() - markerBefore.getCenter();
    EXPECT_NEAR(moved.length(), 12, 0.1);
    running->settledPicture(pictureName("extent-back-stored").toStdString());

    // The run: the method receives the new rear extent and crush records.
    const CGToRear sentRear = vehicle()->cgToRear;
    VeCrushStiffness sentCrush[6];
    std::memcpy(sentCrush, vehicle()->crushStiffness, sizeof sentCrush);
    std::vector<standin::ReceivedMessage> received;
    ASSERT_TRUE(runWithRecordLog(event, received));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CG_TO_REAR, sentRear));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CRUSH_STIFF, sentCrush));

    // Saved, opened again and saved again: the same bytes.
    const std::string firstPath = environment.file("extents.qel");
    const std::string secondPath = environment.file("extents-again.qel");
    ASSERT_TRUE(saveCaseAs(firstPath, "Extents"));
    ASSERT_TRUE(openCase(firstPath, [&] { return vehicle() != nullptr; }));
    EXPECT_EQ(std::memcmp(&vehicle()->cgToRear, &sentRear, sizeof sentRear), 0);
    ASSERT_TRUE(saveCaseAs(secondPath, "Extents"));
    EXPECT_TRUE(apptest::fileBytes(firstPath) == apptest::fileBytes(secondPath)) << "the reopened case saves the same bytes";
}
