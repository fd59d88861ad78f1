// The option dialogs of the main view driven on the offscreen platform: what they load from the
// settings, what OK stores (only after every field passed), what Cancel leaves, and the
// refreshes they ask of the open windows.
#include "app/GlobalFieldAccess.h"
#include "app/options/CErrorDlg.h"
#include "app/options/CGridDlg.h"
#include "app/options/CRenderDlg.h"
#include "app/options/CUnitsDlg.h"
#include "app/options/CUserPrefDlg.h"
#include "app/options/CameraNameDlg.h"
#include "app/options/SettingsRefresh.h"
#include "app/tests/AppTestSupport.h"
#include "foundation/widgets/CQelSlider.h"
#include "kits/scene/GlobalFields.h"
#include "platform/ProfileFile.h"

#include <Inventor/SoDB.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Replaces the whole text through setText, so the dialog sees textChanged but not textEdited,
// which Qt sends only for real typing. The ASSERT leaves just this helper; after a wrong id the
// calling test would run on.
void retype(QWidget* edit, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(edit);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    line->setText(text);
}

// A click on a button as the user makes it (wide radio buttons and check boxes take a click only
// on their indicator and text).
void press(QWidget* button)
{
    // The cast goes to QAbstractButton so that push, radio, tool and check buttons share one
    // helper. click() does nothing on a disabled button, so a test that relies on the effect needs
    // the button enabled first.
    auto* b = qobject_cast<QAbstractButton*>(button);
    ASSERT_NE(b, nullptr);
    b->click();
}

// The focus checks need this: hasFocus() is true only for a widget in the active window, and the
// activation is delivered while the event loop runs. Tests that look only at values or enabled
// states may skip it.
void showActive(QWidget& dialog)
{
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
}

// Holds the start-up order of the scene side: SoDB::init() must run before other Coin objects are
// made, so the global fields are created after it.
class SceneFields {
public:
    SceneFields()
    {
        SoDB::init();
        createGlobalFields();
    }
};

// Gives each test its own settings, message record and temporary folder. The members are built in
// the order they are declared, so the global fields exist before the language table and before the
// first dialog. The dialogs are not handed the configuration, yet they read and store the one
// settings() returns, which is why a test sets values before it builds a dialog.
class OptionDialogs : public ::testing::Test {
protected:
    SceneFields fields;
    apptest::ShippedLanguage language;
    MessageRecorder messages;
    TempDir dir;
    Configuration& settings() { return language.configuration; }
};

// ---- Render options

TEST_F(OptionDialogs, RenderDialogShowsTheStoredOptions)
{
    // Every value here is meant to select a control checked below: vehNature 1 the simple
    // vehicles, shadingType 2 wireframe, objComplexity 1 screen space. humanNature is left alone
    // and shows as "actual".
    RenderOptions& r = settings().renderOptions;
    r.vehNature = 1;
    r.shadingType = 2;
    r.renderQuality = 0.5f;
    r.antiAliasLevel = 3;
    r.objComplexity = 1;
    r.lightSourcesOn = 0;
    // The faces-only flag is kept in the profile file and not in RenderOptions, so it has to be
    // written before the dialog is built.
    platform::writeProfileString(dir.file("p.ini"), "Render", "ShowFacesOnly", "1");
    CRenderDlg dlg(nullptr, nullptr, dir.file("p.ini"));
    EXPECT_EQ(dlg.windowTitle(), "Render Options");
    EXPECT_EQ(dlg.control<QLineEdit>(CRenderDlg::IDC_RENDER_EDIT)->text(), "5.0") << "ten times the stored 0.5";
    EXPECT_EQ(dlg.control<QLineEdit>(CRenderDlg::IDC_ANTIALIAS_EDIT)->text(), "3");
    EXPECT_EQ(dlg.control<QLineEdit>(CRenderDlg::IDC_TEXTURE_EDIT)->text(), "1.00");
    // Two scales follow one another: the stored 0.5 is shown as 5.0, and the slider counts tenths
    // of the shown number, giving 50.
    EXPECT_EQ(dlg.control<QSlider>(CRenderDlg::IDC_RENDER_SLIDER)->value(), 50) << "scale 10 of the one-decimal format";
    EXPECT_EQ(dlg.control<QSlider>(CRenderDlg::IDC_ANTIALIAS_SLIDER)->value(), 3);
    EXPECT_EQ(dlg.control<QLabel>(CRenderDlg::IDC_RENDER_LABEL)->text().remove('&'), "Render quality :");
    EXPECT_TRUE(dlg.control<QRadioButton>(CRenderDlg::IDC_VEH_SIMPLE)->isChecked());
    EXPECT_TRUE(dlg.control<QRadioButton>(CRenderDlg::IDC_HUMAN_ACTUAL)->isChecked());
    EXPECT_TRUE(dlg.control<QRadioButton>(CRenderDlg::IDC_WIREFRAME)->isChecked());
    EXPECT_TRUE(dlg.control<QRadioButton>(CRenderDlg::IDC_SCREEN_SPACE)->isChecked());
    EXPECT_FALSE(dlg.control<QCheckBox>(CRenderDlg::IDC_LIGHTS_ON)->isChecked());
    auto* faces = dlg.control<QCheckBox>(CRenderDlg::IDC_FACES_ONLY);
    EXPECT_TRUE(faces->isChecked());
    EXPECT_FALSE(faces->isEnabled()) << "wireframe has no faces to show alone";
    // These controls stay disabled whatever is stored. Object space is among them although its
    // partner, screen space, is the one checked.
    for (int id : {CRenderDlg::IDC_HUMAN_ACTUAL, CRenderDlg::IDC_HUMAN_SIMPLE, CRenderDlg::IDC_LIGHTS_ON,
                   CRenderDlg::IDC_TEXTURE_EDIT, CRenderDlg::IDC_TEXTURE_SLIDER, CRenderDlg::IDC_OBJECT_SPACE})
        EXPECT_FALSE(dlg.control(id)->isEnabled()) << id;
    EXPECT_TRUE(dlg.control(CRenderDlg::IDC_RENDER_EDIT)->isEnabled());
}

// Follows typed text to the stored value. 7.5 puts the slider at 75 and is stored as 0.75, while
// 2.7 loses its fraction and is stored as 2. The vehicle choice goes to two places, the options
// and a global field of the scene.
TEST_F(OptionDialogs, RenderDialogStoresWithItsConversions)
{
    // Starts at the opposite of the expected result, so the 0 read after OK can only come from the
    // dialog.
    setGlobalInt("useComplexVehicleGeometry", 1);
    CRenderDlg dlg(nullptr, nullptr, dir.file("p.ini"));
    int resultWindowsApplied = 0;
    // Stands in for the refresh of the result windows; the count shows that one OK asks for it
    // exactly once.
    dlg.applyToResultWindows = [&] { ++resultWindowsApplied; };
    showActive(dlg);
    retype(dlg.control(CRenderDlg::IDC_RENDER_EDIT), "7.5");
    retype(dlg.control(CRenderDlg::IDC_ANTIALIAS_EDIT), "2.7");
    EXPECT_EQ(dlg.control<QSlider>(CRenderDlg::IDC_RENDER_SLIDER)->value(), 75) << "typing moves the slider";
    press(dlg.control(CRenderDlg::IDC_FLAT));
    press(dlg.control(CRenderDlg::IDC_VEH_SIMPLE));
    dlg.control<QCheckBox>(CRenderDlg::IDC_FACES_ONLY)->setChecked(true);
    press(dlg.control(kIdOk));
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << messages.lastText();
    const RenderOptions& r = settings().renderOptions;
    EXPECT_FLOAT_EQ(r.renderQuality, 0.75f);
    EXPECT_EQ(r.antiAliasLevel, 2) << "the integer part";
    EXPECT_FLOAT_EQ(r.textureQuality, 1.0f);
    EXPECT_EQ(r.shadingType, 1);
    EXPECT_EQ(r.vehNature, 1);
    EXPECT_EQ(r.humanNature, 0);
    EXPECT_EQ(globalInt("useComplexVehicleGeometry", -5), 0) << "simple vehicles";
    EXPECT_EQ(platform::getProfileInt(dir.file("p.ini"), "Render", "ShowFacesOnly", -1), 1);
    EXPECT_EQ(resultWindowsApplied, 1);
}

// The way from slider to edit: position 33 becomes the text 3.3.
TEST_F(OptionDialogs, RenderDialogSliderRewritesItsEditOnly)
{
    CRenderDlg dlg(nullptr, nullptr, dir.file("p.ini"));
    auto* slider = dlg.control<CQelSlider>(CRenderDlg::IDC_RENDER_SLIDER);
    slider->setValue(33);
    // The signal is sent by hand, as a dragged thumb would send it, so the test needs no mouse
    // events.
    Q_EMIT slider->scrolled(CQelSlider::ThumbTrack);
    EXPECT_EQ(dlg.control<QLineEdit>(CRenderDlg::IDC_RENDER_EDIT)->text(), "3.3");
    // The rewritten edit must not push the slider away from where the user holds it, even though
    // typing in that edit does move the slider.
    EXPECT_EQ(slider->value(), 33);
}

// Enabled and checked are separate states here. Wireframe and hidden line disable the box, Phong
// enables it again, and the check mark survives all of it.
TEST_F(OptionDialogs, WireframeDisablesShowOnlyFacesButItsStateIsStored)
{
    CRenderDlg dlg(nullptr, nullptr, dir.file("p.ini"));
    showActive(dlg);
    auto* faces = dlg.control<QCheckBox>(CRenderDlg::IDC_FACES_ONLY);
    EXPECT_TRUE(faces->isEnabled());
    faces->setChecked(true);
    press(dlg.control(CRenderDlg::IDC_WIREFRAME));
    EXPECT_FALSE(faces->isEnabled());
    EXPECT_TRUE(faces->isChecked());
    press(dlg.control(CRenderDlg::IDC_HIDDEN));
    EXPECT_FALSE(faces->isEnabled());
    press(dlg.control(CRenderDlg::IDC_PHONG));
    EXPECT_TRUE(faces->isEnabled());
    // Ends in wireframe on purpose: the box is disabled when OK runs, and its check mark is still
    // written to the profile as 1.
    press(dlg.control(CRenderDlg::IDC_WIREFRAME));
    dlg.accept();
    EXPECT_EQ(settings().renderOptions.shadingType, 2);
    EXPECT_EQ(platform::getProfileInt(dir.file("p.ini"), "Render", "ShowFacesOnly", -1), 1);
}

TEST_F(OptionDialogs, RenderValueOutOfRangeKeepsTheDialogOpenWithFocusOnIt)
{
    struct Case {
        int edit;
        const char* text;
    };
    // One value above the range of the render edit, then one above and one below the range of the
    // anti-alias edit. Each case gets a new dialog.
    for (const Case& c : {Case {CRenderDlg::IDC_RENDER_EDIT, "11"}, Case {CRenderDlg::IDC_ANTIALIAS_EDIT, "20"},
                          Case {CRenderDlg::IDC_ANTIALIAS_EDIT, "0"}}) {
        messages.clear();
        const RenderOptions before = settings().renderOptions;
        CRenderDlg dlg(nullptr, nullptr, dir.file("p.ini"));
        showActive(dlg);
        // A valid change made beside the bad one. If the dialog stored fields as it checked them,
        // shadingType would turn to 1 and the comparison with the snapshot would fail.
        press(dlg.control(CRenderDlg::IDC_FLAT));
        retype(dlg.control(c.edit), c.text);
        dlg.accept();
        EXPECT_TRUE(dlg.isVisible()) << c.text;
        EXPECT_TRUE(dlg.control(c.edit)->hasFocus()) << c.text;
        ASSERT_EQ(messages.shown().size(), 1u) << c.text;
        EXPECT_NE(messages.lastText().find("is out of range"), std::string::npos) << messages.lastText();
        EXPECT_EQ(settings().renderOptions.shadingType, before.shadingType) << "nothing stored";
        EXPECT_EQ(settings().renderOptions.antiAliasLevel, before.antiAliasLevel);
        // The folder is new for the test and shared by the cases, so a profile file found here
        // means that some refused OK has already written to it.
        EXPECT_FALSE(platform::fileExists(dir.file("p.ini")));
        dlg.reject();
    }
}

// 9.0 would be stored as 0.9 and the hidden-line button would change the shading. After Cancel the
// options still hold the defaults, 0.5 and 0.
TEST_F(OptionDialogs, RenderCancelStoresNothing)
{
    CRenderDlg dlg(nullptr, nullptr, dir.file("p.ini"));
    showActive(dlg);
    retype(dlg.control(CRenderDlg::IDC_RENDER_EDIT), "9.0");
    press(dlg.control(CRenderDlg::IDC_HIDDEN));
    press(dlg.control(kIdCancel));
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FLOAT_EQ(settings().renderOptions.renderQuality, 0.5f);
    EXPECT_EQ(settings().renderOptions.shadingType, 0);
}

// ---- Preferences and units

class RecordingRefresh : public SettingsRefresh {
public:
    void reportFontChanged() override { calls.push_back("font"); }
    void refreshKeyResults() override { calls.push_back("keyResults"); }
    void refillVariableOutputWindows() override { calls.push_back("variableOutput"); }
    // Adds the value to the entry, so comparing the list also checks the argument that was passed.
    void dimensionBasisChanged(int32_t basis) override { calls.push_back("basis " + std::to_string(basis)); }
    void unitsChanged() override { calls.push_back("units"); }
    // A question and not a request, so it leaves no entry; the list then holds only what the
    // dialog asked to have done.
    bool customKeyResultsEditable() override { return editable; }
    void editCustomKeyResults() override { calls.push_back("editKeyResults"); }
    bool editable = false;
    // Kept in call order. The tests compare the whole list, so a missing, extra or swapped refresh
    // fails them.
    std::vector<std::string> calls;
};

TEST_F(OptionDialogs, PreferencesShowTheSettings)
{
    Configuration& c = settings();
    // The stored level counts from 0 and the buttons from 1: level 2 checks IDC_LEVEL3, and
    // pressing IDC_LEVEL4 stores 3.
    c.userPrefs.diagLevel = 2;
    c.userPrefs.autoBackup = 0;
    c.userPrefs.autoSaveMinutes = 7;
    c.userPrefs.dateStyle = 1;
    c.keyResultsSource = 1;
    c.copyKeyResultsToVariableOutput = 1;
    c.totalMassDimensions = 1;
    c.uiFontSize = 12;
    RecordingRefresh refresh;
    CUserPrefDlg dlg(&refresh);
    EXPECT_EQ(dlg.windowTitle(), "User Preferences");
    EXPECT_TRUE(dlg.control<QRadioButton>(CUserPrefDlg::IDC_LEVEL3)->isChecked());
    EXPECT_TRUE(dlg.control<QRadioButton>(CUserPrefDlg::IDC_BACKUP_OFF)->isChecked());
    EXPECT_FALSE(dlg.control(CUserPrefDlg::IDC_MINUTES)->isEnabled()) << "Off disables the interval";
    EXPECT_FALSE(dlg.control(CUserPrefDlg::IDC_MINUTES_SPIN)->isEnabled());
    EXPECT_EQ(dlg.control<QLineEdit>(CUserPrefDlg::IDC_MINUTES)->text(), "7");
    auto* atModeChange = dlg.control<QCheckBox>(CUserPrefDlg::IDC_BACKUP_AT_MODE);
    EXPECT_TRUE(atModeChange->isChecked());
    // Switching the backup off disables this box as well as the interval, but it keeps its check
    // mark.
    EXPECT_FALSE(atModeChange->isEnabled());
    EXPECT_TRUE(dlg.control<QRadioButton>(CUserPrefDlg::IDC_DATE_DMY)->isChecked());
    EXPECT_TRUE(dlg.control<QRadioButton>(CUserPrefDlg::IDC_KEYRES_PREVIOUS)->isChecked());
    EXPECT_TRUE(dlg.control<QCheckBox>(CUserPrefDlg::IDC_KEYRES_COPY)->isChecked());
    EXPECT_FALSE(dlg.control(CUserPrefDlg::IDC_KEYRES_EDIT)->isEnabled());
    EXPECT_TRUE(dlg.control<QRadioButton>(CUserPrefDlg::IDC_BASIS_TOTAL)->isChecked());
    EXPECT_EQ(dlg.control<QComboBox>(CUserPrefDlg::IDC_FONT_SIZE)->currentText(), "12");
    EXPECT_EQ(dlg.control<QLabel>(CUserPrefDlg::IDC_SKID_LABEL)->text().remove('&'), "Skid mark height (in) :");
    EXPECT_EQ(dlg.control<QLineEdit>(CUserPrefDlg::IDC_SKID)->text(), "0.30");
    EXPECT_EQ(dlg.control<QLineEdit>(CUserPrefDlg::IDC_MONITOR)->text(), "15.0");
    EXPECT_FALSE(dlg.control(CUserPrefDlg::IDC_MONITOR)->isEnabled());
    EXPECT_EQ(dlg.control<QLabel>(CUserPrefDlg::IDC_KEYRES_LABEL)->text(), "Key results : ");

    // 11 is not among the sizes of the combo box, so nothing is selected. OK must then leave the
    // size as it is and not look up position -1.
    c.uiFontSize = 11;
    CUserPrefDlg other(&refresh);
    EXPECT_EQ(other.control<QComboBox>(CUserPrefDlg::IDC_FONT_SIZE)->currentIndex(), -1) << "a size the list lacks";
    other.accept();
    EXPECT_EQ(c.uiFontSize, 11) << "choosing nothing keeps the size";
}

// Two rules in one table. The edit button needs both the custom source and a refresh target that
// says the results are editable; the copy box is disabled only for the default source.
TEST_F(OptionDialogs, PreferencesKeyResultsSourceRules)
{
    struct Case {
        int button;
        bool editable;
        bool editEnabled;
        bool copyEnabled;
    };
    settings().copyKeyResultsToVariableOutput = 1;
    for (const Case& c : {Case {CUserPrefDlg::IDC_KEYRES_DEFAULT, true, false, false},
                          Case {CUserPrefDlg::IDC_KEYRES_PREVIOUS, true, false, true},
                          Case {CUserPrefDlg::IDC_KEYRES_CUSTOM, true, true, true},
                          Case {CUserPrefDlg::IDC_KEYRES_CUSTOM, false, false, true}}) {
        RecordingRefresh refresh;
        refresh.editable = c.editable;
        CUserPrefDlg dlg(&refresh);
        showActive(dlg);
        press(dlg.control(c.button));
        EXPECT_EQ(dlg.control(CUserPrefDlg::IDC_KEYRES_EDIT)->isEnabled(), c.editEnabled) << c.button;
        EXPECT_EQ(dlg.control(CUserPrefDlg::IDC_KEYRES_COPY)->isEnabled(), c.copyEnabled) << c.button;
        if (c.editEnabled) {
            press(dlg.control(CUserPrefDlg::IDC_KEYRES_EDIT));
            // The list holds this one entry because opening the editor neither stores anything nor
            // refreshes a window.
            EXPECT_EQ(refresh.calls, std::vector<std::string> {"editKeyResults"});
        }
        dlg.reject();
    }
}

TEST_F(OptionDialogs, CancelAfterUseDefaultChangesNothing)
{
    settings().keyResultsSource = 2;
    settings().copyKeyResultsToVariableOutput = 1;
    // The dialog accepts a null refresh target; the OK further down runs without one too.
    CUserPrefDlg dlg(nullptr);
    showActive(dlg);
    press(dlg.control(CUserPrefDlg::IDC_KEYRES_DEFAULT));
    // Choosing the default source clears the copy box in the dialog at once, while the setting
    // keeps its 1 until OK.
    EXPECT_FALSE(dlg.control<QCheckBox>(CUserPrefDlg::IDC_KEYRES_COPY)->isChecked());
    EXPECT_EQ(settings().copyKeyResultsToVariableOutput, 1) << "nothing is stored before OK";
    press(dlg.control(kIdCancel));
    EXPECT_EQ(settings().copyKeyResultsToVariableOutput, 1);
    EXPECT_EQ(settings().keyResultsSource, 2);

    // A second dialog loads the untouched settings again and repeats the same press, so OK is the
    // only difference between the two halves.
    CUserPrefDlg again(nullptr);
    showActive(again);
    press(again.control(CUserPrefDlg::IDC_KEYRES_DEFAULT));
    again.accept();
    EXPECT_EQ(settings().copyKeyResultsToVariableOutput, 0) << "OK stores the cleared box";
    EXPECT_EQ(settings().keyResultsSource, 0);
}

// Checks that OK tests every field before it stores the first. Valid changes to font, level and
// basis wait in the dialog while one field after another is made invalid; only the last OK, with
// all fields valid, may store them.
TEST_F(OptionDialogs, PreferencesRangeFailureKeepsTheDialogOpenAndChangesNothing)
{
    Configuration& c = settings();
    const Configuration before = c;
    RecordingRefresh refresh;
    CUserPrefDlg dlg(&refresh);
    showActive(dlg);
    auto* font = dlg.control<QComboBox>(CUserPrefDlg::IDC_FONT_SIZE);
    font->setCurrentIndex(3);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself. Position 3 is the size 14 expected at the end.
    Q_EMIT font->activated(3);
    press(dlg.control(CUserPrefDlg::IDC_BACKUP_OFF));
    press(dlg.control(CUserPrefDlg::IDC_LEVEL4));
    press(dlg.control(CUserPrefDlg::IDC_BASIS_TOTAL));

    struct Case {
        int field;
        const char* text;
    };
    for (const Case& bad : {Case {CUserPrefDlg::IDC_SKID, "30"}, Case {CUserPrefDlg::IDC_MINUTES, "0"},
                            Case {CUserPrefDlg::IDC_MINUTES, "2000"}}) {
        messages.clear();
        // Backup must be on in each round: with it off the minutes edit is disabled and could not
        // take the focus.
        press(dlg.control(CUserPrefDlg::IDC_BACKUP_ON));
        // Both edits first get valid values and then one of them the bad value, so each round has
        // a single cause and must give a single message.
        retype(dlg.control(CUserPrefDlg::IDC_SKID), "0.5");
        retype(dlg.control(CUserPrefDlg::IDC_MINUTES), "10");
        retype(dlg.control(bad.field), bad.text);
        press(dlg.control(kIdOk));
        EXPECT_TRUE(dlg.isVisible()) << bad.text;
        EXPECT_TRUE(dlg.control(bad.field)->hasFocus()) << bad.text;
        EXPECT_EQ(messages.shown().size(), 1u) << bad.text;
        EXPECT_EQ(c.uiFontSize, before.uiFontSize) << "the font size waits for the checks";
        EXPECT_EQ(c.userPrefs.autoBackup, before.userPrefs.autoBackup);
        EXPECT_EQ(c.userPrefs.diagLevel, before.userPrefs.diagLevel);
        EXPECT_EQ(c.totalMassDimensions, before.totalMassDimensions);
        EXPECT_FLOAT_EQ(c.userPrefs.skidMarkDelta, before.userPrefs.skidMarkDelta);
        EXPECT_TRUE(refresh.calls.empty());
    }

    // The last round left 2000 in the minutes and a valid 0.5 in the skid height, so this one
    // correction is enough for OK to pass.
    retype(dlg.control(CUserPrefDlg::IDC_MINUTES), "10");
    press(dlg.control(kIdOk));
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(c.uiFontSize, 14) << "the size chosen in the list, not its position";
    EXPECT_EQ(c.userPrefs.autoBackup, 1);
    EXPECT_EQ(c.userPrefs.autoSaveMinutes, 10);
    EXPECT_EQ(c.userPrefs.diagLevel, 3);
    EXPECT_EQ(c.totalMassDimensions, 1);
    EXPECT_FLOAT_EQ(c.userPrefs.skidMarkDelta, 0.5f);
    // The total-mass basis also reaches the scene through this global field, beside the setting
    // and the "basis 1" call.
    EXPECT_EQ(globalInt("cgMarkersAreSprung", -5), 1);
    // The order counts: font and basis are announced before the result windows are asked to
    // refresh, so those are filled again under the new settings.
    EXPECT_EQ(refresh.calls, (std::vector<std::string> {"font", "basis 1", "keyResults", "variableOutput"}));
}

TEST_F(OptionDialogs, PreferencesSpinStaysInsideTheValidRange)
{
    // An entry of the test's own, with a top of 90 that is easy to reach. Of its four numbers the
    // first pair does not limit the stepping: 75 goes on to 76, past the 60.
    TestLanguageTable table("Numeric\tOpPrefAutoSaveEdit\tfloat\tUNIT_NONE\t*\t1\t60\t1\t90\t.0f\n\t\"Backup\"\n");
    const ResourceNode& entry = table.entry("OpPrefAutoSaveEdit");
    struct Case {
        const char* typed;
        int step;
        int expected;
    };
    // The step is added and the result then kept within 1 to 90: 90 plus 1 stays 90, 1 minus 1
    // stays 1, and 500 minus 1 comes back to 90. An empty text with a step up gives 1.
    for (const Case& c : {Case {"5", 1, 6}, Case {"5", -1, 4}, Case {"90", 1, 90}, Case {"1", -1, 1},
                          Case {"75", 1, 76}, Case {"", 1, 1}, Case {"500", -1, 90}})
        EXPECT_EQ(steppedBackupMinutes(QString::fromLatin1(c.typed), c.step, &entry), c.expected) << c.typed;
}

// Uses the shipped table, whose top is 1440. Starting at 1439, the first press reaches it and the
// second changes nothing.
TEST_F(OptionDialogs, PreferencesSpinButtonsStepTheMinutes)
{
    settings().userPrefs.autoSaveMinutes = 1439;
    CUserPrefDlg dlg(nullptr);
    showActive(dlg);
    // The arrows are tool buttons inside the spin control, found by their object name.
    auto* up = dlg.control(CUserPrefDlg::IDC_MINUTES_SPIN)->findChild<QToolButton*>("up");
    ASSERT_NE(up, nullptr);
    press(up);
    EXPECT_EQ(dlg.control<QLineEdit>(CUserPrefDlg::IDC_MINUTES)->text(), "1440");
    press(up);
    EXPECT_EQ(dlg.control<QLineEdit>(CUserPrefDlg::IDC_MINUTES)->text(), "1440") << "the top of the valid range";
}

TEST_F(OptionDialogs, PreferencesColourEditorFeedsTheWorkingColourUntilTheDialogCloses)
{
    // Held by pointer so that the test can destroy the dialog before it ends and watch what
    // becomes of the colour editor.
    auto dlg = std::make_unique<CUserPrefDlg>(nullptr);
    showActive(*dlg);
    press(dlg->control(CUserPrefDlg::IDC_BACK_COLOR));
    // A QPointer turns null when its object is deleted, which the last check uses to show that the
    // editor goes with the dialog.
    QPointer<QColorDialog> editor = dlg->colourEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    // Channels of 0 to 255 become fractions, so 255 arrives as 1.0. The working colour follows at
    // once; the setting is checked only after OK.
    editor->setCurrentColor(QColor(255, 0, 0));
    EXPECT_FLOAT_EQ(dlg->workingColour()[0], 1.0f);
    EXPECT_FLOAT_EQ(dlg->workingColour()[1], 0.0f);
    press(dlg->control(CUserPrefDlg::IDC_BACK_COLOR));
    EXPECT_EQ(dlg->colourEditor(), editor.data()) << "one editor at a time";
    dlg->accept();
    EXPECT_FLOAT_EQ(settings().userPrefs.backColor[0], 1.0f);
    EXPECT_FLOAT_EQ(settings().userPrefs.backColor[2], 0.0f);
    EXPECT_FALSE(editor->isVisible()) << "the editor closes with the dialog";
    // Blue would set the red channel to 0. It stays at 1.0 because the closed editor no longer
    // feeds the dialog.
    editor->setCurrentColor(QColor(0, 0, 255));
    EXPECT_FLOAT_EQ(dlg->workingColour()[0], 1.0f) << "and writes into it no more";
    dlg.reset();
    EXPECT_TRUE(editor.isNull());
}

TEST_F(OptionDialogs, UnitsDialogSwitchesTheUnitSystemAndRefreshesTheOpenWindows)
{
    RecordingRefresh refresh;
    CUnitsDlg dlg(&refresh);
    EXPECT_EQ(dlg.windowTitle(), "Units");
    EXPECT_TRUE(dlg.control<QRadioButton>(CUnitsDlg::IDC_US)->isChecked());
    EXPECT_FALSE(dlg.control(CUnitsDlg::IDC_SET_CUSTOM)->isEnabled());
    showActive(dlg);
    press(dlg.control(CUnitsDlg::IDC_SI));
    EXPECT_FALSE(dlg.control(CUnitsDlg::IDC_SET_CUSTOM)->isEnabled());
    press(dlg.control(kIdOk));
    EXPECT_EQ(settings().unitSystem, 1);
    // The change goes beyond the setting: the entries of the language table now give metric unit
    // names, so dialogs opened later show them.
    EXPECT_EQ(language.table.findNode("GridDimension")->unitName().value_or(""), "m");
    // Both result refreshes come before the general units notice, and each is asked for once.
    EXPECT_EQ(refresh.calls, (std::vector<std::string> {"keyResults", "variableOutput", "units"}));

    RecordingRefresh cancelled;
    CUnitsDlg other(&cancelled);
    EXPECT_TRUE(other.control<QRadioButton>(CUnitsDlg::IDC_SI)->isChecked());
    other.reject();
    EXPECT_TRUE(cancelled.calls.empty());
    settings().setUnitSystem(0);
}

// ---- Error console, grid, camera name

TEST(ErrorConsole, FirstVisibleLineFollowsTheScrollBar)
{
    struct Case {
        int lines, position, limit, first;
    };
    // In the filled cases the result is the position less 10: 50 gives 40 and 15 gives 5. It may
    // go below zero, as position 0 gives -10. An empty console with limit 0 gives 0, so the limit
    // must not be used as a divisor there.
    for (const Case& c : {Case {100, 100, 100, 90}, Case {100, 50, 100, 40}, Case {100, 0, 100, -10},
                          Case {0, 0, 0, 0}, Case {30, 15, 30, 5}})
        EXPECT_EQ(errorConsoleFirstLine(c.lines, c.position, c.limit), c.first) << c.lines << " " << c.position;
}

TEST(ErrorConsole, CollectsCopiesAndClears)
{
    CErrorDlg console;
    EXPECT_EQ(console.windowTitle(), "QEL Error Console");
    console.show();
    console.appendText("first error\n");
    // The controls of the console are found by their id written as the object name.
    auto* bar = console.findChild<QScrollBar*>(QString::number(CErrorDlg::IDC_SCROLL));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), console.lineCount());
    EXPECT_EQ(bar->value(), bar->maximum()) << "the thumb sits at the end";
    QString expected = "first error\n";
    for (int i = 0; i < 40; ++i) {
        const QString line = QStringLiteral("error %1\n").arg(i);
        console.appendText(line);
        expected += line;
    }
    EXPECT_EQ(console.text().toStdString(), expected.toStdString());
    // 41 lines were added, each ending in a newline, and the empty line after the last newline
    // counts too, which makes 42.
    EXPECT_EQ(bar->maximum(), 42);
    EXPECT_EQ(bar->pageStep(), 4);
    // A loose bound, because the number of lines that fit depends on font and window height.
    EXPECT_GE(console.firstVisibleLine(), 20) << "the last lines stay in view";

    press(console.findChild<QPushButton*>(QString::number(CErrorDlg::IDC_COPY)));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected.toStdString());
    bar->setValue(0);
    // For position 0 the line formula can go negative, but the view stops at its first line.
    EXPECT_EQ(console.firstVisibleLine(), 0);

    press(console.findChild<QPushButton*>(QString::number(CErrorDlg::IDC_CLEAR)));
    // Text added after clearing must stand alone, with no blank line left before it.
    console.appendText("only this\n");
    EXPECT_EQ(console.text().toStdString(), "only this\n");
    press(console.findChild<QPushButton*>(QString::number(kIdCancel)));
    EXPECT_FALSE(console.isVisible());
    EXPECT_EQ(console.text().toStdString(), "only this\n") << "Cancel only hides";
}

// The check box acts on the scene at once, while the setting waits for OK. Cancel therefore leaves
// the two apart: the grid hidden and gridOn still 1.
TEST_F(OptionDialogs, GridCheckBoxShowsTheGridAtOnceAndCancelKeepsTheSetting)
{
    settings().gridOn = 1;
    setGlobalInt("showGrid", 0);
    CGridDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Grid");
    EXPECT_EQ(dlg.control<QLabel>(CGridDlg::IDC_SPACING_LABEL)->text().remove('&'), "Grid spacing (ft) :");
    EXPECT_EQ(dlg.control<QLineEdit>(CGridDlg::IDC_SPACING)->text(), "10.00") << "120 in";
    showActive(dlg);
    dlg.control<QCheckBox>(CGridDlg::IDC_GRID_ON)->click();
    // The field holds 0 for a shown grid and -1 for a hidden one, not 1 and 0, so it must not be
    // read as a truth value.
    EXPECT_EQ(globalInt("showGrid", 5), -1);
    EXPECT_FALSE(dlg.control(CGridDlg::IDC_SPACING)->isEnabled());
    press(dlg.control(kIdCancel));
    EXPECT_EQ(settings().gridOn, 1) << "Cancel keeps the setting";
    EXPECT_EQ(globalInt("showGrid", 5), -1) << "and the grid stays hidden";
}

// Spacing is typed in feet and kept in inches: 5 is stored as 60, both in the settings and in the
// global field the scene reads.
TEST_F(OptionDialogs, GridOkStoresTheSpacingInProgramUnits)
{
    CGridDlg dlg;
    showActive(dlg);
    dlg.control<QCheckBox>(CGridDlg::IDC_GRID_ON)->click();
    EXPECT_EQ(globalInt("showGrid", 5), 0);
    retype(dlg.control(CGridDlg::IDC_SPACING), "2000");
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible()) << "outside the valid range";
    EXPECT_TRUE(dlg.control(CGridDlg::IDC_SPACING)->hasFocus());
    // The grid already shows in the scene, but the refused spacing holds back the check box
    // setting as well.
    EXPECT_EQ(settings().gridOn, 0);
    retype(dlg.control(CGridDlg::IDC_SPACING), "5");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(settings().gridSize, 60.0f);
    EXPECT_EQ(settings().gridOn, 1);
    EXPECT_FLOAT_EQ(globalFloat("gridSize"), 60.0f);
}

TEST_F(OptionDialogs, CameraNameIsTrimmedShortenedAndRefusedWhenEmpty)
{
    CameraSetup cameras;
    cameras.setCount(3);
    std::strcpy(cameras.camera(0).name, "Front");
    std::strcpy(cameras.camera(1).name, "Side");
    std::strcpy(cameras.camera(2).name, "Front");
    // The slot exists but lies past the count of 3, so typing "Top" below must bring no warning.
    std::strcpy(cameras.camera(3).name, "Top");  // beyond the count
    struct Case {
        std::string typed;
        bool accepted;
        std::string name;
        std::vector<std::string> messages;
    };
    const std::string warning = "warning: overwriting existing camera";
    const std::string longName(130, 'n');
    // "Front" is held by two counted cameras, so it warns twice and is still accepted. "front"
    // warns of nothing, as case counts. Blanks alone are trimmed to nothing and refused, and 130
    // letters are cut to 120.
    const Case cases[] = {
        {"  Overview  ", true, "Overview", {}},
        {"   ", false, "", {"A camera needs a name. Please type one."}},
        {"Front", true, "Front", {warning, warning}},
        {"front", true, "front", {}},
        {"Top", true, "Top", {}},
        {longName, true, std::string(120, 'n'), {}},
    };
    for (const Case& c : cases) {
        messages.clear();
        CameraNameDlg dlg(cameras);
        // Set before the dialog is shown, since it is the text the edit starts with; being
        // selected, it is replaced by the first key typed.
        dlg.name = "UnnamedCamera";
        showActive(dlg);
        auto* edit = dlg.control<QLineEdit>(CameraNameDlg::IDC_NAME);
        EXPECT_EQ(edit->selectedText(), "UnnamedCamera") << "the whole first name is selected";
        EXPECT_FALSE(dlg.control(CameraNameDlg::IDC_HIDDEN_CHECK)->isVisible());
        edit->setText(QString::fromStdString(c.typed));
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.typed;
        EXPECT_EQ(messages.texts(), c.messages) << c.typed;
        if (c.accepted)
            EXPECT_EQ(dlg.name, c.name);
        // Closes the dialog that a refused name left open, before the next case builds its own.
        dlg.reject();
    }
    // The limit counts bytes. Without its blanks the name is two letters of two bytes each; a cut
    // at 3 would split the second, so only the first remains.
    EXPECT_EQ(trimmedCameraName(" \xc3\xa9\xc3\xa9 ", 3), "\xc3\xa9") << "never half a character";
}

}  // namespace
