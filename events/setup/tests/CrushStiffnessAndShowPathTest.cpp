// The crush stiffness zone rules and dialogs and the show-path dialog on the offscreen platform:
// the twins' data, zones in use, zone 1 copied to the others, what OK writes (exactly what was
// stored for a zone left as shown or not in use), the refusals, and the show-path choices.
#include "app/tests/AppTestSupport.h"
#include "calc/records/PositionRecords.h"
#include "events/setup/CShowPathDlg.h"
#include "events/setup/CStiffDlg.h"
#include "events/setup/CrushStiffnessRules.h"
#include "events/setup/ShowPathRules.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/DialogFields.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace stiffness;

// Collects the resource entries of the nine zones for one coefficient, in zone order.
// StiffnessZones takes names and unit conversion from them, so the language table must be loaded
// first, which the fixture sees to.
std::array<const ResourceNode*, kZoneCount> zoneEntries(Coefficient c)
{
    std::array<const ResourceNode*, kZoneCount> entries {};
    for (int z = 0; z < kZoneCount; ++z)
        entries[size_t(z)] = theResources()->findNode(zoneKey(stiffnessTwin(c), z));
    return entries;
}

// Nine coefficients whose exact values no two-decimal text gives back.
VehicleDamageData stiffRecord(int32_t zones)
{
    VehicleDamageData d;
    // The count is set apart from the values: all nine zones get distinct numbers whatever the
    // count, so a zone out of use that is overwritten shows up too. Zone 2 of A holds 301.004,
    // which two decimals would show as 301.00.
    d.numZones = zones;
    for (int z = 0; z < kZoneCount; ++z) {
        d.stiffA[z] = 300.0f + float(z) + 0.004f;
        d.stiffB[z] = 50.0f + float(z) + 0.0004f;
    }
    return d;
}

// Presses OK and tells whether the dialog accepted. A refusal leaves the result untouched, so the
// return value separates the two outcomes without running an event loop.
bool stiffDialogOk(QDialog& dialog)
{
    // The result is reset first, because an Accepted left by an earlier OK on the same dialog
    // would make a refusal look like success.
    dialog.setResult(QDialog::Rejected);
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

// Runs each test with the shipped language table and records messages, so that a test can check
// the wording or that nothing was said. A test starts in the default units and may switch to SI,
// which holds until its end.
class StiffnessOffscreen : public ::testing::Test {
protected:
    void useSiUnits()
    {
        // Loading the units file and computing the factors belong together: the factors are
        // derived from the units just loaded. Zones and dialogs are built after this call, so that
        // their texts come out in SI.
        language.table.loadUnitsFile(language.table.sysFolder() + "units.si");
        language.table.computeConversionFactors();
    }
    // Members are constructed in this order and destroyed in reverse, so the application
    // environment exists before the language table and the recorder and outlives both.
    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
    MessageRecorder messages;
};

}  // namespace

// Both dialogs run the same code and differ by one StiffnessTwin each. This pins the control ids,
// keys and the target array, where a mix-up would make one dialog edit the other's coefficients.
TEST(CrushStiffnessRules, TheTwinsDifferOnlyInTheirData)
{
    struct Row {
        Coefficient c;
        int dialog, slider1, edit1, label1, allSame;
        const char *title, *zone9;
        // A pointer to member names stiffA or stiffB without a record at hand; the dialog tests
        // below apply it to a record with .* to reach the right array.
        float (VehicleDamageData::*values)[kZoneCount];
    } const rows[] = {
        {Coefficient::A, 334, 2387, 2432, 2423, 2496, "EventAStiffnessTitle", "EventAStiffZone9",
         &VehicleDamageData::stiffA},
        {Coefficient::B, 335, 2405, 2414, 2396, 2497, "EventBStiffnessTitle", "EventBStiffZone9",
         &VehicleDamageData::stiffB},
    };
    for (const Row& r : rows) {
        const StiffnessTwin& t = stiffnessTwin(r.c);
        EXPECT_EQ(t.dialogId, r.dialog);
        EXPECT_EQ(t.firstSlider, r.slider1);
        EXPECT_EQ(t.firstEdit, r.edit1);
        EXPECT_EQ(t.firstLabel, r.label1);
        EXPECT_EQ(t.allSameButton, r.allSame);
        EXPECT_STREQ(t.titleKey, r.title);
        // Zones count from 0 in code and from 1 in the keys, so index 8 gives the key ending in
        // Zone9.
        EXPECT_EQ(zoneKey(t, 8), r.zone9);
        EXPECT_TRUE(t.values == r.values);
    }
    struct Side {
        int side;
        const char* key;
    } const sides[] = {{0, "Front"}, {1, "Back"}, {2, "RightSide"}, {3, "LeftSide"}, {4, ""}, {5, ""}, {-1, ""}};
    // Sides outside 0 to 3 give an empty key. The dialogs accept that as "no side" and then leave
    // the parentheses out of their title.
    for (const Side& s : sides)
        EXPECT_STREQ(damageSideKey(s.side), s.key) << s.side;
    // The stored count is clamped to 0 through 9 before it bounds a loop, so a damaged record with
    // INT32_MAX zones cannot lead past the nine-element arrays.
    for (const auto& [count, inUse] : std::vector<std::pair<int32_t, int>> {
             {-3, 0}, {0, 0}, {3, 3}, {9, 9}, {10, 0 + 9}, {INT32_MAX, 9}, {INT32_MIN, 0}})
        EXPECT_EQ(zonesInUse(count), inUse) << count;
}

// The whole text has to be consumed, apart from blanks around it. A plain prefix parse would take
// 12abc as 12 and 1.2.3 as 1.2, storing a number the user did not type.
TEST(CrushStiffnessRules, AZoneTextIsANumberOnlyWhenItIsNothingElse)
{
    struct Row {
        const char* text;
        bool number;
        double value;
    } const rows[] = {
        {"12.5", true, 12.5}, {"  7 ", true, 7}, {"-3", true, -3}, {"1e3", true, 1000}, {"", false, 0},
        {"   ", false, 0},   {"abc", false, 0}, {"1.2.3", false, 0}, {"12abc", false, 0}, {"1,5", false, 0},
    };
    for (const Row& r : rows) {
        // No row expects -99, so a parser that returns true without setting the value is caught.
        // After a refusal the value is not looked at.
        double v = -99;
        EXPECT_EQ(readZoneNumber(r.text, v), r.number) << '"' << r.text << '"';
        if (r.number) {
            EXPECT_DOUBLE_EQ(v, r.value) << r.text;
        }
    }
}

// The texts show two decimals, so parsing them again would turn 300.004 into 300.00. An unedited
// OK must therefore give back the stored float, not the number read from the field.
TEST_F(StiffnessOffscreen, ZonesLeftAsShownOrNotInUseKeepTheirExactValues)
{
    // The default units have to come first, because nothing switches back once the SI table is
    // loaded. SI adds a conversion, a second way to lose bits.
    for (bool si : {false, true}) {
        if (si)
            useSiUnits();
        const VehicleDamageData record = stiffRecord(3);
        StiffnessZones zones(record.stiffA, record.numZones, zoneEntries(Coefficient::A));
        EXPECT_EQ(zones.zoneCount(), 3);
        std::array<std::string, kZoneCount> typed;
        for (int z = 0; z < kZoneCount; ++z)
            typed[size_t(z)] = zones.text(z);
        // Texts of zones not in use are never read, whatever they hold.
        typed[5] = "not read";
        // The 0 here is itself a valid zone index, so the -1 expected below shows that store sets
        // the argument even when it refuses nothing.
        float out[kZoneCount] = {};
        int refused = 0;
        ASSERT_EQ(zones.store(typed, out, refused), ZoneRefusal::None) << si;
        EXPECT_EQ(refused, -1);
        // The comparison covers all nine values by their bits, including zone 6, whose text was
        // replaced by words above.
        EXPECT_EQ(std::memcmp(out, record.stiffA, sizeof out), 0) << "unchanged OK, SI " << si;

        // A typed value is converted back from display units.
        const ResourceNode* zone2 = theResources()->findNode("EventAStiffZone2");
        typed[1] = "1000";
        ASSERT_EQ(zones.store(typed, out, refused), ZoneRefusal::None);
        // The second argument of convert gives the direction: 0 goes from display to program
        // units. Entry Zone2 belongs to index 1.
        EXPECT_FLOAT_EQ(out[1], zone2->convert(1000.0f, 0)) << si;
        // Editing one zone must not send its neighbours through the text: zone 1 keeps its exact
        // value.
        EXPECT_EQ(out[0], record.stiffA[0]);
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    }
}

// copyZone1 works on the zones object and store writes the result out, so the test checks both.
// With three zones in use, indices 0 to 2 change and 3 to 8 keep their own values through both
// steps.
TEST_F(StiffnessOffscreen, AllSameChangesOnlyTheZonesInUseAndOkStillWritesAllNine)
{
    const VehicleDamageData record = stiffRecord(3);
    StiffnessZones zones(record.stiffA, record.numZones, zoneEntries(Coefficient::A));
    int refused = 0;
    // Zone 1 as shown: the others take its exact value.
    ASSERT_EQ(zones.copyZone1(zones.text(0), refused), ZoneRefusal::None);
    // Zone 1 was not edited, so the copy is the exact 300.004 and not the 300.00 on display.
    for (int z = 0; z < kZoneCount; ++z)
        EXPECT_EQ(zones.programValue(z), z < 3 ? record.stiffA[0] : record.stiffA[z]) << z;
    EXPECT_EQ(zones.text(1), zones.text(0));

    // Zone 1 typed: its value, in every zone in use.
    ASSERT_EQ(zones.copyZone1("410.5", refused), ZoneRefusal::None);
    // The accepted text is written back in the display format, so zone 1 reads like the zones that
    // were filled from it.
    EXPECT_EQ(zones.text(0), "410.50");
    std::array<std::string, kZoneCount> typed;
    for (int z = 0; z < kZoneCount; ++z)
        typed[size_t(z)] = zones.text(z);
    float out[kZoneCount] = {};
    ASSERT_EQ(zones.store(typed, out, refused), ZoneRefusal::None);
    // The default units need no scaling for this coefficient and 410.5 is exact in binary, so
    // equality holds.
    for (int z = 0; z < kZoneCount; ++z)
        EXPECT_EQ(out[z], z < 3 ? 410.5f : record.stiffA[z]) << z;

    // Zone 1 not a number: nothing changes, the message names the field and the text.
    ASSERT_EQ(zones.copyZone1("4x", refused), ZoneRefusal::NotANumber);
    // A refused copy reports index 0, since zone 1 is the only text it reads.
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(zones.text(1), "410.50");
    EXPECT_EQ(messages.lastText(),
              formatText(languageText("ErFieldNotANumber"), theResources()->findNode("EventAStiffZone1")->realName(),
                         std::string("4x")));
}

// The zones in use are checked in two passes, first that each text is a number and then that each
// value is in range; writing starts after both. With -1 in zone 2 and abc in zone 5, zone 5 is
// reported although it comes later.
TEST_F(StiffnessOffscreen, OkRefusesTheFirstBadZoneInUseAndWritesNothing)
{
    VehicleDamageData record = stiffRecord(6);
    // In the last row this value must pass through OK unchanged: the range check covers the six
    // zones in use and the stored number is written back as it was.
    record.stiffA[7] = -5.0f;  // out of range, but not in use
    StiffnessZones zones(record.stiffA, record.numZones, zoneEntries(Coefficient::A));
    std::array<std::string, kZoneCount> shown;
    for (int z = 0; z < kZoneCount; ++z)
        shown[size_t(z)] = zones.text(z);
    // A row lists just the zones that were edited, by index from 0; the others keep the text
    // shown. The zone expected is -1 where nothing is refused.
    struct Row {
        std::vector<std::pair<int, const char*>> typed;
        ZoneRefusal refusal;
        int zone;
        const char* said;  // a part of the message
    } const rows[] = {
        {{{1, "-1"}, {4, "-2"}}, ZoneRefusal::OutOfRange, 1, "out of range"},
        {{{4, "-2"}}, ZoneRefusal::OutOfRange, 4, "out of range"},
        // A text that is not a number is refused before any range.
        {{{1, "-1"}, {4, "abc"}}, ZoneRefusal::NotANumber, 4, "'abc' is not a number"},
        {{{2, ""}}, ZoneRefusal::NotANumber, 2, "is not a number"},
        {{{7, "abc"}, {8, "-1"}}, ZoneRefusal::None, -1, ""},
    };
    for (const Row& r : rows) {
        messages.clear();
        std::array<std::string, kZoneCount> typed = shown;
        for (const auto& [zone, text] : r.typed)
            typed[size_t(zone)] = text;
        float out[kZoneCount];
        // No zone holds 7, so any write to the output can be seen.
        std::fill(std::begin(out), std::end(out), 7.0f);
        // A start value that is neither a zone nor -1 proves that store sets the argument in every
        // outcome.
        int refused = 99;
        EXPECT_EQ(zones.store(typed, out, refused), r.refusal) << r.zone;
        EXPECT_EQ(refused, r.zone);
        if (r.refusal == ZoneRefusal::None) {
            EXPECT_EQ(std::memcmp(out, record.stiffA, sizeof out), 0);
            EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
            continue;
        }
        // Zone 1 is valid in each refused row, so it would be the first one written if store wrote
        // while it was still checking. That makes this single element enough to detect a partial
        // write.
        EXPECT_EQ(out[0], 7.0f) << "nothing written";
        // One message, even when two zones are bad: the check stops at the first.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_NE(messages.lastText().find(r.said), std::string::npos) << messages.lastText();
        // A leftover %s would mean that the message was formatted with too few arguments.
        EXPECT_EQ(messages.lastText().find("%s"), std::string::npos) << messages.lastText();
    }
}

// One dialog goes through edits, All Same, Cancel and then OK. Edits live in the dialog until OK,
// so the record can be compared after Cancel and the same dialog accepted afterwards. The loop
// repeats this for both coefficients.
TEST_F(StiffnessOffscreen, TheDialogsShowTheZonesInUseAndWriteOnlyOnOk)
{
    for (Coefficient c : {Coefficient::A, Coefficient::B}) {
        const StiffnessTwin& twin = stiffnessTwin(c);
        VehicleDamageData record = stiffRecord(3);
        const VehicleDamageData before = record;
        // A is opened with a side and B without one, which covers both forms of the title.
        auto dialog = c == Coefficient::A ? std::unique_ptr<CStiffDlg>(new CAStiffDlg(record, "RightSide"))
                                          : std::unique_ptr<CStiffDlg>(new CBStiffDlg(record, ""));
        // The dialog's numeric id is carried as its object name, in text form.
        EXPECT_EQ(dialog->objectName().toInt(), twin.dialogId);
        EXPECT_EQ(dialog->windowTitle().toStdString(),
                  c == Coefficient::A ? languageText("EventAStiffnessTitle") + " (" + languageText("RightSide") + ")"
                                      : languageText("EventBStiffnessTitle"));
        const ResourceNode* entry = theResources()->findNode(zoneKey(twin, 0));
        // The caption holds an & before its mnemonic letter, which plainCaption removes so that
        // name and unit can be compared.
        EXPECT_EQ(plainCaption(dialog->zoneLabel(0)->text()).toStdString(),
                  entry->realName() + " (" + *entry->unitName() + ")");
        // Each caption has a mnemonic letter of its own.
        QString letters;
        for (int z = 0; z < kZoneCount; ++z) {
            const QString caption = dialog->zoneLabel(z)->text();
            const int mark = caption.indexOf(QLatin1Char('&'));
            ASSERT_GE(mark, 0) << caption.toStdString();
            // Letters are compared in lower case because Alt shortcuts ignore case: S and s would
            // clash.
            EXPECT_FALSE(letters.contains(caption[mark + 1].toLower())) << caption.toStdString();
            letters += caption[mark + 1].toLower();
        }
        for (int z = 0; z < kZoneCount; ++z) {
            EXPECT_EQ(dialog->zoneEdit(z)->isEnabled(), z < 3) << z;
            EXPECT_EQ(dialog->zoneSlider(z)->isEnabled(), z < 3) << z;
            EXPECT_EQ(dialog->zoneLabel(z)->isEnabled(), z < 3) << z;
        }
        // The slider and its field follow each other.
        CQelSlider* slider = dialog->zoneSlider(1);
        // A slider holds whole numbers, so the field's value is multiplied by this scale to keep
        // its fraction. Any code that sets or reads the slider has to use the same scale.
        const int scale = sliderScaleForField(*entry);
        // The product is cut to an integer, so the slider can stand slightly below the stored
        // value. It must not become the source of an unedited zone.
        EXPECT_EQ(slider->value(), int((record.*twin.values)[1] * scale));
        dialog->zoneEdit(1)->setText(QStringLiteral("123"));
        EXPECT_EQ(slider->value(), 123 * scale);
        slider->setValue(200 * scale);
        // The test emits the signal itself, standing in for a user's drag, and the field then has
        // to show the slider's value.
        Q_EMIT slider->scrolled(CQelSlider::ThumbPosition);
        EXPECT_EQ(dialog->zoneEdit(1)->text().trimmed().toDouble(), 200.0);

        // Cancel: the record as it was, even after All Same.
        dialog->allSameAsZone1();
        // Zone 2 was moved to 200 above, but the comparison uses zone 3, which had no edit: the
        // copy reaches it as well.
        EXPECT_EQ(dialog->zoneEdit(2)->text(), dialog->zoneEdit(0)->text());
        EXPECT_NE(dialog->zoneEdit(3)->text(), dialog->zoneEdit(0)->text()) << "zone 4 is not in use";
        dialog->reject();
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);

        // OK: zones 2 and 3 take zone 1's exact value; the twin's coefficients only.
        ASSERT_TRUE(stiffDialogOk(*dialog));
        const float(&values)[kZoneCount] = record.*twin.values;
        const float(&beforeValues)[kZoneCount] = before.*twin.values;
        for (int z = 0; z < kZoneCount; ++z)
            EXPECT_EQ(values[z], z < 3 ? beforeValues[0] : beforeValues[z]) << z;
        // The other coefficient's array must stay the same to the bit, which would fail if a twin
        // pointed at the wrong member.
        const float(&other)[kZoneCount] = c == Coefficient::A ? record.stiffB : record.stiffA;
        const float(&otherBefore)[kZoneCount] = c == Coefficient::A ? before.stiffB : before.stiffA;
        EXPECT_EQ(std::memcmp(other, otherBefore, sizeof other), 0);
        EXPECT_EQ(record.numZones, 3);
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// A count of 0 leaves nothing to check, so even the negative value in zone 5 passes. OK still
// writes nine values, and they must be the stored ones exactly.
TEST_F(StiffnessOffscreen, NoZoneInUseDisablesEverythingAndOkWritesTheValuesBack)
{
    VehicleDamageData record = stiffRecord(0);
    record.stiffA[4] = -1.0f;
    const VehicleDamageData before = record;
    CAStiffDlg dialog(record, "");
    for (int z = 0; z < kZoneCount; ++z)
        EXPECT_FALSE(dialog.zoneEdit(z)->isEnabled()) << z;
    ASSERT_TRUE(stiffDialogOk(dialog));
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// Three attempts on one dialog: a range error, a text that is no number, then valid input. Each
// refusal must leave the dialog usable and the record whole, since the user corrects and tries
// again.
TEST_F(StiffnessOffscreen, ARefusedZoneKeepsTheDialogOpenAndTheRecord)
{
    VehicleDamageData record = stiffRecord(9);
    const VehicleDamageData before = record;
    CBStiffDlg dialog(record, "Front");
    dialog.zoneEdit(1)->setText(QStringLiteral("-2"));
    dialog.zoneEdit(4)->setText(QStringLiteral("-3"));
    EXPECT_FALSE(stiffDialogOk(dialog));
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
    // Zones 2 and 5 are both bad; the selection lands on the first, matching the zone that the
    // message names.
    EXPECT_EQ(dialog.zoneEdit(1)->selectedText(), QStringLiteral("-2")) << "zone 2 selected for retyping";
    dialog.zoneEdit(1)->setText(QStringLiteral("1.5x"));
    // Zone 5 is valid now, yet it must not reach the record while zone 2 is refused; the
    // comparison below covers that.
    dialog.zoneEdit(4)->setText(QStringLiteral("60"));
    EXPECT_FALSE(stiffDialogOk(dialog));
    EXPECT_NE(messages.lastText().find("'1.5x' is not a number"), std::string::npos) << messages.lastText();
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    dialog.zoneEdit(1)->setText(QStringLiteral("1.5"));
    ASSERT_TRUE(stiffDialogOk(dialog));
    EXPECT_EQ(record.stiffB[1], 1.5f);
    EXPECT_EQ(record.stiffB[4], 60.0f);
    // Zone 9 was not edited and keeps 58.0004, where its text would have given 58.00.
    EXPECT_EQ(record.stiffB[8], before.stiffB[8]);
}

// The path type depends on the path being shown, the tangent on both conditions. A spiral that is
// chosen but hidden therefore enables nothing.
TEST(ShowPathRules, TheTangentChoiceIsOnlyForAShownSpiral)
{
    struct Row {
        bool show, spiral, pathType, tangent;
    } const rows[] = {
        {true, true, true, true}, {true, false, true, false}, {false, true, false, false}, {false, false, false, false},
    };
    for (const Row& r : rows) {
        const showpath::ShowPathEnabling e = showpath::showPathEnabling(r.show, r.spiral);
        EXPECT_EQ(e.pathType, r.pathType) << r.show << r.spiral;
        EXPECT_EQ(e.tangent, r.tangent) << r.show << r.spiral;
    }
}

TEST(ShowPathRules, OkTakesTheControlsAndKeepsTheWordsTheyStillAgreeWith)
{
    // After the options come three control states, then the words expected. For the type, 0 is
    // circular and 1 spiral; for the tangent, 0 is heading and 1 velocity.
    struct Row {
        ShowPathOptions before;
        bool show, circular, heading;
        int32_t showCurvedPath, pathType, tangentTo;
    };
    // Words outside 0 and 1 test the comparison by meaning: 2 still counts as shown and 5 as
    // velocity. They are replaced only when the control says otherwise, so the same record gives
    // 2, 0, 5 in one row and 0, 1, 0 in the next.
    ShowPathOptions odd;
    odd.showCurvedPath = 2;  // any word other than 0 means on
    odd.pathType = 0;
    odd.tangentTo = 5;
    const Row rows[] = {
        {ShowPathOptions(), true, false, false, 1, 1, 1},
        {ShowPathOptions(), false, false, false, 0, 1, 1},
        {ShowPathOptions(), true, true, false, 1, 0, 1},
        {ShowPathOptions(), true, false, true, 1, 1, 0},
        {odd, true, true, false, 2, 0, 5},
        {odd, false, false, true, 0, 1, 0},
    };
    for (const Row& r : rows) {
        const ShowPathOptions o = showpath::showPathFromControls(r.before, r.show, r.circular, r.heading);
        EXPECT_EQ(o.showCurvedPath, r.showCurvedPath);
        EXPECT_EQ(o.pathType, r.pathType);
        EXPECT_EQ(o.tangentTo, r.tangentTo);
    }
    // Rewriting 2 or 5 as 1 would make an untouched dialog look like a change; keeping the words
    // lets sameShowPath report that nothing was edited.
    EXPECT_TRUE(showpath::sameShowPath(odd, showpath::showPathFromControls(odd, true, true, false)));
}

// Disabling a control hides a choice without clearing it. OK reads the radio buttons whether they
// are enabled or not, so the choices survive a path that is switched off and on again.
TEST_F(StiffnessOffscreen, TheShowPathDialogEnablesItsChoicesAndOkKeepsTheHiddenOnes)
{
    // The braces matter: with parentheses, C++ would read this line as the declaration of a
    // function and no dialog would exist.
    CShowPathDlg dialog{ShowPathOptions()};
    auto* show = dialog.control<QCheckBox>(CShowPathDlg::IDC_SHOW);
    const auto enabled = [&](int id) { return dialog.control(id)->isEnabled(); };
    const int curveIds[] = {CShowPathDlg::IDC_GROUP, CShowPathDlg::IDC_TYPE_LABEL, CShowPathDlg::IDC_CIRCULAR,
                            CShowPathDlg::IDC_SPIRAL};
    const int tangentIds[] = {CShowPathDlg::IDC_TANGENT_LABEL, CShowPathDlg::IDC_HEADING, CShowPathDlg::IDC_VELOCITY};
    EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("ShowPathTitle"));
    EXPECT_EQ(dialog.control<QLabel>(CShowPathDlg::IDC_TYPE_LABEL)->text().toStdString(),
              languageText("ShowPathTypeLbl") + " :");
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(dialog.control<QRadioButton>(CShowPathDlg::IDC_SPIRAL)->isChecked());
    EXPECT_TRUE(dialog.control<QRadioButton>(CShowPathDlg::IDC_VELOCITY)->isChecked());
    for (int id : curveIds)
        EXPECT_TRUE(enabled(id)) << id;
    for (int id : tangentIds)
        EXPECT_TRUE(enabled(id)) << id;

    // A circular curve has no tangent choice; OK keeps the tangent word.
    dialog.control<QRadioButton>(CShowPathDlg::IDC_CIRCULAR)->click();
    // Type and tangent must be separate exclusive groups of buttons. In a single group, choosing
    // Circular would uncheck Velocity and lose the tangent.
    EXPECT_TRUE(dialog.control<QRadioButton>(CShowPathDlg::IDC_VELOCITY)->isChecked()) << "a choice of its own";
    for (int id : tangentIds)
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(CShowPathDlg::IDC_CIRCULAR));

    // No path: nothing to choose; OK stores 0 and keeps both choices.
    show->click();
    for (int id : curveIds)
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : tangentIds)
        EXPECT_FALSE(enabled(id)) << id;
    ASSERT_TRUE(stiffDialogOk(dialog));
    EXPECT_EQ(dialog.options().showCurvedPath, 0);
    // The type is 0 because Circular was clicked before the path was hidden, and it is stored
    // although its button is disabled. The tangent is still the default 1.
    EXPECT_EQ(dialog.options().pathType, 0);
    EXPECT_EQ(dialog.options().tangentTo, 1);

    // Switched on again: the spiral's tangent choice comes back as it was.
    ShowPathOptions heading;
    // Heading differs from the default, so a dialog that fell back to the defaults on switching
    // the path on again would be noticed.
    heading.tangentTo = 0;
    CShowPathDlg second(heading);
    EXPECT_TRUE(second.control<QRadioButton>(CShowPathDlg::IDC_HEADING)->isChecked());
    // Off and on again: the enabled states go through both changes while the checked buttons stay
    // put, and the final comparison finds no edit.
    second.control<QCheckBox>(CShowPathDlg::IDC_SHOW)->click();
    second.control<QCheckBox>(CShowPathDlg::IDC_SHOW)->click();
    EXPECT_TRUE(second.control(CShowPathDlg::IDC_HEADING)->isEnabled());
    ASSERT_TRUE(stiffDialogOk(second));
    EXPECT_TRUE(showpath::sameShowPath(second.options(), heading));
}
