/*
 * Decides what the human forms offer, accept and store, apart from any window. GebodFormRules
 * works on its own copy of a HuInfo, keeps subject, basis and value flags consistent through each
 * change, and hands the result to the generator by fillModel and to the record by storeInto.
 * HumanClassRules instead picks a human from the catalogue by sex, age, weight and height class,
 * each list narrowed by the choices made before it. Around them stand the name check, the message
 * keys, the choices kept in the profile and the child growth bands that set typical limits.
 */
#include "editors/human/HumanInfoRules.h"

#include "editors/human/ChildGrowthRanges.h"
#include "editors/human/GebodModel.h"
#include "foundation/FixedText.h"
#include "foundation/QelManager.h"
#include "foundation/Resources.h"
#include "model/VdbCatalog.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <cstring>

// The order is row by row: "Front, Right" is item 0, "Rear, Center" item 4 and the pedestrian item
// 9. Changing it changes what an index into the list stands for.
std::vector<std::string> humanLocationItems()
{
    std::vector<std::string> items;
    for (const char* row : {"Front", "Rear", "Back"})
        for (const char* side : {"Right", "Center", "Left"})
            items.push_back(languageText(row) + ", " + languageText(side));
    items.push_back(languageText("HumanPedestrian"));
    return items;
}

HumanNameProblem checkHumanName(const std::string& name, const QelManager* humans, int32_t ownId)
{
    // The size counts bytes, so 30 is the longest name accepted, and an accented letter may use
    // more than one of them.
    if (name.size() >= 31)
        return HumanNameProblem::TooLong;
    // A name of blanks and tabs, or an empty one, is reported as Taken. Without a manager the test
    // for a name already in use is skipped.
    const bool blank = name.find_first_not_of(" \t") == std::string::npos;
    if (blank || (humans && !humans->isNameAvailable(name, ownId)))
        return HumanNameProblem::Taken;
    return HumanNameProblem::None;
}

const char* gebodMessageKey(int32_t code)
{
    switch (code) {
    case 0:
        // Success has no message, so a caller must test for null before looking the key up.
        return nullptr;
    case kGebodFileOpen:
        return "ErGebodFileOpen";
    case kGebodEndOfFile:
        return "ErGebodFileReadEOF";
    case kGebodLineLength:
        return "ErGebodFileReadLineLength";
    case kGebodKeyword:
        return "ErGebodFileReadBadKeyword";
    case kGebodTab:
        return "ErGebodFileReadTabFound";
    case kGebodTooManyJoints:
        return "ErGebodTooManyJoints";
    default:
        // Numbers the data lines could not give, percentiles, sections, subjects: one message.
        return "ErGebodGeneralError";
    }
}

// ---- Profile

namespace {
constexpr const char* kChoicesSection = "Body Data Generator";

// Folds any nonzero number to 1, so a profile entry of 5 or -1 reads as 1 and the flags stay 0 or
// 1.
int32_t flag(int value) { return value != 0 ? 1 : 0; }
}  // namespace

GebodChoices readGebodChoices(const std::string& profilePath)
{
    GebodChoices choices;
    if (profilePath.empty())
        return choices;
    // The struct's own initial value is the default passed on, so the defaults are kept in one
    // place.
    choices.ageInYears = flag(platform::getProfileInt(profilePath, kChoicesSection, "AgeInYears", choices.ageInYears));
    choices.weightIsValue =
        flag(platform::getProfileInt(profilePath, kChoicesSection, "WeightIsValue", choices.weightIsValue));
    choices.heightIsValue =
        flag(platform::getProfileInt(profilePath, kChoicesSection, "HeightIsValue", choices.heightIsValue));
    return choices;
}

bool writeGebodChoices(const std::string& profilePath, const GebodChoices& choices)
{
    if (profilePath.empty())
        return false;
    // The chain stops at the first write that fails, so false can mean that the earlier keys are
    // already written.
    return platform::writeProfileString(profilePath, kChoicesSection, "AgeInYears", std::to_string(flag(choices.ageInYears))) &&
           platform::writeProfileString(profilePath, kChoicesSection, "WeightIsValue",
                                        std::to_string(flag(choices.weightIsValue))) &&
           platform::writeProfileString(profilePath, kChoicesSection, "HeightIsValue",
                                        std::to_string(flag(choices.heightIsValue)));
}

// ---- The body-data form

GebodFormRules::GebodFormRules(const HuInfo& info, bool editable) : info_(info), editable_(editable)
{
    // UserDefined (3) is outside the accepted range as well and becomes Female, because the form
    // cannot edit such a subject.
    if (info_.subjectType < 0 || info_.subjectType > 2)
        info_.subjectType = static_cast<int32_t>(GebodSubject::Female);
    if (info_.basis < 0 || info_.basis > 3)
        info_.basis = static_cast<int32_t>(GebodBasis::All);
    info_.ageInYears = flag(info_.ageInYears);
    info_.weightIsValue = flag(info_.weightIsValue);
    info_.heightIsValue = flag(info_.heightIsValue);
    // Must come last: it chooses the list from the corrected subject, and for a child it sets the
    // value flags again after they were folded above.
    rebuildBasisItems();
}

// A remembered percentile choice is overruled for a child, while the age unit is taken over for
// every subject.
void GebodFormRules::applyChoices(const GebodChoices& choices)
{
    info_.ageInYears = flag(choices.ageInYears);
    info_.weightIsValue = adult() ? flag(choices.weightIsValue) : 1;
    info_.heightIsValue = adult() ? flag(choices.heightIsValue) : 1;
}

GebodChoices GebodFormRules::choices() const
{
    return {info_.ageInYears, info_.weightIsValue, info_.heightIsValue};
}

// Position and basis number differ for adults, whose list has no age: basis 3 is item 2 there but
// item 3 for a child.
int GebodFormRules::basisIndex() const
{
    for (size_t i = 0; i < basisItems_.size(); ++i)
        if (basisItems_[i].basis == info_.basis)
            return static_cast<int>(i);
    return 0;
}

void GebodFormRules::rebuildBasisItems()
{
    if (adult()) {
        // Basis 3 means weight and height here and all three inputs for a child, so it survives a
        // change of subject in either direction.
        basisItems_ = {{"HumanBasisWeight", 1}, {"HumanBasisHeight", 2}, {"HumanBasisWtHt", 3}};
        // Adults are not made from their age.
        if (info_.basis == 0)
            info_.basis = 3;
    } else {
        basisItems_ = {{"HumanBasisAge", 0}, {"HumanBasisWeight", 1}, {"HumanBasisHeight", 2}, {"HumanBasisAll", 3}};
        // Percentiles are an adult's.
        info_.weightIsValue = 1;
        // These flags are not remembered: going to a child and back to an adult leaves both on
        // value.
        info_.heightIsValue = 1;
    }
    // A basis absent from the list would become its first item through the fallback of basisIndex,
    // so list and basis cannot disagree.
    info_.basis = basisItems_[basisIndex()].basis;
}

GebodFormRules::SubjectChange GebodFormRules::selectSubject(int32_t subject)
{
    if (subject == info_.subjectType)
        return SubjectChange::Unchanged;
    // A refused subject changes nothing, so the form can put its old selection back. Numbers
    // outside 0 to 3 get the same answer as UserDefined.
    if (subject == static_cast<int32_t>(GebodSubject::UserDefined) || subject < 0 || subject > 3)
        return SubjectChange::RefusedUserDefined;
    info_.subjectType = subject;
    rebuildBasisItems();
    return SubjectChange::Changed;
}

void GebodFormRules::selectBasisIndex(int index)
{
    // An index of -1, as a list without a selection gives, leaves the basis alone.
    if (index >= 0 && index < static_cast<int>(basisItems_.size()))
        info_.basis = basisItems_[index].basis;
}

// Basis 3 opens every group the subject has; an adult never gets the age. A form that is not
// editable opens none, which also empties groupsToCheck and turns off the age band in checkEntry.
bool GebodFormRules::groupEnabled(GebodGroup group) const
{
    if (!editable_)
        return false;
    const int32_t b = info_.basis;
    switch (group) {
    case GebodGroup::Age:
        return !adult() && (b == 0 || b == 3);
    case GebodGroup::Weight:
        return b == 1 || b == 3;
    case GebodGroup::Height:
        return b == 2 || b == 3;
    }
    return false;
}

bool GebodFormRules::isValue(GebodGroup group) const
{
    if (group == GebodGroup::Weight)
        return info_.weightIsValue != 0;
    if (group == GebodGroup::Height)
        return info_.heightIsValue != 0;
    return true;
}

// Changes the unit alone. The age itself stays in months, so 30 months then shows as 2.5 years.
void GebodFormRules::setAgeInYears(bool years) { info_.ageInYears = years ? 1 : 0; }

// A child is held to values whatever is asked, in line with rebuildBasisItems. The age has no such
// flag and is ignored.
void GebodFormRules::setIsValue(GebodGroup group, bool value)
{
    const int32_t v = (value || !adult()) ? 1 : 0;
    if (group == GebodGroup::Weight)
        info_.weightIsValue = v;
    else if (group == GebodGroup::Height)
        info_.heightIsValue = v;
}

// The key follows the current unit and value flag, so those must be set before a number is
// converted or checked; otherwise the wrong entry's conversion and limits apply.
const char* GebodFormRules::activeEntry(GebodGroup group) const
{
    switch (group) {
    case GebodGroup::Age:
        return ageInYears() ? "HumanBasisAgeYears" : "HumanBasisAgeMonths";
    case GebodGroup::Weight:
        if (!adult())
            return "HumanBasisChildWeight";
        return isValue(group) ? "HumanBasisWeightMass" : "HumanBasisWeightPctile";
    case GebodGroup::Height:
        if (!adult())
            return "HumanBasisChildHeight";
        return isValue(group) ? "HumanBasisHeightUnits" : "HumanBasisHeightPctile";
    }
    return "";
}

const ResourceNode* GebodFormRules::entry(GebodGroup group) const
{
    Resources* table = theResources();
    return table ? table->findNode(activeEntry(group)) : nullptr;
}

bool GebodFormRules::checkEntry(GebodGroup group, ResourceNode& checked) const
{
    const ResourceNode* e = entry(group);
    if (!e)
        return false;
    // The limits are changed in a copy, because the entry belongs to the shared resource table.
    checked = *e;
    // The growth band applies only to a child's weight or height, and only while the age is itself
    // an input. In the other cases the entry's own limits stand.
    if (adult() || group == GebodGroup::Age || !groupEnabled(GebodGroup::Age))
        return true;
    const ChildGrowthRow band = childGrowthAt(info_.ageMonths);
    ResourceLimits& limits = checked.limits[0];
    const bool weight = group == GebodGroup::Weight;
    // The age's band, within what the entry calls valid.
    limits.typicalMin = std::max(limits.validMin, weight ? band.weightLow : band.statureLow);
    limits.typicalMax = std::min(limits.validMax, weight ? band.weightHigh : band.statureHigh);
    return true;
}

ChildGrowthRow childGrowthAt(double months)
{
    const ChildGrowthRow* rows = kChildGrowthRows;
    // Written as a negation so that an age that is not a number also ends here, with the first
    // row.
    if (!(months > rows[0].months))
        return rows[0];
    for (int i = 1; i < kChildGrowthRowCount; ++i) {
        // The rows must rise strictly in months, or the division below could be by zero. An age
        // equal to a row's month is mixed with t = 1 and gives that row's values.
        if (months > rows[i].months)
            continue;
        const ChildGrowthRow& a = rows[i - 1];
        const ChildGrowthRow& b = rows[i];
        // With rows at 24 and 36 months, 27 months gives t = 3 / 12 = 0.25, so bounds of 20 and 24
        // would mix to 21. The month in the result is cut to a whole number.
        const float t = static_cast<float>((months - a.months) / (b.months - a.months));
        auto mix = [t](float x, float y) { return x + (y - x) * t; };
        return {static_cast<int>(months), mix(a.weightLow, b.weightLow), mix(a.weightHigh, b.weightHigh),
                mix(a.statureLow, b.statureLow), mix(a.statureHigh, b.statureHigh)};
    }
    // Ages beyond the table keep the band of its last row instead of being extrapolated.
    return rows[kChildGrowthRowCount - 1];
}

double GebodFormRules::shownValue(GebodGroup group) const
{
    if (group == GebodGroup::Age)
        return ageInYears() ? info_.ageMonths / 12.0 : info_.ageMonths;
    float value = 0;
    if (group == GebodGroup::Weight)
        value = isValue(group) ? info_.weight : info_.weightPercentile;
    else
        value = isValue(group) ? info_.height : info_.heightPercentile;
    // The second argument of convert is the direction: 1 from the program's unit to the shown one,
    // 0 back in setShownValue. Without an entry the stored number is shown as it is.
    const ResourceNode* e = entry(group);
    return e ? e->convert(value, 1) : value;
}

void GebodFormRules::setShownValue(GebodGroup group, double value)
{
    if (group == GebodGroup::Age) {
        // An entry of 3.5 years is stored as 42 months.
        info_.ageMonths = static_cast<float>(ageInYears() ? value * 12.0 : value);
        return;
    }
    const ResourceNode* e = entry(group);
    const float program = e ? e->convert(static_cast<float>(value), 0) : static_cast<float>(value);
    // Only the number now in use is overwritten, so the value and the percentile each survive a
    // switch to the other.
    float& target = group == GebodGroup::Weight ? (isValue(group) ? info_.weight : info_.weightPercentile)
                                                : (isValue(group) ? info_.height : info_.heightPercentile);
    target = program;
}

std::vector<GebodGroup> GebodFormRules::groupsToCheck() const
{
    std::vector<GebodGroup> groups;
    for (GebodGroup g : {GebodGroup::Age, GebodGroup::Weight, GebodGroup::Height})
        if (groupEnabled(g))
            groups.push_back(g);
    return groups;
}

// Both the values and the percentiles go over, and the flags tell the model which to use. The data
// file's name is not set, so the model keeps the one it has.
void GebodFormRules::fillModel(GebodModel& model) const
{
    model.subjectType = info_.subjectType;
    model.basis = info_.basis;
    model.ageInYears = info_.ageInYears;
    model.weightIsValue = info_.weightIsValue;
    model.heightIsValue = info_.heightIsValue;
    model.ageMonths = info_.ageMonths;
    model.weight = info_.weight;
    model.weightPercentile = info_.weightPercentile;
    model.height = info_.height;
    model.heightPercentile = info_.heightPercentile;
}

void GebodFormRules::storeInto(HuInfo& target, const std::string& name, int32_t location) const
{
    copyBoundedText(target.name, sizeof target.name, name);
    target.location = location;
    // Neither of the codes 0 and 1 that HumanClassRules::storeInto writes.
    target.sex = -1;
    target.basis = info_.basis;
    target.subjectType = info_.subjectType;
    target.ageInYears = info_.ageInYears;
    target.weightIsValue = info_.weightIsValue;
    target.heightIsValue = info_.heightIsValue;
    target.ageMonths = info_.ageMonths;
    // The number not in use is not copied, so the target keeps its former one, even if the form's
    // copy was edited in between.
    if (info_.weightIsValue)
        target.weight = info_.weight;
    else
        target.weightPercentile = info_.weightPercentile;
    if (info_.heightIsValue)
        target.height = info_.height;
    else
        target.heightPercentile = info_.heightPercentile;
}

bool sameGebodInputs(const HuInfo& a, const HuInfo& b)
{
    // Compares the bytes, not the numbers: a NaN equals an identical NaN, while 0.0 and -0.0 count
    // as different. The age unit, the name and the location are left out, as they do not alter the
    // generated body.
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return same(a.weightPercentile, b.weightPercentile) && same(a.weight, b.weight) &&
           same(a.heightPercentile, b.heightPercentile) && same(a.height, b.height) &&
           a.subjectType == b.subjectType && a.basis == b.basis && a.weightIsValue == b.weightIsValue &&
           a.heightIsValue == b.heightIsValue && same(a.ageMonths, b.ageMonths);
}

// ---- The database classes

namespace {

// Each class has bits of its own, so the choices can be joined into one mask: a male adult of
// weight 50 is 1 + 4 + 256 = 261. The codes in the record are derived from the order of these
// bits.
const HumanClassItem kSexItems[] = {{"Male", 1}, {"Female", 2}};
const HumanClassItem kAgeItems[] = {{"Adult", 4}, {"12 Year", 8}, {"9 Year", 16}, {"6 Year", 32}, {"3 Year", 64}};
const HumanClassItem kWeightItems[] = {{"2.5", 128}, {"50", 256}, {"97.5", 512}};
const HumanClassItem kHeightItems[] = {{"2.5", 1024}, {"5", 2048}, {"50", 4096}, {"95", 8192}, {"97.5", 16384}};

// Keeps the table's order but drops what is not available, so positions shift: without "2.5", the
// weight "50" is item 0. Choices are therefore matched by their bits, not by position.
template <size_t N>
std::vector<HumanClassItem> offered(const HumanClassItem (&all)[N], int32_t available)
{
    std::vector<HumanClassItem> items;
    for (const HumanClassItem& item : all)
        if (available & item.bits)
            items.push_back(item);
    return items;
}

// The percentile bits of one group (128..512 weight, 1024..16384 height) of the humans holding
// every bit of the mask.
int32_t percentileBits(const VdbCatalog* catalog, int32_t mask, int32_t group)
{
    // Without a catalogue this is still reached when select clears the age; 0 then leaves both
    // lists empty.
    if (!catalog)
        return 0;
    return (group == kHumanWeightBits ? catalog->availableWeightPercentiles(mask)
                                      : catalog->availableHeightPercentiles(mask)) & group;
}

int indexOfBits(const std::vector<HumanClassItem>& items, int32_t bits)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].bits == bits)
            return static_cast<int>(i);
    return -1;
}

// The record's code of each class as the catalogue's bit.
int32_t sexBits(int32_t sex) { return sex == 0 ? 1 : 2; }
// Code 2 gives 4 << 2 = 16, the "9 Year" item. Code 4 and anything out of range give 64.
int32_t ageBits(int32_t age) { return age >= 0 && age <= 3 ? 4 << age : 64; }
int32_t weightBits(int32_t c) { return c == 0 ? 128 : c == 1 ? 256 : 512; }
int32_t heightBits(int32_t c) { return c >= 0 && c <= 3 ? 1024 << c : 16384; }

// Counts the doublings from the class's first bit: 16 counted from 4 passes 4 and 8 and gives 2.
// The argument must be a single bit of that class.
int32_t codeOfBits(int32_t bits, int32_t first)
{
    int32_t code = 0;
    for (int32_t b = first; b < bits; b <<= 1)
        ++code;
    return code;
}

}  // namespace

HumanClassRules::HumanClassRules(const HuInfo& info, const VdbCatalog* catalog) : catalog_(catalog)
{
    name_ = boundedText(info.name, sizeof info.name);
    // Without a catalogue the lists stay empty and only the name is taken over.
    if (!catalog_)
        return;
    items_[0] = offered(kSexItems, catalog_->availableSexes());
    selected_[0] = indexOfBits(items_[0], sexBits(info.sex));
    // The sex must be selected before this call, since selectionBits passes it on as the mask.
    // Lists not yet filled are empty and add no bits.
    items_[1] = offered(kAgeItems, catalog_->availableAgeClasses(selectionBits()));
    selected_[1] = indexOfBits(items_[1], ageBits(info.ageClass));
    fillPercentiles(false, &info);
}

void HumanClassRules::fillPercentiles(bool adultDefaults, const HuInfo* stored)
{
    // Any old percentile choice must be cleared before this, or its bits would narrow the new
    // lists; select does so.
    const int32_t weightMask = selectionBits();
    items_[2] = offered(kWeightItems, percentileBits(catalog_, weightMask, kHumanWeightBits));
    if (stored) {
        // The stored class by its own item; none when the databases lack it (the code then stays).
        selected_[2] = indexOfBits(items_[2], weightBits(stored->weightClass));
    } else {
        const int n = static_cast<int>(items_[2].size());
        // With the full list an adult gets item 1, weight "50"; a child, or an adult with one
        // item, gets the last. For the height below, item 2 is likewise "50".
        selected_[2] = n == 0 ? -1 : (adultDefaults && n > 1 ? 1 : n - 1);
    }
    // At the start the height follows the weight chosen; after an age change both lists are
    // those of the sex and the age.
    const int32_t heightMask = stored ? selectionBits() : weightMask;
    items_[3] = offered(kHeightItems, percentileBits(catalog_, heightMask, kHumanHeightBits));
    if (stored) {
        selected_[3] = indexOfBits(items_[3], heightBits(stored->heightClass));
    } else {
        const int n = static_cast<int>(items_[3].size());
        selected_[3] = n == 0 ? -1 : (adultDefaults && n > 2 ? 2 : n - 1);
    }
}

std::string HumanClassRules::shownText(HumanClass c) const
{
    const int i = selected(c);
    const auto& list = items(c);
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].text : std::string();
}

// A class without a selection adds empty text, so the name then has a gap, as in "Male Adult Wt%
// 50 Ht% ".
std::string HumanClassRules::automaticName() const
{
    return shownText(HumanClass::Sex) + " " + shownText(HumanClass::Age) + " Wt% " + shownText(HumanClass::Weight) +
           " Ht% " + shownText(HumanClass::Height);
}

int32_t HumanClassRules::selectionBits() const
{
    int32_t bits = 0;
    // The upper bound matters while lists are being replaced: an index past the end of a shorter
    // list adds nothing.
    for (int c = 0; c < 4; ++c)
        if (selected_[c] >= 0 && selected_[c] < static_cast<int>(items_[c].size()))
            bits |= items_[c][selected_[c]].bits;
    return bits;
}

void HumanClassRules::select(HumanClass c, int index)
{
    const int k = static_cast<int>(c);
    if (index < -1 || index >= static_cast<int>(items_[k].size()))
        return;
    // Must be found out before the selection changes. A name that still equals the generated one
    // follows the new choice; one the user typed is kept.
    const bool automatic = name_ == automaticName();
    selected_[k] = index;
    if (c == HumanClass::Age) {
        // The percentiles offered for the new age (and the sex), with their usual choice.
        selected_[2] = selected_[3] = -1;
        const bool adultAge = index >= 0 && items_[1][index].bits == 4;
        fillPercentiles(adultAge, nullptr);
    }
    if (automatic)
        name_ = automaticName();
}

void HumanClassRules::storeInto(HuInfo& target, int32_t location) const
{
    // A class without a selection leaves the target's code as it was, so a stored class the
    // databases lack is not lost by saving. For example, "6 Year" has bit 32 and is stored as age
    // class 3.
    target.location = location;
    if (selected_[0] >= 0)
        target.sex = items_[0][selected_[0]].bits == 1 ? 0 : 1;
    if (selected_[1] >= 0)
        target.ageClass = codeOfBits(items_[1][selected_[1]].bits, 4);
    if (selected_[2] >= 0)
        target.weightClass = codeOfBits(items_[2][selected_[2]].bits, 128);
    if (selected_[3] >= 0)
        target.heightClass = codeOfBits(items_[3][selected_[3]].bits, 1024);
    copyBoundedText(target.name, sizeof target.name, name_);
}
