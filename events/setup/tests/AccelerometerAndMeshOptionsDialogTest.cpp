// The accelerometers, the pulse factors and options and the advanced mesh options on the
// offscreen platform: OK stores, Cancel and an unchanged OK store nothing, values are checked
// before a device is left, and the regions' fields and cylinders follow each other.
#include "events/setup/CAccelerometersDlg.h"
#include "events/setup/CAdvancedMeshOptionsDlg.h"
#include "events/setup/CColPulseFactorsDlg.h"
#include "events/setup/CColPulseOptions.h"
#include "events/setup/tests/PulseTestCase.h"
#include "foundation/MessageBox.h"
#include "kits/display/CylinderKit.h"

#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace pulsetest;

namespace {

// Index 1 is switched on but not in use, index 3 is neither, and the even ones are both. Every
// coordinate differs from the others and has a third decimal: index 1 has x = 10.123 * 2 + 0 =
// 20.246. A location rebuilt from a field with two decimals would therefore no longer match.
CaAccelerometerData devicesAt()
{
    CaAccelerometerData data;
    for (int d = 0; d < 5; ++d) {
        data.devices[d].used = d % 2 == 0;
        for (int a = 0; a < 3; ++a)
            data.devices[d].location[a] = 10.123f * float(d + 1) + float(a);
        data.devices[d].switchedOn = d < 2 || d % 2 == 0;
    }
    data.selected = 1;
    return data;
}

// QLineEdit::setText works on read-only and disabled fields too and emits textChanged but not
// textEdited. The tests rely on this to fill fields a user could not type in.
void setText(QWidget* dialog, int id, const char* text)
{
    findControl<QLineEdit>(dialog, id)->setText(QString::fromUtf8(text));
}

// GoogleTest builds a new fixture for each test, so recorded messages and case data never carry
// over from one test to the next.
class SetupDialogsTest : public ::testing::Test {
protected:
    PulseCase c;
    MessageRecorder messages;
    const float noOffset[3] = {0, 0, 0};
};

}  // namespace

TEST_F(SetupDialogsTest, AccelerometersOkWithoutEditsLeavesEveryLocation)
{
    const CaAccelerometerData data = devicesAt();
    const float offset[3] = {1.5f, -2.0f, 0.25f};
    CAccelerometersDlg dialog(data, offset, true, "Car");
    EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("EventAccelDeviceDataTitle") + "Car");
    EXPECT_EQ(dialog.shownDevice(), 1);
    // Device 2 (index 1) is held relative to the sprung-mass centre: shown less the offset.
    const ResourceNode* entry = c.language.table.findNode("EventAccelDeviceCoord");
    ASSERT_NE(entry, nullptr);
    // Before unit conversion the shown x is 20.246 - 1.5 = 18.746; the field holds the converted
    // value rounded to two decimals.
    EXPECT_EQ(findControl<QLineEdit>(&dialog, CAccelerometersDlg::IDC_X)->text().trimmed().toDouble(),
              std::round(double(entry->convert(data.devices[1].location[0] - 1.5f, 1)) * 100) / 100);
    // Through every device and back, then OK: nothing changed.
    auto* list = findControl<QComboBox>(&dialog, CAccelerometersDlg::IDC_DEVICE);
    // The round ends on index 1, where it began, so the selected device also matches in the byte
    // comparison below.
    for (int d : {2, 3, 0, 4, 1}) {
        list->setCurrentIndex(d);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
        // has to emit it after each change.
        Q_EMIT list->activated(d);
        EXPECT_EQ(dialog.shownDevice(), d);
    }
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The comparison is bitwise over the whole record. It fails if even one untouched location is
    // read back from its rounded text.
    EXPECT_EQ(std::memcmp(&dialog.record(), &data, sizeof data), 0);
}

TEST_F(SetupDialogsTest, AccelerometersCheckADeviceBeforeItIsLeftAndStoreOnOk)
{
    CaAccelerometerData data = devicesAt();
    data.selected = 9;  // outside the five: the first device opens
    CAccelerometersDlg dialog(data, noOffset, false, "Car");
    EXPECT_EQ(dialog.shownDevice(), 0);
    // The third constructor argument is false here, and z cannot be typed; the other accelerometer
    // tests pass true.
    EXPECT_TRUE(findControl<QLineEdit>(&dialog, CAccelerometersDlg::IDC_Z)->isReadOnly());
    auto* list = findControl<QComboBox>(&dialog, CAccelerometersDlg::IDC_DEVICE);
    auto* inUse = findControl<QCheckBox>(&dialog, CAccelerometersDlg::IDC_IN_USE);
    EXPECT_TRUE(inUse->isChecked());
    setText(&dialog, CAccelerometersDlg::IDC_Y, "99999");
    list->setCurrentIndex(3);
    Q_EMIT list->activated(3);
    EXPECT_EQ(dialog.shownDevice(), 0);
    // The test itself had moved the list to 3, so a refused change must also set the list back to
    // the device still shown.
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();

    // With a value in range the same move goes through, and the -4.5 is held for index 0 until OK,
    // where it is checked at the end.
    setText(&dialog, CAccelerometersDlg::IDC_Y, "-4.5");
    list->setCurrentIndex(3);
    Q_EMIT list->activated(3);
    EXPECT_EQ(dialog.shownDevice(), 3);
    // Device 4 (never stored in use): switched on, placed, stored on OK.
    EXPECT_FALSE(inUse->isChecked());
    EXPECT_FALSE(findControl<QWidget>(&dialog, CAccelerometersDlg::IDC_GROUP)->isEnabled());
    inUse->setChecked(true);
    EXPECT_TRUE(findControl<QWidget>(&dialog, CAccelerometersDlg::IDC_GROUP)->isEnabled());
    setText(&dialog, CAccelerometersDlg::IDC_X, "12");
    // z is still checked though it cannot be typed.
    findControl<QLineEdit>(&dialog, CAccelerometersDlg::IDC_Z)->setText("-20000");
    dialog.accept();
    // A refused OK leaves the result at its initial 0 and the dialog usable, so the corrected
    // value can be accepted on the same object.
    EXPECT_EQ(dialog.result(), 0);
    setText(&dialog, CAccelerometersDlg::IDC_Z, "3");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const CaAccelerometerData& stored = dialog.record();
    // The stored selection is the device last shown, which replaces the 9 the record came with.
    EXPECT_EQ(stored.selected, 3);
    EXPECT_EQ(stored.devices[3].used, 1);
    // This flag was 0 for index 3; checking the box and storing raises it together with the in-use
    // flag.
    EXPECT_EQ(stored.devices[3].switchedOn, 1);
    EXPECT_FLOAT_EQ(stored.devices[3].location[0], 12.0f);
    EXPECT_FLOAT_EQ(stored.devices[0].location[1], -4.5f);
    // The caller's record is untouched until it takes the copy.
    EXPECT_FLOAT_EQ(data.devices[3].location[0], devicesAt().devices[3].location[0]);
}

TEST_F(SetupDialogsTest, UncheckingInUseKeepsTheLocationAndTheFlag)
{
    const CaAccelerometerData data = devicesAt();
    CAccelerometersDlg dialog(data, noOffset, true, "Car");
    auto* list = findControl<QComboBox>(&dialog, CAccelerometersDlg::IDC_DEVICE);
    list->setCurrentIndex(0);
    Q_EMIT list->activated(0);
    findControl<QCheckBox>(&dialog, CAccelerometersDlg::IDC_IN_USE)->setChecked(false);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.record().devices[0].used, 0);
    // Clearing the box resets only the in-use flag. Once raised, the switched-on flag stays.
    EXPECT_EQ(dialog.record().devices[0].switchedOn, 1);
    // Exact equality is intended: the stored 12.123 must survive, not a value parsed from the
    // field.
    EXPECT_EQ(dialog.record().devices[0].location[2], data.devices[0].location[2]);
}

TEST_F(SetupDialogsTest, FactorsAndOptionsWriteOnlyOnOk)
{
    // All the dialogs below work on this one record and write to it directly on OK, so each block
    // starts from what the previous one stored.
    CaCollisionPulse pulse;
    {
        CColPulseFactorsDlg dialog(pulse, "Car");
        // Edits and sliders are numbered consecutively, so the same offset added to both first ids
        // gives the pair for one factor.
        setText(&dialog, CColPulseFactorsDlg::IDC_FIRST_EDIT + 1, "0.5");
        // The slider follows the edit, held at its end for a value beyond it.
        auto* slider = findControl<QSlider>(&dialog, CColPulseFactorsDlg::IDC_FIRST_SLIDER + 1);
        // The slider counts in thousandths: 0.5 becomes 500.
        EXPECT_EQ(slider->value(), 500);
        dialog.reject();
        EXPECT_EQ(pulse.factors[1], 1.0f);
    }
    {
        CColPulseFactorsDlg dialog(pulse, "Car");
        setText(&dialog, CColPulseFactorsDlg::IDC_FIRST_EDIT + 5, "0.75");
        dialog.accept();
        EXPECT_EQ(pulse.factors[5], 0.75f);
        EXPECT_EQ(pulse.factors[0], 1.0f);
    }
    {
        CColPulseOptions dialog(pulse, CaCollisionPulse::acceleration, "Car");
        auto* x = findControl<QLineEdit>(&dialog, CColPulseOptions::IDC_CENTER_X);
        EXPECT_FALSE(x->isEnabled());
        auto* slider = findControl<QSlider>(&dialog, CColPulseOptions::IDC_START_SLIDER);
        setText(&dialog, CColPulseOptions::IDC_START, "1e12");
        // 1e12 is more than an int can hold, so the value has to be limited before it becomes a
        // slider position.
        EXPECT_EQ(slider->value(), slider->maximum());
        setText(&dialog, CColPulseOptions::IDC_START, "0.05");
        // The centre fields are disabled for acceleration, yet their text is still stored on OK,
        // as the 3 shows below.
        x->setText("3");
        setText(&dialog, CColPulseOptions::IDC_THRESHOLD, "-1");
        dialog.accept();
        EXPECT_EQ(dialog.result(), 0);
        // The start time of 0.05 was valid, but the bad threshold blocks the whole store: either
        // all fields are written or none.
        EXPECT_EQ(pulse.pulseStartTime, 0.0f);
        setText(&dialog, CColPulseOptions::IDC_THRESHOLD, "2");
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FLOAT_EQ(pulse.pulseStartTime, 0.05f);
        EXPECT_FLOAT_EQ(pulse.pulseImpulseCenter[0], 3.0f);
        EXPECT_GT(pulse.pulseThreshold, 0.0f);
    }
    CColPulseOptions impulse(pulse, CaCollisionPulse::impulse, "Car");
    EXPECT_TRUE(findControl<QLineEdit>(&impulse, CColPulseOptions::IDC_CENTER_X + 2)->isEnabled());
}

TEST_F(SetupDialogsTest, MeshOptionsFieldsAndRegions)
{
    // The y centres have three decimals, so a centre re-read from text with two would show up as a
    // change.
    CaAdvancedMeshOptions options;
    options.superTess.centerX = 10.25f;
    options.superTess.centerY = -3.333f;
    options.cull.centerY = 7.777f;
    {
        // OK without changes leaves both centres.
        CAdvancedMeshOptionsDlg dialog(options, nullptr);
        ASSERT_TRUE(dialog.ready());
        EXPECT_FALSE(findControl<QWidget>(&dialog, CAdvancedMeshOptionsDlg::IDC_SUPER_X)->isEnabled());
        // As the dialog opens here, the check box of the cull region is itself disabled, not just
        // the fields of the other region.
        EXPECT_FALSE(findControl<QWidget>(&dialog, CAdvancedMeshOptionsDlg::IDC_CULL_ON)->isEnabled());
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(std::memcmp(&dialog.options(), &options, sizeof options), 0);
    }
    CAdvancedMeshOptionsDlg dialog(options, nullptr);
    findControl<QCheckBox>(&dialog, CAdvancedMeshOptionsDlg::IDC_SUPER_ON)->setChecked(true);
    EXPECT_TRUE(findControl<QWidget>(&dialog, CAdvancedMeshOptionsDlg::IDC_SUPER_X)->isEnabled());
    // Turned on, the cylinder stands at the fields' centre, mirrored in y.
    auto* dragger = static_cast<SoTranslate2Dragger*>(dialog.superTessRegion()->getPart("cylTranslator", FALSE));
    // With FALSE, getPart does not create a missing part, so null here means the cylinder was
    // never built.
    ASSERT_NE(dragger, nullptr);
    // The tolerance allows for the centre coming from the field's two decimals: -3.333 may arrive
    // as 3.33 after mirroring.
    EXPECT_NEAR(dragger->translation.getValue()[0], 10.25f, 0.01f);
    EXPECT_NEAR(dragger->translation.getValue()[1], 3.33f, 0.01f);
    // A drag to (10, 5) in the preview shows x 10 and y -5.
    dialog.onSuperTessCentreMoved(10, 5);
    EXPECT_EQ(findControl<QLineEdit>(&dialog, CAdvancedMeshOptionsDlg::IDC_SUPER_Y)->text().trimmed(), "-5.00");
    setText(&dialog, CAdvancedMeshOptionsDlg::IDC_SUPER_RADIUS, "-1");
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
    setText(&dialog, CAdvancedMeshOptionsDlg::IDC_SUPER_RADIUS, "20");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.options().superTess.on, 1);
    // The y of -5 comes from the drag to (10, 5), so the stored centre uses the fields' sign and
    // not the preview's.
    EXPECT_FLOAT_EQ(dialog.options().superTess.centerY, -5.0f);
    EXPECT_FLOAT_EQ(dialog.options().superTess.radius, 20.0f);
    EXPECT_EQ(dialog.options().cull.on, 0);
    // Editing one region must leave the other's 7.777 exactly as it was.
    EXPECT_EQ(dialog.options().cull.centerY, options.cull.centerY);
}
