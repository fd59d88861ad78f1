// The rules of the body-data form and of the database classes, without a display.
#include "editors/human/GebodModel.h"
#include "editors/human/HumanInfoRules.h"
#include "foundation/FixedText.h"
#include "model/HumanManager.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/tests/TestLanguageTable.h"
#include "foundation/Resources.h"
#include "model/HumanNode.h"
#include "model/VdbCatalog.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Group = GebodGroup;

// Only the subject and the basis are set; the other fields keep the defaults of HuInfo, so a test
// that depends on a flag, an age or a weight has to set it itself. Across these tests subject 0 is
// the child, 1 the woman and 2 the man.
HuInfo infoOf(int32_t subject, int32_t basis)
{
    HuInfo info;
    info.subjectType = subject;
    info.basis = basis;
    return info;
}

// Keeps the order of the list, so a comparison with the result checks the order of the choices as
// well as which ones are offered.
std::vector<int32_t> basisData(const GebodFormRules& form)
{
    std::vector<int32_t> data;
    for (const auto& item : form.basisItems())
        data.push_back(item.basis);
    return data;
}

TEST(GebodFormRules, SubjectChangesForceTheirChoices)
{
    // One row holds the stored subject and basis, the subject then chosen, and the form expected
    // afterwards. The four flags at the end are the enabled state of the three groups and of the
    // percentile choice.
    struct Case {
        const char* what;
        int32_t subject, basis, choose;
        GebodFormRules::SubjectChange change;
        std::vector<int32_t> items;
        int32_t basisAfter;
        bool age, weight, height, percentile;
    };
    // The basis code survives a change of subject when the new list still has it. A child by
    // height (basis 2) stays at 2 as an adult, though its place in the list moves from 2 to 1. A
    // child by age (basis 0) finds no such item in {1, 2, 3} and falls to 3, weight and height
    // together.
    const Case cases[] = {
        {"adult to child offers the age basis", 2, 3, 0, GebodFormRules::SubjectChange::Changed, {0, 1, 2, 3}, 3,
         true, true, true, false},
        {"child by age to adult takes weight and height", 0, 0, 1, GebodFormRules::SubjectChange::Changed, {1, 2, 3},
         3, false, true, true, true},
        {"child by height to adult keeps the height", 0, 2, 2, GebodFormRules::SubjectChange::Changed, {1, 2, 3}, 2,
         false, false, true, true},
        {"the same subject changes nothing", 2, 1, 2, GebodFormRules::SubjectChange::Unchanged, {1, 2, 3}, 1, false,
         true, false, true},
        {"user-defined is refused", 2, 1, 3, GebodFormRules::SubjectChange::RefusedUserDefined, {1, 2, 3}, 1, false,
         true, false, true},
        {"user-defined is refused for a child", 0, 0, 3, GebodFormRules::SubjectChange::RefusedUserDefined,
         {0, 1, 2, 3}, 0, true, false, false, false},
    };
    for (const Case& c : cases) {
        HuInfo info = infoOf(c.subject, c.basis);
        // Both flags start as percentiles, so the rows that end on a child show that the form
        // itself turns them into values and does not merely pass on what was stored.
        info.weightIsValue = 0;
        info.heightIsValue = 0;
        GebodFormRules form(info, true);
        const int32_t subjectBefore = form.subject();
        EXPECT_EQ(form.selectSubject(c.choose), c.change) << c.what;
        // A refusal must leave the old subject in place. The expectations below run for refused
        // rows too, so they also prove that the list, the basis and the groups did not move.
        if (c.change == GebodFormRules::SubjectChange::RefusedUserDefined) {
            EXPECT_EQ(form.subject(), subjectBefore) << c.what;
        }
        EXPECT_EQ(basisData(form), c.items) << c.what;
        EXPECT_EQ(form.basis(), c.basisAfter) << c.what;
        // basisIndex is a position in the offered list, not a basis code; going through the list
        // proves that the two agree. For an adult with basis 2 the index is 1.
        EXPECT_EQ(form.basisItems()[form.basisIndex()].basis, c.basisAfter) << c.what;
        EXPECT_EQ(form.groupEnabled(Group::Age), c.age) << c.what;
        EXPECT_EQ(form.groupEnabled(Group::Weight), c.weight) << c.what;
        EXPECT_EQ(form.groupEnabled(Group::Height), c.height) << c.what;
        // The percentile choice needs its own group open: the row of the child by height expects
        // percentiles in general, but its weight group is closed, so weight must report false.
        EXPECT_EQ(form.percentileEnabled(Group::Weight), c.percentile && c.weight) << c.what;
        if (!form.adult()) {
            // A child's weight and height are values.
            EXPECT_TRUE(form.isValue(Group::Weight)) << c.what;
            EXPECT_TRUE(form.isValue(Group::Height)) << c.what;
        }
    }
}

TEST(GebodFormRules, AnAdultStoredWithTheAgeBasisOpensWithWeightAndHeight)
{
    // Basis 0 is not among an adult's choices {1, 2, 3}, so the form opens with 3, which is the
    // last item, index 2.
    GebodFormRules form(infoOf(2, 0), true);
    EXPECT_EQ(form.basis(), 3);
    EXPECT_EQ(form.basisIndex(), 2);
    EXPECT_EQ(form.groupsToCheck(), (std::vector<Group>{Group::Weight, Group::Height}));
}

TEST(GebodFormRules, BasisChoicesOpenTheirGroups)
{
    // The index counts within the subject's own list, so the same number means different things:
    // index 0 is age for a child but weight for an adult.
    struct Case {
        int32_t subject;
        int index;
        std::vector<Group> open;
    };
    const Case cases[] = {
        {0, 0, {Group::Age}},
        {0, 1, {Group::Weight}},
        {0, 2, {Group::Height}},
        {0, 3, {Group::Age, Group::Weight, Group::Height}},
        {1, 0, {Group::Weight}},
        {1, 1, {Group::Height}},
        {1, 2, {Group::Weight, Group::Height}},
    };
    for (const Case& c : cases) {
        // Each form starts with basis 3, where all the groups of its subject are open, so the rows
        // with a single group show that choosing a basis closes the others.
        GebodFormRules form(infoOf(c.subject, 3), true);
        form.selectBasisIndex(c.index);
        EXPECT_EQ(form.groupsToCheck(), c.open) << c.subject << " " << c.index;
    }
    // Nothing opens for a human used by calculated events.
    GebodFormRules locked(infoOf(0, 3), false);
    // The second constructor argument decides this: the same child with basis 3 has three groups
    // to check in the last child row above, and none here.
    EXPECT_TRUE(locked.groupsToCheck().empty());
}

TEST(GebodFormRules, AChildTakesNoPercentiles)
{
    GebodFormRules form(infoOf(0, 3), true);
    // The request for percentiles is ignored for a child, without an error, so the entry in use
    // remains the one for values.
    form.setIsValue(Group::Weight, false);
    EXPECT_TRUE(form.isValue(Group::Weight));
    EXPECT_STREQ(form.activeEntry(Group::Weight), "HumanBasisChildWeight");
    EXPECT_STREQ(form.activeEntry(Group::Height), "HumanBasisChildHeight");
    // The child's groups are all checked against their value entries.
    EXPECT_EQ(form.groupsToCheck(), (std::vector<Group>{Group::Age, Group::Weight, Group::Height}));
    // The choice of years is taken, while the zeros that would ask for percentiles are overruled
    // for a child just as setIsValue was.
    form.applyChoices({1, 0, 0});
    EXPECT_TRUE(form.isValue(Group::Height));
    EXPECT_TRUE(form.ageInYears());
}

// A child's weight and stature are checked against a child's ranges, those of its age while
// the age is an input (the CDC charts' 1st to 99th percentiles); an adult's against the adults',
// which reach the heaviest and the tallest of the population.
TEST(GebodFormRules, EachSubjectIsCheckedAgainstTheRangesOfItsKindAndAge)
{
    testsupport::ShippedLanguage language;
    struct Case {
        const char* what;
        int32_t subject, basisIndex;
        float ageMonths;
        Group group;
        float typicalMin, typicalMax, validMin, validMax;
    };
    // At 24 months the usual weight ends at 36.2 when age is an input but at 239.9 when weight
    // stands alone, because the stored age then no longer counts. At 27 months the range 21.85 to
    // 37.55 lies above that of 24 months, so limits are worked out between the rows of the table.
    // The valid limits do not follow the age: 20 to 345 in every child weight row.
    const Case cases[] = {
        {"two years, all inputs: weight", 0, 3, 24, Group::Weight, 21.1f, 36.2f, 20, 345},
        {"two years, all inputs: stature", 0, 3, 24, Group::Height, 30.3f, 37.2f, 30, 77},
        {"six years, all inputs: weight", 0, 3, 72, Group::Weight, 33.5f, 71.0f, 20, 345},
        {"between two rows", 0, 3, 27, Group::Weight, 21.85f, 37.55f, 20, 345},
        {"weight alone: every age's", 0, 1, 24, Group::Weight, 21.1f, 239.9f, 20, 345},
        {"stature alone: every age's", 0, 2, 24, Group::Height, 30.3f, 75.8f, 30, 77},
        {"a woman's weight", 1, 2, 24, Group::Weight, 93.0f, 261.5f, 70, 565},
        {"a man's stature", 2, 2, 24, Group::Height, 58.2f, 75.4f, 51, 79},
    };
    for (const Case& c : cases) {
        HuInfo info = infoOf(c.subject, 3);
        info.ageMonths = c.ageMonths;
        GebodFormRules form(info, true);
        // The basis has to be chosen before the entry is checked, since it decides whether the age
        // narrows the range.
        form.selectBasisIndex(c.basisIndex);
        // A scratch entry that starts without limits; checkEntry writes the range it chose into
        // limits[0].
        ResourceNode checked(ResourceKind::Numeric, std::string(), nullptr);
        ASSERT_TRUE(form.checkEntry(c.group, checked)) << c.what;
        // The usual limits are given to one decimal, so the tolerance leaves room for a rounding
        // of 0.05. The valid limits are whole numbers and are compared without such room.
        EXPECT_NEAR(checked.limits[0].typicalMin, c.typicalMin, 0.06) << c.what;
        EXPECT_NEAR(checked.limits[0].typicalMax, c.typicalMax, 0.06) << c.what;
        EXPECT_FLOAT_EQ(checked.limits[0].validMin, c.validMin) << c.what;
        EXPECT_FLOAT_EQ(checked.limits[0].validMax, c.validMax) << c.what;
    }
    // The six-year-old of the shipped database (45.5 in, 47 lb) is usual for six; a man of
    // 6 ft 5 in and 300 lb may be made, with a warning.
    HuInfo six = infoOf(0, 3);
    six.ageMonths = 72;
    // One node serves all the checks below and each call replaces its limits, so the expectations
    // must directly follow the call they belong to.
    ResourceNode checked(ResourceKind::Numeric, std::string(), nullptr);
    GebodFormRules child(six, true);
    ASSERT_TRUE(child.checkEntry(Group::Weight, checked));
    EXPECT_LT(checked.limits[0].typicalMin, 47);
    EXPECT_GT(checked.limits[0].typicalMax, 47);
    ASSERT_TRUE(child.checkEntry(Group::Height, checked));
    EXPECT_LT(checked.limits[0].typicalMin, 45.5);
    EXPECT_GT(checked.limits[0].typicalMax, 45.5);
    GebodFormRules man(infoOf(2, 3), true);
    ASSERT_TRUE(man.checkEntry(Group::Weight, checked));
    EXPECT_LT(300, checked.limits[0].validMax);
    EXPECT_GT(300, checked.limits[0].typicalMax);
    ASSERT_TRUE(man.checkEntry(Group::Height, checked));
    // 6 ft 5 in is 77 in, between the usual maximum of 75.4 and the valid maximum of 79: outside
    // the usual range but still accepted.
    EXPECT_LT(77, checked.limits[0].validMax);
    EXPECT_GT(77, checked.limits[0].typicalMax);
}

TEST(GebodFormRules, AgeInYearsReachesTheModelInMonthsAndIsKept)
{
    GebodFormRules form(infoOf(0, 0), true);
    // The unit must be set before the value, because setShownValue reads its number in the unit
    // shown. Here 2.5 years become 2.5 * 12 = 30 months; with months shown, 2.5 would be taken as
    // months.
    form.setAgeInYears(true);
    EXPECT_STREQ(form.activeEntry(Group::Age), "HumanBasisAgeYears");
    form.setShownValue(Group::Age, 2.5);
    GebodModel model;
    form.fillModel(model);
    EXPECT_DOUBLE_EQ(model.ageMonths, 30.0);
    HuInfo stored;
    form.storeInto(stored, "Child", 9);
    EXPECT_EQ(stored.ageInYears, 1);
    EXPECT_FLOAT_EQ(stored.ageMonths, 30.0f);
    // A child is stored without a sex, as -1, while the class codes use 0 for male and 1 for
    // female.
    EXPECT_EQ(stored.sex, -1);
    EXPECT_EQ(stored.location, 9);
    // Reopened with the stored record: years again, 2.5 shown.
    GebodFormRules again(stored, true);
    EXPECT_TRUE(again.ageInYears());
    EXPECT_DOUBLE_EQ(again.shownValue(Group::Age), 2.5);
    // Changing the unit converts only what is shown; the age held is the same 30 months.
    again.setAgeInYears(false);
    EXPECT_DOUBLE_EQ(again.shownValue(Group::Age), 30.0);
}

TEST(GebodFormRules, WeightAndHeightGoInWithTheirConversionAndOnlyTheEnteredOneIsKept)
{
    // Heights shown in millimetres.
    TestLanguageTable table("Numeric\tHumanBasisHeightUnits\tfloat\tUNIT_LENGTH\tin\t58.2\t75.4\t31\t75.4\t10.1f\n"
                            "\t\"Standing height\"\n"
                            "Numeric\tHumanBasisHeightPctile\tfloat\tUNIT_NONE\t*\t1\t99\t0.1\t99.9\t10.1f\n"
                            "\t\"Standing height\"\n"
                            "Convert\tin\tmm\t25.4\n",
                            "UNIT_NONE\nUNIT_LENGTH\tmm\nUNIT_ANGLE\tdeg\n");
    (void)table;
    // All four numbers differ, so a value mistaken for a percentile, or weight for height, shows
    // up in the expectations.
    HuInfo info = infoOf(2, 3);
    info.weight = 180;
    info.height = 70;
    info.weightPercentile = 40;
    info.heightPercentile = 60;
    GebodFormRules form(info, true);
    // The record holds inches and the form shows the user's unit: 70 * 25.4 = 1778. On the way
    // back 1803.4 / 25.4 = 71, which is what the working record must hold.
    EXPECT_NEAR(form.shownValue(Group::Height), 1778, 1e-2);
    form.setShownValue(Group::Height, 1803.4);
    EXPECT_NEAR(form.working().height, 71, 1e-4);
    // Value and percentile are kept apart, so the switch brings up the stored percentile 60, and
    // the 95 entered next does not touch the height. A percentile has no unit and is shown
    // unconverted.
    form.setIsValue(Group::Height, false);
    EXPECT_NEAR(form.shownValue(Group::Height), 60, 1e-4);
    form.setShownValue(Group::Height, 95);
    GebodModel model;
    form.fillModel(model);
    EXPECT_EQ(model.heightIsValue, 0);
    EXPECT_DOUBLE_EQ(model.heightPercentile, 95);
    EXPECT_DOUBLE_EQ(model.weight, 180);
    // Starts as a copy of the original record, so a height of 70 afterwards proves that storeInto
    // left out the 71 typed before the switch to percentiles.
    HuInfo stored = info;
    form.storeInto(stored, "Tall", 0);
    EXPECT_FLOAT_EQ(stored.heightPercentile, 95);
    EXPECT_FLOAT_EQ(stored.height, 70);  // the value not entered stays as it was
    EXPECT_FLOAT_EQ(stored.weight, 180);
    EXPECT_STREQ(stored.name, "Tall");
}

TEST(HumanNameCheck, LengthAndOtherHumansNames)
{
    HumanManager humans;
    auto* first = new HumanNode(true, true);
    copyBoundedText(first->info.name, sizeof first->info.name, "Driver");
    // The number returned by addNode tells checkHumanName which human is being edited, so that its
    // present name does not count as taken.
    const int32_t own = humans.addNode(first);
    auto* second = new HumanNode(true, true);
    copyBoundedText(second->info.name, sizeof second->info.name, "Passenger");
    humans.addNode(second);
    struct Case {
        std::string name;
        HumanNameProblem problem;
    };
    // Thirty characters are the longest name accepted and the thirty-first is too many. A name of
    // blanks is reported as taken, although neither human here bears it.
    const Case cases[] = {
        {std::string(30, 'a'), HumanNameProblem::None},
        {std::string(31, 'a'), HumanNameProblem::TooLong},
        {"Passenger", HumanNameProblem::Taken},
        {"Driver", HumanNameProblem::None},  // the human's own name
        {"   ", HumanNameProblem::Taken},
        {"Pedestrian", HumanNameProblem::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkHumanName(c.name, &humans, own), c.problem) << c.name;
}

TEST(GebodMessages, EachResultCodeHasItsKey)
{
    // The codes for numbers, percentile, profile and subject share the general message; the others
    // have a key of their own.
    const std::pair<int32_t, const char*> cases[] = {
        {kGebodFileOpen, "ErGebodFileOpen"},
        {kGebodEndOfFile, "ErGebodFileReadEOF"},
        {kGebodLineLength, "ErGebodFileReadLineLength"},
        {kGebodKeyword, "ErGebodFileReadBadKeyword"},
        {kGebodTab, "ErGebodFileReadTabFound"},
        {kGebodNumbers, "ErGebodGeneralError"},
        {kGebodPercentile, "ErGebodGeneralError"},
        {kGebodProfile, "ErGebodGeneralError"},
        {kGebodSubject, "ErGebodGeneralError"},
        {kGebodTooManyJoints, "ErGebodTooManyJoints"},
    };
    for (const auto& [code, key] : cases)
        EXPECT_STREQ(gebodMessageKey(code), key) << code;
    // Code 0 has no message and gives a null pointer, so a caller must test the result before
    // using it as text.
    EXPECT_EQ(gebodMessageKey(0), nullptr);
}

TEST(GebodChoices, KeptInTheProfile)
{
    TempDir dir;
    const std::string profile = dir.file("QEL.ini");
    // Nothing has been written to the temporary folder yet, so this shows that a missing profile
    // gives the default choices.
    EXPECT_EQ(readGebodChoices(profile), GebodChoices());
    ASSERT_TRUE(writeGebodChoices(profile, {1, 0, 1}));
    EXPECT_EQ(readGebodChoices(profile), (GebodChoices{1, 0, 1}));
    EXPECT_FALSE(writeGebodChoices("", {1, 0, 1}));
}

TEST(HumanLocations, TenItemsInRecordOrder)
{
    const std::vector<std::string> items = humanLocationItems();
    ASSERT_EQ(items.size(), 10u);
    // Without a language table every key stands for itself.
    EXPECT_EQ(items[0], "Front, Right");
    // With three seats to a row, item 4 is row 1, seat 1 (1 * 3 + 1). The first, middle and last
    // seats are checked, then the pedestrian, who follows them as item 9.
    EXPECT_EQ(items[4], "Rear, Center");
    EXPECT_EQ(items[8], "Back, Left");
    EXPECT_EQ(items[9], "HumanPedestrian");
}

// A catalogue of database humans with the given key bits.
VdbCatalog catalogOf(const std::vector<int32_t>& keys)
{
    // One summary for each key, with nothing but its key bits set, because the class lists are
    // built from those bits.
    VdbSet set;
    for (int32_t key : keys) {
        VdbHumanSummary summary;
        summary.keyBits = key;
        set.humans.push_back(summary);
    }
    VdbCatalog catalog;
    catalog.merge(set, false);
    return catalog;
}

// A key joins one bit for each class, and the bit is the first of its class shifted by the code in
// the record. Six years is code 3, 4 << 3 = 32; weight 50 is code 1, 128 << 1 = 256; height 95 is
// code 3, 1024 << 3 = 8192.
constexpr int32_t kMale = 1, kFemale = 2, kAdult = 4, kSix = 32, kW50 = 256, kW25 = 128, kW975 = 512;
constexpr int32_t kH5 = 2048, kH50 = 4096, kH95 = 8192, kH25 = 1024, kH975 = 16384;

std::vector<std::string> texts(const std::vector<HumanClassItem>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(item.text);
    return out;
}

TEST(HumanClassRules, OnlyWhatTheDatabasesHoldIsOffered)
{
    VdbCatalog females = catalogOf({kFemale | kAdult | kW50 | kH50, kFemale | kSix | kW25 | kH25});
    HuInfo info;
    info.sex = 0;
    HumanClassRules rules(info, &females);
    EXPECT_EQ(texts(rules.items(HumanClass::Sex)), std::vector<std::string>{"Female"});
    // The stored male is not there: nothing chosen, and OK keeps the code unless one is chosen.
    EXPECT_EQ(rules.selected(HumanClass::Sex), -1);
    // The argument is a place in the offered list, not a code: item 0 is Female here, and it is
    // stored as sex 1.
    rules.select(HumanClass::Sex, 0);
    HuInfo stored = info;
    rules.storeInto(stored, 3);
    EXPECT_EQ(stored.sex, 1);
    EXPECT_EQ(stored.location, 3);

    // Each list is narrowed by the choices before it, in the order sex, age, weight, height. The
    // female adult adds Female to the sexes, but her percentiles must not appear in the lists of
    // the male.
    VdbCatalog mixed = catalogOf({kMale | kAdult | kW50 | kH95, kMale | kSix | kW975 | kH5, kFemale | kAdult | kW25 | kH25});
    HuInfo male;
    male.sex = 0;
    male.ageClass = 0;
    male.weightClass = 1;
    male.heightClass = 3;
    HumanClassRules maleRules(male, &mixed);
    EXPECT_EQ(texts(maleRules.items(HumanClass::Sex)), (std::vector<std::string>{"Male", "Female"}));
    EXPECT_EQ(texts(maleRules.items(HumanClass::Age)), (std::vector<std::string>{"Adult", "6 Year"}));
    EXPECT_EQ(texts(maleRules.items(HumanClass::Weight)), std::vector<std::string>{"50"});
    EXPECT_EQ(texts(maleRules.items(HumanClass::Height)), std::vector<std::string>{"95"});
    // The bits of the four choices joined, 1 + 4 + 256 + 8192 = 8453, are the key of the first
    // human in the catalogue.
    EXPECT_EQ(maleRules.selectionBits(), kMale | kAdult | kW50 | kH95);
    // A six-year-old: its own percentiles, the last of each list.
    maleRules.select(HumanClass::Age, 1);
    EXPECT_EQ(texts(maleRules.items(HumanClass::Weight)), std::vector<std::string>{"97.5"});
    EXPECT_EQ(texts(maleRules.items(HumanClass::Height)), std::vector<std::string>{"5"});
    // The copy still has the adult's codes 0, 1 and 3, so the 3, 2 and 1 expected below can only
    // come from the new choices.
    HuInfo six = male;
    maleRules.storeInto(six, 2);
    EXPECT_EQ(six.ageClass, 3);
    EXPECT_EQ(six.weightClass, 2);
    EXPECT_EQ(six.heightClass, 1);
}

TEST(HumanClassRules, AdultAgeChoosesTheFiftiethPercentiles)
{
    // Three weights and five heights are offered for the adult, with 50 at neither end of its
    // list, so taking simply the first or the last item would fail.
    std::vector<int32_t> keys;
    for (int32_t w : {kW25, kW50, kW975})
        for (int32_t h : {kH25, kH5, kH50, kH95, kH975})
            keys.push_back(kMale | kAdult | w | h);
    // The record starts as a six-year-old, so the catalogue needs one for the stored age to be
    // found before the change to adult.
    keys.push_back(kMale | kSix | kW50 | kH50);
    VdbCatalog catalog = catalogOf(keys);
    HuInfo info;
    info.sex = 0;
    info.ageClass = 3;
    HumanClassRules rules(info, &catalog);
    rules.select(HumanClass::Age, 0);
    EXPECT_EQ(rules.items(HumanClass::Weight)[rules.selected(HumanClass::Weight)].text, "50");
    EXPECT_EQ(rules.items(HumanClass::Height)[rules.selected(HumanClass::Height)].text, "50");
}

TEST(HumanClassRules, AnAutomaticNameFollowsTheClassesATypedOneStays)
{
    std::vector<int32_t> keys;
    for (int32_t h : {kH50, kH95})
        keys.push_back(kMale | kAdult | kW50 | h);
    keys.push_back(kFemale | kAdult | kW50 | kH95);
    VdbCatalog catalog = catalogOf(keys);
    HuInfo info;
    info.sex = 0;
    info.ageClass = 0;
    info.weightClass = 1;
    info.heightClass = 3;
    // This is the very text automaticName builds from the codes 0, 0, 1 and 3, so the name counts
    // as automatic and the next choice of a height rewrites it.
    copyBoundedText(info.name, sizeof info.name, "Male Adult Wt% 50 Ht% 95");
    HumanClassRules rules(info, &catalog);
    EXPECT_EQ(rules.automaticName(), "Male Adult Wt% 50 Ht% 95");
    rules.select(HumanClass::Height, 0);
    EXPECT_EQ(rules.name(), "Male Adult Wt% 50 Ht% 50");
    rules.select(HumanClass::Sex, 1);
    EXPECT_EQ(rules.name(), "Female Adult Wt% 50 Ht% 50");

    // From here the name differs from the automatic one, so the choice of a sex below must leave
    // it alone, and storeInto must write it as typed.
    rules.setName("Witness");
    rules.select(HumanClass::Sex, 0);
    EXPECT_EQ(rules.name(), "Witness");
    HuInfo stored = info;
    rules.storeInto(stored, 0);
    EXPECT_STREQ(stored.name, "Witness");
}

TEST(HumanClassRules, NoCatalogueLeavesTheListsEmptyAndTheCodes)
{
    HuInfo info;
    info.ageClass = 2;
    HumanClassRules rules(info, nullptr);
    for (HumanClass c : {HumanClass::Sex, HumanClass::Age, HumanClass::Weight, HumanClass::Height})
        EXPECT_TRUE(rules.items(c).empty());
    // With nothing to choose from, storeInto keeps the age code 2 of the record, but it still
    // writes the location, which does not depend on the catalogue.
    HuInfo stored = info;
    rules.storeInto(stored, 5);
    EXPECT_EQ(stored.ageClass, 2);
    EXPECT_EQ(stored.location, 5);
}

}  // namespace
