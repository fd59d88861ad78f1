// The contact surfaces dialog and the contact material dialog on the offscreen platform, the
// surfaces opened from the vehicle menu through the layer over a fake shell: what they show, the
// refusals, Add and Delete, what OK and Cancel leave in the vehicle and the events, the material's
// curve, its refusals, Apply, New and the material files.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/vehicle/dialogs/CVeContactSurfaceDlg.h"
#include "editors/vehicle/dialogs/CVeMaterialPropertiesDlg.h"
#include "editors/vehicle/dialogs/CVehCGDlg.h"
#include "editors/vehicle/dialogs/VehicleEditorLayer.h"
#include "editors/vehicle/tests/VehicleEditorTestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/widgets/CQelSlider.h"
#include "model/MaterialFile.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

using SurfDlg = CVeContactSurfaceDlg;
using MatDlg = CVeMaterialPropertiesDlg;

// Runs the action on the first visible modal window of the type (the topmost one).
template <typename T>
void surfaceDialogUp(std::function<void(T*)> action)
{
    // The timer has to fire inside the event loop of the dialog it waits for, because the call
    // that opens the dialog does not return until it closes. It allocates itself on the heap to
    // outlive this function and deletes itself after use.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping first matters for nested dialogs: the action may press a button that runs
        // another event loop, in which a live timer would start the same action again.
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

// Goes through key presses so that the dialog gets textEdited as from a user. Several tests below
// depend on typed boxes being told apart from those merely filled by the dialog.
void retypeSurfaceBox(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The click is synchronous. If it opens a modal dialog, queue that dialog's action first, or the
// click never returns.
void pressSurfaceButton(QWidget* dialog, int id)
{
    auto* button = findControl<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

QLineEdit* surfaceEdit(QWidget* dialog, int id)
{
    return findControl<QLineEdit>(dialog, id);
}

// c is the corner and axis the coordinate, both counted from 0, so (2, 2) is the z box of the
// third corner.
QLineEdit* cornerEdit(QWidget* dialog, int c, int axis)
{
    return surfaceEdit(dialog, SurfDlg::cornerId(c, axis));
}

// Types the path into the file dialog's name box and presses Return.
void answerFileDialog(QFileDialog* files, const std::string& path)
{
    // This is the object name Qt gives the name box in its own file dialog. A native dialog of the
    // platform has no such child, and the assertion would then fail.
    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(path));
    QTest::keyClick(name, Qt::Key_Return);
}

// Names a new surface in the name dialog that Add opens, then presses its OK.
void nameNextSurface(const QString& name)
{
    // Call this before pressing Add. The name is captured by value because the action runs later,
    // when the name dialog is up.
    surfaceDialogUp<CVehicleContactNameDlg>([name](CVehicleContactNameDlg* d) {
        retypeSurfaceBox(surfaceEdit(d, CVehicleContactNameDlg::IDC_NAME), name);
        pressSurfaceButton(d, kIdOk);
    });
}

// Sets up a vehicle with three named surfaces and two events, one using the vehicle and one
// without any vehicle. The second event shows that changes are not marked on events that do not
// concern it.
class ContactSurfaceDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto car = std::make_unique<VehicleNode>(false);
        car->setName("Striking car");
        car->info.NumAxles = 2;
        VeContactSurfaces& s = car->contactSurfaces;
        s.count = 3;
        const char* names[3] = {"Dashboard", "Door", "Roof"};
        for (int i = 0; i < 3; ++i) {
            std::strcpy(s.surfaces[i].name, names[i]);
            // Door alone is exterior (1); the other two are interior (0).
            s.surfaces[i].id = i == 1 ? 1 : 0;
            // Worked values for Door (i = 1): the x of its first corner is 12 x 3 = 36 in, shown
            // as 3.00 ft, and the z of its third corner is 12 x -4 = -48 in, shown as -4.00 ft.
            // The tests look for these texts.
            for (int c = 0; c < 3; ++c)
                for (int a = 0; a < 3; ++a)
                    // Whole feet shown, within the typical ranges (z up, above the centre of gravity).
                    s.surfaces[i].corners[c][a] = 12.0f * (a == 2 ? -float(i + c + 1) : float(3 * i + c + a));
            // 500, 501 and 502, so that a material can be recognised after its surface has moved
            // to another place in the array.
            s.surfaces[i].material.value[1] = 500.0f + i;
            s.surfaces[i].material.setName(std::string("Foam ") + names[i]);
        }
        vehicle = car.get();
        vehicleId = vehicles.addNode(std::move(car));
        vehicles.setCurrentId(vehicleId);
        using_ = addEvent("Crash", vehicleId);
        other_ = addEvent("Other", 0);
        shell.vehicles = &vehicles;
        shell.events = &events;
        shell.caseGravity = 386.4f;
        shell.registry.add(std::make_unique<VehicleEditorLayer>(shell));
        folderPath(DP_VEH_MATERIALS);
        // Both the shared and the per-user setting are pointed at the temporary folder, so
        // material files do not depend on the machine's own folders.
        for (bool perUser : {false, true})
            thePathMgr().setPath(DP_VEH_MATERIALS, materials.path() + "/", perUser);
    }
    // The path manager outlives the test, so its paths are reset here; the temporary folder they
    // name is removed with the fixture.
    void TearDown() override { thePathMgr().init(PathMgr::ModeClassic); }

    // An id of 0 makes an event without vehicles. Otherwise the id goes into both the vehicle list
    // and the object entries of the header, each with its own count, so that the two agree.
    CalcNode* addEvent(const char* name, int32_t id)
    {
        auto* event = new CalcNode(&events);
        std::strcpy(event->eventName, name);
        event->info.numVehicles = id ? 1 : 0;
        event->info.vehicleIds[0] = id;
        event->header.numObjectEntries = id ? 1 : 0;
        event->header.objectEntries[0].headId = id;
        events.addEvent(event);
        return event;
    }

    // The vehicle menu opened, its Contact Surfaces button pressed, the action run in the surfaces
    // dialog; true when the menu's command ended with OK.
    bool surfaces(std::function<void(SurfDlg*)> action)
    {
        // The two polls are queued in the order the dialogs appear: the first presses the menu's
        // Contact Surfaces button, and the second waits for the dialog that this opens.
        surfaceDialogUp<CVehCGDlg>([](CVehCGDlg* menu) { pressSurfaceButton(menu, 1453); });
        surfaceDialogUp<SurfDlg>(action);
        // Leaves just the calls of this run, so tests can compare the whole sequence and a
        // "modified" from an earlier run does not count.
        shell.calls.clear();
        shell.registry.ask(&VehicleCGDialog::vehicleCG, nullptr, std::string("cg_sprung"));
        return std::find(shell.calls.begin(), shell.calls.end(), "modified") != shell.calls.end();
    }

    vehicleeditortest::ShippedTexts language;
    MessageRecorder messages;
    VehicleManager vehicles;
    CalcManager events;
    VehicleNode* vehicle = nullptr;
    int32_t vehicleId = 0;
    CalcNode* using_ = nullptr;
    CalcNode* other_ = nullptr;
    TempDir materials;
    // Last member, hence destroyed first, while the vehicles and events it points to still exist.
    apitest::FakeShellServices shell;
};

}  // namespace

TEST_F(ContactSurfaceDialogsTest, TheDialogShowsTheSelectedSurfaceAndOkKeepsTheEdits)
{
    // Starts on Door with bind mode 2, the Group button. The Face button clicked later stores 1.
    vehicle->contactSurfaces.selected = 1;
    vehicle->contactSurfaces.bindMode = 2;
    const bool kept = surfaces([](SurfDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Contact Surfaces : Striking car"));
        auto* list = findControl<QComboBox>(d, SurfDlg::IDC_LIST);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentText(), QStringLiteral("Door"));
        EXPECT_EQ(cornerEdit(d, 0, 0)->text(), QStringLiteral("3.00"));
        EXPECT_EQ(cornerEdit(d, 2, 2)->text(), QStringLiteral("-4.00"));
        EXPECT_EQ(surfaceEdit(d, SurfDlg::IDC_MATERIAL_NAME)->text(), QStringLiteral("Foam Door"));
        EXPECT_TRUE(findControl<QRadioButton>(d, SurfDlg::IDC_EXTERIOR)->isChecked());
        EXPECT_TRUE(findControl<QRadioButton>(d, SurfDlg::IDC_GROUP)->isChecked());
        EXPECT_EQ(findControl<QLabel>(d, SurfDlg::IDC_ROW_X)->text().remove('&'),
                  QStringLiteral("First Corner (ft)  -   x : "));
        retypeSurfaceBox(cornerEdit(d, 1, 2), QStringLiteral("-7.5"));
        findControl<QRadioButton>(d, SurfDlg::IDC_INTERIOR)->click();
        findControl<QRadioButton>(d, SurfDlg::IDC_FACE)->click();
        pressSurfaceButton(d, kIdOk);
    });
    ASSERT_TRUE(kept) << messages.lastText();
    const VeContactSurfaces& s = vehicle->contactSurfaces;
    // -7.5 ft typed, -7.5 x 12 = -90 in stored.
    EXPECT_FLOAT_EQ(s.surfaces[1].corners[1][2], -90);
    EXPECT_EQ(s.surfaces[1].id, 0);
    EXPECT_EQ(s.bindMode, 1);
    EXPECT_EQ(s.selected, 1);
    // The full sequence is fixed: the status text set while the dialog is up, then the change and
    // the redraw, and the status cleared last.
    EXPECT_EQ(shell.calls, (std::vector<std::string> {"status Vehicle - Contact Surfaces Dialog", "modified",
                                                      "redraw", "status "}));
    // OK on edited surfaces asks for a recalculation in the event that uses the vehicle, with the
    // reason text. The contact pairs are a separate flag, which a later test shows being set after
    // a deletion.
    EXPECT_EQ(using_->needsRecalc, 1);
    EXPECT_EQ(std::string(using_->dirtyReason), languageText("DirtyContactSurface"));
    EXPECT_EQ(other_->needsRecalc, 0);
    // Nothing was deleted: the events keep their contact pairs.
    EXPECT_EQ(using_->contactsChanged, 0);
}

TEST_F(ContactSurfaceDialogsTest, WithoutSurfacesOnlyAddAndCancelAndTheTwentySixthAddIsRefused)
{
    vehicle->contactSurfaces.count = 0;
    const bool kept = surfaces([this](SurfDlg* d) {
        // With no surface to edit, even OK is disabled. It becomes available once a surface has
        // been added.
        for (int id : {int(SurfDlg::IDC_LIST), int(SurfDlg::IDC_DELETE), int(SurfDlg::IDC_MATERIAL), int(SurfDlg::IDC_INTERIOR),
                       int(SurfDlg::IDC_VERTEX), SurfDlg::cornerId(0, 0), SurfDlg::cornerId(2, 2), int(kIdOk)})
            EXPECT_FALSE(findControl<QWidget>(d, id)->isEnabled()) << id;
        EXPECT_TRUE(findControl<QWidget>(d, SurfDlg::IDC_ADD)->isEnabled());
        EXPECT_TRUE(findControl<QWidget>(d, kIdCancel)->isEnabled());
        for (int i = 0; i < 25; ++i) {
            // Queued before the click on Add, which does not return until the name dialog has been
            // answered.
            nameNextSurface(QStringLiteral("Surface %1").arg(i));
            pressSurfaceButton(d, SurfDlg::IDC_ADD);
            // A new surface is one point at 0: the next Add is refused until a corner moves.
            retypeSurfaceBox(cornerEdit(d, 1, 0), QString::number(i + 1));
        }
        EXPECT_TRUE(findControl<QWidget>(d, kIdOk)->isEnabled());
        EXPECT_EQ(surfaceEdit(d, SurfDlg::IDC_MATERIAL_NAME)->text(), QStringLiteral("Default Vehicle Material"));
        messages.clear();
        // The list is full at 25. The messages were cleared just before, so the text checked is
        // the one from this Add, and the list must not have grown.
        nameNextSurface(QStringLiteral("One too many"));
        pressSurfaceButton(d, SurfDlg::IDC_ADD);
        EXPECT_EQ(messages.lastText(), languageText("ErMT25S"));
        EXPECT_EQ(findControl<QComboBox>(d, SurfDlg::IDC_LIST)->count(), 25);
        pressSurfaceButton(d, kIdOk);
    });
    ASSERT_TRUE(kept) << messages.lastText();
    EXPECT_EQ(vehicle->contactSurfaces.count, 25);
    // The last surface was added with i = 24 and got 25 ft in this box: 25 x 12 = 300 in.
    EXPECT_FLOAT_EQ(vehicle->contactSurfaces.surfaces[24].corners[1][0], 300);
}

TEST_F(ContactSurfaceDialogsTest, NamesAreTrimmedAndComparedExactly)
{
    const bool kept = surfaces([this](SurfDlg* d) {
        // A null key means the name is accepted without a message. " Door " clashes with "Door"
        // once trimmed, two blanks trim to nothing, the third name has 32 characters, and "door"
        // passes because case counts.
        struct Case {
            const char* name;
            const char* key;
        } cases[] = {{" Door ", "ErExistingSurface"}, {"  ", "ErEmptyNames"},
                     {"A name of thirty-two bytes, long", "ErNameTooLong"}, {"door", nullptr}};
        for (const Case& c : cases) {
            messages.clear();
            nameNextSurface(QString::fromUtf8(c.name));
            pressSurfaceButton(d, SurfDlg::IDC_ADD);
            EXPECT_EQ(messages.lastText(), c.key ? languageText(c.key) : std::string()) << c.name;
        }
        EXPECT_EQ(findControl<QComboBox>(d, SurfDlg::IDC_LIST)->currentText(), QStringLiteral("door"));
        // The new surface at 0 cannot be left until a corner moves.
        messages.clear();
        pressSurfaceButton(d, kIdOk);
        EXPECT_EQ(messages.lastText(), languageText("ErBadCoorforSurface"));
        EXPECT_TRUE(d->isVisible());
        retypeSurfaceBox(cornerEdit(d, 2, 1), QStringLiteral("3"));
        pressSurfaceButton(d, kIdOk);
    });
    ASSERT_TRUE(kept);
    // Three surfaces from the setup plus "door": the three refused names added nothing.
    ASSERT_EQ(vehicle->contactSurfaces.count, 4);
    EXPECT_STREQ(vehicle->contactSurfaces.surfaces[3].name, "door");
}

TEST_F(ContactSurfaceDialogsTest, DeleteShowsTheNextSurfaceAndMarksTheEventsOnlyAfterOk)
{
    const VeContactSurfaces before = vehicle->contactSurfaces;
    // Cancel after Delete: the vehicle and the events are as they were.
    EXPECT_FALSE(surfaces([this](SurfDlg* d) {
        // The answer is prepared before the click, because the question is asked and answered
        // while the click is being handled.
        messages.answerNext(MsgAnswer::Ok);
        pressSurfaceButton(d, SurfDlg::IDC_DELETE);
        EXPECT_EQ(messages.shown().back().caption, "Vehicle Contact Surface");
        pressSurfaceButton(d, kIdCancel);
    }));
    // Byte for byte, so a deletion that touched the vehicle's own list instead of a working copy
    // would show here.
    EXPECT_EQ(std::memcmp(&vehicle->contactSurfaces, &before, sizeof before), 0);
    EXPECT_EQ(using_->contactsChanged, 0);
    EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "redraw"), 0);

    ASSERT_TRUE(surfaces([this](SurfDlg* d) {
        // Cancel in the question deletes nothing.
        messages.answerNext(MsgAnswer::Cancel);
        pressSurfaceButton(d, SurfDlg::IDC_DELETE);
        EXPECT_EQ(findControl<QComboBox>(d, SurfDlg::IDC_LIST)->count(), 3);
        messages.answerNext(MsgAnswer::Ok);
        // Dashboard, the selected surface, goes and Door moves to the first place. All the boxes
        // must then be filled again with Door's values, not just the list.
        pressSurfaceButton(d, SurfDlg::IDC_DELETE);
        auto* list = findControl<QComboBox>(d, SurfDlg::IDC_LIST);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentText(), QStringLiteral("Door"));
        EXPECT_EQ(cornerEdit(d, 0, 0)->text(), QStringLiteral("3.00"));
        EXPECT_EQ(surfaceEdit(d, SurfDlg::IDC_MATERIAL_NAME)->text(), QStringLiteral("Foam Door"));
        EXPECT_TRUE(findControl<QRadioButton>(d, SurfDlg::IDC_EXTERIOR)->isChecked());
        pressSurfaceButton(d, kIdOk);
    }));
    EXPECT_EQ(vehicle->contactSurfaces.count, 2);
    EXPECT_STREQ(vehicle->contactSurfaces.surfaces[0].name, "Door");
    // Roof moved from index 2 to 1 and has to bring its whole record along: name, corners and
    // material, recognisable by the 502 from the setup.
    const VeContactSurface& moved = vehicle->contactSurfaces.surfaces[1];
    EXPECT_STREQ(moved.name, "Roof");
    EXPECT_EQ(std::memcmp(moved.corners, before.surfaces[2].corners, sizeof moved.corners), 0);
    EXPECT_STREQ(moved.material.name, "Foam Roof");
    EXPECT_FLOAT_EQ(moved.material.value[1], 502);
    // Deleting a surface and confirming with OK marks the contact pairs as changed, but only in
    // the event that uses the vehicle.
    EXPECT_EQ(using_->contactsChanged, 1);
    EXPECT_EQ(other_->contactsChanged, 0);

    // The last surface deleted: OK stays enabled and keeps an empty list.
    ASSERT_TRUE(surfaces([this](SurfDlg* d) {
        for (int i = 0; i < 2; ++i) {
            messages.answerNext(MsgAnswer::Ok);
            pressSurfaceButton(d, SurfDlg::IDC_DELETE);
        }
        // Differs from a dialog opened without surfaces, where OK is disabled: here the emptied
        // list is itself the change to keep.
        EXPECT_TRUE(findControl<QWidget>(d, kIdOk)->isEnabled());
        EXPECT_FALSE(findControl<QWidget>(d, SurfDlg::IDC_DELETE)->isEnabled());
        pressSurfaceButton(d, kIdOk);
    }));
    EXPECT_EQ(vehicle->contactSurfaces.count, 0);
}

TEST_F(ContactSurfaceDialogsTest, CornersAreCheckedBeforeAnySurfaceIsStored)
{
    const VeContactSurfaces before = vehicle->contactSurfaces;
    EXPECT_FALSE(surfaces([this](SurfDlg* d) {
        auto* list = findControl<QComboBox>(d, SurfDlg::IDC_LIST);
        // Three equal corners: the selection goes back.
        for (int c = 0; c < 3; ++c)
            for (int a = 0; a < 3; ++a)
                retypeSurfaceBox(cornerEdit(d, c, a), QStringLiteral("5"));
        // The list has already moved to entry 2 when the dialog refuses to leave the surface, so
        // the dialog must set it back to 0.
        list->setCurrentIndex(2);
        Q_EMIT list->activated(2);
        EXPECT_EQ(messages.lastText(), languageText("ErBadCoorforSurface"));
        EXPECT_EQ(list->currentIndex(), 0);
        // A corner beyond its valid range: its box gets the focus, on a selection change and on OK.
        retypeSurfaceBox(cornerEdit(d, 1, 0), QStringLiteral("5000"));
        messages.clear();
        // The corners are no longer all equal, so this time it is the 5000 ft that gets refused.
        // OK runs into the same check below.
        list->setCurrentIndex(1);
        Q_EMIT list->activated(1);
        EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(d->focusWidget(), cornerEdit(d, 1, 0));
        messages.clear();
        pressSurfaceButton(d, kIdOk);
        EXPECT_NE(messages.lastText().find("out of range"), std::string::npos);
        EXPECT_TRUE(d->isVisible());
        pressSurfaceButton(d, kIdCancel);
    }));
    EXPECT_EQ(std::memcmp(&vehicle->contactSurfaces, &before, sizeof before), 0);
}

TEST_F(ContactSurfaceDialogsTest, TheTotalMassBasisLeavesCoordinatesAloneThatWereNotTyped)
{
    language.configuration.totalMassDimensions = 1;
    for (int axle = 0; axle < 2; ++axle)
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& w = vehicle->wheels[axle][side];
            w.location.loc[0] = axle == 0 ? 51.3f : -63.7f;
            w.location.loc[1] = side == 0 ? 31 : -29;
            w.location.loc[2] = 10.7f;
            w.tire.physical.mass = 0.13f;
        }
    vehicle->inertialData.mass = 9.7f;
    // Adds a fraction that the display cannot hold. Leaving the offset aside, 36.1234 in would
    // show as 3.01 ft and come back as 36.12 in, which the final comparison would catch.
    for (VeContactSurface& s : vehicle->contactSurfaces.surfaces)
        for (auto& c : s.corners)
            for (float& v : c)
                v += 0.1234f;
    const BasisOffset offset = BasisOffset::ofVehicle(*vehicle, 386.4f);
    // Guards the test's purpose: with a zero offset the boxes would not be shifted at all.
    ASSERT_FALSE(offset.none());
    const VeContactSurfaces before = vehicle->contactSurfaces;
    ASSERT_TRUE(surfaces([](SurfDlg* d) {
        auto* list = findControl<QComboBox>(d, SurfDlg::IDC_LIST);
        // Going to Door and back makes the dialog leave two surfaces before OK, so storing on a
        // selection change is covered as well. The selection must end on 0 again, because the
        // comparison takes in the whole structure, selected index included.
        list->setCurrentIndex(1);
        Q_EMIT list->activated(1);
        list->setCurrentIndex(0);
        Q_EMIT list->activated(0);
        pressSurfaceButton(d, kIdOk);
    }));
    EXPECT_EQ(std::memcmp(&vehicle->contactSurfaces, &before, sizeof before), 0);
}

TEST_F(ContactSurfaceDialogsTest, TheMaterialDialogGivesBackTheMaterialAndItsName)
{
    ASSERT_TRUE(surfaces([this](SurfDlg* d) {
        // Queued from within the surfaces dialog's action, so three dialogs are involved in turn:
        // the menu, the surfaces and the material.
        surfaceDialogUp<MatDlg>([this](MatDlg* m) {
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Material Properties : Dashboard"));
            EXPECT_EQ(shell.calls.back(), "status Vehicle - Material Properties Dialog");
            EXPECT_EQ(surfaceEdit(m, MatDlg::IDC_NAME)->text(), QStringLiteral("Foam Dashboard"));
            retypeSurfaceBox(m->edit(MatDlg::Friction), QStringLiteral("0.8"));
            retypeSurfaceBox(surfaceEdit(m, MatDlg::IDC_NAME), QStringLiteral("Hard plastic"));
            pressSurfaceButton(m, kIdOk);
        });
        pressSurfaceButton(d, SurfDlg::IDC_MATERIAL);
        EXPECT_EQ(surfaceEdit(d, SurfDlg::IDC_MATERIAL_NAME)->text(), QStringLiteral("Hard plastic"));
        // Once the material dialog has closed, the status line must name the surfaces dialog
        // again.
        EXPECT_EQ(shell.calls.back(), "status Vehicle - Contact Surfaces Dialog");
        pressSurfaceButton(d, kIdOk);
    }));
    const MaterialProperties& m = vehicle->contactSurfaces.surfaces[0].material;
    // Friction is value[5]. The linear stiffness in value[1] was not typed and keeps its 500.
    EXPECT_FLOAT_EQ(m.value[5], 0.8f);
    EXPECT_FLOAT_EQ(m.value[1], 500);
    EXPECT_STREQ(m.name, "Hard plastic");
}

// ---- The material dialog alone

class MaterialDialogTest : public ContactSurfaceDialogsTest {
protected:
    // The tests below construct the dialog directly from a material instead of going through the
    // vehicle menu. This returns a fresh default material, which they can alter or keep for
    // comparison.
    MaterialProperties defaults()
    {
        MaterialProperties m;
        m.initVehicle();
        return m;
    }
};

TEST_F(MaterialDialogTest, TheDefaultMaterialsCurveAndFields)
{
    MatDlg d(defaults(), "Door");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Material Properties : Door"));
    EXPECT_EQ(d.edit(MatDlg::K1)->text(), QStringLiteral("982.8"));
    EXPECT_EQ(d.edit(MatDlg::K3)->text(), QStringLiteral("-3.400"));
    // The slider counts in tenths of the shown value: 982.8 gives 9828.
    EXPECT_EQ(findControl<CQelSlider>(&d, MatDlg::kFields[MatDlg::K1].slider)->value(), 9828);
    EXPECT_EQ(findControl<QLabel>(&d, MatDlg::kFields[MatDlg::K2].label)->text().remove('&'),
              QStringLiteral("Quadratic Stiffness (lb/in2) :"));
    EXPECT_EQ(findControl<QLabel>(&d, MatDlg::kFields[MatDlg::Friction].label)->text().remove('&'),
              QStringLiteral("Friction Constant :"));
    const GraphPlot& g = d.graph();
    ASSERT_EQ(g.series(0).count, 6);
    EXPECT_NEAR(d.curve().force[1], 486.475f, 2e-3);
    EXPECT_NEAR(d.curve().unloadStart, 0.3649f, 1e-4);
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
}

TEST_F(MaterialDialogTest, ARefusedMaximumForceKeepsTheDialogOpenAndStoresNothing)
{
    const MaterialProperties start = defaults();
    MatDlg d(start, "Door");
    // Shown without an event loop of its own, so the buttons can be pressed one after another in
    // the test body and no poll is needed for this dialog.
    d.show();
    // 6000 lb lies above the curve's peak of 4974.0 lb, so the loading curve never gets there.
    retypeSurfaceBox(d.edit(MatDlg::ForceMax), QStringLiteral("6000"));
    retypeSurfaceBox(d.edit(MatDlg::Damping), QStringLiteral("0.9"));
    pressSurfaceButton(&d, kIdOk);
    // The vehicle's own text, with where the curve turns down.
    EXPECT_EQ(messages.lastText(), "The loading curve never reaches the maximum force: it turns down at a deflection "
                                   "of 8.21 in, where its force is 4974.0 lb. Lower the maximum force, or change "
                                   "the stiffnesses.");
    EXPECT_TRUE(d.isVisible());
    // The refused box goes back to the stored force. The damping typed alongside is not stored
    // either, though its box keeps the 0.9, and the Apply below stores it without retyping.
    EXPECT_EQ(d.edit(MatDlg::ForceMax)->text(), QStringLiteral("1580.0"));
    EXPECT_EQ(std::memcmp(&d.material(), &start, sizeof start), 0);
    // Apply with the restored force stores it all; K3 = 0 passes any maximum force.
    retypeSurfaceBox(d.edit(MatDlg::K3), QStringLiteral("0"));
    retypeSurfaceBox(d.edit(MatDlg::ForceMax), QStringLiteral("15000"));
    retypeSurfaceBox(d.edit(MatDlg::Unload), QStringLiteral("2000"));  // the line then starts right of zero
    messages.clear();
    pressSurfaceButton(&d, MatDlg::IDC_APPLY);
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    EXPECT_FLOAT_EQ(d.material().value[6], 15000);
    EXPECT_FLOAT_EQ(d.material().value[4], 0.9f);
    // A slope that ends the unloading line left of zero goes back to the previous one.
    retypeSurfaceBox(d.edit(MatDlg::Unload), QStringLiteral("10"));
    pressSurfaceButton(&d, kIdOk);
    EXPECT_EQ(messages.lastText(), languageText("ErMatBadUnloadSlope"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.edit(MatDlg::Unload)->text(), QStringLiteral("2000.0"));
    // Names: 30 characters pass, 31 are refused with the focus in the name box.
    retypeSurfaceBox(surfaceEdit(&d, MatDlg::IDC_NAME), QString(31, 'n'));
    pressSurfaceButton(&d, kIdOk);
    EXPECT_EQ(messages.lastText(), languageText("ErNameTooLong"));
    EXPECT_EQ(d.focusWidget(), surfaceEdit(&d, MatDlg::IDC_NAME));
    retypeSurfaceBox(surfaceEdit(&d, MatDlg::IDC_NAME), QString(30, 'n'));
    pressSurfaceButton(&d, kIdOk);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(std::string(d.material().name), std::string(30, 'n'));
}

// A stored material keeps its values when the dialog opens: a stiffening one (K3 > 0) reaches any
// force, and Apply and Save As take it; one whose force lies above its peak is drawn as it is and
// refused at OK, where the force can be typed again.
TEST_F(MaterialDialogTest, AStoredMaterialKeepsItsMaximumForceWhenTheDialogOpens)
{
    // With positive quadratic and cubic stiffnesses added to a positive linear one, the force
    // keeps rising and there is no peak to limit the maximum force.
    MaterialProperties stiffening = defaults();
    stiffening.value[2] = 100;
    stiffening.value[3] = 1;
    MatDlg d(stiffening, "Door");
    d.show();
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    EXPECT_EQ(d.edit(MatDlg::ForceMax)->text(), QStringLiteral("1580.0"));
    pressSurfaceButton(&d, MatDlg::IDC_APPLY);
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    // Apply without any typing must not write the rounded texts of the boxes back over the stored
    // values.
    EXPECT_EQ(std::memcmp(&d.material(), &stiffening, sizeof stiffening), 0);
    retypeSurfaceBox(d.edit(MatDlg::K1), QStringLiteral("500"));
    retypeSurfaceBox(d.edit(MatDlg::K2), QStringLiteral("200"));
    retypeSurfaceBox(d.edit(MatDlg::K3), QStringLiteral("10"));
    retypeSurfaceBox(d.edit(MatDlg::ForceMax), QStringLiteral("5000"));
    retypeSurfaceBox(d.edit(MatDlg::Unload), QStringLiteral("2000"));
    const std::string path = materials.path() + "/stiffening.matl";
    // Save As opens a modal file dialog inside the click, so its answer has to be queued first.
    surfaceDialogUp<QFileDialog>([path](QFileDialog* files) { answerFileDialog(files, path); });
    pressSurfaceButton(&d, MatDlg::IDC_SAVE_AS);
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    MaterialProperties back;
    char error[1024] = {};
    ASSERT_TRUE(MaterialFile::readHumanVehicleFile(back, path, error, sizeof error)) << error;
    // The 5000 was typed but not yet applied, so reading it back shows that the file gets the
    // values in the boxes.
    EXPECT_FLOAT_EQ(back.value[6], 5000);
    pressSurfaceButton(&d, kIdOk);
    ASSERT_EQ(d.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_FLOAT_EQ(d.material().value[3], 10);

    MaterialProperties high = defaults();
    // Above the default curve's peak of 4974.0 lb, the number quoted in the refusal of the
    // previous test.
    high.value[6] = 9000;
    high.value[8] = 2000;  // the unloading line starts right of zero
    MatDlg above(high, "Door");
    above.show();
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    EXPECT_EQ(above.edit(MatDlg::ForceMax)->text(), QStringLiteral("9000.0"));
    EXPECT_GT(above.curve().force[1], 0) << "drawn as the values say";
    pressSurfaceButton(&above, kIdOk);
    EXPECT_TRUE(above.isVisible());
    // rfind with position 0 tests whether the message starts with this text, so the numbers that
    // follow need not be repeated here.
    EXPECT_EQ(messages.lastText().rfind("The loading curve never reaches the maximum force", 0), 0u)
        << messages.lastText();
    // The box goes back to the stored value as in the previous test, and here that is the 9000
    // itself. Typing 4000, below the peak, then lets OK through.
    EXPECT_EQ(above.edit(MatDlg::ForceMax)->text(), QStringLiteral("9000.0"));
    retypeSurfaceBox(above.edit(MatDlg::ForceMax), QStringLiteral("4000"));
    pressSurfaceButton(&above, kIdOk);
    ASSERT_EQ(above.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_FLOAT_EQ(above.material().value[6], 4000);
}

TEST_F(MaterialDialogTest, NewPutsTheDefaultsBack)
{
    MaterialProperties odd = defaults();
    odd.value[1] = 300;
    // New brings back the stiffness and the name but must leave value[10] alone, so a value that
    // stands out is put there.
    odd.value[10] = 5;
    odd.setName("Odd");
    MatDlg d(odd, "Door");
    pressSurfaceButton(&d, MatDlg::IDC_NEW);
    EXPECT_EQ(d.edit(MatDlg::K1)->text(), QStringLiteral("982.8"));
    EXPECT_EQ(surfaceEdit(&d, MatDlg::IDC_NAME)->text(), QStringLiteral("Default Vehicle Material"));
    EXPECT_FLOAT_EQ(d.material().value[10], 5);
}

TEST_F(MaterialDialogTest, SaveAsChecksFirstWritesTheFileOnlyAndOpenKeepsTheName)
{
    const MaterialProperties start = defaults();
    MatDlg d(start, "Door");
    d.show();
    const std::string path = materials.path() + "/stiff.matl";
    // A value out of range: no file dialog, nothing written.
    retypeSurfaceBox(d.edit(MatDlg::Friction), QStringLiteral("9"));
    // No answer is queued for a file dialog here. If one opened before the range check, the click
    // would not return.
    pressSurfaceButton(&d, MatDlg::IDC_SAVE_AS);
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
    retypeSurfaceBox(d.edit(MatDlg::Friction), QStringLiteral("0.7"));
    retypeSurfaceBox(d.edit(MatDlg::K1), QStringLiteral("1200"));
    retypeSurfaceBox(surfaceEdit(&d, MatDlg::IDC_NAME), QStringLiteral("Stiff foam"));
    surfaceDialogUp<QFileDialog>([path](QFileDialog* files) {
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Save As Vehicle Materials"));
        answerFileDialog(files, path);
    });
    pressSurfaceButton(&d, MatDlg::IDC_SAVE_AS);
    // Saving is not applying: the file has the typed values while the dialog's material is still
    // the one it started with.
    EXPECT_EQ(std::memcmp(&d.material(), &start, sizeof start), 0);
    MaterialProperties back;
    char error[1024] = {};
    ASSERT_TRUE(MaterialFile::readHumanVehicleFile(back, path, error, sizeof error)) << error;
    EXPECT_STREQ(back.name, "Stiff foam");
    // Just the stiffness at 1 and the friction at 5 were typed. The rest of these ten must come
    // back from the file as they went in.
    for (int i = 0; i < 10; ++i) {
        const float expected = i == 1 ? 1200 : i == 5 ? 0.7f : start.value[i];
        EXPECT_FLOAT_EQ(back.value[i], expected) << i;
    }

    // A file that cannot be written is said, with its path.
    const std::string blocked = "/proc/stiff.matl";  // a folder that takes no files
    surfaceDialogUp<QFileDialog>([blocked](QFileDialog* files) {
        answerFileDialog(files, blocked);
    });
    messages.clear();
    pressSurfaceButton(&d, MatDlg::IDC_SAVE_AS);
    EXPECT_NE(messages.lastText().find(blocked), std::string::npos) << messages.lastText();

    // Open: a broken file gives the reader's message and changes nothing, then the good one its
    // values (the name shown stays).
    const std::string broken = materials.path() + "/broken.matl";
    std::ofstream(broken) << "Not a material\n";
    // The name and K1 are set to something other than the file's contents, so that the checks
    // below can tell what Open replaces (K1) from what it leaves (the name).
    retypeSurfaceBox(surfaceEdit(&d, MatDlg::IDC_NAME), QStringLiteral("Shown name"));
    retypeSurfaceBox(d.edit(MatDlg::K1), QStringLiteral("982.8"));
    int opened = 0;
    // Open shows the file dialog again after a broken file. The first run therefore queues a
    // second poll before it answers with the broken path, and the second run answers with the good
    // one. It has to be a named std::function, since a lambda held by auto could not refer to
    // itself.
    std::function<void(QFileDialog*)> pick = [&](QFileDialog* files) {
        if (opened == 0)
            surfaceDialogUp<QFileDialog>(pick);
        answerFileDialog(files, opened++ == 0 ? broken : path);
    };
    surfaceDialogUp<QFileDialog>(pick);
    messages.clear();
    pressSurfaceButton(&d, MatDlg::IDC_OPEN);
    EXPECT_EQ(opened, 2);
    ASSERT_FALSE(messages.texts().empty());
    // The first message is checked because it belongs to the broken file, which was picked first.
    EXPECT_NE(messages.texts().front().find("material file"), std::string::npos) << messages.texts().front();
    EXPECT_EQ(d.edit(MatDlg::K1)->text(), QStringLiteral("1200.0"));
    EXPECT_EQ(surfaceEdit(&d, MatDlg::IDC_NAME)->text(), QStringLiteral("Shown name"));
    d.reject();
}

TEST_F(MaterialDialogTest, AHugeMaximumDeflectionDrawsAtMostTwoHundredPoints)
{
    MaterialProperties deep = defaults();
    // A curve drawn in fixed steps over such a deflection would need an enormous number of points,
    // so the count has to be capped whatever the material says.
    deep.value[7] = 1e9f;
    MatDlg d(deep, "Door");
    EXPECT_LE(d.graph().series(0).count, 200);
}
