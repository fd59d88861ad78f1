// The display switches of the Options menu: flags, settings and scene fields kept in step, and
// the key-results windows of an event shown and hidden one by one.
#include "app/CommandIds.h"
#include "app/GlobalFieldAccess.h"
#include "app/commands/DisplaySwitches.h"
#include "app/tests/AppTestSupport.h"
#include "calc/KeyResultsWindow.h"
#include "kits/scene/GlobalFields.h"

#include <Inventor/SoDB.h>
#include <gtest/gtest.h>

namespace {

// Fixture that ties three copies of each display choice together: the int32_t flag in
// DisplaySwitches, the matching member of Configuration, and a global scene field. A toggle has to
// change all of them, so the tests read back each one. The settings are those inside the language
// member, so the code under test and the checks look at the same object.
class DisplaySwitchesTest : public ::testing::Test {
protected:
    // The members are built before this body runs. Inventor must be initialised before any field
    // is created, so SoDB::init comes first, and the fields must exist before a test calls
    // applyFields.
    DisplaySwitchesTest()
    {
        SoDB::init();
        createGlobalFields();
    }
    apptest::ShippedLanguage language;
    MessageRecorder messages;
    Configuration& settings() { return language.configuration; }
};

TEST_F(DisplaySwitchesTest, EachToggleKeepsFlagSettingAndFieldInStep)
{
    DisplaySwitches switches;
    switches.readFromSettings(settings());
    switches.applyFields();
    // Pointers to members let one loop check the flags of two unrelated classes. A new switch
    // needs only a row here.
    struct Case {
        int command;
        int32_t DisplaySwitches::*flag;
        int32_t Configuration::*setting;
        const char* field;
    };
    const Case cases[] = {
        {cmd::ShowAxes, &DisplaySwitches::showAxes, &Configuration::axesState, "axisSwitch"},
        {cmd::ShowContacts, &DisplaySwitches::showContacts, &Configuration::contactsState, "contactsSwitch"},
        {cmd::ShowBeltAnchors, &DisplaySwitches::showBeltAnchors, &Configuration::beltAnchorsState, "beltAnchorsSwitch"},
        {cmd::ShowVelocityVectors, &DisplaySwitches::showVelocityVectors, &Configuration::motionVectorsState,
         "velVectorSwitch"},
        {cmd::ShowConnections, &DisplaySwitches::showConnections, &Configuration::connectionsState,
         "connectionsSwitch"},
        {cmd::ShowSkidmarks, &DisplaySwitches::showSkidmarks, &Configuration::skidmarksState, "showOverlaySkidmarks"},
        {cmd::ShowTracks, &DisplaySwitches::showTracks, &Configuration::tracksState, "showOverlayTracks"},
        {cmd::ShowTargets, &DisplaySwitches::showTargets, &Configuration::targetsState, "showTargets"},
    };
    for (const Case& c : cases) {
        const int32_t first = switches.*c.flag;
        // 5 is the fallback for a name without a field. It differs from 0 and -1, the only values
        // expected of a field below, so it cannot pass for a real state.
        const int32_t firstField = globalInt(c.field, 5);
        // Round 1 must flip the flag and round 2 must restore it: a first value of 1 gives 0, then
        // 1. This relies on flags being exactly 0 or 1.
        for (int round = 1; round <= 2; ++round) {
            ASSERT_TRUE(switches.toggle(c.command, settings()));
            const int32_t flag = switches.*c.flag;
            EXPECT_EQ(flag, round == 1 ? 1 - first : first) << c.field;
            EXPECT_EQ(settings().*c.setting, flag) << c.field;
            // The field does not hold the flag itself: on is 0 and off is -1, as in the whichChild
            // of an SoSwitch. Without such a field, only the flag and the setting are compared.
            if (hasGlobalField(c.field))
                EXPECT_EQ(globalInt(c.field, 5), flag ? 0 : -1) << c.field;
        }
        // firstField was written by applyFields, so this also shows that applyFields and toggle
        // agree on the value for the same flag.
        if (hasGlobalField(c.field))
            EXPECT_EQ(globalInt(c.field, 5), firstField) << "twice gives the first value: " << c.field;
    }
    // Autoposition has only its setting.
    const int32_t autoposition = switches.autoposition;
    ASSERT_TRUE(switches.toggle(cmd::Autoposition, settings()));
    EXPECT_EQ(switches.autoposition, 1 - autoposition);
    EXPECT_EQ(settings().autopositionIsOn, switches.autoposition);
    // False tells the caller that the command is not one of these switches.
    EXPECT_FALSE(switches.toggle(cmd::Grid, settings()));

    // Key results: the setting keeps the opposite.
    switches.showKeyResults = 0;
    switches.toggleKeyResultsFlag(settings());
    EXPECT_EQ(switches.showKeyResults, 1);
    EXPECT_EQ(settings().keyResState, 0);
    switches.toggleKeyResultsFlag(settings());
    EXPECT_EQ(switches.showKeyResults, 0);
    EXPECT_EQ(settings().keyResState, 1);
}

class FakeKeyResults : public KeyResultsWindow {
public:
    explicit FakeKeyResults(bool shown) : shown_(shown) {}
    void setVariableList(PlVariableList*) override {}
    void setReconRecord(const RPT_RECON_KEY_RESULTS_DATA*) override {}
    void setReconResultsSetup(const int32_t*) override {}
    void buildTable() override {}
    void updateValues(float) override {}
    void setTitle(const std::string&) override {}
    bool geometry(int32_t&, int32_t&, int32_t&, int32_t&) const override { return true; }
    void moveTo(int32_t, int32_t, int32_t, int32_t) override {}
    bool isShown() const override { return shown_; }
    void setShown(bool shown) override { shown_ = shown; }

private:
    bool shown_;
};

TEST_F(DisplaySwitchesTest, KeyResultsWindowsOfTheEventToggleOneByOne)
{
    CalcNode event;
    const int32_t first = kKindBaseVE + 1, second = kKindBaseVE + 2;
    for (int32_t id : {first, second})
        event.vehicleData.addNode(event.vehicleData.createNode(), id);
    event.info.numOthers = 3;
    event.info.otherIds[0] = first;
    event.info.otherIds[1] = kKindBaseTI + 1;  // neither human nor vehicle: skipped
    event.info.otherIds[2] = second;
    // The vehicles take ownership below. These raw pointers are only for looking at the windows
    // and stay usable as long as event keeps its vehicles.
    auto* hidden = new FakeKeyResults(false);
    auto* shown = new FakeKeyResults(true);
    event.vehicleData.findVehicle(first)->setKeyResultsWindow(std::unique_ptr<KeyResultsWindow>(hidden));
    event.vehicleData.findVehicle(second)->setKeyResultsWindow(std::unique_ptr<KeyResultsWindow>(shown));
    int32_t flag = 1;
    toggleEventKeyResultsWindows(event, flag);
    EXPECT_TRUE(hidden->isShown());
    EXPECT_FALSE(shown->isShown());
    // Each window is flipped by its own state, not set from the flag: the first becomes shown (1),
    // the second hidden (0), and the last one visited decides the flag.
    EXPECT_EQ(flag, 0) << "the last window's visibility";

    // A lookup that fails ends the walk after the list's message.
    event.info.otherIds[1] = kKindBaseVE + 9;
    // The first window flips back to hidden, then the unknown id stops the walk before index 2.
    // Had it gone on, the second window, hidden by the call before, would now be shown.
    toggleEventKeyResultsWindows(event, flag);
    EXPECT_FALSE(hidden->isShown());
    EXPECT_FALSE(shown->isShown()) << "not reached";
    EXPECT_EQ(messages.shown().size(), 1u);
}

}  // namespace
