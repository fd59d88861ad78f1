// The S-cam designer and the brake material dialog over a fake host, on the offscreen platform:
// what the designer shows at opening, what Apply and OK check and store, the chamber list, the
// display units, and the material dialog on the designer's copy.
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeDesignerFrame.h"
#include "editors/brake/dialogs/BrakeHost.h"
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"
#include "editors/brake/dialogs/CBrakeDesignMaterialProperties.h"
#include "editors/brake/dialogs/CBrakeDesignerDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleNode.h"
#include "foundation/widgets/tests/OffscreenDialogDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

using offscreendialog::press;
using offscreendialog::pressLater;
using offscreendialog::whenShown;

// Types as a user does, so the box sends its editing signals as well, which setText would not do
// in full. The ASSERT leaves only this helper: after a missing box the calling test still runs on.
void typeInto(QLineEdit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Controls carry their numeric id as object name. A missing box yields a text no field shows, so
// the comparison fails with a readable message instead of crashing on a null pointer.
QString shown(QWidget* dialog, int id)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    return edit ? edit->text() : QStringLiteral("<none>");
}

int designerRow(const char* key)
{
    const DesignerTable& table = sCamDesignerTable();
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (std::strcmp(table.rows[i].key, key) == 0)
            return static_cast<int>(i);
    return -1;
}

// Compares bytes, which is stricter than comparing values: 0 and -0 differ, and a NaN equals an
// identical NaN. It suits records copied from one another.
bool sameRecord(const VeBrakes& a, const VeBrakes& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Keeps every status text in the order it was set, so a test can check that a text was put up and
// that the former one came back.
class DesignerHost : public BrakeHost {
public:
    // Starts with one entry, so statusText can take the last element without a check for empty.
    std::vector<std::string> statuses{"Ready"};
    // The same 68 is passed to evaluateBrake where a test computes the expected results itself.
    float caseTemperature() const override { return 68; }
    std::string statusText() const override { return statuses.back(); }
    void setStatusText(const std::string& text) override { statuses.push_back(text); }
};

class BrakeDesignerDialogsTest : public ::testing::Test {
protected:
    // Axle 0 and side 1 appear in the title as "Axle 1, Left": axles count from 0 in the code and
    // from 1 on the screen. The dialog is shown and not executed, so the test goes on and can
    // press its buttons.
    std::unique_ptr<CBrakeDesignSCam> openSCam(const VeBrakes& brakes)
    {
        auto dialog = std::make_unique<CBrakeDesignSCam>(host, brakes, 0, 1);
        dialog->show();
        return dialog;
    }

    // The language comes first among the members, so it is ready before the others and outlives
    // them. The dialogs hold the host by reference; as locals of a test they are gone before the
    // fixture's members are destroyed.
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    DesignerHost host;
};

TEST_F(BrakeDesignerDialogsTest, OpeningShowsTheModelsResultsOfTheStoredParameters)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    brakes.torque = 5;  // stale: the designer computes at once
    auto dialog = openSCam(brakes);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Brake Designer : S-Cam Air Drum (Axle 1, Left)"));
    EXPECT_EQ(shown(dialog.get(), 2818), QStringLiteral("1.5762"));
    EXPECT_EQ(shown(dialog.get(), 2819), QStringLiteral("135.0000"));
    // The torque ratio box. A value of 5 here would mean that the stored torque was shown without
    // computing.
    EXPECT_EQ(shown(dialog.get(), 2820), QStringLiteral("1063.93"));
    EXPECT_EQ(dialog->control<QComboBox>(CBrakeDesignerDlg::IDC_CHAMBER)->currentIndex(), 5);
    // Angles in degrees; the pin radius and block length mirrored in disabled secondary boxes.
    EXPECT_EQ(shown(dialog.get(), 2806), QStringLiteral("130.0"));
    // 2809 is the primary box and 2815 its mirror on the secondary side.
    EXPECT_EQ(shown(dialog.get(), 2815), shown(dialog.get(), 2809));
    EXPECT_FALSE(dialog->control<QLineEdit>(2815)->isEnabled());
    EXPECT_FALSE(dialog->control<QLineEdit>(2816)->isEnabled());
    // The stroke rows the S-cam's result depends on.
    EXPECT_EQ(shown(dialog.get(), 2799), QStringLiteral("0.900"));
    EXPECT_EQ(shown(dialog.get(), 2800), QStringLiteral("2.00"));
    EXPECT_EQ(shown(dialog.get(), 2801), QStringLiteral("2.50"));
    EXPECT_EQ(dialog->sceneView(), nullptr);  // no OpenGL offscreen
}

// The pivoted shoe's lining start angle is measured from the end of the diameter through the pin
// that lies opposite the pin: its caption says so, and its help over the caption and both boxes.
TEST_F(BrakeDesignerDialogsTest, TheLiningStartAngleSaysWhereItIsMeasuredFrom)
{
    auto dialog = openSCam(baseBrakeRecord(kBrakeSCam));
    auto* caption = dialog->findChild<QLabel*>(QStringLiteral("2786"));
    ASSERT_NE(caption, nullptr);
    // The "&" that marks a keyboard shortcut is removed, so the test does not depend on which
    // letter carries it.
    EXPECT_EQ(caption->text().remove(QLatin1Char('&')), QStringLiteral("Lining start from end opposite pin (deg) :"));
    const QString help = QString::fromStdString(languageText("BrakeLiningAlph1Help"));
    // Checks the help text itself first. Otherwise the tooltip comparisons below could pass with a
    // text that says nothing about the pin.
    EXPECT_NE(help.indexOf(QLatin1String("opposite the pin")), -1) << help.toStdString();
    EXPECT_EQ(caption->toolTip(), help);
    EXPECT_EQ(dialog->control<QLineEdit>(2807)->toolTip(), help);
    EXPECT_EQ(dialog->control<QLineEdit>(2813)->toolTip(), help);
    EXPECT_TRUE(dialog->control<QLineEdit>(2806)->toolTip().isEmpty()) << "the arc needs none";
}

TEST_F(BrakeDesignerDialogsTest, OkWithoutEditsKeepsEveryValueExactlyAndStoresTheModelsResults)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    // Reading the box back would give 6.12, so finding 6.123456 after OK proves that an unedited
    // box leaves its value alone.
    brakes.data[1].var[24] = 6.123456f;  // slack adjuster, shown as 6.12
    auto dialog = openSCam(brakes);
    press(dialog.get(), kIdOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
    const VeBrakes& stored = dialog->brakes();
    EXPECT_EQ(stored.data[1].var[24], 6.123456f);
    // Every row left as it was shown keeps its value to the last digit (an angle shown in
    // degrees too).
    const DesignerTable& table = sCamDesignerTable();
    // Both records are read through the same table, so each pair of values is compared exactly,
    // with no rounding by the display.
    BrakeDesignerFrame before(table, brakes), after(table, stored);
    // Walks the row and component pairs that the designer itself checks.
    for (const auto& [row, component] : table.checkOrder)
        EXPECT_EQ(after.stored(row, component), before.stored(row, component))
            << table.rows[static_cast<size_t>(row)].key << " " << component;
    // A value typed is stored as it reads.
    auto typed = openSCam(brakes);
    // The counterpart in a second dialog: once the text differs from what was shown, the typed 5.5
    // replaces 6.123456.
    typeInto(typed->findChild<QLineEdit*>(QStringLiteral("2797")), QStringLiteral("5.5"));
    press(typed.get(), kIdOk);
    ASSERT_EQ(typed->result(), QDialog::Accepted) << messages.lastText();
    EXPECT_FLOAT_EQ(typed->brakes().data[1].var[24], 5.5f);
    // The model is run again on the stored record. Exact equality is right here, because the same
    // inputs go through the same computation.
    const BrakeModelResult model = evaluateBrake(stored, 68, 0);
    EXPECT_EQ(stored.torque, model.torque);
    EXPECT_EQ(stored.brakeFactor, model.brakeFactor);
    EXPECT_EQ(stored.actuationFactor, model.actuationFactor);
    EXPECT_EQ(dialog->torque(), model.torque);
    EXPECT_EQ(dialog->pushOut(), 100.0f);
    // An OK without edits must not raise a message either.
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(BrakeDesignerDialogsTest, ChamberChangeWritesTheNominalAreaWithoutComputing)
{
    auto dialog = openSCam(baseBrakeRecord(kBrakeSCam));
    // Changing the index in code sends the same signal as a choice by the user, so the designer's
    // chamber handling runs.
    dialog->control<QComboBox>(CBrakeDesignerDlg::IDC_CHAMBER)->setCurrentIndex(4);
    EXPECT_EQ(shown(dialog.get(), 2795), QStringLiteral("24.00"));
    // Still the torque ratio of the old area: choosing a chamber fills the area box but computes
    // nothing.
    EXPECT_EQ(shown(dialog.get(), 2820), QStringLiteral("1063.93"));
    // Apply must now scale the result by 24/30. The rounded 1063.93 times 0.8 gives 851.144, and
    // the box shows 851.15 because the unrounded torque ratio is slightly larger.
    press(dialog.get(), CBrakeDesignerDlg::IDC_APPLY);
    // 24 in^2 instead of 30: the torque ratio scales with the area.
    EXPECT_EQ(shown(dialog.get(), 2820), QStringLiteral("851.15"));
    // The record keeps the chamber's list position as a float in entry 21 and its area in entry
    // 22.
    EXPECT_EQ(dialog->brakes().data[1].var[21], 4.0f);
    EXPECT_EQ(dialog->brakes().data[1].var[22], 24.0f);
}

TEST_F(BrakeDesignerDialogsTest, RefusedValuesKeepTheFocusAndStoreNothing)
{
    // One box, the text typed into it and the start of the message expected. The cases cover two
    // values out of range, one in a primary and one in a secondary box, and a text that is no
    // number.
    struct Case {
        int box;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {2803, "45", "Error : Drum diameter is out of range"},
        {2813, "200", "Error : Lining start from end opposite pin - Sec is out of range"},
        {2797, "x", "Slack adjuster length (in) : 'x' is not a number."},
    };
    for (const Case& c : cases) {
        // Each case starts with no messages and a new dialog, so a message or a value from the
        // case before cannot make it pass.
        messages.clear();
        const VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
        auto dialog = openSCam(brakes);
        typeInto(dialog->control<QLineEdit>(c.box), QString::fromLatin1(c.typed));
        press(dialog.get(), CBrakeDesignerDlg::IDC_APPLY);
        ASSERT_FALSE(messages.shown().empty()) << c.typed << " " << dialog->control<QLineEdit>(c.box)->text().toStdString()
                                               << " " << dialog->brakes().data[1].var[4];
        // rfind with position 0 tests for a prefix, so the rest of the message may vary.
        EXPECT_EQ(messages.lastText().rfind(c.message, 0), 0u) << messages.lastText();
        EXPECT_EQ(dialog->focusWidget(), dialog->control<QLineEdit>(c.box));
        // A byte comparison with the record the dialog was opened on: not one value was stored
        // before the refusal.
        EXPECT_TRUE(sameRecord(dialog->brakes(), brakes)) << c.typed;
        // The bad text is still in the box, so OK has to refuse as Apply did and leave the dialog
        // open.
        press(dialog.get(), kIdOk);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
    }
    // A mirror box is never checked: a stored pin radius out of range in the mirror does not block.
    messages.clear();
    auto dialog = openSCam(baseBrakeRecord(kBrakeSCam));
    // setText is used because the mirror box is disabled and would ignore typed keys.
    dialog->control<QLineEdit>(2815)->setText(QStringLiteral("999"));
    press(dialog.get(), kIdOk);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
}

TEST_F(BrakeDesignerDialogsTest, StrokeRowsAtZeroMakeTheTorqueUndefinedAndOkStoresNone)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    // A value the model would not produce here, so finding it again after OK shows that the
    // undefined torque did not overwrite it.
    brakes.torque = 77;
    auto dialog = openSCam(brakes);
    for (int box : {2799, 2800, 2801})
        typeInto(dialog->control<QLineEdit>(box), QStringLiteral("0"));
    press(dialog.get(), kIdOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(shown(dialog.get(), 2820), QStringLiteral("undefined"));
    EXPECT_EQ(dialog->brakes().torque, 77.0f);
    // NaN is unequal even to itself, so an equality check could not be used.
    EXPECT_TRUE(std::isnan(dialog->torque()));
    // The zeros typed are stored all the same; only the undefined result is held back.
    EXPECT_EQ(dialog->brakes().data[0].var[16], 0.0f);
}

TEST_F(BrakeDesignerDialogsTest, SiUnitsShowDisplayValuesAndKeepProgramUnits)
{
    // The units have to be loaded and the factors computed before the dialog opens, since it
    // writes its texts while opening. The ASSERTs stop the test here if either step fails.
    ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + "units.si"));
    ASSERT_TRUE(language.table.computeConversionFactors());
    auto dialog = openSCam(baseBrakeRecord(kBrakeSCam));
    EXPECT_EQ(shown(dialog.get(), 2803), QStringLiteral("254.00"));  // 10 in in mm
    // 1063.93 in-lb per psi is about 120.21 N*m per 6.895 kPa, which gives 17.43.
    EXPECT_EQ(shown(dialog.get(), 2820), QStringLiteral("17.43"));   // N*m/kPa
    press(dialog.get(), kIdOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << messages.lastText();
    // The box showed 254.00, yet the record must still hold 10: display units never reach it.
    EXPECT_NEAR(dialog->brakes().data[1].var[4], 10.0, 1e-5);
    EXPECT_NEAR(dialog->torque(), 1063.93, 0.1);
    EXPECT_EQ(dialog->brakes().torque, dialog->torque());
}

TEST_F(BrakeDesignerDialogsTest, MaterialDialogEditsSetZeroAndTheDesignersCopyOnlyOnOk)
{
    const VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    {
        CBrakeDesignMaterialProperties material(brakes, "S-Cam Air Drum");
        material.show();
        EXPECT_EQ(material.windowTitle(), QStringLiteral("Brake Designer Material Properties : S-Cam Air Drum"));
        // Rotor density is entry 20, lining conduction entry 23.
        EXPECT_EQ(material.control<QLineEdit>(2908)->text(), QStringLiteral("0.263"));
        EXPECT_EQ(material.control<QLabel>(2895)->text().remove('&'), QStringLiteral("Density (lb/in3) :"));
        EXPECT_EQ(material.control<QLineEdit>(2915)->text(), QStringLiteral("0.145"));
        // One good and one bad edit together, so the first OK is refused although the density
        // alone would pass.
        typeInto(material.control<QLineEdit>(2908), QStringLiteral("0.3"));
        typeInto(material.control<QLineEdit>(2916), QStringLiteral("50"));  // lining convection beyond 10
        press(&material, kIdOk);
        EXPECT_NE(material.result(), QDialog::Accepted);
        EXPECT_EQ(messages.lastText().rfind("Error : Convection coefficient is out of range", 0), 0u)
            << messages.lastText();
        EXPECT_EQ(material.focusWidget(), material.control<QLineEdit>(2916));
        // Correcting only the refused box must be enough. The density typed earlier is still in
        // its box and is stored by this second OK.
        typeInto(material.control<QLineEdit>(2916), QStringLiteral("0.5"));
        press(&material, kIdOk);
        ASSERT_EQ(material.result(), QDialog::Accepted);
        EXPECT_FLOAT_EQ(material.brakes().data[0].var[20], 0.3f);
        EXPECT_FLOAT_EQ(material.brakes().data[0].var[26], 0.5f);
        // Nothing else changed, the untouched values to the last digit.
        VeBrakes expected = brakes;
        // The two edited entries are taken over from the result, so the byte comparison below
        // speaks for all the others.
        expected.data[0].var[20] = material.brakes().data[0].var[20];
        expected.data[0].var[26] = material.brakes().data[0].var[26];
        EXPECT_TRUE(sameRecord(material.brakes(), expected));
    }
    // Material OK, then designer Cancel: the opener's record is untouched; the status text is kept
    // and restored around the material dialog.
    messages.clear();
    auto dialog = openSCam(brakes);
    bool ran = false;
    // Registered before the button is pressed, because that press runs the material dialog and
    // returns only when it has closed.
    whenShown<CBrakeDesignMaterialProperties>([&](CBrakeDesignMaterialProperties* material) {
        ran = true;
        typeInto(material->control<QLineEdit>(2908), QStringLiteral("0.3"));
        press(material, kIdOk);
    });
    press(dialog.get(), CBrakeDesignerDlg::IDC_MATERIAL);
    // Without this flag the test could pass over a material dialog that never opened.
    ASSERT_TRUE(ran);
    EXPECT_FLOAT_EQ(dialog->brakes().data[0].var[20], 0.3f);
    // The whole sequence is compared: the dialog's text once, then the former text put back, with
    // nothing in between.
    EXPECT_EQ(host.statuses, (std::vector<std::string> {"Ready", "Brake Designer Material Properties Dialog", "Ready"}));
    press(dialog.get(), kIdCancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(BrakeDesignerDialogsTest, AssemblyEditOpensTheDesignerAndTakesItsTorqueRatio)
{
    VehicleNode vehicle;
    vehicle.setName("Truck");
    vehicle.info.NumAxles = 2;
    vehicle.wheels[1][0].brake = baseBrakeRecord(kBrakeSCam);
    // Far from the 1063.93 that the designer computes, so the torque box shows clearly which of
    // the two values it holds.
    vehicle.wheels[1][0].brake.torque = 10;
    CBrakeAssemblyDlg assembly(host, vehicle.wheels[1][0].brake, vehicle, 1, 0);
    assembly.show();
    // Apply, then Cancel: the assembly's copy keeps its values.
    whenShown<CBrakeDesignerDlg>([&](CBrakeDesignerDlg* designer) {
        // Entry 4 is the drum diameter, 10 in this record. The check after Apply makes sure that
        // the designer's copy really changed; otherwise the Cancel below would prove nothing.
        typeInto(designer->control<QLineEdit>(2803), QStringLiteral("12"));
        press(designer, CBrakeDesignerDlg::IDC_APPLY);
        EXPECT_NE(designer->brakes().data[1].var[4], 10.0f);
        press(designer, kIdCancel);
    });
    press(&assembly, CBrakeAssemblyDlg::IDC_EDIT);
    // The designer's applied 12 went away with its copy, and the torque box keeps the assembly's
    // own 10.
    EXPECT_EQ(assembly.brakes().data[1].var[4], 10.0f);
    EXPECT_EQ(shown(&assembly, CBrakeAssemblyDlg::IDC_TORQUE), QStringLiteral("10.00"));
    // OK: the designer's torque ratio in the torque box, stored by the assembly's OK.
    whenShown<CBrakeDesignerDlg>([&](CBrakeDesignerDlg* designer) {
        EXPECT_EQ(host.statusText(), "Scam Brake Dialog");
        pressLater(designer, kIdOk);
    });
    // The second designer opens on the assembly's unchanged record, so its OK hands back 1063.93,
    // the result for the 10 inch drum and not for the cancelled 12.
    press(&assembly, CBrakeAssemblyDlg::IDC_EDIT);
    EXPECT_EQ(shown(&assembly, CBrakeAssemblyDlg::IDC_TORQUE), QStringLiteral("1063.93"));
    press(&assembly, kIdOk);
    ASSERT_EQ(assembly.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_NEAR(assembly.brakes().torque, 1063.93, 0.01);
    EXPECT_EQ(assembly.brakes().pressure, 100.0f);
    // The status text is back to the first one after both runs of the designer, the cancelled and
    // the accepted.
    EXPECT_EQ(host.statusText(), "Ready");
}

}  // namespace
