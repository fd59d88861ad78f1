// The airbag and belt restraint dialogs over a fake shell, on the offscreen platform: what they
// show (seat texts, the user's dimensions basis, the backing surface), what OK checks (every slot
// shown that is installed by its box at OK) and stores, in US and SI display units, and the
// layer's Cancel and OK.
#include "app/api/tests/FakeShellServices.h"
#include "app/api/dialogs/ChassisDialogs.h"
#include "editors/chassis/dialogs/CAirBagDlg.h"
#include "editors/chassis/dialogs/CBeltRestraintsDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Control ids double as object names in these dialogs, so a box is found by its id written as a
// decimal string. The keys go through real key events, so the dialog sees the typing as a user's
// edit. ASSERT_NE returns from this helper only; the calling test runs on after such a failure.
void typeIntoRestraintBox(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The box must exist: the result of findChild is used without a check, so an unknown id crashes
// instead of failing.
QString restraintBoxText(QWidget* dialog, int id)
{
    return dialog->findChild<QLineEdit*>(QString::number(id))->text();
}

// A list's item chosen as the user's click chooses it.
void chooseRestraintItem(QComboBox* list, int index)
{
    // setCurrentIndex emits only Qt's change signals. activated belongs to a user's pick, so it is
    // emitted by hand, and it goes out even when the index was already current.
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

template <typename Record>
bool sameRestraintBytes(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Answers the next modal dialog of the type once it shows.
template <typename Dialog>
void whenRestraintDialogShown(std::function<void(Dialog*)> act)
{
    // Must be called before the code that opens the dialog, since that call returns only once the
    // dialog is closed; the timer fires inside the dialog's own event loop. The timer has no
    // parent and removes itself only after a match, so it goes on polling if no such dialog
    // appears.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // qobject_cast gives null both when no modal dialog is up and when the one on top is of
        // another type; either way the next tick tries again.
        auto* found = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!found || !found->isVisible())
            return;
        // Stopped before act runs: act may spin an event loop of its own, and a further tick would
        // then answer the same dialog twice.
        poll->stop();
        poll->deleteLater();
        act(found);
    });
    poll->start();
}

// GoogleTest builds a new fixture for each test, so the recorded messages and the surfaces start
// afresh every time.
class RestraintDialogsTest : public ::testing::Test {
protected:
    // Display units of the SI system in place of the US ones.
    void useSiUnits()
    {
        // The factors are computed from the units just loaded, so the order matters. An ASSERT
        // here leaves only this function; a caller that must stop as well wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + "units.si"));
        ASSERT_TRUE(language.table.computeConversionFactors());
    }
    testsupport::ShippedLanguage language;
    // Collects the texts of the message boxes, so a refused OK can be checked by its words.
    MessageRecorder messages;
    VeContactSurfaces surfaces;  // "Dashboard" and "Door"
};

}  // namespace

// The boxes show rounded, converted numbers, so this test is about OK not reading them back: a
// record the user did not edit must come out byte for byte as it went in, apart from the seat
// shown.
TEST_F(RestraintDialogsTest, AirbagsOpenOnTheStoredSeatWithTheBackingSurfaceAndAnUnchangedOkKeepsTheCoordinates)
{
    const VeAirbags airbags;
    CAirBagDlg dialog(airbags, "Car", surfaces, BasisOffset(3, 0, 1));
    EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("VehAirbagDataTitle") + "Car");
    auto* seat = dialog.control<QComboBox>(CAirBagDlg::IDC_SEAT);
    EXPECT_EQ(seat->count(), 9);
    EXPECT_EQ(seat->currentText(), QStringLiteral("Front, Center"));
    EXPECT_FALSE(dialog.control<QCheckBox>(CAirBagDlg::IDC_INSTALLED)->isChecked());
    // For a seat without an airbag every field and its label is greyed. The surface list does not
    // follow the installed box; it depends on there being surfaces at all.
    for (int field = 0; field < kAirbagFields; ++field) {
        EXPECT_FALSE(dialog.control(CAirBagDlg::editOf(field))->isEnabled()) << field;
        EXPECT_FALSE(dialog.control(CAirBagDlg::labelOf(field))->isEnabled()) << field;
    }
    EXPECT_TRUE(dialog.control(CAirBagDlg::IDC_SURFACE)->isEnabled());
    // 97, -40 and -51 in, in feet.
    EXPECT_EQ(restraintBoxText(&dialog, CAirBagDlg::editOf(0)), QStringLiteral("8.08"));
    // Two decimals are shown: -40 / 12 = -3.333 gives -3.33, and 97 / 12 = 8.083 gives 8.08. Read
    // back, 8.08 ft would be 96.96 in and no longer 97, which is why an untouched box must not be
    // stored.
    EXPECT_EQ(restraintBoxText(&dialog, CAirBagDlg::editOf(1)), QStringLiteral("-3.33"));
    EXPECT_EQ(restraintBoxText(&dialog, CAirBagDlg::editOf(2)), QStringLiteral("-4.25"));
    // The ampersand marks the label's keyboard shortcut and is taken out, so the check does not
    // depend on which letter carries it.
    EXPECT_EQ(dialog.control<QLabel>(CAirBagDlg::labelOf(8))->text().remove(QLatin1Char('&')), QStringLiteral("Discharge coefficient :"));
    EXPECT_EQ(dialog.control<QLabel>(CAirBagDlg::labelOf(3))->text().remove(QLatin1Char('&')), QStringLiteral("Initial bag radius (in) :"));
    EXPECT_EQ(dialog.control<QComboBox>(CAirBagDlg::IDC_SURFACE)->currentText(), QStringLiteral("Dashboard"));
    // Every move leaves one seat and fills the boxes from another, which is where rounded text
    // could slip into the record. The walk ends on seat 1, and that is the seat OK stores.
    for (int s : {4, 0, 8, 1})
        chooseRestraintItem(seat, s);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // The list shows the first surface for "Empty List", which no surface is called; not chosen
    // anew, the stored names stay: nothing moves but the seat shown.
    VeAirbags want = airbags;
    // count is the index of the seat on show, not a number of airbags; here it is 1 because the
    // walk above ended there.
    want.count = 1;
    EXPECT_TRUE(sameRestraintBytes(dialog.record(), want));
    // Chosen, a surface is stored.
    CAirBagDlg chosen(airbags, "Car", surfaces, BasisOffset(3, 0, 1));
    // The dialog opens on seat 1, so the chosen surface lands in airbags[1]. The helper's
    // activated signal is what makes this a choice rather than a mere display.
    chooseRestraintItem(chosen.control<QComboBox>(CAirBagDlg::IDC_SURFACE), 1);
    chosen.accept();
    ASSERT_EQ(chosen.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_STREQ(chosen.record().airbags[1].name,
                 chosen.control<QComboBox>(CAirBagDlg::IDC_SURFACE)->itemText(1).toStdString().c_str());
}

// Leaving a seat takes its text without judging it; the ranges are checked at OK. The faulty seat
// is therefore not the one on show, and the dialog has to go back to it before it can point at the
// box.
TEST_F(RestraintDialogsTest, AirbagOkChecksEveryInstalledSeatShownAndNamesTheFailingOne)
{
    // The airbag record passed here is a temporary that is gone after this statement, so the
    // dialog must work on a copy and not keep a reference.
    CAirBagDlg dialog(VeAirbags(), "Car", surfaces, BasisOffset());
    dialog.show();
    auto* seat = dialog.control<QComboBox>(CAirBagDlg::IDC_SEAT);
    auto* installed = dialog.control<QCheckBox>(CAirBagDlg::IDC_INSTALLED);
    chooseRestraintItem(seat, 5);
    // Has to come before the typing: the boxes of a seat that is not installed are disabled and
    // take no keys.
    installed->setChecked(true);
    EXPECT_TRUE(dialog.control(CAirBagDlg::editOf(4))->isEnabled());
    typeIntoRestraintBox(&dialog, CAirBagDlg::editOf(4), QStringLiteral("500"));  // a bag length of 500 in
    chooseRestraintItem(seat, 0);
    dialog.accept();
    // A refused OK never reaches the accepted result, so result() tells the two outcomes apart
    // without the dialog being run modally.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.shown().empty());
    // rfind with position 0 matches only at the start of the text, so this means "begins with".
    // The rest of the message is left open.
    EXPECT_EQ(messages.lastText().rfind("Error : Passenger bag length is out of range", 0), 0u) << messages.lastText();
    // The dialog's own index and the list's text are checked separately, since one could return to
    // seat 5 without the other.
    EXPECT_EQ(dialog.shownSeat(), 5);
    EXPECT_EQ(seat->currentText(), QStringLiteral("Rear, Left"));
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CAirBagDlg::editOf(4)));
    // Not installed, it no longer stops OK and keeps what was typed.
    installed->setChecked(false);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog.record().airbags[5].inUse, 0);
    EXPECT_FLOAT_EQ(dialog.record().airbags[5].length, 500);
    // Seat 0 was on show when OK was first pressed, but the refusal switched back to seat 5, so 5
    // is stored.
    EXPECT_EQ(dialog.record().count, 5);
}

TEST_F(RestraintDialogsTest, AirbagSurfaceNamesAndDamagedSeats)
{
    // Without contact surfaces: the list is off and empty, and OK keeps the stored name.
    VeContactSurfaces none;
    // A count of zero is how the record says there are no surfaces, whatever its slots contain.
    none.count = 0;
    {
        CAirBagDlg dialog(VeAirbags(), "Car", none, BasisOffset());
        auto* list = dialog.control<QComboBox>(CAirBagDlg::IDC_SURFACE);
        EXPECT_FALSE(list->isEnabled());
        EXPECT_FALSE(dialog.control(CAirBagDlg::IDC_SURFACE_LABEL)->isEnabled());
        // With nothing in the list its text is empty. OK must not take that text for a name, or
        // the stored "Empty List" would be lost.
        EXPECT_EQ(list->count(), 0);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_STREQ(dialog.record().airbags[1].name, "Empty List");
    }
    // A typed name of 40 characters keeps 31; when its seat is shown again the first surface is
    // selected (no surface has that name).
    {
        CAirBagDlg dialog(VeAirbags(), "Car", surfaces, BasisOffset());
        auto* list = dialog.control<QComboBox>(CAirBagDlg::IDC_SURFACE);
        // The list is editable, so a name that matches no surface can be typed into its line edit.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QString(40, QLatin1Char('w')));
        // Changing the seat is what moves the typed name into the record; it can be read from
        // record() while the dialog is still open. 31 letters and the closing null make 32 bytes.
        chooseRestraintItem(dialog.control<QComboBox>(CAirBagDlg::IDC_SEAT), 2);
        EXPECT_EQ(std::string(dialog.record().airbags[1].name), std::string(31, 'w'));
        chooseRestraintItem(dialog.control<QComboBox>(CAirBagDlg::IDC_SEAT), 1);
        EXPECT_EQ(list->currentText(), QStringLiteral("Dashboard"));
    }
    // A seat index past the nine shows the first seat, with a warning in the language file's words.
    language.table.findNode("WrSeatPositionShown")->text = "Seat %d is not there.";
    // Valid seats are 0 to 8, so 12 is past the end and must not be used as an index into the
    // airbags.
    VeAirbags damaged;
    damaged.count = 12;
    CAirBagDlg dialog(damaged, "Car", surfaces, BasisOffset());
    EXPECT_EQ(dialog.shownSeat(), 0);
    ASSERT_FALSE(messages.shown().empty());
    // The message carries the stored index, 12, and not the seat shown in its place.
    EXPECT_EQ(messages.lastText(), "Seat 12 is not there.");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // OK stores the seat on show as usual, so the index in the record is a valid one again.
    EXPECT_EQ(dialog.record().count, 0);
}

// A stored belt past the seat's belts shows the torso belt, said in the language file's words.
TEST_F(RestraintDialogsTest, ADamagedBeltIndexIsSaidInTheLanguageFilesWords)
{
    language.table.findNode("WrBeltShown")->text = "Belt %d is not there.";
    VeBeltRestraints belts;
    // The seat must be the one whose belt index is damaged below, as the dialog opens on it.
    // numParts is, like count, an index: the belt to show for that seat.
    belts.count = 0;
    belts.belts[0].numParts = 7;
    CBeltRestraintsDlg dialog(belts, "Car", BasisOffset());
    // The whole list is compared, so the warning must come exactly once and nothing else may be
    // said.
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {"Belt 7 is not there."}));
}

// The columns and the anchors run in opposite order: the left column, 0, belongs to anchors[1] and
// the right column, 1, to anchors[0]. The two sides get different values here so that a mix-up
// shows.
TEST_F(RestraintDialogsTest, BeltsOpenOnTheFrontLeftLapBeltAndStoreTheColumnsInTheirAnchors)
{
    const VeBeltRestraints belts;
    CBeltRestraintsDlg dialog(belts, "Car", BasisOffset(3, 0, 1));
    EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("VehBeltDataTitle") + "Car");
    EXPECT_EQ(dialog.control<QComboBox>(CBeltRestraintsDlg::IDC_SEAT)->currentText(), QStringLiteral("Front, Left"));
    EXPECT_EQ(dialog.control<QComboBox>(CBeltRestraintsDlg::IDC_BELT)->currentText(), QStringLiteral("Lap Belt"));
    auto* installed = dialog.control<QCheckBox>(CBeltRestraintsDlg::IDC_INSTALLED);
    EXPECT_FALSE(installed->isChecked());
    EXPECT_FALSE(dialog.control(CBeltRestraintsDlg::IDC_LEFT_HEADER)->isEnabled());
    // The last box of the right column stands for the rest: both columns follow the installed box.
    EXPECT_FALSE(dialog.control(CBeltRestraintsDlg::editOf(1, 7))->isEnabled());
    EXPECT_EQ(dialog.control<QLabel>(CBeltRestraintsDlg::labelOf(3))->text().remove(QLatin1Char('&')),
              QStringLiteral("Linear stretch rate (lb/in) : "));
    EXPECT_EQ(dialog.control<QLabel>(CBeltRestraintsDlg::labelOf(7))->text().remove(QLatin1Char('&')),
              QStringLiteral("Breaking strength (lb) :"));
    // 97, 30 and -51 in, in feet, in both columns; 1580 lb breaking strength.
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(restraintBoxText(&dialog, CBeltRestraintsDlg::editOf(column, 0)), QStringLiteral("8.08"));
        EXPECT_EQ(restraintBoxText(&dialog, CBeltRestraintsDlg::editOf(column, 1)), QStringLiteral("2.50"));
        EXPECT_EQ(restraintBoxText(&dialog, CBeltRestraintsDlg::editOf(column, 2)), QStringLiteral("-4.25"));
        EXPECT_EQ(restraintBoxText(&dialog, CBeltRestraintsDlg::editOf(column, 6)), QStringLiteral("0.550"));
        EXPECT_EQ(restraintBoxText(&dialog, CBeltRestraintsDlg::editOf(column, 7)), QStringLiteral("1580.0"));
    }
    // Enables the boxes, without which the typing below would have no effect.
    installed->setChecked(true);
    EXPECT_TRUE(dialog.control(CBeltRestraintsDlg::editOf(1, 7))->isEnabled());
    typeIntoRestraintBox(&dialog, CBeltRestraintsDlg::editOf(0, 7), QStringLiteral("2000"));
    typeIntoRestraintBox(&dialog, CBeltRestraintsDlg::editOf(1, 7), QStringLiteral("1500"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    // Seat 2 is "Front, Left" and part 1 the lap belt, the pair the dialog opened on. Box 7 of a
    // column is stored in value[6].
    const VeBeltPart& lap = dialog.record().belts[2].parts[1];
    EXPECT_EQ(lap.inUse, 1);
    EXPECT_FLOAT_EQ(lap.anchors[1].material.value[6], 2000);
    EXPECT_FLOAT_EQ(lap.anchors[0].material.value[6], 1500);
    // The position box shows 8.08 ft for 97 in. The point keeps its bytes although other boxes of
    // the same belt were edited, so each box is stored on its own.
    EXPECT_TRUE(sameRestraintBytes(lap.anchors[0].point, belts.belts[2].parts[1].anchors[0].point));
    // Opened again, the left column shows 2000.
    CBeltRestraintsDlg again(dialog.record(), "Car", BasisOffset(3, 0, 1));
    // Loading must cross the columns just as storing does. If only one of them did, the left
    // column would show 1500 here.
    EXPECT_EQ(restraintBoxText(&again, CBeltRestraintsDlg::editOf(0, 7)), QStringLiteral("2000.0"));
}

// Two indices are in play, the seat and the belt within it. Both must return to the faulty belt
// when OK is refused, and only the seat on show at OK has its belt index stored.
TEST_F(RestraintDialogsTest, BeltChoiceFollowsTheSeatAndOkStoresTheBeltOnShow)
{
    VeBeltRestraints belts;
    // Installed in the record itself, so the lap belt of seat 5 is checked at OK and its boxes are
    // enabled from the start.
    belts.belts[5].parts[1].inUse = 1;
    CBeltRestraintsDlg dialog(belts, "Car", BasisOffset());
    dialog.show();
    auto* seat = dialog.control<QComboBox>(CBeltRestraintsDlg::IDC_SEAT);
    auto* belt = dialog.control<QComboBox>(CBeltRestraintsDlg::IDC_BELT);
    // An out-of-range value on an installed lap belt, left for another belt: refused at OK with
    // that belt shown.
    chooseRestraintItem(seat, 5);
    // Seat 5 shows its lap belt, so this value goes to parts[1], and from the right column to
    // anchors[0].
    typeIntoRestraintBox(&dialog, CBeltRestraintsDlg::editOf(1, 7), QStringLiteral("20000"));
    chooseRestraintItem(belt, 0);
    chooseRestraintItem(seat, 4);
    EXPECT_EQ(dialog.shownSeat(), 4);
    EXPECT_EQ(dialog.shownBelt(), 0);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.lastText().rfind("Error : Breaking strength - Right is out of range", 0), 0u)
        << messages.lastText();
    EXPECT_EQ(seat->currentText(), QStringLiteral("Rear, Left"));
    EXPECT_EQ(belt->currentText(), QStringLiteral("Lap Belt"));
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CBeltRestraintsDlg::editOf(1, 7)));
    // Replaces the value that was refused; the belt is still installed, so OK would otherwise stop
    // here again.
    typeIntoRestraintBox(&dialog, CBeltRestraintsDlg::editOf(1, 7), QStringLiteral("5000"));
    // Back to the torso belt of "Rear, Center": OK stores seat 4 and belt 0 for seat 4 only.
    chooseRestraintItem(belt, 0);
    chooseRestraintItem(seat, 4);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog.record().count, 4);
    EXPECT_EQ(dialog.record().belts[4].numParts, 0);
    // Belt 0 was on show for seat 5 too before the seat was changed, yet its index stays 1:
    // looking at a belt does not store it.
    EXPECT_EQ(dialog.record().belts[5].numParts, 1);
    EXPECT_EQ(dialog.record().belts[2].numParts, 1);
    EXPECT_FLOAT_EQ(dialog.record().belts[5].parts[1].anchors[0].material.value[6], 5000);
}

// Conversion, rounding and the basis offset must all stay out of the record unless a box was
// edited. The test walks the seats and belts in both unit systems and compares bytes, since a
// float comparison could hide a change in the last bits.
TEST_F(RestraintDialogsTest, SwitchingBackAndForthKeepsEveryStoredByteInUsAndSiUnits)
{
    VeAirbags airbags;
    VeBeltRestraints belts;
    // Chosen so as not to survive the display: 61.37 / 12 = 5.114, shown with two decimals as
    // 5.11, which would come back as 61.32.
    airbags.airbags[3].coords[0] = 61.37f;
    airbags.airbags[3].inUse = 1;
    belts.belts[7].parts[0].anchors[1].point[2] = -12.71f;
    belts.belts[7].parts[0].anchors[0].material.value[4] = 0.5531f;
    for (int system = 0; system < 2; ++system) {
        // useSiUnits has ASSERTs of its own that end only that helper; the wrapper stops the test,
        // so the second pass cannot run in US units unnoticed.
        if (system == 1)
            ASSERT_NO_FATAL_FAILURE(useSiUnits());
        CBeltRestraintsDlg beltDialog(belts, "Car", BasisOffset(3, 0, 1));
        auto* seat = beltDialog.control<QComboBox>(CBeltRestraintsDlg::IDC_SEAT);
        auto* belt = beltDialog.control<QComboBox>(CBeltRestraintsDlg::IDC_BELT);
        // round is also the belt index: the first pass goes through the torso belts and the second
        // through the lap belts of the same seats.
        for (int round = 0; round < 2; ++round)
            for (int s : {7, 3, 0, 8, 2}) {
                chooseRestraintItem(seat, s);
                chooseRestraintItem(belt, round);
            }
        // Seat 2 with its lap belt is what a fresh record opens on. Ending there lets the stored
        // seat and belt indices match too, so the whole record can be compared.
        chooseRestraintItem(seat, 2);
        chooseRestraintItem(belt, 1);
        beltDialog.accept();
        ASSERT_EQ(beltDialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_TRUE(sameRestraintBytes(beltDialog.record(), belts)) << system;

        // An offset with fractions and mixed signs: adding it and taking it off again in floats
        // need not give the same bits, so unedited coordinates must not be recomputed.
        CAirBagDlg bagDialog(airbags, "Car", surfaces, BasisOffset(-5.25f, 0.5f, 2.75f));
        auto* bagSeat = bagDialog.control<QComboBox>(CAirBagDlg::IDC_SEAT);
        for (int s : {3, 6, 3, 1})
            chooseRestraintItem(bagSeat, s);
        bagDialog.accept();
        ASSERT_EQ(bagDialog.result(), QDialog::Accepted) << messages.lastText();
        // Seats that were never shown are compared as well as those that were.
        for (int s = 0; s < kSeatPositions; ++s)
            EXPECT_TRUE(sameRestraintBytes(bagDialog.record().airbags[s].coords, airbags.airbags[s].coords)) << s;
    }
}

// The layer edits the record it is handed and returns whether OK was accepted. The tests pass
// copies of the car's records, so after a Cancel the car's own record serves as the reference.
TEST_F(RestraintDialogsTest, TheLayerWritesTheRecordOnlyOnOk)
{
    VehicleManager vehicles;
    auto* car = new VehicleNode;
    car->setName("Car");
    vehicles.addNode(car);
    vehicles.setCurrentId(car->id());
    apitest::FakeShellServices shell;
    shell.vehicles = &vehicles;
    ChassisLayer layer(shell);

    VeAirbags airbags = car->airbags;
    // The answer is set up before layer.airbag is called, as that call blocks until the dialog
    // closes. The box is ticked before Cancel so that a write in spite of it would show in the
    // comparison.
    whenRestraintDialogShown<CAirBagDlg>([](CAirBagDlg* d) {
        d->control<QCheckBox>(CAirBagDlg::IDC_INSTALLED)->setChecked(true);
        d->reject();
    });
    EXPECT_FALSE(layer.airbag(nullptr, airbags));
    EXPECT_TRUE(sameRestraintBytes(airbags, car->airbags));
    whenRestraintDialogShown<CAirBagDlg>([](CAirBagDlg* d) {
        d->control<QCheckBox>(CAirBagDlg::IDC_INSTALLED)->setChecked(true);
        d->accept();
    });
    EXPECT_TRUE(layer.airbag(nullptr, airbags));
    EXPECT_EQ(airbags.airbags[1].inUse, 1);

    VeBeltRestraints belts = car->belts;
    whenRestraintDialogShown<CBeltRestraintsDlg>([](CBeltRestraintsDlg* d) {
        typeIntoRestraintBox(d, CBeltRestraintsDlg::editOf(0, 7), QStringLiteral("2000"));
        d->reject();
    });
    EXPECT_FALSE(layer.beltRestraints(nullptr, belts));
    EXPECT_TRUE(sameRestraintBytes(belts, car->belts));
    whenRestraintDialogShown<CBeltRestraintsDlg>([](CBeltRestraintsDlg* d) {
        // Installed first, since the boxes of a belt that is not installed take no typing.
        d->control<QCheckBox>(CBeltRestraintsDlg::IDC_INSTALLED)->setChecked(true);
        typeIntoRestraintBox(d, CBeltRestraintsDlg::editOf(0, 7), QStringLiteral("2000"));
        d->accept();
    });
    EXPECT_TRUE(layer.beltRestraints(nullptr, belts));
    // The left column is stored in anchors[1].
    EXPECT_FLOAT_EQ(belts.belts[2].parts[1].anchors[1].material.value[6], 2000);
    // The dialogs mark nothing themselves: their callers do.
    EXPECT_TRUE(shell.calls.empty());
}
