#pragma once
// The rules of the two dialogs that say who a human is, without widgets:
// - the seat list and the name checks both share;
// - the body-data form (GebodFormRules): the subject and basis lists with the choices they force,
//   which input groups are open, the age in months or years, weight and height as values or
//   percentiles, the range checks of the open groups, the inputs handed to the generator and
//   what the human's information keeps afterwards;
// - the database classes (HumanClassRules): sex, age, weight and height classes offered from
//   what the human databases hold, and the automatic name that follows them;
// - the input-form choices remembered in the application's profile.
#include "model/records/HuRecords.h"

#include <cstdint>
#include <string>
#include <vector>

class GebodModel;
class QelManager;
class ResourceNode;
class VdbCatalog;

// The ten items of a location list: "Front, Right" ... "Back, Left", then the pedestrian; the
// index is the record's location.
std::vector<std::string> humanLocationItems();
constexpr int kHumanLocationCount = 10;

enum class HumanNameProblem { None, TooLong, Taken };
// A name must be shorter than 31 characters and not be another human's (blank names are taken).
HumanNameProblem checkHumanName(const std::string& name, const QelManager* humans, int32_t ownId);

// The language key of a generator result (0: none).
const char* gebodMessageKey(int32_t code);

// ---- The body-data form

enum class GebodGroup { Age = 0, Weight = 1, Height = 2 };

// The three input-form choices, kept between runs in the profile's "Body Data Generator"
// section (keys "AgeInYears", "WeightIsValue", "HeightIsValue").
struct GebodChoices {
    int32_t ageInYears = 0;
    int32_t weightIsValue = 1;
    int32_t heightIsValue = 1;
    bool operator==(const GebodChoices& o) const
    {
        return ageInYears == o.ageInYears && weightIsValue == o.weightIsValue && heightIsValue == o.heightIsValue;
    }
};
GebodChoices readGebodChoices(const std::string& profilePath);
bool writeGebodChoices(const std::string& profilePath, const GebodChoices& choices);

class GebodFormRules {
public:
    struct BasisItem {
        const char* key;
        int32_t basis;
    };
    enum class SubjectChange { Unchanged, Changed, RefusedUserDefined };

    // info: the working information; editable: the lists and groups may be changed. A stored
    // user-defined subject (never generated) opens as female.
    GebodFormRules(const HuInfo& info, bool editable);

    // Takes the input-form choices (of the profile for a new human).
    void applyChoices(const GebodChoices& choices);
    GebodChoices choices() const;

    bool editable() const { return editable_; }
    int32_t subject() const { return info_.subjectType; }
    bool adult() const { return info_.subjectType != 0; }
    int32_t basis() const { return info_.basis; }
    const std::vector<BasisItem>& basisItems() const { return basisItems_; }
    int basisIndex() const;

    // A new subject: the user-defined one is refused (subject and basis stay); an adult leaves
    // the age basis for weight and height; a child takes values, not percentiles.
    SubjectChange selectSubject(int32_t subject);
    // The item of the basis list.
    void selectBasisIndex(int index);

    bool groupEnabled(GebodGroup group) const;
    // The "%-tile" choice of weight and height: an adult's only.
    bool percentileEnabled(GebodGroup group) const { return groupEnabled(group) && adult(); }
    bool ageInYears() const { return info_.ageInYears != 0; }
    bool isValue(GebodGroup group) const;
    // Months or years; value or percentile (a child's weight and height stay values).
    void setAgeInYears(bool years);
    void setIsValue(GebodGroup group, bool value);

    // The language key of the entry a group shows now (a child's weight and stature have
    // entries of their own).
    const char* activeEntry(GebodGroup group) const;
    // The entry OK checks a group against: the active one; for a child's weight or stature while
    // the age is an input, its typical range that of a child of the working age. False without
    // the entry.
    bool checkEntry(GebodGroup group, ResourceNode& entry) const;
    // The group's value in the units it is shown in (age in months or years, not converted;
    // weight and height in display units through the active entry), and back.
    double shownValue(GebodGroup group) const;
    void setShownValue(GebodGroup group, double value);

    // The open groups in the order OK checks them.
    std::vector<GebodGroup> groupsToCheck() const;

    // The generator's inputs from the working record.
    void fillModel(GebodModel& model) const;
    // What the human's information keeps after a generation: name, location, the generator's
    // mark (sex -1), subject, basis, the choices, the age, and weight and height as entered.
    void storeInto(HuInfo& target, const std::string& name, int32_t location) const;

    const HuInfo& working() const { return info_; }

private:
    void rebuildBasisItems();
    const ResourceNode* entry(GebodGroup group) const;

    HuInfo info_;
    bool editable_ = true;
    std::vector<BasisItem> basisItems_;
};

// The generator's inputs of two records are the same, bit for bit: subject, basis, age in
// months, weight and height with their percentiles and value choices (whether the age is shown
// in years is no input). A generated human whose inputs did not change keeps its body.
bool sameGebodInputs(const HuInfo& a, const HuInfo& b);

// ---- The database classes

struct HumanClassItem {
    std::string text;
    int32_t bits = 0;
};

enum class HumanClass { Sex = 0, Age = 1, Weight = 2, Height = 3 };

class HumanClassRules {
public:
    // catalog: the human databases' catalogue; none leaves every list empty.
    HumanClassRules(const HuInfo& info, const VdbCatalog* catalog);

    const std::vector<HumanClassItem>& items(HumanClass c) const { return items_[static_cast<int>(c)]; }
    // The selected item (-1: none).
    int selected(HumanClass c) const { return selected_[static_cast<int>(c)]; }
    // A new selection; the age rebuilds the weight and height lists. An automatic name follows.
    void select(HumanClass c, int index);

    const std::string& name() const { return name_; }
    void setName(const std::string& typed) { name_ = typed; }
    // "Male Adult Wt% 50 Ht% 95" from the shown class texts.
    std::string automaticName() const;
    int32_t selectionBits() const;

    // Location, the four class codes (a class without selection keeps its code) and the name.
    void storeInto(HuInfo& target, int32_t location) const;

private:
    void fillPercentiles(bool adultDefaults, const HuInfo* stored);
    std::string shownText(HumanClass c) const;

    const VdbCatalog* catalog_ = nullptr;
    std::vector<HumanClassItem> items_[4];
    int selected_[4] = {-1, -1, -1, -1};
    std::string name_;
};
