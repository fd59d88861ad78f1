// The rules of the calculation-method option dialogs, of the TORVEX options, the vehicle mesh and
// the surface information options, without windows: the fallbacks, which button a stored value
// checks, what OK stores, and which controls other controls switch on.
#include "calc/records/CalcInfo.h"
#include "events/methods/CollisionOptionRules.h"
#include "events/methods/MethodOptionRules.h"
#include "events/methods/tests/EventTestSupport.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"

#include <gtest/gtest.h>

namespace {

OptionSlot flag(int i) { return {SlotKind::Flag, i}; }
OptionSlot choice(int i) { return {SlotKind::Choice, i}; }
OptionSlot value(int i) { return {SlotKind::Value, i}; }

const char* nameOf(CalcOptionsDialog d)
{
    return methodOptionsRules(d).methodName;
}

TEST(MethodOptionRules, EveryMethodNameFindsItsDialogAndNoOtherDoes)
{
    for (CalcOptionsDialog d : allMethodOptionDialogs()) {
        CalcOptionsDialog found = CalcOptionsDialog::Mordex;
        ASSERT_TRUE(methodOptionsDialogOf(nameOf(d), found)) << nameOf(d);
        EXPECT_EQ(found, d) << nameOf(d);
    }
    CalcOptionsDialog found;
    for (const char* other : {"HOLVAN", "KENFAL", "TALVEC5", "talvec", ""})
        EXPECT_FALSE(methodOptionsDialogOf(other, found)) << other;
}

// The fallback of an event whose options were never set: (method, slot, value), with the
// gravitational acceleration given as 386.09.
TEST(MethodOptionRules, FallbackOfOptionsNeverSet)
{
    constexpr float g = 386.09f;
    struct Case {
        CalcOptionsDialog dialog;
        OptionSlot slot;
        float expected;
    } cases[] = {
        // The vector spacing falls back to the method's 2 degrees in radians, not 2 radians.
        {CalcOptionsDialog::Talvec, value(0), 0.034906585f},
        {CalcOptionsDialog::Talvec, value(3), 0.55f},
        {CalcOptionsDialog::Talvec, value(7), 1.6711e-05f},
        {CalcOptionsDialog::Talvec, choice(0), 0},
        {CalcOptionsDialog::TalvecFour, value(0), 0.034906585f},
        {CalcOptionsDialog::TalvecFour, value(3), 0.55f},
        {CalcOptionsDialog::TalvecFour, value(8), g},
        {CalcOptionsDialog::TalvecFour, choice(1), 3},
        {CalcOptionsDialog::TalvecFour, choice(3), 1},
        {CalcOptionsDialog::TalvecFour, choice(5), 1},
        {CalcOptionsDialog::Solpar, choice(0), 1},
        {CalcOptionsDialog::Solpar, value(0), 1e-07f},
        {CalcOptionsDialog::Dowrin, choice(2), 0},
        {CalcOptionsDialog::Faxelt, choice(0), 0},
        {CalcOptionsDialog::Faxelt, choice(1), 0},
        {CalcOptionsDialog::Vusk, choice(0), 2},
        {CalcOptionsDialog::Vusk, choice(1), 2},
        {CalcOptionsDialog::Qoj, value(1), 100.0f},
        {CalcOptionsDialog::Ravlin, choice(2), 1},
        {CalcOptionsDialog::Ravlin, choice(4), 1},
        {CalcOptionsDialog::Ravlin, flag(2), 1},
        {CalcOptionsDialog::Ravlin, value(8), g},
        {CalcOptionsDialog::Mordex, choice(1), 5},
        {CalcOptionsDialog::Mordex, flag(2), 1},
        {CalcOptionsDialog::Mordex, flag(3), 0},
        {CalcOptionsDialog::Mordex, value(0), 0.1745329f},
        {CalcOptionsDialog::Mordex, value(8), 0.15f},
    };
    for (const Case& c : cases) {
        CalcMethodOptions options;
        for (int i = 0; i < 10; ++i)
            options.modes[i] = options.switches[i] = 77;
        for (float& v : options.values)
            v = -5.0f;
        copyRecordText(options.optionNames[0], "old.pls", 31);
        ASSERT_TRUE(applyMethodFallback(methodOptionsRules(c.dialog), options, g)) << nameOf(c.dialog);
        EXPECT_EQ(options.optionsSet, 1);
        EXPECT_FLOAT_EQ(readSlot(options, c.slot), c.expected)
            << nameOf(c.dialog) << " slot kind " << int(c.slot.kind) << " index " << c.slot.index;
        if (c.dialog == CalcOptionsDialog::Vusk)
            EXPECT_STREQ(options.optionNames[0], "");
    }
    // Options already set, and GRIMEL's, which has no fallback, stay as they are.
    CalcMethodOptions set;
    set.optionsSet = 1;
    set.values[0] = 9.0f;
    EXPECT_FALSE(applyMethodFallback(methodOptionsRules(CalcOptionsDialog::Talvec), set, g));
    EXPECT_FLOAT_EQ(set.values[0], 9.0f);
    CalcMethodOptions grimel;
    EXPECT_FALSE(applyMethodFallback(methodOptionsRules(CalcOptionsDialog::Grimel), grimel, g));
    EXPECT_EQ(grimel.optionsSet, 0);
}

// Which button a stored value checks, and what OK stores when that button (or none) stays
// checked: (method, group, stored value, button shown, value stored by OK without a click).
TEST(MethodOptionRules, StoredChoicesShownAndKeptThroughOk)
{
    struct Case {
        CalcOptionsDialog dialog;
        int group;
        int stored;
        int shown;
        int storedByOk;
    } cases[] = {
        {CalcOptionsDialog::TalvecFour, 0, 7, 0, 0},    // steer DOF outside: "Off" shown and stored
        {CalcOptionsDialog::TalvecFour, 1, 9, 0, 0},    // connection adjustment outside: "Manual"
        {CalcOptionsDialog::TalvecFour, 1, 2, 2, 2},
        {CalcOptionsDialog::TalvecFour, 2, 5, -1, 5},   // connection model outside: none, kept
        {CalcOptionsDialog::TalvecFour, 4, 0, 1, 0},    // accident history on acceleration
        {CalcOptionsDialog::TalvecFour, 4, 1, 0, 1},    // on impact force
        {CalcOptionsDialog::TalvecFour, 4, 3, -1, 3},
        {CalcOptionsDialog::Solpar, 0, 3, -1, 3},
        {CalcOptionsDialog::Solpar, 1, 1, 1, 1},
        {CalcOptionsDialog::Dowrin, 0, 1, 1, 1},        // the disabled "Radial Spring" shows and keeps
        {CalcOptionsDialog::Dowrin, 0, 6, -1, 2},       // none shown, OK stores 2
        {CalcOptionsDialog::Dowrin, 1, -4, -1, 2},
        {CalcOptionsDialog::Faxelt, 0, 2, 2, 2},
        {CalcOptionsDialog::Faxelt, 0, 8, 2, 2},        // "Table Look-Up" for any other value
        {CalcOptionsDialog::Grimel, 0, 0, 0, 0},
        {CalcOptionsDialog::Grimel, 0, 4, 1, 1},        // "Selected" for anything but 0
        {CalcOptionsDialog::Vusk, 0, 5, -1, 5},
        {CalcOptionsDialog::Vusk, 1, 1, 1, 1},
        {CalcOptionsDialog::Qoj, 0, 3, 1, 1},           // a linear transition for anything but 0
        {CalcOptionsDialog::Qoj, 1, 0, 0, 0},
        {CalcOptionsDialog::Ravlin, 0, 2, 2, 2},        // the disabled "Magic Formula" shows
        {CalcOptionsDialog::Ravlin, 2, 4, 4, 4},
        {CalcOptionsDialog::Ravlin, 2, 9, -1, 9},       // outside its list: none, kept
        {CalcOptionsDialog::Ravlin, 4, 0, 0, 0},        // solid axle inertia in flag 2
        {CalcOptionsDialog::Mordex, 0, 3, 3, 3},
        {CalcOptionsDialog::Mordex, 0, 6, -1, 6},
    };
    for (const Case& c : cases) {
        const MethodOptionsRules& rules = methodOptionsRules(c.dialog);
        ASSERT_LT(size_t(c.group), rules.groups.size()) << nameOf(c.dialog);
        CalcMethodOptions options;
        options.optionsSet = 1;
        writeSlot(options, rules.groups[size_t(c.group)].slot, float(c.stored));
        MethodOptionsState state = shownMethodOptions(rules, options);
        EXPECT_EQ(state.checkedButtons[size_t(c.group)], c.shown)
            << nameOf(c.dialog) << " group " << c.group << " stored " << c.stored;
        storeMethodOptions(rules, state, options);
        EXPECT_EQ(int(readSlot(options, rules.groups[size_t(c.group)].slot)), c.storedByOk)
            << nameOf(c.dialog) << " group " << c.group << " stored " << c.stored;
    }
}

TEST(MethodOptionRules, ButtonsStoreTheirValues)
{
    struct Case {
        CalcOptionsDialog dialog;
        std::vector<int> checked;
        OptionSlot slot;
        int expected;
    } cases[] = {
        {CalcOptionsDialog::Solpar, {2, 0}, choice(0), 2},  // Runge-Kutta with Adams-Moulton
        {CalcOptionsDialog::Solpar, {2, 0}, choice(1), 0},
        {CalcOptionsDialog::Solpar, {0, 1}, choice(0), 0},  // Euler with Milne-Hamming
        {CalcOptionsDialog::Solpar, {0, 1}, choice(1), 1},
        {CalcOptionsDialog::TalvecFour, {0, 0, 0, 0, 0, 1}, choice(5), 1},  // impact force stores 1
        {CalcOptionsDialog::TalvecFour, {0, 0, 0, 0, 1, 1}, choice(5), 0},
        {CalcOptionsDialog::Ravlin, {0, 0, 0, 0, 0, 1}, choice(5), 1},
        {CalcOptionsDialog::Faxelt, {0}, choice(0), 0},
    };
    for (const Case& c : cases) {
        const MethodOptionsRules& rules = methodOptionsRules(c.dialog);
        CalcMethodOptions options;
        options.optionsSet = 1;
        MethodOptionsState state = shownMethodOptions(rules, options);
        state.checkedButtons = c.checked;
        storeMethodOptions(rules, state, options);
        EXPECT_EQ(int(readSlot(options, c.slot)), c.expected) << nameOf(c.dialog) << " " << c.slot.index;
    }
}

// BRUNIK's path model is kept in two choices: opening follows them (the linear interpolation
// only when neither is set), OK writes both.
TEST(MethodOptionRules, BrunikPathModel)
{
    const MethodOptionsRules& rules = methodOptionsRules(CalcOptionsDialog::Brunik);
    struct Case {
        int choice0, choice1, shown;
    } shown[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}};
    for (const Case& c : shown) {
        CalcMethodOptions options;
        options.modes[0] = c.choice0;
        options.modes[1] = c.choice1;
        EXPECT_EQ(shownMethodOptions(rules, options).checkedButtons[0], c.shown) << c.choice0 << c.choice1;
    }
    for (auto [button, choice0, choice1] : {std::tuple{0, 0, 1}, {1, 1, 0}}) {
        CalcMethodOptions options;
        MethodOptionsState state = shownMethodOptions(rules, options);
        state.checkedButtons[0] = button;
        storeMethodOptions(rules, state, options);
        EXPECT_EQ(options.modes[0], choice0) << button;
        EXPECT_EQ(options.modes[1], choice1) << button;
    }
}

TEST(MethodOptionRules, NumbersTextsAndChecks)
{
    // 7.9 runs are stored as 7.
    {
        const MethodOptionsRules& rules = methodOptionsRules(CalcOptionsDialog::Mordex);
        CalcMethodOptions options;
        options.optionsSet = 1;
        MethodOptionsState state = shownMethodOptions(rules, options);
        state.numbers[4] = 7.9f;
        state.checks[3] = true;  // the disabled angular momentum box stores its mark too
        storeMethodOptions(rules, state, options);
        EXPECT_EQ(options.modes[1], 7);
        EXPECT_EQ(options.switches[3], 1);
    }
    // QOJ's start temperature counts only for a linear transition.
    {
        const MethodOptionsRules& rules = methodOptionsRules(CalcOptionsDialog::Qoj);
        CalcMethodOptions options;
        options.optionsSet = 1;
        options.values[1] = 100.0f;
        MethodOptionsState state = shownMethodOptions(rules, options);
        state.numbers[0] = 250.0f;
        state.checkedButtons[0] = 0;
        storeMethodOptions(rules, state, options);
        EXPECT_FLOAT_EQ(options.values[1], 100.0f) << "step increment";
        state.checkedButtons[0] = 1;
        storeMethodOptions(rules, state, options);
        EXPECT_FLOAT_EQ(options.values[1], 250.0f) << "linear transition";
        EXPECT_EQ(options.modes[0], 1);
    }
    // VUSK's pulse file keeps its first 30 characters; GRIMEL's file name is kept whole.
    {
        const MethodOptionsRules& rules = methodOptionsRules(CalcOptionsDialog::Vusk);
        CalcMethodOptions options;
        MethodOptionsState state = shownMethodOptions(rules, options);
        state.texts[0] = std::string(40, 'p');
        storeMethodOptions(rules, state, options);
        EXPECT_EQ(readTextSlot(options, {SlotKind::Name, 0}), std::string(30, 'p'));
        const MethodOptionsRules& grimel = methodOptionsRules(CalcOptionsDialog::Grimel);
        MethodOptionsState g = shownMethodOptions(grimel, options);
        g.texts[0] = "/cases/" + std::string(250, 'd');
        g.checks = {true, false, true, false, false, true};
        storeMethodOptions(grimel, g, options);
        EXPECT_EQ(readTextSlot(options, {SlotKind::File, 0}), g.texts[0]);
        EXPECT_EQ(options.switches[0] + options.switches[1] * 2 + options.switches[2] * 4 + options.switches[5] * 32,
                  1 + 4 + 32);
    }
}

TEST(MethodOptionRules, ControlsSwitchedOnByOthers)
{
    // (method, number row, checked buttons, enabled)
    struct Case {
        CalcOptionsDialog dialog;
        int row;
        std::vector<int> checked;
        bool enabled;
    } cases[] = {
        {CalcOptionsDialog::TalvecFour, 7, {0, 0, 0, 0, 1, 1}, true},   // acceleration
        {CalcOptionsDialog::TalvecFour, 7, {0, 0, 0, 0, 0, 1}, false},  // impact force
        {CalcOptionsDialog::TalvecFour, 7, {0, 0, 0, 0, -1, 1}, false},
        {CalcOptionsDialog::Ravlin, 0, {0, 0, 0, 0, 0, 1}, true},
        {CalcOptionsDialog::Ravlin, 0, {0, 0, 0, 0, 0, 0}, false},
        {CalcOptionsDialog::Mordex, 5, {1}, true},
        {CalcOptionsDialog::Mordex, 5, {3}, false},
        {CalcOptionsDialog::Mordex, 5, {-1}, true},  // a basis outside the four leaves them enabled
        {CalcOptionsDialog::Mordex, 0, {3}, true},
        {CalcOptionsDialog::Qoj, 0, {1, 0}, true},
        {CalcOptionsDialog::Qoj, 0, {0, 0}, false},
    };
    for (const Case& c : cases) {
        const MethodOptionsRules& rules = methodOptionsRules(c.dialog);
        MethodOptionsState state;
        state.checkedButtons = c.checked;
        state.checks.assign(rules.checks.size(), false);
        EXPECT_EQ(conditionHolds(rules.numbers[size_t(c.row)].enabledWhen, state), c.enabled)
            << nameOf(c.dialog) << " row " << c.row;
    }
    MethodOptionsState vusk;
    vusk.checks = {false, true};
    vusk.checkedButtons = {0, 0};
    EXPECT_TRUE(conditionHolds(methodOptionsRules(CalcOptionsDialog::Vusk).texts[0].enabledWhen, vusk));
    vusk.checks[1] = false;
    EXPECT_FALSE(conditionHolds(methodOptionsRules(CalcOptionsDialog::Vusk).texts[0].enabledWhen, vusk));
    EXPECT_FALSE(conditionHolds(methodOptionsRules(CalcOptionsDialog::Vusk).groups[0].enabledWhen, vusk));
}

TEST(MethodOptionRules, GrimelFileNames)
{
    apptest::ShippedLanguage language;
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {
        {"", true},
        {std::string(257, 'a'), true},
        {std::string(258, 'a'), false},
        {"C:\\Cases\\download.xml", true},
        {"/home/analyst/downloads/crash 2.xml", true},  // "/" separates folders here
        {"dl*.xml", false},
        {"what?.xml", false},
        {"a|b", false},
        {"<x>", false},
        {"say\"x\".xml", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grimelFileNameRefusal(c.name).empty(), c.accepted) << c.name;
    const std::string tooLong = grimelFileNameRefusal(std::string(258, 'a'));
    EXPECT_NE(tooLong.find("258"), std::string::npos) << tooLong;
    EXPECT_NE(tooLong.find("259"), std::string::npos) << tooLong;
    EXPECT_EQ(grimelFileNameRefusal("a*b"), languageText("ErFileName"));
}

TEST(TorvexOptionRules, WhatTheDialogShows)
{
    SimulationControls controls;
    controls.vehicleTrajectoryStep = 0.004f;
    controls.outputInterval = 0.05f;
    TorvexOptions fresh;
    TorvexDialogState s = shownTorvexOptions(fresh, controls, true);
    EXPECT_FALSE(s.use);
    EXPECT_EQ(s.search, 1);
    EXPECT_EQ(s.version, 1);
    EXPECT_EQ(s.smoothing, 1);
    EXPECT_FLOAT_EQ(s.boxSize, 20.0f);
    // Never applied: the TORVEX times, whatever the event holds.
    EXPECT_FLOAT_EQ(s.trajectoryStep, 0.001f);
    EXPECT_FLOAT_EQ(s.outputInterval, 0.02f);
    EXPECT_FALSE(torvexBoxSizeEnabled(s)) << "unused";
    EXPECT_FALSE(torvexTimesEnabled(s));

    struct Case {
        int32_t searchMode, smoothing, version;
        int search, smoothingShown, versionShown;
    } cases[] = {{2, 0, 3, 0, 0, 0}, {0, -999, 4, 0, -1, 1}, {1, 7, 5, 1, -1, -1}, {9, 1, 0, -1, 1, -1}};
    for (const Case& c : cases) {
        TorvexOptions o;
        o.searchMode = c.searchMode;
        o.smoothing = c.smoothing;
        o.modelVersion = c.version;
        o.useTimeIntervals = 1;
        const TorvexDialogState shown = shownTorvexOptions(o, controls, false);
        EXPECT_EQ(shown.search, c.search) << c.searchMode;
        EXPECT_EQ(shown.smoothing, c.smoothingShown) << c.smoothing;
        EXPECT_EQ(shown.version, c.versionShown) << c.version;
        EXPECT_FLOAT_EQ(shown.trajectoryStep, 0.004f) << "applied once: the event's own times";
    }
}

TEST(TorvexOptionRules, WhatOkStores)
{
    TorvexOptions working;
    working.param44 = 1;
    working.boxSize = 20.0f;
    TorvexDialogState s = shownTorvexOptions(working, SimulationControls(), false);
    s.use = true;
    s.search = 0;  // automatic: the box size typed is neither checked nor stored
    s.boxSize = 99999.0f;
    s.smoothing = -1;
    s.version = -1;
    working.modelVersion = 3;
    EXPECT_FALSE(torvexChecksBoxSize(s));
    TorvexOkResult r = torvexOk(s, working);
    EXPECT_FLOAT_EQ(r.options.boxSize, 20.0f);
    EXPECT_EQ(r.options.searchMode, 0);
    EXPECT_EQ(r.options.smoothing, -999) << "no smoothing";
    EXPECT_EQ(r.options.modelVersion, 3) << "no version: unchanged";
    EXPECT_EQ(r.options.param44, 1) << "fields the dialog does not show pass through";
    EXPECT_FALSE(r.writeTimes);
    EXPECT_EQ(r.userSetting, 0) << "time check box unchecked";

    // Time check box with TORVEX unused: nothing about the times changes.
    s.use = false;
    s.useIntervals = true;
    r = torvexOk(s, working);
    EXPECT_FALSE(r.writeTimes);
    EXPECT_EQ(r.userSetting, -1);
    EXPECT_EQ(r.options.useTimeIntervals, 0);

    // Both checked: the times go to the event and are used from now on.
    s.use = true;
    s.trajectoryStep = 0.002f;
    s.outputInterval = 0.04f;
    EXPECT_TRUE(torvexChecksTimes(s));
    r = torvexOk(s, working);
    EXPECT_TRUE(r.writeTimes);
    EXPECT_FLOAT_EQ(r.trajectoryStep, 0.002f);
    EXPECT_EQ(r.options.timeIntervalsApplied, 1);
    EXPECT_EQ(r.options.useTimeIntervals, 1);
    EXPECT_EQ(r.userSetting, 1);

    // Unchecked later: the setting goes, the event keeps its applied intervals.
    s.useIntervals = false;
    r = torvexOk(s, r.options);
    EXPECT_EQ(r.userSetting, 0);
    EXPECT_EQ(r.options.useTimeIntervals, 1);
}

TEST(VehicleMeshRules, PairValueModeAndPartners)
{
    // Modes from a file other than 1 and 2 count as none.
    for (auto [mode, index] : {std::pair{0, -1}, {1, 0}, {2, 1}, {3, -1}, {-7, -1}, {1 << 30, -1}})
        EXPECT_EQ(meshPairIndex(mode), index) << mode;
    EXPECT_STREQ(meshPairKey(0), "InterVehicleRestitution");
    EXPECT_STREQ(meshPairKey(1), "InterVehicleRelaxation");

    // One vehicle and an environment: only the environment, after the last vehicle.
    auto one = meshPartners({{5, "A"}}, 5, "Crossing");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].name, "Crossing");
    EXPECT_EQ(one[0].position, 1);
    // Three vehicles opened for the middle one.
    auto three = meshPartners({{5, "A"}, {6, "B"}, {7, "C"}}, 6, "Crossing");
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].position, 0);
    EXPECT_EQ(three[1].name, "C");
    EXPECT_EQ(three[1].position, 2);
    EXPECT_EQ(three[2].position, 3);
    EXPECT_TRUE(meshPartners({{5, "A"}, {6, "B"}}, 5, "").size() == 1) << "no environment";
    // More vehicles than the table holds: no position past it.
    std::vector<std::pair<int32_t, std::string>> many;
    for (int i = 0; i < 25; ++i)
        many.emplace_back(100 + i, "V" + std::to_string(i));
    for (const MeshPartner& p : meshPartners(many, 100, "Crossing"))
        EXPECT_LT(p.position, kMeshPartnerEntries) << p.name;
}

TEST(SurfaceInfoRules, ShownAndStored)
{
    SurfaceInfoOptions fresh;
    SurfaceInfoState s = shownSurfaceInfo(fresh);
    EXPECT_EQ(s.method, 2);
    EXPECT_EQ(s.direction, 1);
    EXPECT_FALSE(surfaceZEnabled(s));

    struct Case {
        int32_t method, direction;
        int shownMethod, shownDirection;
        int32_t storedMethod, storedDirection;
    } cases[] = {{3, 2, 3, 2, 3, 2}, {7, 9, -1, -1, 3, 2}, {-1, -1, -1, -1, 3, 2}, {0, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SurfaceInfoOptions o;
        o.searchMethod = c.method;
        o.direction = c.direction;
        o.zComponentLimit = 0.25f;
        SurfaceInfoState shown = shownSurfaceInfo(o);
        EXPECT_EQ(shown.method, c.shownMethod) << c.method;
        EXPECT_EQ(shown.direction, c.shownDirection) << c.direction;
        shown.zLimit = 0.75f;
        storeSurfaceInfo(shown, o);
        EXPECT_EQ(o.searchMethod, c.storedMethod) << c.method;
        EXPECT_EQ(o.direction, c.storedDirection) << c.direction;
        // The z value is stored only with "Z Component" checked.
        EXPECT_FLOAT_EQ(o.zComponentLimit, shown.direction == 2 ? 0.75f : 0.25f) << c.direction;
    }
}

}  // namespace

namespace {

// Every key the option dialogs name is in the shipped language file; numeric ones are numeric
// entries, and the one text used as a format takes the two integers passed.
TEST(MethodOptionLanguageKeys, ShippedFileHoldsEveryKey)
{
    apptest::ShippedLanguage language;
    Resources* table = theResources();
    ASSERT_NE(table, nullptr);
    std::vector<const char*> keys;
    for (CalcOptionsDialog d : allMethodOptionDialogs()) {
        const MethodOptionsRules& r = methodOptionsRules(d);
        keys.push_back(r.titleKey);
        if (r.headingKey)
            keys.push_back(r.headingKey);
        if (r.checksTitleKey)
            keys.push_back(r.checksTitleKey);
        for (const char* s : r.numberSections)
            keys.push_back(s);
        for (const RadioGroupRule& g : r.groups) {
            if (g.titleKey)
                keys.push_back(g.titleKey);
            if (g.labelKey)
                keys.push_back(g.labelKey);
            for (const char* b : g.buttonKeys)
                keys.push_back(b);
        }
        for (const CheckRule& c : r.checks)
            keys.push_back(c.key);
        for (const TextRule& t : r.texts)
            keys.push_back(t.labelKey);
        for (const NumericRule& n : r.numbers) {
            const ResourceNode* entry = table->findNode(n.key);
            ASSERT_NE(entry, nullptr) << n.key;
            EXPECT_EQ(entry->kind, ResourceKind::Numeric) << n.key;
        }
    }
    for (const char* key :
         {"Browse", "GRIMELDownloadFileLabel", "MORDEXDefaultButton", "ErFileName", "DirtyEventSetupMesh",
          "TORVEXOptionsTitle", "UseTorvex", "TorvexIncludeEnvironmentCheckBox", "TorvexForceXYLabel",
          "TorvexVersionNoLbl", "TorvexVersion3Lbl", "TorvexVersion4Lbl", "TorvexSearchLabel", "TorvexOptionLabel",
          "TorvexAutomaticLabel", "TorvexBoxSizeLabel", "TorvexSmoothingLabel", "TorvexSmoothingV1Label",
          "TorvexSmoothingV2Label", "TorvexTimestepsLabel", "TorvexSetTimeCheckBox", "TessellationOptionsTitle",
          "TessellationOptionsGroup", "Tessellate", "MeshAdvancedButton", "MeshGroupLabel", "MeshGroupDamage",
          "MeshGroupAll", "MeshGroupOnlyThese", "InterVehicleFriction", "VSLabel", "GetSurfaceInfoDlgTitle",
          "GetSurfaceInfoGroupTitle", "GetSurfaceMethodLabel", "GetSurfaceMethod1", "GetSurfaceMethod4",
          "GetSurfaceInfoDirLabel", "GetSurfaceDir1", "GetSurfaceDir3"})
        keys.push_back(key);
    for (const char* key : keys)
        EXPECT_TRUE(table->hasLabel(key)) << key;
    for (const char* key : {"TorvexBoxSize", "GetSurfaceZValue", "MaxSideLength", "MeshVertexWeldDistance",
                            "InterVehicleMu", "InterVehicleRestitution", "InterVehicleRelaxation"}) {
        const ResourceNode* entry = table->findNode(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(entry->kind, ResourceKind::Numeric) << key;
    }
    using format_detail::ArgClass;
    EXPECT_TRUE(formatMatches(table->getText("ErFilenameTooLong"), {ArgClass::Integer, ArgClass::Integer}));
}

}  // namespace
