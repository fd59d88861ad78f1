/*
 * Exercises the event node on its own, with no calculation method running. The tests fill an
 * event's header, info, records and output tracks by hand, or feed it raw message payloads, then
 * call one operation and compare the state it leaves. Where case objects or several events matter,
 * a TestCase supplies the case and its events; otherwise a bare CalcNode is enough. Many tests go
 * on from the state left by their earlier steps, so the order of statements inside a test matters
 * and inserting a step can change what later checks mean.
 */
#include "calc/CalcNode.h"
#include "calc/EventBodyMesh.h"
#include "foundation/AppServices.h"
#include "calc/tests/CalcTestSupport.h"
#include "model/records/SignalTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Overwrites four bytes at the given offset, in the machine's own byte order. The buffer is not
// grown, so the caller must have sized it to at least at + 4 bytes beforehand.
void appendI32(std::vector<char>& p, size_t at, int32_t v)
{
    std::memcpy(p.data() + at, &v, 4);
}

// Writes one unit: the head, its members in order, and a word of the entry's own. The caller must
// not pass more than kMaxMembers members, because the copy loop does not check.
void setEntry(CALC_HEADER& header, int entry, int32_t head, std::initializer_list<int32_t> members, int32_t word = 0)
{
    CalcObjectEntry& e = header.objectEntries[entry];
    e.headId = head;
    int i = 0;
    for (int32_t m : members)
        e.memberIds[i++] = m;
    // A shorter list is closed by a single -1 and padded with zeros: two members give slots 0 and
    // 1, -1 in slot 2 and 0 from there on. A list that fills all slots gets no -1.
    for (; i < CalcObjectEntry::kMaxMembers; ++i)
        e.memberIds[i] = i == int(members.size()) ? -1 : 0;
    e.entryWord = word;
    // The count only grows, to cover the highest entry written so far, so entries can be set in
    // any order and rewriting a low one does not hide the later ones.
    header.numObjectEntries = std::max(header.numObjectEntries, entry + 1);
}

}  // namespace

TEST(Event, MethodDefaultsByNamePrefix)
{
    struct Case {
        const char* method;
        int32_t mode1;
        float value0;
        int32_t switch2;
    };
    // Names match by their beginning: TALVEC4 and TALVEC share one row, so the digit has no
    // influence. The angles are in radians: 0.034906585 is 2 degrees and 0.17453292 is 10 degrees.
    // NOSUCH matches no row and shows what is left for an unknown method.
    const Case cases[] = {
        {"TALVEC4", 3, 0.034906585f, 0},  // only the TALVEC row
        {"TALVEC", 3, 0.034906585f, 0},
        {"MORDEX5", 5, 0.17453292f, 1},
        {"RAVLIN", 0, 0.0f, 1},
        {"HOLVAN", 0, 0.55f, 0},
        {"NOSUCH", 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        CalcNode event;
        std::strcpy(event.calcMethodName, c.method);
        // Cleared first so that the 1 expected below can only come from the call. It is expected
        // for the unknown name as well.
        event.info.methodOptions.optionsSet = 0;
        event.setCalcMethodDefaults();
        const CalcMethodOptions& o = event.info.methodOptions;
        EXPECT_EQ(o.optionsSet, 1) << c.method;
        EXPECT_EQ(o.modes[1], c.mode1) << c.method;
        EXPECT_FLOAT_EQ(o.values[0], c.value0) << c.method;
        EXPECT_EQ(o.switches[2], c.switch2) << c.method;
    }
    CalcNode talvec;
    std::strcpy(talvec.calcMethodName, "TALVEC4");
    talvec.setCalcMethodDefaults();
    EXPECT_FLOAT_EQ(talvec.info.methodOptions.values[8], kDefaultGravity);  // no case: the default gravity
    CalcNode ravlin;
    std::strcpy(ravlin.calcMethodName, "RAVLIN");
    ravlin.setCalcMethodDefaults();
    EXPECT_EQ(ravlin.info.torvexOptions.searchMode, 1);
    EXPECT_EQ(ravlin.info.torvexOptions.boxSize, 20.0f);
    EXPECT_EQ(ravlin.info.torvexOptions.param44, 2);
}

TEST(Event, UnitsGiveParentsAndChildren)
{
    CalcNode event;
    const int32_t head = kVehicle1, trailer = kVehicle2, dolly = 0x5645003;
    // Within a unit each object hangs on the one before it: the trailer's parent is the head, the
    // dolly's parent is the trailer and not the head. Children follow the same chain in the other
    // direction.
    setEntry(event.header, 0, head, {trailer, dolly});
    // The human heads a unit of its own, so its parent comes from the entry's word, here the
    // vehicle. The next entry has the word 0 and therefore no parent.
    setEntry(event.header, 1, kHuman1, {}, head);
    setEntry(event.header, 2, 0x4855002, {}, 0);
    // Nineteen members leave no slot for the closing -1, so the search for the last member's child
    // must stop at the end of the array by itself.
    std::vector<int32_t> full;
    for (int i = 0; i < 19; ++i)
        full.push_back(0x5645010 + i);
    CalcObjectEntry& unit = event.header.objectEntries[3];
    unit.headId = 0x5645009;
    std::copy(full.begin(), full.end(), unit.memberIds);
    // This entry was filled without setEntry, so the count has to be raised by hand or the unit
    // would not be looked at.
    event.header.numObjectEntries = 4;
    EXPECT_EQ(event.getParentObject(head), 0);
    EXPECT_EQ(event.getParentObject(trailer), head);
    EXPECT_EQ(event.getParentObject(dolly), trailer);
    EXPECT_EQ(event.getChildObject(head), trailer);
    EXPECT_EQ(event.getChildObject(dolly), 0);  // the -1 that ends the list
    EXPECT_EQ(event.getChildObject(full.back()), 0);  // the last member of a full unit
    EXPECT_EQ(event.getParentObject(kHuman1), head);
    EXPECT_EQ(event.getParentObject(0x4855002), 0);
    // The size counts the members without the head: trailer and dolly make 2.
    EXPECT_EQ(event.getUnitSize(head), 2);
    EXPECT_EQ(event.getObjectEntryIndex(kHuman1), 1);
    EXPECT_EQ(event.getCalcVehicleId(-1), 0);
    EXPECT_EQ(event.getCalcVehicleId(0), 0);
    EXPECT_EQ(event.getEndTime(), 0.0f);
    CaHuDataNode& h = addHuman(event, kHuman1);
    auto step = std::make_unique<CaHuOutputTrackNode>();
    step->time = 2.5f;
    h.outputTrack.append(std::move(step));
    EXPECT_EQ(event.getEndTime(), 2.5f);  // no vehicles: the first human's newest step
}

TEST(Event, RecalculationMarksAndSignalTimings)
{
    TestCase c;
    CalcNode* a = c.event;
    CalcNode* b = c.newEvent();
    a->info.numVehicles = 1;
    a->info.vehicleIds[0] = kVehicle1;
    b->info.numHumans = 1;
    b->info.humanIds[0] = kHuman1;
    c.events->markEventsUsingObjectDirty(kVehicle1, "DirtyVehicle");
    // Only events that list the object are marked. Event a lists the vehicle but not the human, so
    // it must still show the reason of the first call after this second one.
    c.events->markEventsUsingObjectDirty(kHuman1, "DirtyHuman");
    EXPECT_EQ(a->needsRecalc, 1);
    EXPECT_STREQ(a->dirtyReason, "DirtyVehicle");
    EXPECT_STREQ(b->dirtyReason, "DirtyHuman");
    a->clearDirty();
    EXPECT_EQ(a->needsRecalc, 0);
    EXPECT_STREQ(a->dirtyReason, "");

    TrafficSignalTable table;
    EXPECT_EQ(table.count(), 0);
    // Two entries with no counterpart in the empty table; the merge has to remove them.
    a->signals.resize(2);
    a->mergeEventSignals(table);
    EXPECT_TRUE(a->signals.empty());
    auto addSignal = [&table](int32_t id, const char* name) {
        table.addSignals(1);
        TrafficSignal& s = table.signal(table.count() - 1);
        s.id = id;
        std::strcpy(s.name, name);
    };
    addSignal(10, "north");
    addSignal(11, "south");
    a->mergeEventSignals(table);
    ASSERT_EQ(a->signals.size(), 2u);
    a->signals[1].startTime = 4.0f;
    TrafficSignalTable next;
    // Swapping with an empty table clears it while keeping the same object, which addSignal holds
    // by reference.
    std::swap(table, next);
    addSignal(11, "south renamed");
    addSignal(12, "east");
    // The merge goes by id, not by position. Signal 11 moves from index 1 to 0, takes the new name
    // and keeps its start time of 4; signal 10 is gone from the table and is dropped; signal 12 is
    // new and starts at 0.
    a->mergeEventSignals(table);
    ASSERT_EQ(a->signals.size(), 2u);
    EXPECT_EQ(a->signals[0].id, 11);
    EXPECT_STREQ(a->signals[0].name, "south renamed");
    EXPECT_EQ(a->signals[0].startTime, 4.0f);
    EXPECT_EQ(a->signals[1].id, 12);
    EXPECT_EQ(a->signals[1].startTime, 0.0f);
}

TEST(Event, ContactInteractionsCoverEveryPairInOrder)
{
    TestCase c;
    c.addCaseVehicle(kVehicle1, "Car");
    HumanNode* human = c.addCaseHuman(kHuman1);
    CaVeDataNode& v = addVehicle(*c.event, kVehicle1);
    v.takeCaseVehicle("test");
    setEntry(c.event->header, 0, kVehicle1, {});
    setEntry(c.event->header, 1, kHuman1, {});
    setEntry(c.event->header, 2, kVehicle2, {});  // no copy in the event: neither human nor vehicle
    // Three objects make 3 * 4 / 2 = 6 pairs, since each object is also paired with itself.
    ASSERT_TRUE(c.event->interactions.allocate(6));
    // A reference into the vehicle node the event works with, so later changes of the count and
    // ids take effect at the next rebuild. The human has no data in the event; its ellipsoids are
    // changed on the case's own node.
    VeContactSurfaces& surfaces = v.getVehicleNode().contactSurfaces;
    surfaces.count = 3;
    surfaces.surfaces[0].id = 0;
    surfaces.surfaces[1].id = 1;
    surfaces.surfaces[2].id = 0;
    // With a single ellipsoid on the whole body, the number of contacts equals the number of
    // surfaces accepted, which makes the surface rules below visible.
    for (int s = 0; s < 15; ++s)
        human->segments[size_t(s)].ellipsoids.count = s == 0 ? 1 : 0;
    c.event->initInteractions();
    // The pairs follow the entries: first with itself, first with second, first with third, then
    // second with itself and so on. A human paired with a vehicle is put first even when the
    // vehicle's entry comes earlier, as in pair 1.
    const std::pair<int32_t, int32_t> pairs[] = {{kVehicle1, kVehicle1}, {kHuman1, kVehicle1}, {kVehicle1, kVehicle2},
                                                 {kHuman1, kHuman1},     {kHuman1, kVehicle2}, {kVehicle2, kVehicle2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.event->interactions.at(i).id1, pairs[i].first) << i;
        EXPECT_EQ(c.event->interactions.at(i).id2, pairs[i].second) << i;
    }
    // An occupant touches the first surface only (the one with another id ends the walk).
    const ContactInteraction& it = c.event->interactions.at(1);
    EXPECT_EQ(it.inUse, 1);
    EXPECT_EQ(it.contacts[0].inUse, 1);
    EXPECT_EQ(it.contacts[0].seg2, 0);
    EXPECT_EQ(it.contacts[1].inUse, 0);
    // A pedestrian touches the surfaces with id 1 only.
    human->info.location = kHumanPedestrianLocation;
    // The rebuild must replace the former contacts: entry 0 changes from surface 0 to surface 1,
    // and nothing remains behind it.
    c.event->rebuildInteractions();
    EXPECT_EQ(c.event->interactions.at(1).contacts[0].seg2, 1);
    EXPECT_EQ(c.event->interactions.at(1).contacts[1].inUse, 0);
    // Enough ellipsoids and surfaces stop at 250 contacts.
    human->info.location = 0;
    surfaces.count = 25;
    // Equal ids keep the occupant's walk from ending early. All 25 surfaces then meet 15 * 3 = 45
    // ellipsoids, 1125 possible contacts, far above the limit.
    for (auto& s : surfaces.surfaces)
        s.id = 0;
    for (int s = 0; s < 15; ++s)
        human->segments[size_t(s)].ellipsoids.count = 3;
    c.event->rebuildInteractions();
    int used = 0;
    for (const ContactEntry& e : c.event->interactions.at(1).contacts)
        used += e.inUse;
    EXPECT_EQ(used, 250);
    // No surfaces: not in use.
    surfaces.count = 0;
    c.event->rebuildInteractions();
    EXPECT_EQ(c.event->interactions.at(1).inUse, 0);
    MessageRecorder recorder;
    // Six interactions were allocated, so the valid indices are 0 to 5 and 6 is the first one past
    // the end.
    c.event->figureIactionsHumanVVehicle(kHuman1, kVehicle1, 6);
    EXPECT_EQ(recorder.lastText(), "Bad interactions index!");
}

// Value 1 combines like two springs in series: 400 * 600 / (400 + 600) = 240. Value 7 adds up, 5 +
// 4 = 9.
TEST(Event, CombinedMaterials)
{
    MaterialProperties a, b;
    a.setName("Skin");
    b.setName("Hood steel");
    a.value[1] = 400;
    b.value[1] = 600;
    a.value[7] = 5;
    b.value[7] = 4;
    a.value[8] = 3;
    b.value[8] = -3;  // cancel out: no spring instead of a division by zero
    a.value[0] = 7;
    b.value[0] = 2;
    MaterialProperties c = combineMaterials(a, b);
    EXPECT_FLOAT_EQ(c.value[1], 240.0f);
    EXPECT_FLOAT_EQ(c.value[7], 9.0f);
    EXPECT_EQ(c.value[8], 0.0f);
    EXPECT_EQ(c.value[10], 0.5f);
    EXPECT_EQ(c.value[0], 2.0f);
    EXPECT_STREQ(c.name, "Skin+Hood steel");
    // The combined name has room for 30 characters. A first name of 29 leaves space for the plus
    // sign alone; one of 30 leaves none, and the name falls back to the one initCombined gives.
    a.setName(std::string(29, 'a'));
    EXPECT_EQ(std::string(combineMaterials(a, b).name), std::string(29, 'a') + "+");
    a.setName(std::string(30, 'a'));
    MaterialProperties defaults;
    defaults.initCombined();
    EXPECT_STREQ(combineMaterials(a, b).name, defaults.name);
    a.setName("A");
    EXPECT_EQ(std::string(combineMaterials(a, b).name), "A+Hood steel");
}

TEST(Event, ResultBlocksAndCollisions)
{
    CalcNode event;
    std::vector<char> profile(sizeof(RPT_DAMAGE_PROFILE_DATA), 0);
    appendI32(profile, 0, 2);
    event.storeMessage(102, profile.data(), int32_t(profile.size()));
    ASSERT_TRUE(event.damageProfile());
    // Used only until the next message 102. After that the block is asked for again, so the test
    // does not rely on the old pointer staying valid.
    const RPT_DAMAGE_PROFILE_DATA* first = event.damageProfile();
    EXPECT_EQ(first->count, 2);
    appendI32(profile, 0, 3);
    event.storeMessage(102, profile.data(), int32_t(profile.size()));
    EXPECT_EQ(event.damageProfile()->count, 3);
    EXPECT_EQ(event.hasResults, 1);
    event.storeMessage(103, profile.data(), 10);  // of the wrong size: dropped
    EXPECT_FALSE(event.momentumDamage());

    // 110 before any 108 is ignored; 108 makes the twenty slots.
    std::vector<char> impulse(8 + sizeof(CollisionEntryImage) + 4 * (2 + 2 * 3), 0);
    // The payload starts with the slot, 1, and the collision's index in it, 2. The fixed image
    // follows, and after it the lists.
    appendI32(impulse, 0, 1);
    appendI32(impulse, 4, 2);
    // The two counts inside the image tell how many values follow: 2 for the first list and 3 for
    // each of two more, 2 + 2 * 3 = 8 integers. The markers 77 and 99 sit in the first and the
    // last of them, so a wrong split of the lists shows up.
    appendI32(impulse, 8 + 92, 2);
    appendI32(impulse, 8 + 96, 3);
    appendI32(impulse, 8 + sizeof(CollisionEntryImage), 77);
    appendI32(impulse, impulse.size() - 4, 99);
    event.storeMessage(110, impulse.data(), int32_t(impulse.size()));
    EXPECT_FALSE(event.collisionSlots());
    std::vector<char> count(8, 0);
    // Message 108 carries a slot and its number of collisions: slot 1 gets 4.
    appendI32(count, 0, 1);
    appendI32(count, 4, 4);
    event.storeMessage(108, count.data(), 8);
    ASSERT_TRUE(event.collisionSlots());
    EXPECT_EQ((*event.collisionSlots())[1].numCollisions, 4);
    event.storeMessage(110, impulse.data(), int32_t(impulse.size()));
    const CollisionEntry& e = (*event.collisionSlots())[1].collisions[2];
    EXPECT_EQ(e.listA, (std::vector<int32_t>{77, 0}));
    EXPECT_EQ(e.listB3.back(), 99);
    // Out of range slots, indices or payloads that do not match their counts are dropped.
    appendI32(count, 0, 20);
    // Twenty slots have the numbers 0 to 19, so 20 is the first one out of range.
    event.storeMessage(108, count.data(), 8);
    appendI32(impulse, 4, 10);
    event.storeMessage(110, impulse.data(), int32_t(impulse.size()));
    // Index 3 is within range, so only the four missing bytes can be the reason for dropping this
    // payload. Its list staying empty proves the size check.
    appendI32(impulse, 4, 3);
    event.storeMessage(110, impulse.data(), int32_t(impulse.size()) - 4);
    EXPECT_TRUE((*event.collisionSlots())[1].collisions[3].listA.empty());
    // A collision with no values gets no lists.
    std::vector<char> bare(8 + sizeof(CollisionEntryImage), 0);
    appendI32(bare, 0, 0);
    appendI32(bare, 4, 0);
    event.storeMessage(110, bare.data(), int32_t(bare.size()));
    EXPECT_TRUE((*event.collisionSlots())[0].collisions[0].listA.empty());

    // Clearing the results keeps the collision slots.
    event.clearEventData();
    EXPECT_FALSE(event.damageProfile());
    EXPECT_EQ(event.damageProfileFlag, 0);
    EXPECT_EQ(event.hasResults, 0);
    EXPECT_TRUE(event.collisionSlots());
    EXPECT_EQ(event.collisionFlag, 1);

    MessageRecorder recorder;
    // The event holds no objects, so no id could match and the message is expected.
    RPT_RECON_KEY_RESULTS_DATA stray;
    stray.objectId = 0x4341001;
    event.receiveReconKeyResults(stray);
    EXPECT_EQ(recorder.lastText(), languageText("ErCaBadIdInReconKeyResults"));
}

TEST(Event, PulsesDerivedFromAnotherEventsOutput)
{
    TestCase c;
    CalcNode* source = c.event;
    CaVeDataNode& v = addVehicle(*source, kVehicle1);
    for (int i = 0; i < 4; ++i) {
        auto step = std::make_unique<CaVeOutputTrackNode>();
        step->time = 1.0f + 0.1f * float(i);
        step->kinematic[0] = float(i);
        step->kinematic[22] = float(i);  // acceleration x: 0, 1, 2, 3
        v.outputTrack.append(std::move(step));
    }
    // The source's steps lie at 1.0 to 1.3 seconds. The pulse keeps their spacing but is shifted
    // so that its first row falls on the start time: 1.0 becomes 0.5.
    CaCollisionPulse pulse;
    pulse.pulseStartTime = 0.5f;
    source->makeCollisionPulse(kVehicle1, pulse, CaCollisionPulse::position);
    ASSERT_EQ(pulse.count(CaCollisionPulse::position), 4);
    EXPECT_FLOAT_EQ(pulse.table(0)[0].time, 0.5f);
    EXPECT_EQ(pulse.table(0)[3].values[0], 3.0f);
    // A step exactly at the threshold counts, so the values 2 and 3 remain. The shift starts from
    // the first step kept: 1.2 becomes 0.5 and 1.3 becomes 0.6.
    pulse.pulseThreshold = 2.0f;
    source->makeCollisionPulse(kVehicle1, pulse, CaCollisionPulse::acceleration);
    ASSERT_EQ(pulse.count(CaCollisionPulse::acceleration), 2);
    EXPECT_FLOAT_EQ(pulse.table(2)[0].time, 0.5f);
    EXPECT_FLOAT_EQ(pulse.table(2)[1].time, 0.6f);
    EXPECT_EQ(pulse.table(2)[0].values[0], 2.0f);
    // Nothing above the threshold: one row at the start time, and the message.
    MessageRecorder recorder;
    pulse.pulseThreshold = 100.0f;
    source->makeCollisionPulse(kVehicle1, pulse, CaCollisionPulse::acceleration);
    ASSERT_EQ(pulse.count(2), 1);
    EXPECT_EQ(pulse.table(2)[0].time, 0.5f);
    EXPECT_EQ(recorder.lastText(), languageText("ErNoPulseDataFound"));

    // The event whose vehicle takes its pulse from the source.
    CalcNode* target = c.newEvent();
    target->header.setWord(CALC_HEADER::acceptsPulse, 1);
    CaVeDataNode& t = addVehicle(*target, kVehicle1);
    // The pulse names its source by event id, so source and target must belong to the same case.
    // updateYourself then fills the table of the chosen type, one row for each of the source's
    // four steps.
    t.records.pulse.sourceEventId = source->id();
    t.records.pulse.pulseType = CaCollisionPulse::velocity;
    target->updateYourself();
    EXPECT_EQ(t.records.pulse.count(CaCollisionPulse::velocity), 4);
}

TEST(Event, CurvedPaths)
{
    CalcNode event;
    event.info.showPath.showCurvedPath = 1;
    event.info.showPath.pathType = 0;
    CaVeDataNode& v = addVehicle(event, kVehicle1);
    // Places a position on a circle around the origin by angle and radius, and marks it used.
    auto place = [&v](int p, double angle, double radius, float z = 0) {
        PosVel& pos = v.records.positions[p];
        pos.isUsed = 1;
        pos.xPos = float(radius * std::cos(angle));
        pos.yPos = float(radius * std::sin(angle));
        pos.zPos = z;
    };
    const double pi = 3.14159265358979;
    place(0, 0, 120);
    place(1, pi / 4, 120);
    place(2, pi / 2, 120);
    CALC_HEADER plain;
    EXPECT_EQ(event.computePath(plain, v), 1);
    EXPECT_EQ(event.pathPoints().size(), 15u);  // 188.5 / 12
    EXPECT_NEAR(event.pathPoints().back().y, 120.0f, 1e-3);
    // Arcs of 50 and of 20,000 inches.
    for (auto [radius, points] : {std::pair{31.83, 5u}, {12732.4, 1000u}}) {
        // At one point per 12 inches these arcs would get 4 and 1666 points. The expected 5 and
        // 1000 are the lower and upper bounds of the number of points.
        place(0, 0, radius);
        place(1, pi / 4, radius);
        place(2, pi / 2, radius);
        EXPECT_EQ(event.computePath(plain, v), 1);
        EXPECT_EQ(event.pathPoints().size(), points) << radius;
    }
    // Collinear or coincident positions have no circle.
    v.records.positions[1].xPos = v.records.positions[0].xPos;
    v.records.positions[1].yPos = v.records.positions[0].yPos;
    // The failed call must also empty the points, or the arc of the previous call would still be
    // there.
    EXPECT_EQ(event.computePath(plain, v), 0);
    EXPECT_TRUE(event.pathPoints().empty());
    // Two positions: too few for a circle, one stretch of 10 steps on a spiral.
    v.records.positions[2].isUsed = 0;
    place(1, 0, 60);
    place(0, 0, 0);
    EXPECT_EQ(event.computePath(plain, v), 0);
    event.info.showPath.pathType = 1;
    EXPECT_EQ(event.computePath(plain, v), 1);
    // Ten steps need eleven points, the start included; the last one, index 10, lies on the second
    // position.
    EXPECT_EQ(event.pathPoints().size(), 11u);
    EXPECT_FLOAT_EQ(event.pathPoints()[10].x, 60.0f);
    // A repeated position adds no segment.
    place(2, 0, 60);
    // Placing position 2 also marked it used again, so three positions take part here, two of them
    // at the same spot.
    EXPECT_EQ(event.computePath(plain, v), 1);
    EXPECT_EQ(event.pathPoints().size(), 11u);
    // With the method's own path only positions after the impact count.
    CALC_HEADER strict;
    strict.setWord(CALC_HEADER::showPathFromEvent, 1);
    // None of the three positions in use counts as lying after the impact, so no path can be made.
    EXPECT_EQ(event.computePath(strict, v), 0);
    // No curved path wanted: no points, status 0.
    event.info.showPath.showCurvedPath = 0;
    // A return of 1 does not promise points: with the curved path switched off the call succeeds
    // and leaves the list empty.
    EXPECT_EQ(event.computePath(plain, v), 1);
    EXPECT_TRUE(event.pathPoints().empty());
    EXPECT_EQ(event.updatePathSplineVisibility(1), 0);
    EXPECT_EQ(event.updatePathSplineVisibility(0), -1);
}

TEST(Event, BezierSegments)
{
    // Each point takes seven floats: x, y and z first, the heading at index 5 and w at index 6.
    // Two points make one segment, for which 16 control floats, four points of four, are enough.
    const float points[14] = {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 5};
    float controls[16], differences[12], at[4];
    buildBezierControls(2, points, controls, differences);
    // The inner control points lie a third of the chord from the ends along the headings: a chord
    // of 3 with both headings at 0 gives x = 1 and x = 2.
    EXPECT_FLOAT_EQ(controls[4], 1.0f);
    EXPECT_FLOAT_EQ(controls[8], 2.0f);
    evalBezierSegment(4, 0, 0.5f, controls, at);
    // The cubic at one half: (0 + 3 * 1 + 3 * 2 + 3) / 8 = 1.5.
    EXPECT_FLOAT_EQ(at[0], 1.5f);
    EXPECT_FLOAT_EQ(at[1], 0.0f);
    evalBezierSegment(4, 0, 0.0f, controls, at);
    EXPECT_EQ(at[0], 0.0f);
    evalBezierSegment(4, 0, 1.0f, controls, at);
    EXPECT_EQ(at[0], 3.0f);
    EXPECT_EQ(at[3], 5.0f);
    EXPECT_EQ(differences[3], 0.0f);  // w is carried, not blended
    // A turned end heading still uses a third of the chord on both tangents.
    const float turned[14] = {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1.5707964f, 0};
    buildBezierControls(2, turned, controls, differences);
    // The end heading of 90 degrees points along y, so the control point lies one unit back from
    // (3, 0) in that direction, at (3, -1).
    EXPECT_FLOAT_EQ(controls[8], 3.0f);
    EXPECT_FLOAT_EQ(controls[9], -1.0f);
}

TEST(Event, VehicleCopiesFollowTheCaseAndTheMethodsConnections)
{
    TestCase c;
    VehicleNode* caseVehicle = c.addCaseVehicle(kVehicle1, "Tractor");
    c.addCaseVehicle(kVehicle2, "Trailer");
    c.addCaseVehicle(0x5645003, "Dolly");
    CalcNode* other = c.newEvent();
    for (CalcNode* e : {c.event, other})
        for (int32_t id : {kVehicle1, kVehicle2, 0x5645003}) {
            CaVeDataNode& n = addVehicle(*e, id);
            n.takeCaseVehicle("test");
            n.createBodyMesh();
        }
    // A change of 0.001 or less marks no mesh; a larger one marks the vehicle's mesh everywhere.
    CaVeDataNode* inOther = other->vehicleData.findVehicle(kVehicle1);
    // Cleared by hand so that a later 1 can only come from a new mark. The check looks at the
    // other event, while InitVehicleNodeCopies is called on the first.
    inOther->bodyMesh()->firstMesh = 0;
    caseVehicle->cgToFront.length += 0.001f;
    c.event->InitVehicleNodeCopies();
    EXPECT_EQ(inOther->bodyMesh()->firstMesh, 0);
    caseVehicle->cgToFront.length += 0.5f;
    c.event->InitVehicleNodeCopies();
    EXPECT_EQ(inOther->bodyMesh()->firstMesh, 1);
    EXPECT_EQ(c.event->getVehicleNodeCopy(kVehicle1)->cgToFront.length, caseVehicle->cgToFront.length);

    // Auto-connect: the three vehicles' copies take their entries; all twenty are kept.
    std::vector<char> connect(480, 0);
    // Twenty entries of 24 bytes fill the 480. Entry k starts with k + 1, so each value tells
    // which entry it came from: the third vehicle must get 3.
    for (int k = 0; k < 20; ++k) {
        const float value = float(k + 1);
        std::memcpy(connect.data() + 24 * k, &value, 4);
    }
    c.event->receiveAutoConnect(connect.data(), 480);
    EXPECT_EQ(c.event->autoConnect.valid, 1);
    EXPECT_EQ(c.event->getVehicleNodeCopy(0x5645003)->connection.frontPoint[0], 3.0f);
    EXPECT_EQ(c.event->autoConnect.entries[19].front[0], 20.0f);
    // The connections received belong to the event that received them; the copy in the other event
    // stays as it was.
    EXPECT_NE(other->getVehicleNodeCopy(kVehicle1)->connection.frontPoint[0], 1.0f);
    // Brings back the case vehicle's own connection. It has to come before the message of the
    // wrong size, since otherwise the values of the first message would still be in place.
    c.event->restoreConnections();
    EXPECT_EQ(c.event->getVehicleNodeCopy(kVehicle1)->connection.frontPoint[0], caseVehicle->connection.frontPoint[0]);
    c.event->receiveAutoConnect(connect.data(), 479);  // the wrong size: nothing taken
    EXPECT_EQ(c.event->getVehicleNodeCopy(kVehicle1)->connection.frontPoint[0], caseVehicle->connection.frontPoint[0]);
}

TEST(Event, TableModesChangeOnlyForANewThreeDimensionalSimulation)
{
    CalcNode event;
    CaVeDataNode& v = addVehicle(event, kVehicle1);
    v.records.driver.throttle.tableInUse = 2;
    // The three conditions are added one at a time: new event, simulation, three dimensions. Until
    // all hold, the call returns false and the table mode stays.
    EXPECT_FALSE(event.clearTableModes());
    event.newEventFlag = true;
    event.header.setWord(CALC_HEADER::isSimulation, 1);
    EXPECT_FALSE(event.clearTableModes());
    event.header.setWord(CALC_HEADER::isThreeDimensional, 1);
    EXPECT_TRUE(event.clearTableModes());
    EXPECT_EQ(v.records.driver.throttle.tableInUse, 0);
    // The result tells whether something was changed. The mode is already 0, so a second call
    // reports false.
    EXPECT_FALSE(event.clearTableModes());
    // Body meshes: nothing needed without a first-position kit.
    event.header.setWord(CALC_HEADER::usesBodyMesh, 1);
    EXPECT_TRUE(event.prepareBodyMeshes());
}
