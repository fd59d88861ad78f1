// The contact ellipsoids of a segment and their materials through the folder's layer, over a
// fake shell with an event list, on the offscreen platform.
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/human/dialogs/CHuEllipNameDlg.h"
#include "editors/human/dialogs/CHumCGDlg.h"
#include "editors/human/dialogs/HuContactEllipsoidsDlg.h"
#include "editors/human/dialogs/HuMaterialPropertiesDlg.h"
#include "editors/human/dialogs/HumanEditorLayer.h"
#include "foundation/AppServices.h"
#include "foundation/FixedText.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/MaterialFile.h"
#include "platform/tests/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// A namespace of its own: the folder's test files are compiled together.
namespace ellipsoidtest {

// Queues the action for the next modal dialog, so it must be called before the click that opens
// one. The timer fires inside that dialog's own event loop, while the code that opened it is still
// waiting for exec() to return. The action has to close the dialog, or the test never goes on.
template <typename Dialog>
void whenOpen(std::function<void(Dialog*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog shown";
            // A wrong dialog is closed, as its exec() would otherwise hold the test for ever.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        action(dialog);
    });
}

// Returns only after the slots have run, so a click that opens a modal dialog comes back when that
// dialog has closed.
void click(QWidget* dialog, int id) { QTest::mouseClick(findControl<QPushButton>(dialog, id), Qt::LeftButton); }

// Types through key events rather than setText(), so the box sends the signals of a user's edit.
void retypeBox(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Raw bytes of the segments and joints, to show that a cancelled dialog changed nothing there; the
// injury tolerances are not included.
std::string humanBytes(const HumanNode& human)
{
    std::string bytes(reinterpret_cast<const char*>(human.segments.get()), sizeof(HuSegment) * kHumanSegmentCount);
    bytes.append(reinterpret_cast<const char*>(human.joints.get()), sizeof(HuJoint) * kHumanJointCount);
    return bytes;
}

// A name typed into the name dialog that Add... opens.
void addNamed(HuContactEllipsoidsDlg* d, const QString& name)
{
    // The name dialog has to accept the name, or it would stay open with nobody left to close it.
    // A name it refuses itself, such as the one of 31 characters, needs its own action. The
    // message about a duplicate is there when addNamed() returns.
    whenOpen<CHuEllipNameDlg>([name](CHuEllipNameDlg* n) {
        QTest::keyClicks(n->control<QLineEdit>(CHuEllipNameDlg::IDC_NAME), name);
        click(n, kIdOk);
    });
    click(d, HuContactEllipsoidsDlg::IDC_ADD);
}

// One human named Walker, with three ellipsoids on segment 2, and two events, of which one uses
// her. The tests drive the real layer and dialogs against this data and then read the human, the
// events and the recorded messages and calls.
class ContactEllipsoids : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.humans = &humans;
        shell.events = &events;
        shell.caseGravity = 386.4f;
        auto* made = new HumanNode(true, false);
        copyBoundedText(made->info.name, sizeof made->info.name, "Walker");
        HuEllipsoidSet& set = made->segments[2].ellipsoids;
        set.count = 3;
        set.currentIndex = 0;
        const char* names[3] = {"Chest", "Back", "Shoulders"};
        // Every ellipsoid gets its own position and material name, from 0 with Foam Chest to 2
        // with Foam Shoulders, so a mix-up after a deletion would show.
        for (int i = 0; i < 3; ++i) {
            std::strcpy(set.ellipsoid[i].name, names[i]);
            set.ellipsoid[i].coordinates = Vector3(float(i), 0, 1);
            set.ellipsoid[i].semiAxes = Vector3(5, 6, 7);
            set.ellipsoid[i].material.setName(std::string("Foam ") + names[i]);
        }
        id = humans.addNode(made);
        // humanSegment() edits the current human, so this choice decides whom the tests change.
        humans.setCurrentId(id);
        human = made;
        // Only the first event lists the human, so the tests can tell events that must be marked
        // from those that must not.
        using_ = addEvent("Uses her", id);
        other_ = addEvent("Other", 0);
    }
    CalcNode* addEvent(const char* name, int32_t humanId)
    {
        auto* event = new CalcNode(&events);
        std::strcpy(event->eventName, name);
        event->info.numHumans = humanId ? 1 : 0;
        event->info.humanIds[0] = humanId;
        events.addEvent(event);
        return event;
    }
    // The ellipsoids editor of the chest, opened from the panel, driven by the action.
    void throughPanel(std::function<void(HuContactEllipsoidsDlg*)> action)
    {
        // The panel closes on its click and the editor opens only after that, from humanSegment().
        // The second action is therefore queued at the last moment, so that it is still waiting
        // when the editor's event loop starts.
        whenOpen<CHumCGDlg>([action](CHumCGDlg* panel) {
            whenOpen<HuContactEllipsoidsDlg>(action);
            click(panel, CHumCGDlg::IDC_ELLIPSOIDS);
        });
        // Returns when the editor has closed. False is expected even after an accepted edit,
        // because only the colour choice returns true.
        EXPECT_FALSE(layer.humanSegment(nullptr, 2));
    }

    // Members are destroyed in reverse order: the layer goes before the shell it refers to, and
    // the shell before the humans and events it points to.
    ScopedGravity caseGravity{386.4f};
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    HumanManager humans;
    CalcManager events;
    apitest::FakeShellServices shell;
    HumanEditorLayer layer{shell};
    HumanNode* human = nullptr;
    CalcNode* using_ = nullptr;
    CalcNode* other_ = nullptr;
    int32_t id = 0;
};

std::string allText(const MessageRecorder& messages)
{
    std::string all;
    for (const std::string& text : messages.texts())
        all += text + "\n";
    return all;
}

// Matches any part of a recorded call, so "modified" finds the call whatever else its text holds.
bool called(const apitest::FakeShellServices& shell, const std::string& what)
{
    for (const std::string& call : shell.calls)
        if (call.find(what) != std::string::npos)
            return true;
    return false;
}

// A value out of range must hold the user at its ellipsoid: the list goes back to it until the
// value is mended, after which the edit survives the switch and the OK.
TEST_F(ContactEllipsoids, AnOutOfRangeValueKeepsItsEllipsoidShownUntilMended)
{
    throughPanel([](HuContactEllipsoidsDlg* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Human Contact Ellipsoids : Walker(Chest)");
        auto* list = d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(d->control<QLineEdit>(HuContactEllipsoidsDlg::IDC_MATERIAL_NAME)->text(), "Foam Chest");
        // editId() counts the position boxes first; the semi-axes i, j and k are 3, 4 and 5.
        auto* semiJ = d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(4));
        retypeBox(semiJ, "500");
        list->setCurrentIndex(1);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(d->focusWidget(), semiJ);
        retypeBox(semiJ, "6.5");
        list->setCurrentIndex(1);
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(d->control<QLineEdit>(HuContactEllipsoidsDlg::IDC_MATERIAL_NAME)->text(), "Foam Back");
        // A yaw typed as no number is refused where it stands.
        auto* yaw = d->control<QLineEdit>(HuContactEllipsoidsDlg::IDC_YAW);
        retypeBox(yaw, "north");
        click(d, kIdOk);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), yaw);
        retypeBox(yaw, "90");
        click(d, kIdOk);
    });
    const HuEllipsoidSet& set = human->segments[2].ellipsoids;
    EXPECT_FLOAT_EQ(set.ellipsoid[0].semiAxes.y, 6.5f);
    // 90 degrees typed is 1.5707963 radians stored.
    EXPECT_NEAR(set.ellipsoid[1].principalAxes.z, 1.5707963, 1e-6);
    EXPECT_EQ(set.currentIndex, 1);
    EXPECT_TRUE(called(shell, "modified"));
    EXPECT_EQ(std::string(using_->dirtyReason), "Human contact ellipsoids changed");
    // The event is marked changed, but its contacts are kept since no ellipsoid was deleted.
    EXPECT_EQ(using_->contactsChanged, 0);
    EXPECT_NE(allText(messages).find("Semi-axis length - j is out of range"), std::string::npos) << allText(messages);
}

// The same deletion is made twice. Cancel must leave record, shell and events alone; OK must close
// the gap and flag the contacts of the one event that uses the human.
TEST_F(ContactEllipsoids, ADeletionOnlyWithOkResetsTheContactsOfTheEventsUsingHer)
{
    const std::string before = humanBytes(*human);
    // Deleted, then Cancel: nothing changes.
    throughPanel([](HuContactEllipsoidsDlg* d) {
        click(d, HuContactEllipsoidsDlg::IDC_DELETE);
        EXPECT_EQ(d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST)->count(), 2);
        click(d, kIdCancel);
    });
    EXPECT_EQ(humanBytes(*human), before);
    EXPECT_EQ(using_->contactsChanged, 0);
    EXPECT_FALSE(called(shell, "modified"));
    EXPECT_EQ(using_->needsRecalc, 0);
    // Deleted, then OK: the two others in order, the events that use her told.
    throughPanel([](HuContactEllipsoidsDlg* d) {
        click(d, HuContactEllipsoidsDlg::IDC_DELETE);
        auto* list = d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST);
        EXPECT_EQ(list->currentText(), "Back");
        click(d, kIdOk);
    });
    const HuEllipsoidSet& set = human->segments[2].ellipsoids;
    EXPECT_EQ(set.count, 2);
    EXPECT_STREQ(set.ellipsoid[0].name, "Back");
    EXPECT_STREQ(set.ellipsoid[1].name, "Shoulders");
    // The material moves with its ellipsoid: Shoulders goes from place 2 to place 1 and brings
    // Foam Shoulders along.
    EXPECT_STREQ(set.ellipsoid[1].material.name, "Foam Shoulders");
    EXPECT_EQ(using_->contactsChanged, 1);
    EXPECT_EQ(other_->contactsChanged, 0);
}

TEST_F(ContactEllipsoids, AddsAreNamedUniquelyAndAtMostThree)
{
    // Leaves only Chest, so there is room for exactly two more.
    human->segments[2].ellipsoids.count = 1;
    throughPanel([this](HuContactEllipsoidsDlg* d) {
        // A name of 31 characters is refused in the name dialog, which stays open.
        whenOpen<CHuEllipNameDlg>([this](CHuEllipNameDlg* n) {
            QTest::keyClicks(n->control<QLineEdit>(CHuEllipNameDlg::IDC_NAME), QString(31, QLatin1Char('x')));
            click(n, kIdOk);
            EXPECT_TRUE(n->isVisible());
            EXPECT_NE(messages.lastText().find("too long"), std::string::npos) << messages.lastText();
            click(n, kIdCancel);
        });
        click(d, HuContactEllipsoidsDlg::IDC_ADD);
        addNamed(d, "Chest");
        EXPECT_NE(messages.lastText().find("of that name already"), std::string::npos) << messages.lastText();
        // Names are compared with case: Chest was refused above, chest is taken as a new one.
        addNamed(d, "chest");
        addNamed(d, "Side");
        auto* list = d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentText(), "Side");
        EXPECT_EQ(d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(0))->text(), "0.00");
        // A new ellipsoid takes the default human material, by its name.
        EXPECT_EQ(d->control<QLineEdit>(HuContactEllipsoidsDlg::IDC_MATERIAL_NAME)->text(), "Default Human Material");
        // The name dialog still opens with three in the list, which addNamed() counts on; the
        // refusal follows once a name is given.
        addNamed(d, "Fourth");
        EXPECT_NE(messages.lastText().find("at most three"), std::string::npos) << messages.lastText();
        EXPECT_EQ(list->count(), 3);
        // The new ones are points: OK refuses the shown one, with the focus on its first
        // semi-axis, and then the other; each given a size, OK takes them.
        messages.clear();
        click(d, kIdOk);
        ASSERT_TRUE(d->isVisible());
        // One message, although two ellipsoids are flat: the check stops at the first.
        EXPECT_EQ(messages.texts().size(), 1u) << allText(messages);
        EXPECT_NE(messages.lastText().find("Side has a semi-axis of 0"), std::string::npos) << messages.lastText();
        auto* semiI = d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(3));
        EXPECT_EQ(d->focusWidget(), semiI);
        for (int f = 3; f < 6; ++f)
            retypeBox(d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(f)), "2");
        click(d, kIdOk);
        ASSERT_TRUE(d->isVisible());
        // Side is in order now, so OK brings chest into view by itself.
        EXPECT_EQ(list->currentText(), "chest");
        EXPECT_NE(messages.lastText().find("chest has a semi-axis of 0"), std::string::npos) << messages.lastText();
        // One semi-axis of 0 is as flat as three.
        retypeBox(d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(3)), "3");
        // Only the third box is left at 0, and the focus must land there rather than on the first.
        retypeBox(d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(4)), "3");
        messages.clear();
        click(d, kIdOk);
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(5)));
        retypeBox(d->control<QLineEdit>(HuContactEllipsoidsDlg::editId(5)), "3");
        messages.clear();
        click(d, kIdOk);
        EXPECT_FALSE(d->isVisible()) << allText(messages);
    });
    const HuEllipsoidSet& set = human->segments[2].ellipsoids;
    ASSERT_EQ(set.count, 3);
    EXPECT_STREQ(set.ellipsoid[2].name, "Side");
    EXPECT_STREQ(set.ellipsoid[2].material.name, "Default Human Material");
    EXPECT_FLOAT_EQ(set.ellipsoid[2].material.value[1], 982.8f);
    EXPECT_FLOAT_EQ(set.ellipsoid[2].semiAxes.x, 2);
    EXPECT_FLOAT_EQ(set.ellipsoid[1].semiAxes.z, 3);
    // Adding alone resets no contacts; only a deletion does.
    EXPECT_EQ(using_->contactsChanged, 0);
    // Opened again on the new one, its material shows its name.
    throughPanel([](HuContactEllipsoidsDlg* d) {
        // chest was the one shown at the last OK, and the set remembers it in currentIndex.
        EXPECT_EQ(d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST)->currentText(), "chest");
        EXPECT_EQ(d->control<QLineEdit>(HuContactEllipsoidsDlg::IDC_MATERIAL_NAME)->text(), "Default Human Material");
        click(d, kIdCancel);
    });
}

// An ellipsoid whose material has no name (as older cases may hold) is refused at OK until its
// material is named; the material dialog names none blank.
TEST_F(ContactEllipsoids, AnEllipsoidWithoutAMaterialIsRefusedUntilItHasOne)
{
    // Only Back, at index 1, loses its name, while Chest at index 0 is the one shown on opening.
    human->segments[2].ellipsoids.ellipsoid[1].material.setName("");
    const std::string before = humanBytes(*human);
    throughPanel([this](HuContactEllipsoidsDlg* d) {
        // This OK is needed first: its refusal brings Back into view, so that the material button
        // below opens Back's material.
        click(d, kIdOk);
        ASSERT_TRUE(d->isVisible());
        auto* list = d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST);
        EXPECT_EQ(list->currentText(), "Back");
        EXPECT_EQ(d->control<QLineEdit>(HuContactEllipsoidsDlg::IDC_MATERIAL_NAME)->text(), "");
        EXPECT_NE(messages.lastText().find("Back has no contact material"), std::string::npos) << messages.lastText();
        whenOpen<HuMaterialPropertiesDlg>([this](HuMaterialPropertiesDlg* m) {
            messages.clear();
            click(m, kIdOk);
            EXPECT_TRUE(m->isVisible());
            EXPECT_EQ(messages.lastText(), languageText("ErHumMaterialNoName"));
            EXPECT_EQ(m->focusWidget(), m->control<QLineEdit>(HuMaterialPropertiesDlg::IDC_NAME));
            click(m, kIdCancel);
        });
        click(d, HuContactEllipsoidsDlg::IDC_MATERIAL);
        click(d, kIdCancel);
    });
    // A refused OK followed by Cancel writes nothing.
    EXPECT_EQ(humanBytes(*human), before);
    throughPanel([this](HuContactEllipsoidsDlg* d) {
        click(d, kIdOk);
        ASSERT_TRUE(d->isVisible());
        whenOpen<HuMaterialPropertiesDlg>([](HuMaterialPropertiesDlg* m) {
            retypeBox(m->control<QLineEdit>(HuMaterialPropertiesDlg::IDC_NAME), "Back foam");
            click(m, kIdOk);
        });
        click(d, HuContactEllipsoidsDlg::IDC_MATERIAL);
        messages.clear();
        click(d, kIdOk);
        EXPECT_FALSE(d->isVisible()) << allText(messages);
    });
    EXPECT_STREQ(human->segments[2].ellipsoids.ellipsoid[1].material.name, "Back foam");
}

TEST_F(ContactEllipsoids, MaterialsNewSavedOpenedAndAFailedSaveShown)
{
    TempDir dir;
    const std::string saved = dir.file("foam.matl");
    // A folder where no file can be made, whoever runs the test.
    const std::string refused = "/proc/veldra-foam.matl";
    // Answered in order: the first Save As, then Open, then the second Save As, which has to fail.
    shell.chosenFiles = {saved, saved, refused};
    throughPanel([&](HuContactEllipsoidsDlg* d) {
        whenOpen<HuMaterialPropertiesDlg>([&](HuMaterialPropertiesDlg* m) {
            EXPECT_EQ(m->windowTitle().toStdString(), "Material Properties :  Chest");
            click(m, HuMaterialPropertiesDlg::IDC_NEW);
            auto* damping = m->control<QLineEdit>(HuMaterialPropertiesDlg::kRowTable[4].edit);
            EXPECT_EQ(damping->text(), "0.550");
            EXPECT_EQ(m->control<QLineEdit>(HuMaterialPropertiesDlg::IDC_NAME)->text(), "Default Human Material");
            ASSERT_EQ(m->curve().x.size(), 6u);
            EXPECT_NEAR(m->curve().force[1], 486.48, 0.01);
            retypeBox(m->control<QLineEdit>(HuMaterialPropertiesDlg::IDC_NAME), "Soft foam");
            retypeBox(damping, "0.8");
            click(m, HuMaterialPropertiesDlg::IDC_SAVE_AS);
            // Reset, then opened again: the saved values.
            click(m, HuMaterialPropertiesDlg::IDC_NEW);
            click(m, HuMaterialPropertiesDlg::IDC_OPEN);
            // New has put 0.550 back, so 0.800 can only come from the file.
            EXPECT_EQ(damping->text(), "0.800");
            EXPECT_EQ(m->control<QLineEdit>(HuMaterialPropertiesDlg::IDC_NAME)->text(), "Soft foam");
            messages.clear();
            click(m, HuMaterialPropertiesDlg::IDC_SAVE_AS);
            EXPECT_NE(messages.lastText().find("could not be written"), std::string::npos) << messages.lastText();
            // The failed save leaves the boxes as they were, and OK still takes them.
            click(m, kIdOk);
        });
        click(d, HuContactEllipsoidsDlg::IDC_MATERIAL);
        EXPECT_EQ(d->control<QLineEdit>(HuContactEllipsoidsDlg::IDC_MATERIAL_NAME)->text(), "Soft foam");
        click(d, kIdOk);
    });
    const MaterialProperties& m = human->segments[2].ellipsoids.ellipsoid[0].material;
    EXPECT_STREQ(m.name, "Soft foam");
    EXPECT_FLOAT_EQ(m.value[4], 0.8f);
    EXPECT_FLOAT_EQ(m.value[1], 982.8f);
    EXPECT_FLOAT_EQ(m.value[10], -999.9f);  // not the dialog's
    MaterialProperties read;
    char error[256] = {};
    ASSERT_TRUE(MaterialFile::readHumanVehicleFile(read, saved, error, sizeof error)) << error;
    // Compares every value in the array byte for byte, the ones beyond the ten rows included, so
    // the file must lose no precision.
    EXPECT_EQ(std::memcmp(read.value, m.value, sizeof m.value), 0);
    EXPECT_FALSE(std::filesystem::exists(refused));
}

TEST_F(ContactEllipsoids, MaterialWarningsAndADamagedFileLeaveTheValues)
{
    TempDir dir;
    const std::string damaged = dir.file("damaged.matl");
    // The word zero stands where a number is expected, so the file is refused.
    std::ofstream(damaged) << "Material Name:  half\nForce Constant:  zero\n";
    shell.chosenFiles = {damaged};  // then Cancel
    MaterialProperties material;
    material.initHuman();
    material.value[3] = 0;  // a parabola whose turning point is 13415.2 lb
    // More than the curve can reach, 20000 against 13415.2, so the warning is already recorded
    // when the constructor returns.
    material.value[6] = 20000;
    // Not run with exec(); the test calls the dialog's methods directly and reads the state after
    // each.
    HuMaterialPropertiesDlg dialog(material, "Chest");
    EXPECT_NE(allText(messages).find(languageText("ErMatBadFmax")), std::string::npos) << allText(messages);
    EXPECT_NEAR(dialog.curve().peakForce, 13415.2, 0.1);
    dialog.chooseFile = [this](const FileRequest& request) { return shell.chooseFile(request); };
    messages.clear();
    auto* force = dialog.control<QLineEdit>(HuMaterialPropertiesDlg::kRowTable[6].edit);
    const QString shown = force->text();
    dialog.openFile();
    EXPECT_NE(allText(messages).find("Expected"), std::string::npos) << allText(messages);
    EXPECT_EQ(force->text(), shown);
    // Two requests: the damaged file brings the file dialog up again, and the second answer is the
    // Cancel that ends it.
    ASSERT_EQ(shell.fileRequests.size(), 2u);
    EXPECT_EQ(shell.fileRequests[0].defaultSuffix, "matl");
    // An unloading slope that starts left of zero: refused, the one shown at opening back.
    messages.clear();
    auto* slope = dialog.control<QLineEdit>(HuMaterialPropertiesDlg::kRowTable[8].edit);
    retypeBox(slope, "100");
    dialog.apply();
    EXPECT_NE(allText(messages).find(languageText("ErMatBadUnloadSlope")), std::string::npos) << allText(messages);
    EXPECT_EQ(slope->text(), "740.0");
    EXPECT_FLOAT_EQ(dialog.result().value[8], 740);
}

}  // namespace ellipsoidtest
