#pragma once
// The rules of the calculation-method option dialogs, one table per method: which slot of the
// event's CalcMethodOptions each control shows, the fallback an event gets when its options were
// never set, which button a stored value checks, what OK stores, and which controls another
// control switches on. The dialogs (CMethodOptionsDlg and its per-method classes) are built from
// these tables; the tables are tested without windows.
#include "app/api/dialogs/EventMethodsDialogs.h"

#include <string>
#include <vector>

struct CalcMethodOptions;

// A slot of the options block: flag n (switches), choice n (modes), value n (values), name n
// (the 31-character texts) or file n (the 260-character paths).
enum class SlotKind { Flag, Choice, Value, Name, File };
struct OptionSlot {
    SlotKind kind = SlotKind::Choice;
    int index = 0;
};
float readSlot(const CalcMethodOptions& options, OptionSlot slot);
void writeSlot(CalcMethodOptions& options, OptionSlot slot, float value);
std::string readTextSlot(const CalcMethodOptions& options, OptionSlot slot);
// Cuts the text to the slot's capacity, or to maxChars when that is smaller.
void writeTextSlot(CalcMethodOptions& options, OptionSlot slot, const std::string& text, size_t maxChars);

// When a control is enabled: always, while a button of a group is checked, or while a check box
// is checked.
struct EnableCondition {
    enum Kind { Always, GroupButton, CheckBox } kind = Always;
    int index = 0;   // the group or the check box
    int button = 0;  // the button of the group
    bool whenNoneChecked = false;  // a group with no button checked leaves the control enabled
};

struct RadioGroupRule {
    const char* titleKey = nullptr;        // the group box's title, none when null
    const char* labelKey = nullptr;        // the group's label (" :" added), none when null
    std::vector<const char*> buttonKeys;   // the buttons' texts
    std::vector<int> values;               // the value each button stores
    OptionSlot slot;
    int shownOtherwise = -1;               // button checked for another stored value; -1 none
    bool storeWhenNone = false;            // none checked: store noneValue, else keep the slot
    int noneValue = 0;
    std::vector<int> disabledButtons;      // shown, never chosen by a click
    EnableCondition enabledWhen;

    // The button a stored value checks; -1 none.
    int shownButton(int stored) const;
    // What OK stores for the checked button (-1 none) over the stored value.
    int storedValue(int checkedButton, int stored) const;
};

struct CheckRule {
    const char* key = nullptr;
    OptionSlot slot;
    bool disabled = false;
    EnableCondition enabledWhen;
};

struct NumericRule {
    const char* key = nullptr;            // the numeric language entry
    OptionSlot slot;
    bool slider = true;
    bool integer = false;                 // stored truncated toward zero
    EnableCondition enabledWhen;
    bool checkedOnlyWhenEnabled = false;  // otherwise checked and stored while disabled too
    int section = 0;                      // the group box it is shown in (numberSections)
};

struct TextRule {
    const char* labelKey = nullptr;
    OptionSlot slot;
    size_t maxChars = 30;
    bool browse = false;  // a "Browse..." button that picks an XML file
    EnableCondition enabledWhen;
};

struct FallbackEntry {
    OptionSlot slot;
    float value = 0.0f;
    bool gravity = false;  // the case's gravitational acceleration instead of value
    const char* text = nullptr;  // a text slot's value
};

struct MethodOptionsRules {
    CalcOptionsDialog dialog = CalcOptionsDialog::Talvec;
    const char* methodName = "";
    const char* titleKey = "";
    const char* headingKey = nullptr;  // the heading above the fields
    std::vector<const char*> numberSections;  // titles of the numeric fields' group boxes
    const char* checksTitleKey = nullptr;     // title of the check boxes' group box
    bool checksFirst = false;                 // the check boxes above the groups
    std::vector<NumericRule> numbers;
    std::vector<RadioGroupRule> groups;
    std::vector<CheckRule> checks;
    std::vector<TextRule> texts;
    std::vector<FallbackEntry> fallback;  // empty: the dialog applies none
    // The options' defaults a defaults button puts back (empty: no button).
    std::vector<FallbackEntry> defaultsButton;
    bool brunikPathModel = false;  // the one group is read and stored as two flags-like choices
};

const MethodOptionsRules& methodOptionsRules(CalcOptionsDialog dialog);
// The dialog of a method name ("TALVEC4", ...); false for a method without one.
bool methodOptionsDialogOf(const std::string& methodName, CalcOptionsDialog& dialog);
std::vector<CalcOptionsDialog> allMethodOptionDialogs();

// Writes the fallback when the options were never set, and marks them set; true when written.
bool applyMethodFallback(const MethodOptionsRules& rules, CalcMethodOptions& options, float gravity);

// What a dialog shows of the options, and what its controls hold when OK is pressed.
struct MethodOptionsState {
    std::vector<float> numbers;      // program units, per numeric rule
    std::vector<int> checkedButtons;  // per group, -1 none
    std::vector<bool> checks;
    std::vector<std::string> texts;
};
MethodOptionsState shownMethodOptions(const MethodOptionsRules& rules, const CalcMethodOptions& options);
// Everything at once: the dialog has checked the values before.
void storeMethodOptions(const MethodOptionsRules& rules, const MethodOptionsState& state,
                        CalcMethodOptions& options);
// Whether a control with the condition is enabled in the state.
bool conditionHolds(const EnableCondition& condition, const MethodOptionsState& state);

// The download file name of the GRIMEL options: empty when accepted, else the message to show
// (already formatted).
std::string grimelFileNameRefusal(const std::string& name);
