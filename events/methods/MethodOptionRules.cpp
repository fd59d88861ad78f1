#include "events/methods/MethodOptionRules.h"

#include "calc/records/CalcInfo.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

OptionSlot flagSlot(int i) { return {SlotKind::Flag, i}; }
OptionSlot choiceSlot(int i) { return {SlotKind::Choice, i}; }
OptionSlot valueSlot(int i) { return {SlotKind::Value, i}; }

EnableCondition whenButton(int group, int button, bool whenNone = false)
{
    EnableCondition c;
    c.kind = EnableCondition::GroupButton;
    c.index = group;
    c.button = button;
    c.whenNoneChecked = whenNone;
    return c;
}

EnableCondition whenChecked(int check)
{
    EnableCondition c;
    c.kind = EnableCondition::CheckBox;
    c.index = check;
    return c;
}

NumericRule number(const char* key, OptionSlot slot, bool slider = true)
{
    NumericRule r;
    r.key = key;
    r.slot = slot;
    r.slider = slider;
    return r;
}

RadioGroupRule group(const char* label, std::vector<const char*> keys, std::vector<int> values, OptionSlot slot)
{
    RadioGroupRule g;
    g.labelKey = label;
    g.buttonKeys = std::move(keys);
    g.values = std::move(values);
    g.slot = slot;
    return g;
}

CheckRule check(const char* key, OptionSlot slot)
{
    CheckRule c;
    c.key = key;
    c.slot = slot;
    return c;
}

FallbackEntry set(OptionSlot slot, float value)
{
    FallbackEntry f;
    f.slot = slot;
    f.value = value;
    return f;
}

FallbackEntry setGravity(OptionSlot slot)
{
    FallbackEntry f;
    f.slot = slot;
    f.gravity = true;
    return f;
}

// The collision parameters that TALVEC and TALVEC4 share. The vector spacing falls back to the
// method's own default, 2 degrees in radians.
constexpr float kVectorSpacing = 0.034906585f;

MethodOptionsRules talvecRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Talvec;
    r.methodName = "TALVEC";
    r.titleKey = "TALVECOptionsTitle";
    r.headingKey = "TALVECCollParameters";
    const char* keys[] = {"TALVECOptionsDelpsi",     "TALVECOptionsDelrho",     "TALVECOptionsLamda",
                          "TALVECOptionsContactMu",  "TALVECOptionsContactVel", "TALVECOptionsRestitutn0",
                          "TALVECOptionsRestitutn1", "TALVECOptionsRestitutn2"};
    const float fallback[] = {kVectorSpacing, 0.2f, 15.0f, 0.55f, 5.0f, 0.04606f, 0.0017547f, 1.6711e-05f};
    r.fallback.push_back(set(choiceSlot(0), 0));
    for (int i = 0; i < 8; ++i) {
        r.numbers.push_back(number(keys[i], valueSlot(i)));
        r.fallback.push_back(set(valueSlot(i), fallback[i]));
    }
    return r;
}

MethodOptionsRules talvecFourRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::TalvecFour;
    r.methodName = "TALVEC4";
    r.titleKey = "TALVECOptionsTitle";
    r.headingKey = "TALVECCollParameters";
    const char* keys[] = {"TALVECOptionsDelpsi",     "TALVECOptionsDelrho",     "TALVECOptionsLamda",
                          "TALVECOptionsContactVel", "TALVECOptionsRestitutn0", "TALVECOptionsRestitutn1",
                          "TALVECOptionsRestitutn2"};
    const int slots[] = {0, 1, 2, 4, 5, 6, 7};
    const float fallback[] = {kVectorSpacing, 0.2f, 15.0f, 5.0f, 0.04606f, 0.0017547f, 1.6711e-05f};
    for (int i = 0; i < 7; ++i) {
        r.numbers.push_back(number(keys[i], valueSlot(slots[i])));
        r.fallback.push_back(set(valueSlot(slots[i]), fallback[i]));
    }
    // The threshold counts only for an accident history based on acceleration.
    NumericRule threshold = number("CollAccelThreshold", valueSlot(8), false);
    threshold.enabledWhen = whenButton(4, 1);
    r.numbers.push_back(threshold);
    r.fallback.push_back(set(valueSlot(3), 0.55f));
    r.fallback.push_back(setGravity(valueSlot(8)));

    RadioGroupRule steer = group("SteerDOF", {"SteerDOFOff", "SteerDOFNormal", "SteerDOFAppend"}, {0, 1, 2},
                                 choiceSlot(0));
    steer.shownOtherwise = 0;
    RadioGroupRule connect = group("CalcOptInterVehConnectLabel",
                                   {"CalcOptInterVehConnectManualLabel", "CalcOptInterVehConnectAdjustTowVehLabel",
                                    "CalcOptInterVehConnectAdjustTrailerLabel",
                                    "CalcOptInterVehConnectAdjustBothVehsLabel"},
                                   {0, 1, 2, 3}, choiceSlot(1));
    connect.shownOtherwise = 0;
    r.groups = {steer,
                connect,
                group("CalcOptConnectionModelLbl",
                      {"CalcOptConnectionUseBothVehLbl", "CalcOptConnectionUseHeavyVehLbl",
                       "CalcOptConnectionUseTowVehLbl"},
                      {0, 1, 2}, choiceSlot(4)),
                group("HydroplaneModel", {"HydroplaneOff", "HydroplaneModel1"}, {0, 1}, choiceSlot(2)),
                group("CalcOptAccHistBasisLbl", {"CalcOptAccHistBasisForce", "CalcOptAccHistBasisAccel"}, {1, 0},
                      choiceSlot(5)),
                group("Talvec4OptDamDataFormatLbl", {"Talvec4OptDamDataTradLbl", "Talvec4OptDamDataCollDataLbl"},
                      {0, 1}, choiceSlot(3))};
    for (auto [slot, value] : {std::pair{0, 0}, {1, 3}, {2, 0}, {3, 1}, {4, 1}, {5, 1}})
        r.fallback.push_back(set(choiceSlot(slot), float(value)));
    // Free space belongs to the collision-data format; switched off it keeps its mark.
    CheckRule freeSpace = check("DamageDataFreeSpaceLbl", flagSlot(0));
    freeSpace.enabledWhen = whenButton(5, 1);
    r.checks = {freeSpace};
    r.fallback.push_back(set(flagSlot(0), 0));
    return r;
}

MethodOptionsRules solparRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Solpar;
    r.methodName = "SOLPAR";
    r.titleKey = "SOLPAROptionsTitle";
    r.headingKey = "SOLPARIntegrationHeading";
    r.groups = {group("SOLPARStartLabel", {"SOLPAREuler", "SOLPARModRungeKutta", "SOLPARRungeKutta"}, {0, 1, 2},
                      choiceSlot(0)),
                group("SOLPARPredCorrLabel", {"SOLPARAdamsMoulton", "SOLPARMilneHamming"}, {0, 1}, choiceSlot(1))};
    r.numbers = {number("SOLPAROptionsMinAccel", valueSlot(0)), number("SOLPAROptionsPrntCritrn", valueSlot(1))};
    r.fallback = {set(choiceSlot(0), 1), set(choiceSlot(1), 1), set(valueSlot(0), 1e-07f), set(valueSlot(1), 0)};
    return r;
}

MethodOptionsRules brunikRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Brunik;
    r.methodName = "BRUNIK";
    r.titleKey = "GABasisTitle";
    r.brunikPathModel = true;
    // Button 0 stores choice 1 = 1, button 1 choice 0 = 1 (see shownMethodOptions).
    r.groups = {group("BRUNIKPathModelLabel", {"BRUNIKLinearInterp", "BRUNIKSplineInterp"}, {0, 1}, choiceSlot(0))};
    r.fallback = {set(choiceSlot(0), 0)};
    return r;
}

MethodOptionsRules dowrinRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Dowrin;
    r.methodName = "DOWRIN";
    r.titleKey = "DOWRINOptionsTitle";
    RadioGroupRule tire = group("DOWRINTireModelLabel", {"DOWRINTireNormal", "DOWRINTireRadialSpring", "DOWRINTireSidewall"},
                                {0, 1, 2}, choiceSlot(0));
    tire.disabledButtons = {1, 2};
    tire.storeWhenNone = true;
    tire.noneValue = 2;
    RadioGroupRule steer = group("SteerDOF", {"SteerDOFOff", "SteerDOFNormal", "SteerDOFAppend"}, {0, 1, 2},
                                 choiceSlot(2));
    steer.disabledButtons = {2};
    steer.storeWhenNone = true;
    steer.noneValue = 2;
    r.groups = {tire, steer};
    r.checks = {check("DOWRINBodyContact", flagSlot(0))};
    r.fallback = {set(choiceSlot(0), 0), set(choiceSlot(1), 0), set(choiceSlot(2), 0), set(flagSlot(0), 0)};
    return r;
}

MethodOptionsRules faxeltRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Faxelt;
    r.methodName = "FAXELT";
    r.titleKey = "FAXELTOptionsTitle";
    RadioGroupRule tire = group("FAXELTTireModelLabel", {"FAXELTLinear", "FAXELTSemiEmpirical", "FAXELTTableLookUp"},
                                {0, 1, 2}, choiceSlot(0));
    tire.disabledButtons = {2};
    tire.shownOtherwise = 2;
    tire.storeWhenNone = true;
    tire.noneValue = 2;
    r.groups = {tire};
    r.fallback = {set(choiceSlot(0), 0), set(choiceSlot(1), 0)};
    return r;
}

MethodOptionsRules ravlinRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Ravlin;
    r.methodName = "RAVLIN";
    r.titleKey = "RAVLINOptionsTitle";
    RadioGroupRule tire = group("CalcOptionsTireModelMethod",
                                {"SemiEmpiricalFormula", "SemiEmpiricalFormulaV2", "MagicFormula"}, {0, 1, 2},
                                choiceSlot(2));
    tire.disabledButtons = {2};
    r.groups = {tire,
                group("SteerDOF", {"SteerDOFOff", "SteerDOFNormal", "SteerDOFAppend"}, {0, 1, 2}, choiceSlot(1)),
                group("HydroplaneModel",
                      {"HydroplaneOff", "HydroplaneModel1", "HydroplaneModel2", "HydroplaneModel3", "HydroplaneModel4"},
                      {0, 1, 2, 3, 4}, choiceSlot(3)),
                group("CalcOptConnectionModelLbl",
                      {"CalcOptConnectionUseBothVehLbl", "CalcOptConnectionUseHeavyVehLbl",
                       "CalcOptConnectionUseTowVehLbl"},
                      {0, 1, 2}, choiceSlot(4)),
                group("CalcOptSolidAxleInertiaLbl", {"CalcOptSolidAxleOnly", "CalcOptSolidAxleAndWheels"}, {0, 1},
                      flagSlot(2)),
                group("CalcOptAccHistBasisLbl", {"CalcOptAccHistBasisForce", "CalcOptAccHistBasisAccel"}, {0, 1},
                      choiceSlot(5))};
    NumericRule threshold = number("CollAccelThreshold", valueSlot(8), false);
    threshold.enabledWhen = whenButton(5, 1);
    r.numbers = {threshold};
    r.checks = {check("DamageDataFreeSpaceLbl", flagSlot(0))};
    r.fallback = {set(choiceSlot(2), 1), set(choiceSlot(1), 0), set(choiceSlot(3), 0), set(choiceSlot(4), 1),
                  set(flagSlot(2), 1),   set(choiceSlot(5), 0), set(flagSlot(0), 0),   setGravity(valueSlot(8))};
    return r;
}

MethodOptionsRules mordexRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Mordex;
    r.methodName = "MORDEX";
    r.titleKey = "MORDEXOptionsTitle";
    r.checksTitleKey = "MORDEXProgOptionsLabel";
    r.checksFirst = true;
    r.checks = {check("MORDEXComVelChkIsUsed", flagSlot(0)), check("MORDEXModDepAngIsUsed", flagSlot(1)),
                check("MORDEXAutoSetRotLatSkidIsUsed", flagSlot(2)), check("MORDEXAngMomentumIsUsed", flagSlot(3))};
    r.checks[3].disabled = true;
    r.groups = {group("MORDEXSepVelBasis",
                      {"MORDEXSepVelNormal", "MORDEXSepVelTrajSim", "MORDEXSepVelSustained", "MORDEXSepVelSideslip"},
                      {0, 1, 2, 3}, choiceSlot(0))};
    r.numberSections = {"MORDEXConsistencyCheckLabel", "MORDEXSimTestLabel"};
    const char* keys[] = {"MORDEXPdofRangeTest", "MORDEXDeltavRangeTest", "MORDEXKeRangeTest",
                          "MORDEXNewton3rdLawTest", "MORDEXNumRuns", "MORDEXRestXY", "MORDEXRestHeading",
                          "MORDEXEORXY", "MORDEXEORHeading", "MORDEXPOCXY"};
    const OptionSlot slots[] = {valueSlot(0), valueSlot(1), valueSlot(2), valueSlot(3), choiceSlot(1),
                                valueSlot(4), valueSlot(5), valueSlot(6), valueSlot(7), valueSlot(8)};
    for (int i = 0; i < 10; ++i) {
        NumericRule n = number(keys[i], slots[i], false);
        if (i >= 4) {
            // The convergence criteria count for a trajectory simulation; a basis outside the
            // four leaves them as the dialog opens, enabled.
            n.section = 1;
            n.enabledWhen = whenButton(0, 1, true);
        }
        n.integer = i == 4;
        r.numbers.push_back(n);
    }
    const float values[] = {0.1745329f, 0.1f, 0.5f, 1.0f, 0.1f, 0.1f, 0.15f, 0.15f, 0.15f};
    r.fallback = {set(flagSlot(0), 1), set(flagSlot(1), 1), set(flagSlot(2), 1), set(flagSlot(3), 0),
                  set(choiceSlot(0), 0), set(choiceSlot(1), 5)};
    for (int i = 0; i < 9; ++i)
        r.fallback.push_back(set(valueSlot(i), values[i]));
    r.defaultsButton = r.fallback;
    return r;
}

MethodOptionsRules vuskRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Vusk;
    r.methodName = "VUSK";
    r.titleKey = "VUSKOptionsTitle";
    r.checksFirst = true;
    r.checks = {check("ExtFileCheckbox", flagSlot(0)), check("PulseFileCheckbox", flagSlot(1))};
    TextRule file;
    file.labelKey = "PulseFileName";
    file.slot = {SlotKind::Name, 0};
    file.maxChars = 30;
    file.enabledWhen = whenChecked(1);
    r.texts = {file};
    RadioGroupRule pulse = group("PulseTypeRadio", {"PulseTypePos", "PulseTypeVel", "PulseTypeAcc"}, {0, 1, 2},
                                 choiceSlot(1));
    pulse.enabledWhen = whenChecked(1);
    r.groups = {pulse, group("BeltContactsRadio", {"BeltContactsAll", "BeltContactsSome", "BeltContactsNone"},
                             {0, 1, 2}, choiceSlot(0))};
    FallbackEntry noFile;
    noFile.slot = {SlotKind::Name, 0};
    noFile.text = "";
    r.fallback = {set(flagSlot(0), 0), set(flagSlot(1), 0), set(choiceSlot(0), 2), set(choiceSlot(1), 2), noFile};
    return r;
}

MethodOptionsRules qojRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Qoj;
    r.methodName = "QOJ";
    r.titleKey = "QOJOptionsTitle";
    RadioGroupRule heat = group("QojUseLabel", {"QojHeatStepIncLabel", "QojLinearIncLabel"}, {0, 1}, choiceSlot(0));
    heat.titleKey = "QojHeatIncLabel";
    heat.shownOtherwise = 1;
    heat.storeWhenNone = true;
    RadioGroupRule chamber = group("QojUseLabel", {"QojNewChamberDataLabel", "QojOldChamberDataLabel"}, {0, 1},
                                   choiceSlot(1));
    chamber.titleKey = "QojChamberDataLabel";
    chamber.shownOtherwise = 1;
    chamber.storeWhenNone = true;
    r.groups = {heat, chamber};
    // The start temperature counts only for a linear transition; it is shown and stored in the
    // entry's units like every other field.
    NumericRule start = number("QojLinearTransitionTstart", valueSlot(1), false);
    start.enabledWhen = whenButton(0, 1);
    start.checkedOnlyWhenEnabled = true;
    r.numbers = {start};
    r.fallback = {set(choiceSlot(0), 0), set(valueSlot(1), 100.0f), set(choiceSlot(1), 0)};
    return r;
}

MethodOptionsRules grimelRules()
{
    MethodOptionsRules r;
    r.dialog = CalcOptionsDialog::Grimel;
    r.methodName = "GRIMEL";
    r.titleKey = "GRIMELOptionsTitle";
    TextRule file;
    file.labelKey = "FileName";
    file.slot = {SlotKind::File, 0};
    file.maxChars = 257;
    file.browse = true;
    r.texts = {file};
    RadioGroupRule components = group("GRIMELComponentsLabel", {"GRIMELAllLabel", "GRIMELSelectedLabel"}, {0, 1},
                                      choiceSlot(0));
    components.titleKey = "GRIMELDownloadDataLabel";
    components.shownOtherwise = 1;
    components.storeWhenNone = true;
    components.noneValue = 1;
    r.groups = {components};
    const char* keys[] = {"GRIMELGenInfoLabel", "GRIMELDataSummaryLabel", "GRIMELNearDeployLabel",
                          "GRIMELDeployLabel",  "GRIMELCollPulseLabel",   "GRIMELHexDataLabel"};
    for (int i = 0; i < 6; ++i) {
        CheckRule c = check(keys[i], flagSlot(i));
        c.enabledWhen = whenButton(0, 1);
        r.checks.push_back(c);
    }
    return r;
}

}  // namespace

float readSlot(const CalcMethodOptions& options, OptionSlot slot)
{
    switch (slot.kind) {
    case SlotKind::Flag:
        return slot.index >= 0 && slot.index < 10 ? float(options.switches[slot.index]) : 0.0f;
    case SlotKind::Choice:
        return slot.index >= 0 && slot.index < 10 ? float(options.modes[slot.index]) : 0.0f;
    case SlotKind::Value:
        return slot.index >= 0 && slot.index < 20 ? options.values[slot.index] : 0.0f;
    default:
        return 0.0f;
    }
}

void writeSlot(CalcMethodOptions& options, OptionSlot slot, float value)
{
    switch (slot.kind) {
    case SlotKind::Flag:
        if (slot.index >= 0 && slot.index < 10)
            options.switches[slot.index] = int32_t(value);
        break;
    case SlotKind::Choice:
        if (slot.index >= 0 && slot.index < 10)
            options.modes[slot.index] = int32_t(value);
        break;
    case SlotKind::Value:
        if (slot.index >= 0 && slot.index < 20)
            options.values[slot.index] = value;
        break;
    default:
        break;
    }
}

std::string readTextSlot(const CalcMethodOptions& options, OptionSlot slot)
{
    if (slot.index < 0 || slot.index >= 5)
        return std::string();
    if (slot.kind == SlotKind::Name)
        return std::string(options.optionNames[slot.index], strnlen(options.optionNames[slot.index], 31));
    if (slot.kind == SlotKind::File)
        return std::string(options.optionFiles[slot.index], strnlen(options.optionFiles[slot.index], 260));
    return std::string();
}

void writeTextSlot(CalcMethodOptions& options, OptionSlot slot, const std::string& text, size_t maxChars)
{
    if (slot.index < 0 || slot.index >= 5)
        return;
    char* to = nullptr;
    size_t capacity = 0;
    if (slot.kind == SlotKind::Name) {
        to = options.optionNames[slot.index];
        capacity = sizeof options.optionNames[slot.index];
    } else if (slot.kind == SlotKind::File) {
        to = options.optionFiles[slot.index];
        capacity = sizeof options.optionFiles[slot.index];
    } else {
        return;
    }
    const std::string cut = text.substr(0, std::min(maxChars, capacity - 1));
    copyRecordText(to, cut.c_str(), capacity);
}

int RadioGroupRule::shownButton(int stored) const
{
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == stored)
            return int(i);
    return shownOtherwise;
}

int RadioGroupRule::storedValue(int checkedButton, int stored) const
{
    if (checkedButton >= 0 && checkedButton < int(values.size()))
        return values[size_t(checkedButton)];
    return storeWhenNone ? noneValue : stored;
}

const MethodOptionsRules& methodOptionsRules(CalcOptionsDialog dialog)
{
    static const std::map<CalcOptionsDialog, MethodOptionsRules> all = [] {
        std::map<CalcOptionsDialog, MethodOptionsRules> m;
        for (MethodOptionsRules r : {talvecRules(), talvecFourRules(), solparRules(), brunikRules(), dowrinRules(),
                                     faxeltRules(), ravlinRules(), mordexRules(), vuskRules(), qojRules(),
                                     grimelRules()})
            m.emplace(r.dialog, r);
        return m;
    }();
    return all.at(dialog);
}

std::vector<CalcOptionsDialog> allMethodOptionDialogs()
{
    return {CalcOptionsDialog::Talvec, CalcOptionsDialog::TalvecFour, CalcOptionsDialog::Solpar,
            CalcOptionsDialog::Brunik, CalcOptionsDialog::Dowrin,     CalcOptionsDialog::Faxelt,
            CalcOptionsDialog::Grimel, CalcOptionsDialog::Vusk,       CalcOptionsDialog::Qoj,
            CalcOptionsDialog::Ravlin, CalcOptionsDialog::Mordex};
}

bool methodOptionsDialogOf(const std::string& methodName, CalcOptionsDialog& dialog)
{
    for (CalcOptionsDialog d : allMethodOptionDialogs())
        if (methodName == methodOptionsRules(d).methodName) {
            dialog = d;
            return true;
        }
    return false;
}

bool applyMethodFallback(const MethodOptionsRules& rules, CalcMethodOptions& options, float gravity)
{
    if (options.optionsSet != 0 || rules.fallback.empty())
        return false;
    for (const FallbackEntry& f : rules.fallback) {
        if (f.text)
            writeTextSlot(options, f.slot, f.text, 259);
        else
            writeSlot(options, f.slot, f.gravity ? gravity : f.value);
    }
    options.optionsSet = 1;
    return true;
}

MethodOptionsState shownMethodOptions(const MethodOptionsRules& rules, const CalcMethodOptions& options)
{
    MethodOptionsState s;
    for (const NumericRule& n : rules.numbers)
        s.numbers.push_back(readSlot(options, n.slot));
    for (const RadioGroupRule& g : rules.groups)
        s.checkedButtons.push_back(g.shownButton(int(readSlot(options, g.slot))));
    if (rules.brunikPathModel && !s.checkedButtons.empty()) {
        // The spline when the event holds it, else the linear interpolation (also when the
        // event holds neither).
        s.checkedButtons[0] = options.modes[0] != 0 ? 1 : 0;
    }
    for (const CheckRule& c : rules.checks)
        s.checks.push_back(readSlot(options, c.slot) != 0.0f);
    for (const TextRule& t : rules.texts)
        s.texts.push_back(readTextSlot(options, t.slot));
    return s;
}

void storeMethodOptions(const MethodOptionsRules& rules, const MethodOptionsState& state, CalcMethodOptions& options)
{
    for (size_t i = 0; i < rules.numbers.size() && i < state.numbers.size(); ++i) {
        const NumericRule& n = rules.numbers[i];
        if (n.checkedOnlyWhenEnabled && !conditionHolds(n.enabledWhen, state))
            continue;
        float value = state.numbers[i];
        if (n.integer)
            value = std::trunc(value);
        writeSlot(options, n.slot, value);
    }
    if (rules.brunikPathModel && !state.checkedButtons.empty()) {
        options.modes[1] = state.checkedButtons[0] == 0 ? 1 : 0;
        options.modes[0] = state.checkedButtons[0] == 1 ? 1 : 0;
    } else {
        for (size_t i = 0; i < rules.groups.size() && i < state.checkedButtons.size(); ++i) {
            const RadioGroupRule& g = rules.groups[i];
            writeSlot(options, g.slot, float(g.storedValue(state.checkedButtons[i], int(readSlot(options, g.slot)))));
        }
    }
    for (size_t i = 0; i < rules.checks.size() && i < state.checks.size(); ++i)
        writeSlot(options, rules.checks[i].slot, state.checks[i] ? 1.0f : 0.0f);
    for (size_t i = 0; i < rules.texts.size() && i < state.texts.size(); ++i)
        writeTextSlot(options, rules.texts[i].slot, state.texts[i], rules.texts[i].maxChars);
}

bool conditionHolds(const EnableCondition& condition, const MethodOptionsState& state)
{
    switch (condition.kind) {
    case EnableCondition::GroupButton: {
        if (condition.index < 0 || condition.index >= int(state.checkedButtons.size()))
            return true;
        const int checked = state.checkedButtons[size_t(condition.index)];
        return checked == condition.button || (checked < 0 && condition.whenNoneChecked);
    }
    case EnableCondition::CheckBox:
        return condition.index < 0 || condition.index >= int(state.checks.size()) || state.checks[size_t(condition.index)];
    default:
        return true;
    }
}

std::string grimelFileNameRefusal(const std::string& name)
{
    constexpr size_t kLongest = 257;
    if (name.size() > kLongest)
        return formatText(languageText("ErFilenameTooLong"), int(name.size()), int(kLongest + 2));
    // "/" separates the folders of a path here, as "\" did where the file names came from.
    if (name.find_first_of("*?|<>\"") != std::string::npos)
        return languageText("ErFileName");
    return std::string();
}
