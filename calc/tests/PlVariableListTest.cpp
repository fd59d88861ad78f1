/*
 * Exercises lists of output variables bound to the tracks of an event's objects: which variables
 * are accepted, how values are read and set by time, how names are built, and how lists are stored
 * and read back. The fixture makes one event with two vehicles and a human, whose set-up flags
 * decide what addVariable takes. The storage tests write or assemble bytes, read them into a fresh
 * list and, for the longer ones, compare it with a list built by single addVariable calls, so that
 * both paths must agree on elements and messages. A separate test checks the language table
 * entries behind the labels.
 */
#include "calc/PlVariableList.h"
#include "calc/tests/CalcTestSupport.h"
#include "model/VehicleNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// An event whose first vehicle records its kinematic and tire group and carries three steps.
class VariableListTest : public ::testing::Test {
protected:
    VariableListTest() : v1(addVehicle(event, kVehicle1)), v2(addVehicle(event, kVehicle2)), h1(addHuman(event, kHuman1))
    {
        // Place 9 is the one kinematic flag left off, which gives the tests a place inside the
        // group that must be refused.
        for (int i = 0; i < ve_out::kKinematic; ++i)
            v1.outputSetup.kinematic[i] = i == 9 ? 0 : 1;
        std::fill(std::begin(v1.outputSetup.tires), std::end(v1.outputSetup.tires), 1);
        // The second number is the value of kinematic place 0, which the interpolation test reads
        // back as 2, 4 and 9.
        v1.outputTrack.append(vehicleStep(0.0f, 2.0f));
        v1.outputTrack.append(vehicleStep(1.0f, 4.0f));
        v1.outputTrack.append(vehicleStep(1.0f, 9.0f));  // two steps at one time
        h1.outputSetup.kinematic[5] = 1;
        h1.outputSetup.joint[5] = 1;
    }

    // Members are built in the order declared: event has to exist before addVehicle and addHuman
    // fill it and hand back the references below.
    ShippedLanguage language;
    CalcNode event;
    CaVeDataNode& v1;
    CaVeDataNode& v2;
    CaHuDataNode& h1;
};

}  // namespace

TEST_F(VariableListTest, ValuesInterpolateBetweenStepsAndHoldAfterTheEnd)
{
    PlVariableList list;
    ASSERT_TRUE(list.addVariable(&event, &v1, {0, 0}));
    const PlVariableElement& x = list.at(0);
    EXPECT_TRUE(x.isVehicle);
    EXPECT_EQ(x.index, 0);
    struct Case {
        float t;
        float value;
    };
    // Between times 0 and 1 the value runs from 2 to 4, so 0.25 gives 2.5 and 0.5 gives 3. A time
    // before the first step takes the first value. At exactly 1 the earlier of the two steps there
    // counts and gives 4, while a time past the end takes the last step's 9.
    const Case cases[] = {{-1.0f, 2.0f}, {0.0f, 2.0f}, {0.5f, 3.0f}, {0.25f, 2.5f}, {1.0f, 4.0f}, {7.0f, 9.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(x.valueAt(c.t), c.value) << c.t;

    // The track is emptied after the element was bound to it. The element must survive that: with
    // no step left to read, its value is 0.
    PlVariableList empty;
    ASSERT_TRUE(empty.addVariable(&event, &v1, {0, 1}));
    v1.outputTrack.deleteAll();
    EXPECT_EQ(empty.at(0).valueAt(0.5f), 0.0f);
}

// Setting a value goes into a step that is already recorded, and neither call adds one. The two
// times fall on different steps, so each result can be checked on its own.
TEST_F(VariableListTest, SetValueWritesTheNearestStep)
{
    PlVariableList list;
    ASSERT_TRUE(list.addVariable(&event, &v1, {0, 3}));
    PlVariableElement& e = list.at(0);
    e.setValueAt(0.4f, 100.0f);  // nearer the first step
    e.setValueAt(0.5f, 200.0f);  // halfway: the later step
    EXPECT_EQ(v1.outputTrack.stepAt(0)->kinematic[3], 100.0f);
    EXPECT_EQ(v1.outputTrack.stepAt(1)->kinematic[3], 200.0f);
}

TEST_F(VariableListTest, OnlyRecordedVariablesAreAdded)
{
    PlVariableList list;
    EXPECT_FALSE(list.addVariable(&event, &v1, {0, 9}));   // its flag is 0
    EXPECT_FALSE(list.addVariable(&event, &v1, {0, 40}));  // no such variable
    // The fixture turns on only place 5 in the human's kinematic group, so place 4 is refused here
    // and place 5 is taken below. A human's kinematic identity has the place as its third number,
    // a vehicle's as its second.
    EXPECT_FALSE(list.addVariable(&event, &h1, {0, 0, 4}));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.addVariable(&event, &h1, {0, 0, 5}));
    EXPECT_FALSE(list.at(0).isVehicle);
    EXPECT_TRUE(list.at(0).added);
    // appendBound does not ask for the recording flag, so place 9 gets into the list although
    // addVariable refused it above.
    list.appendBound(&event, &v1, {0, 9});
    EXPECT_EQ(list.count(), 2);
    // Removal goes by event, object and identity together. Once the element is gone the same call
    // returns false, and removing by position from an empty list returns false as well.
    EXPECT_TRUE(list.removeVariable(&event, &v1, {0, 9}));
    EXPECT_FALSE(list.removeVariable(&event, &v1, {0, 9}));
    EXPECT_TRUE(list.removeAllOf(&event, &h1));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.removeAt(0));
}

TEST_F(VariableListTest, NamesJoinTheLevelTextsAndKeepTheLabelEntry)
{
    PlVariableList list;
    // Levels count from 0 in the identity and from 1 in the text, so axle 1 reads as Axle 2. The
    // full name joins the texts of all levels, while the place name stops before the variable
    // itself.
    ASSERT_TRUE(list.addVariable(&event, &v1, {4, 1, 0, 1, 6}));
    const PlVariableElement& e = list.at(0);
    EXPECT_EQ(*e.fullName, "Axle 2, Right, Inner Tire, Longitudinal tire force");
    EXPECT_EQ(*e.placeName, "Axle 2, Right, Inner Tire");
    ASSERT_TRUE(e.label);
    EXPECT_EQ(e.unitType, language.table.unitTypeIndex("UNIT_FORCE"));
    ASSERT_TRUE(e.displayFormat());
    EXPECT_EQ(*e.displayFormat(), "10.1f");

    // With noNames set a variable is still accepted, but its full name is left without a value.
    list.noNames = 1;
    ASSERT_TRUE(list.addVariable(&event, &v1, {0, 5}));
    EXPECT_FALSE(list.at(1).fullName);
}

TEST_F(VariableListTest, ContactNamesCutEachPartToTenCharacters)
{
    // The first ten characters of this name are FrontBumpe, and those of the other vehicle's name
    // are Second car. Hood is shorter than ten and stays whole.
    std::strcpy(v1.getVehicleNode().contactSurfaces.surfaces[0].name, "FrontBumperLongName");
    std::strcpy(v2.getVehicleNode().contactSurfaces.surfaces[1].name, "Hood");
    std::strcpy(v2.getVehicleNode().info.name, "Second car of the case");
    ASSERT_TRUE(event.interactions.allocate(1));
    ContactInteraction& it = event.interactions.at(0);
    it.inUse = 1;
    it.id1 = kVehicle1;
    it.id2 = kVehicle2;
    // The contact sits in slot 3 and not in slot 0, so that an index built without looking for the
    // slot would come out wrong.
    it.contacts[3].inUse = 1;
    it.contacts[3].seg1 = 0;
    it.contacts[3].seg2 = 1;
    it.contacts[3].ell1 = 0;
    it.contacts[3].ell2 = 0;
    v1.outputSetup.resizeContacts(1);
    // Each contact owns 7 flags in a row, so slot 3 starts at 21 and its variable 4 has the flag
    // at 25.
    v1.outputSetup.contacts[(3 * 7) + 4] = 1;

    PlVariableList list;
    // No number in this identity is 3. The index 25 expected below can therefore only come from
    // matching the identity against the contacts of the event's interaction. The last number, 4,
    // is the variable within the contact.
    const VariableIdentity force{9, 0, 0, 0, 1, 1, 0, 4};
    ASSERT_TRUE(list.addVariable(&event, &v1, force));
    const PlVariableElement& e = list.at(0);
    EXPECT_EQ(e.index, 3 * 7 + 4);
    EXPECT_EQ(*e.placeName, "FrontBumpe,Second car,Hood");
    EXPECT_EQ(*e.fullName, "FrontBumpe,Second car,Hood,Contact force");
    EXPECT_TRUE(e.isFlagOne());
    // A contact the event does not hold has no index and is not recorded.
    EXPECT_FALSE(list.addVariable(&event, &v1, {9, 0, 2, 0, 1, 1, 0, 4}));
}

TEST_F(VariableListTest, StoredListsReadBackBoundToTheEventBeingRead)
{
    PlVariableList list;
    ASSERT_TRUE(list.addVariable(&event, &v1, {0, 0}));
    ASSERT_TRUE(list.addVariable(&event, &v1, {4, 0, 1, 0, 12}));
    ASSERT_TRUE(list.addVariable(&event, &h1, {1, 0, 5}));
    event.setId(0x4341007);
    // Writing needs no event, as the elements are already bound; reading takes one, because the
    // stored elements have to be bound again.
    std::vector<char> bytes = writeToMemory([&](CBinFile& f) { EXPECT_TRUE(list.ReadWrite(f, kTransferWrite, nullptr)); });

    // Another event with objects of the same ids: every element binds to it.
    CalcNode other;
    // The id differs from that of the event written, so binding to this one shows that the event
    // passed to ReadWrite decides, not the id in the stored bytes.
    other.setId(0x4341003);
    CaVeDataNode& o1 = addVehicle(other, kVehicle1);
    CaHuDataNode& oh = addHuman(other, kHuman1);
    // Reading checks the recording flags of the objects it binds to. Without these copies the new
    // objects would have no flags set and the elements would be refused.
    o1.outputSetup = v1.outputSetup;
    oh.outputSetup = h1.outputSetup;
    PlVariableList back;
    CBinFile file;
    file.openMemory(bytes);
    ASSERT_TRUE(back.ReadWrite(file, kTransferRead, &other));
    ASSERT_EQ(back.count(), 3);
    for (const PlVariableElement& e : back.elements())
        EXPECT_EQ(e.event, &other);
    EXPECT_EQ(back.at(0).object, &o1);
    EXPECT_EQ(back.at(2).object, &oh);
    EXPECT_EQ(back.at(1).identity, (VariableIdentity{4, 0, 1, 0, 12}));

    // Indices only: the identities, offered to the list for one object.
    std::vector<char> indices =
        writeToMemory([&](CBinFile& f) { EXPECT_TRUE(list.ReadWriteIndices(f, kTransferWrite, nullptr, nullptr)); });
    // This is 12 bytes of head and 16 for each identity, 60 in all. No event or object ids are
    // stored here, whereas an element of a full list takes 24 bytes with its two ids.
    EXPECT_EQ(indices.size(), 2u + 4 + 2 + 4 + 3 * 16);
    CBinFile skipFile;
    skipFile.openMemory(indices);
    // skip returns how many identities it passed and must stop exactly at the end of the list, so
    // that a caller can go on reading whatever follows.
    EXPECT_EQ(PlVariableList::skip(skipFile), 3);
    EXPECT_EQ(skipFile.bytesLeft(), 0);
    PlVariableList forV1;
    CBinFile indexFile;
    indexFile.openMemory(indices);
    ASSERT_TRUE(forV1.ReadWriteIndices(indexFile, kTransferRead, &other, &o1));
    EXPECT_EQ(forV1.count(), 2);  // the human's variable is not recorded by the vehicle's set-up

    // A wrong tag fails.
    std::vector<char> bad = bytes;
    bad[6] = 'X';
    CBinFile badFile;
    badFile.openMemory(bad);
    PlVariableList none;
    EXPECT_FALSE(none.ReadWrite(badFile, kTransferRead, &other));
}

// A long stored list (past the reader's blocks of elements) whose objects change from element
// to element, some of them absent from the event read and some variables not recorded: it reads
// back as the elements offered one by one to addVariable would.
TEST_F(VariableListTest, LongStoredListsReadAsElementsOfferedOneByOne)
{
    // No object with this id is ever added to the event, so elements that name it cannot be bound.
    const int32_t absent = kVehicle1 + 40;
    std::vector<std::pair<int32_t, VariableIdentity>> stored;
    for (int i = 0; i < 150; ++i) {
        const int32_t objects[] = {kVehicle1, kVehicle1, kVehicle1, kHuman1, kVehicle2, absent, kVehicle1};
        // Every third step jumps over an entry: i = 0, 1, 2 pick entries 0, 1, 2, then i = 3 picks
        // 4 and i = 6 picks 1. Runs of one object thus mix with single changes instead of
        // repeating every seven elements.
        const int32_t object = objects[(i / 3 + i) % 7];
        // Of the human's joint places 0 to 7 only 5 is recorded, and vehicle 1 lacks place 9, so
        // refused elements are scattered through the whole list.
        VariableIdentity identity = object == kHuman1 ? VariableIdentity{1, 0, int16_t(i % 8)}
                                                      : VariableIdentity{0, int16_t(i % 12)};
        stored.push_back({object, identity});
    }
    // The head of a stored list (version, tag) as an empty list writes it, without its count.
    PlVariableList empty;
    std::vector<char> bytes = writeToMemory([&](CBinFile& f) { EXPECT_TRUE(empty.ReadWrite(f, kTransferWrite, nullptr)); });
    // The count is the last 4 bytes an empty list writes. Cutting them off lets the real count and
    // hand-made elements follow the head.
    bytes.resize(bytes.size() - 4);
    auto append = [&](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
    };
    const int32_t count = int32_t(stored.size());
    append(&count, 4);
    for (const auto& [object, identity] : stored) {
        // The value is arbitrary, since elements are bound to the event given to ReadWrite. With
        // the object id and the identity it makes up the 24 bytes of one element.
        const int32_t eventId = 77;
        append(&eventId, 4);
        append(&object, 4);
        append(identity.v, 16);
    }

    PlVariableList expected;
    for (const auto& [object, identity] : stored) {
        CaDataNode* node = object == kVehicle1   ? static_cast<CaDataNode*>(&v1)
                           : object == kVehicle2 ? static_cast<CaDataNode*>(&v2)
                           : object == kHuman1   ? static_cast<CaDataNode*>(&h1)
                                                 : nullptr;
        if (node)
            expected.addVariable(&event, node, identity);
    }
    // Guards the test's own data: if too few elements were accepted, the comparison below would no
    // longer cover a long list.
    ASSERT_GT(expected.count(), 64);

    // Created only after the expected list is built, so the messages counted at the end come from
    // the read alone.
    MessageRecorder messages;
    PlVariableList back;
    CBinFile file;
    file.openMemory(bytes);
    ASSERT_TRUE(back.ReadWrite(file, kTransferRead, &event));
    EXPECT_EQ(file.bytesLeft(), 0);
    // A fatal check, because the loop below uses one index for both lists and must not run past
    // the shorter one.
    ASSERT_EQ(back.count(), expected.count());
    for (int i = 0; i < back.count(); ++i) {
        const PlVariableElement& got = back.at(i);
        const PlVariableElement& want = expected.at(i);
        EXPECT_TRUE(got == want) << i;
        EXPECT_EQ(got.index, want.index) << i;
        EXPECT_EQ(got.label, want.label) << i;
        EXPECT_EQ(got.fullName.value_or("-"), want.fullName.value_or("-")) << i;
        EXPECT_EQ(got.placeName.value_or("-"), want.placeName.value_or("-")) << i;
        EXPECT_EQ(got.isVehicle, want.isVehicle) << i;
        EXPECT_EQ(got.pedestrian, want.pedestrian) << i;
        EXPECT_EQ(got.vehicleGroup, want.vehicleGroup) << i;
        EXPECT_EQ(got.humanGroup, want.humanGroup) << i;
        EXPECT_EQ(got.unitType, want.unitType) << i;
        EXPECT_EQ(got.added, want.added) << i;
        // Comparing a value as well shows that the element is tied to the right track, not merely
        // that its descriptive fields match.
        EXPECT_EQ(got.valueAt(0.5f), want.valueAt(0.5f)) << i;
    }
    // Each element of the absent vehicle was reported, as one by one.
    const auto absentCount = std::count_if(stored.begin(), stored.end(), [&](const auto& e) { return e.first == absent; });
    EXPECT_EQ(int(messages.shown().size()), int(absentCount));

    // A count past the bytes there are fails before anything is read.
    std::vector<char> cut(bytes.begin(), bytes.end() - 24);
    CBinFile cutFile;
    cutFile.openMemory(cut);
    PlVariableList none;
    // The 24 bytes cut away are exactly one element, so the count says 150 while 149 are there.
    // The whole read must fail, and the list must stay empty rather than keep the 149.
    EXPECT_FALSE(none.ReadWrite(cutFile, kTransferRead, &event));
    EXPECT_EQ(none.count(), 0);
}

// The message about an object the event does not hold may open a dialog whose drawing binds
// variables of its own (a variable box): the read must not hold anything that binding waits for.
TEST_F(VariableListTest, AMessageWhileAListIsReadMayBindVariables)
{
    // Plays the part of such a dialog: while the read is waiting for an answer, show binds an
    // element of its own and only then records the message.
    class BindingRecorder : public MessageRecorder {
    public:
        explicit BindingRecorder(CalcNode& event, CaDataNode& object) : event_(event), object_(object) {}
        MsgAnswer show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& caption) override
        {
            // Place 1 differs from place 2 used by the stored elements, so the index noted here
            // cannot be one left over from the list being read.
            PlVariableElement element(&event_, &object_, {0, 1});
            element.bindToTrack(true);
            bound = element.index;
            return MessageRecorder::show(text, buttons, icon, caption);
        }
        // Stays at -1 if show is never called, which the final check would notice.
        int32_t bound = -1;

    private:
        CalcNode& event_;
        CaDataNode& object_;
    };
    const int32_t absent = kVehicle1 + 40;
    PlVariableList empty;
    std::vector<char> bytes = writeToMemory([&](CBinFile& f) { EXPECT_TRUE(empty.ReadWrite(f, kTransferWrite, nullptr)); });
    bytes.resize(bytes.size() - 4);
    auto append = [&](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
    };
    const int32_t count = 3;
    append(&count, 4);
    // The absent object stands between two present ones, so the message comes up when one element
    // has been read and another is still to be bound.
    for (int32_t object : {kVehicle1, absent, kVehicle1}) {
        const int32_t eventId = 77;
        const VariableIdentity identity {0, 2};
        append(&eventId, 4);
        append(&object, 4);
        append(identity.v, 16);
    }
    BindingRecorder messages(event, v1);
    PlVariableList back;
    CBinFile file;
    file.openMemory(bytes);
    ASSERT_TRUE(back.ReadWrite(file, kTransferRead, &event));
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(int(messages.shown().size()), 1);
    EXPECT_EQ(messages.bound, 1);
}

TEST_F(VariableListTest, OldLayoutStopsOfferingAfterTheFirstVariableNotAdded)
{
    // The old layout opens with the tag and a two-byte count, low byte first, here 3. The elements
    // follow directly, in the same 24-byte form as in the newer layout.
    std::vector<char> bytes = {'V', 'l', '\0', 3, 0};
    auto element = [&](int32_t objectId, VariableIdentity identity) {
        int32_t eventId = 5;
        const char* p = reinterpret_cast<const char*>(&eventId);
        bytes.insert(bytes.end(), p, p + 4);
        p = reinterpret_cast<const char*>(&objectId);
        bytes.insert(bytes.end(), p, p + 4);
        p = reinterpret_cast<const char*>(identity.v);
        bytes.insert(bytes.end(), p, p + 16);
    };
    element(kVehicle1, {0, 0});
    element(kVehicle1, {0, 9});  // not recorded
    element(kVehicle1, {0, 1});
    PlVariableList list;
    CBinFile file;
    file.openMemory(bytes);
    // The refused second element makes read return false and ends the offering: {0, 1} is
    // recorded, yet it is not added. Its bytes are still consumed, which leaves the file placed
    // after the list. ReadWrite differs in that it carries on past refused elements.
    EXPECT_FALSE(list.read(file, &event));
    EXPECT_EQ(file.bytesLeft(), 0);  // every element read
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0).identity, (VariableIdentity{0, 0}));
}

TEST(OutputVariableKeys, EveryVariableLabelIsANumberEntryWithUnitAndFormat)
{
    ShippedLanguage language;
    for (const std::string& label : allOutputVariableLabels()) {
        ResourceNode* entry = language.table.findNode(label);
        // Fatal, since the entry is dereferenced straight after.
        ASSERT_TRUE(entry) << label;
        EXPECT_TRUE(entry->kind == ResourceKind::Numeric || entry->kind == ResourceKind::Calc ||
                    entry->kind == ResourceKind::Column)
            << label;
        EXPECT_GE(entry->unitType, 0) << label;
        EXPECT_FALSE(entry->format.empty()) << label;
        EXPECT_FALSE(entry->text.empty()) << label;
    }
    // Places only name where a variable belongs, so the label's presence is checked and no unit or
    // format is asked for.
    for (const std::string& label : allOutputPlaceLabels())
        EXPECT_TRUE(language.table.hasLabel(label)) << label;
    // Quantities are what they say.
    struct Case {
        const char* label;
        const char* unit;
    };
    // The loop above shows only that some unit is set. These twelve samples, each of a different
    // unit type, pin down which one, so an angle entered as an angular velocity would be caught.
    const Case cases[] = {{"VehKinematicVTotal", "UNIT_VELOCITY"}, {"VehKinematicYaw", "UNIT_ANGLE"},
                          {"VehKinematicVYaw", "UNIT_ANGULAR_VELOCITY"}, {"VehKinematicAccLong", "UNIT_ACCELERATION"},
                          {"VehKinematicX", "UNIT_LENGTH"}, {"VehTireFLat", "UNIT_FORCE"},
                          {"VehWheelBrakeTq", "UNIT_TORQUE"}, {"VehWheelDrumTemp", "UNIT_TEMPERATURE"},
                          {"HumKinematicTransKE", "UNIT_ENERGY"}, {"HumBeltEllipsoidPress", "UNIT_PRESSURE"},
                          {"VehDrivetrainEngVel", "UNIT_ROTATIONAL_SPEED"}, {"VehTireFrictionFactor", "UNIT_FRICTION"}};
    for (const Case& c : cases)
        EXPECT_EQ(language.table.findNode(c.label)->unitType, language.table.unitTypeIndex(c.unit)) << c.label;
    for (int i = 0; i < MsgReport::kSectionCount; ++i)
        EXPECT_TRUE(language.table.hasLabel(MsgReport::sectionLabel(i))) << i;
}

namespace {

// Compares two lists position by position, including what binding worked out, such as index, label
// and names. A differing count ends only this helper, so the calling test goes on with its other
// checks.
void expectSameElements(const PlVariableList& got, const PlVariableList& want)
{
    ASSERT_EQ(got.count(), want.count());
    for (int i = 0; i < got.count(); ++i) {
        const PlVariableElement& a = got.at(i);
        const PlVariableElement& b = want.at(i);
        EXPECT_TRUE(a == b) << i;
        EXPECT_EQ(a.index, b.index) << i;
        EXPECT_EQ(a.label, b.label) << i;
        EXPECT_EQ(a.unitType, b.unitType) << i;
        // Needed beside the next check, where a missing name and a name that is just a dash would
        // look the same.
        EXPECT_EQ(a.fullName.has_value(), b.fullName.has_value()) << i;
        EXPECT_EQ(a.fullName.value_or("-"), b.fullName.value_or("-")) << i;
        EXPECT_EQ(a.placeName.has_value(), b.placeName.has_value()) << i;
        EXPECT_EQ(a.placeName.value_or("-"), b.placeName.value_or("-")) << i;
        EXPECT_EQ(a.isVehicle, b.isVehicle) << i;
        EXPECT_EQ(a.pedestrian, b.pedestrian) << i;
        EXPECT_EQ(a.vehicleGroup, b.vehicleGroup) << i;
        EXPECT_EQ(a.humanGroup, b.humanGroup) << i;
        EXPECT_EQ(a.added, b.added) << i;
    }
}

}  // namespace

// Reading binds a variable whose bound form is not known yet as addVariable does, and one whose
// form is known (found where the list read before had it, or looked up) from that form with
// the set-up's flag read at its place: every way gives the elements and the messages of the
// variables offered one by one (an absent object reported for each of its elements), from a
// file in memory or on the disk, whatever the order.
TEST_F(VariableListTest, KnownAndNewVariablesReadAsTheyAreOfferedOneByOne)
{
    // Vehicle 2 records places 3 and 4 but not 0, while vehicle 1 records 0. The same identity {0,
    // 0} is thus accepted for one and refused for the other, which shows a flag taken from the
    // wrong object's set-up.
    v2.outputSetup.kinematic[3] = 1;
    v2.outputSetup.kinematic[4] = 1;
    // The two elements of the absent vehicle are neighbours, so a read that reported an object
    // once per run instead of once per element would give too few messages.
    std::vector<std::pair<int32_t, VariableIdentity>> stored = {
        {kVehicle1, {0, 0}},          {kVehicle1, {0, 9}},  // not recorded
        {kVehicle1, {4, 0, 1, 0, 12}}, {kVehicle1, {9, 0, 0, 0, 1, 0, 0, 0}},  // a contact variable
        {kVehicle1, {13, 0}},                                                  // a group past the last
        {kVehicle1, {0, 40}},                                                  // a place past the group
        {kVehicle1, {-2, 1}},         {kVehicle2, {0, 3}},  {kVehicle2, {0, 0}},
        {kVehicle2, {0, 4}},          {kHuman1, {1, 0, 5}}, {kHuman1, {0, 0, 5}}, {kHuman1, {1, 0, 4}},
        {kHuman1, {2, 0, 1, 1, 0, 0, 0, 0}},  // a human contact variable
        {kHuman1, {7, 1}},            {kHuman1, {0, 3}},    {kVehicle1 + 40, {0, 0}},  // an absent vehicle
        {kVehicle1 + 40, {0, 1}},     {kVehicle1, {0, 1}}};
    // The bytes are put together by hand because a list filled through addVariable could not hold
    // the refused variables or those of an absent object.
    auto bytesOf = [&](const std::vector<std::pair<int32_t, VariableIdentity>>& elements) {
        PlVariableList empty;
        std::vector<char> bytes =
            writeToMemory([&](CBinFile& f) { EXPECT_TRUE(empty.ReadWrite(f, kTransferWrite, nullptr)); });
        bytes.resize(bytes.size() - 4);
        auto append = [&](const void* p, size_t n) {
            bytes.insert(bytes.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
        };
        const int32_t count = int32_t(elements.size());
        append(&count, 4);
        for (const auto& [object, identity] : elements) {
            const int32_t eventId = 77;
            append(&eventId, 4);
            append(&object, 4);
            append(identity.v, 16);
        }
        return bytes;
    };
    // Builds the reference result, the list and its message count, with one call per element. An
    // absent object has no node to offer, so the event's vehicles are asked for it directly, which
    // raises the message.
    auto offered = [&](const std::vector<std::pair<int32_t, VariableIdentity>>& elements, size_t& messages) {
        MessageRecorder recorder;
        PlVariableList list;
        for (const auto& [object, identity] : elements) {
            CaDataNode* node = object == kVehicle1   ? static_cast<CaDataNode*>(&v1)
                               : object == kVehicle2 ? static_cast<CaDataNode*>(&v2)
                               : object == kHuman1   ? static_cast<CaDataNode*>(&h1)
                                                     : nullptr;
            // An absent object is reported once per element, as the event is asked for it.
            if (!node)
                event.vehicleData.getNode(object, "absent");
            else
                list.addVariable(&event, node, identity);
        }
        messages = recorder.shown().size();
        return list;
    };
    // mkstemp replaces the X characters in place, so this has to be a writable array. Only the
    // unique name is wanted; the descriptor is closed and CBinFile opens the path itself.
    char path[] = "/tmp/veldra-varlist-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // Each call uses a new list and a new recorder, so nothing carries over between reads through
    // these objects. On disk, the writing file is closed before the same path is opened for
    // reading.
    auto read = [&](const std::vector<char>& bytes, bool onDisk, size_t& messages) {
        CBinFile file;
        if (onDisk) {
            CBinFile out;
            EXPECT_TRUE(out.open(path, CBinFile::modeCreate));
            out.writeChecked(bytes.data(), int32_t(bytes.size()));
            out.close();
            EXPECT_TRUE(file.open(path, CBinFile::modeRead));
        } else {
            file.openMemory(bytes);
        }
        MessageRecorder recorder;
        PlVariableList list;
        EXPECT_TRUE(list.ReadWrite(file, kTransferRead, &event));
        EXPECT_EQ(file.bytesLeft(), 0);
        messages = recorder.shown().size();
        return list;
    };

    // The first read meets forms not known yet (the language table is new to the test).
    size_t firstMessages = 0, againMessages = 0, diskMessages = 0, wantMessages = 0;
    const std::vector<char> bytes = bytesOf(stored);
    const PlVariableList first = read(bytes, false, firstMessages);
    const PlVariableList again = read(bytes, false, againMessages);
    const PlVariableList fromDisk = read(bytes, true, diskMessages);
    // Built after the three reads, so that these addVariable calls cannot prepare anything for the
    // first of them.
    const PlVariableList want = offered(stored, wantMessages);
    // Of the 19 stored elements these are accepted: {0, 0}, {4, 0, 1, 0, 12} and {0, 1} of vehicle
    // 1, {0, 3} and {0, 4} of vehicle 2, and the human's two at place 5.
    ASSERT_EQ(want.count(), 7);
    EXPECT_GT(wantMessages, 0u);
    expectSameElements(first, want);
    expectSameElements(again, want);
    expectSameElements(fromDisk, want);
    EXPECT_EQ(firstMessages, wantMessages);
    EXPECT_EQ(againMessages, wantMessages);
    EXPECT_EQ(diskMessages, wantMessages);

    // Other orders: the places the last list read had its variables at now hold others, and a
    // human's variables stand where a vehicle's stood with the same identity.
    std::vector<std::pair<int32_t, VariableIdentity>> turned(stored.rbegin(), stored.rend());
    // Elements of either vehicle go to the human and the human's go to vehicle 1, while the absent
    // id stays. Identities keep their numbers but now mean something else: {1, 0, 5}, a joint
    // variable before, is asked of a vehicle.
    std::vector<std::pair<int32_t, VariableIdentity>> swapped = stored;
    for (auto& element : swapped)
        if (element.first != kVehicle1 + 40)
            element.first = element.first == kHuman1 ? kVehicle1 : kHuman1;
    // The original order comes last, so it is read once more after the other two have changed what
    // the previous list held.
    for (const auto& other : {turned, swapped, stored}) {
        size_t gotMessages = 0, otherMessages = 0;
        const PlVariableList got = read(bytesOf(other), false, gotMessages);
        // The reference is built anew for each order, because swapping the objects also changes
        // which elements are accepted.
        expectSameElements(got, offered(other, otherMessages));
        EXPECT_EQ(gotMessages, otherMessages);
    }
    std::remove(path);
}
