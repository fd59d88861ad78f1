// The damage studio's output variables by hand: the two catalogues, picks bound to every vehicle
// of an event, what a variable shows at a time, the options' OK, and the stored lists: written
// and read back byte for byte, older and newer versions, labels the language file does not hold
// and slot counts that do not fit the event.
#include "damage/DSPlVarListMgr.h"

#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "calc/DamageStudioLists.h"
#include "calc/records/OutputTracks.h"
#include "calc/records/ResultRecords.h"
#include "foundation/CBinFile.h"
#include "foundation/FormatText.h"
#include "foundation/QelManager.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Consecutive ids above kKindBaseVE. Tests that need a vehicle the event does not hold use a
// number outside these three, such as 999 or kKindBaseVE + 55.
constexpr int32_t kIds[3] = {kKindBaseVE + 1, kKindBaseVE + 2, kKindBaseVE + 3};

// An event of three vehicles; the second has one impulse from 0.005 to 0.025 s (code 12FDEW3,
// damage width 40) over steps at 0, 0.01, 0.02, 0.03 s with total acceleration 0, 100, 100, 0.
struct ThreeVehicles {
    ThreeVehicles()
    {
        event.setId(0x4341001);
        event.info.numVehicles = 3;
        for (int v = 0; v < 3; ++v) {
            event.info.vehicleIds[v] = kIds[v];
            event.vehicleData.add(event.vehicleData.createNode(), kIds[v]);
        }
        // One collision table per object slot, indexed by the vehicle's position in the event and
        // not by its id, so [1] belongs to kIds[1]. make_unique value-initialises the array.
        auto slots = std::make_unique<std::array<RPT_COLLISION_VEH, kResultObjectSlots>>();
        RPT_COLLISION_VEH& table = (*slots)[1];
        table.numCollisions = 1;
        const float start = 0.005f, end = 0.025f, width = 40.0f;
        // The window's start and end sit in head[12] and head[13] as raw float bits. memcpy keeps
        // the bit pattern where an assignment could convert the value.
        std::memcpy(&table.collisions[0].head[12], &start, 4);
        std::memcpy(&table.collisions[0].head[13], &end, 4);
        std::memcpy(&table.collisions[0].words124[0], &width, 4);
        std::strcpy(table.collisions[0].text, "12FDEW3");
        // The event takes ownership of the array here, so the table is filled before the move.
        event.setCollisionSlots(std::move(slots));
        const float times[4] = {0, 0.01f, 0.02f, 0.03f}, acc[4] = {0, 100, 100, 0};
        for (int s = 0; s < 4; ++s) {
            auto step = std::make_unique<CaVeOutputTrackNode>();
            step->time = times[s];
            step->kinematic[18] = acc[s];
            // Index 8 is the one the VehKinematicVTotal element names in its identity, so that
            // variable reads 10 at 0.01 s and 20 at 0.02 s. Only the second vehicle gets steps;
            // the tests therefore read their values from kIds[1].
            step->kinematic[8] = 10.0f * float(s);
            event.vehicleData.findVehicle(kIds[1])->outputTrack.append(std::move(step));
        }
    }
    CalcNode event;
};

// Serialises the lists to memory so that two states can be compared as bytes. Both sides of a
// comparison should be given the same eventId, which is why the default is fixed.
std::vector<char> written(DamageStudioLists& lists, int32_t eventId = 7)
{
    CBinFile f;
    f.openMemory();
    EXPECT_TRUE(lists.ReadWrite(f, kTransferWrite, eventId));
    return f.memory();
}

// Returns the reader's own verdict and, if asked, where the file position ended. The position
// shows whether a version was consumed in full or stepped back from.
bool readInto(DamageStudioLists& lists, const std::vector<char>& bytes, int64_t* position = nullptr)
{
    CBinFile f;
    f.openMemory(bytes);
    const bool ok = lists.ReadWrite(f, kTransferRead, 0);
    if (position)
        *position = f.tell();
    return ok;
}

// Builds the expected text from the language entry itself: the program value is converted to the
// display unit, then printed with the entry's format behind a "%". The tests so hold no unit
// factors of their own. The label must exist, as the entry is used without a check.
std::string expectedNumber(const char* label, double programValue)
{
    const ResourceNode* entry = theResources()->findNode(label);
    return formatText("%" + entry->format, double(entry->convert(float(programValue), 1)));
}

}  // namespace

TEST(DSPlVarCatalogues, SizesOrderAndLabels)
{
    // Declared before the manager, because an element's label and name come from the language
    // table; an element initialised with a label the table lacks ends up with neither.
    testsupport::ShippedLanguage language;
    DSPlVarListMgr lists;
    EXPECT_EQ(lists.getListSize(), 34);
    // Eight elements, at 2 to 5 and 11 to 14, share code 0, so a code alone does not identify
    // them; their label and trackVariable identity do. The other 26 carry the codes 1 to 26 in
    // order.
    const int32_t timeCodes[34] = {1, 2, 0, 0, 0, 0, 3, 4, 5, 6, 7, 0, 0, 0, 0, 8, 9,
                                   10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    for (int n = 0; n < 34; ++n) {
        const DSPlVarElement* e = lists.getListElement(n);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code, timeCodes[n]) << n;
        EXPECT_NE(e->getDisplayName(), nullptr) << e->label;
        EXPECT_EQ(e->offered, 1);
        EXPECT_EQ(e->selected, 0);
    }
    EXPECT_EQ(lists.getListElement(34), nullptr);
    EXPECT_EQ(lists.getListElement(2)->label, "VehKinematicVTotal");
    // The second identity index picks the value within the track record: 8 here is the
    // kinematic[8] that ThreeVehicles fills.
    EXPECT_EQ(lists.getListElement(2)->trackVariable.identity.v[1], 8);
    EXPECT_EQ(lists.getListElement(14)->trackVariable.identity.v[1], 24);
    EXPECT_EQ(lists.getListElement(6)->trackVariable.identity.v[0], 0) << "delta-V total: indices 0, 0";
    EXPECT_EQ(lists.getListElement(7)->trackVariable.identity.v[0], -1);
    EXPECT_EQ(lists.getListElement(14)->trackVariable.identity.v[2], -1);
    EXPECT_EQ(lists.getListElement(33)->label, "DamStudMaxCrush");

    // The same accessors now serve the impulse catalogue. A code keeps its meaning across both
    // while the position changes: code 21, the CDC, is element 28 in the time catalogue and
    // element 1 here. Code 1, the time, is the one code this catalogue lacks.
    lists.listMode = 0;
    EXPECT_EQ(lists.getListSize(), 25);
    const int32_t impulseCodes[25] = {2, 21, 12, 13, 22, 23, 24, 25, 26, 3, 4, 5, 6,
                                      7, 14, 15, 16, 17, 18, 19, 20, 8, 9, 10, 11};
    for (int n = 0; n < 25; ++n) {
        const DSPlVarElement* e = lists.getListElement(n);
        EXPECT_EQ(e->code, impulseCodes[n]) << n;
        EXPECT_NE(e->getDisplayName(), nullptr) << e->label;
        for (int16_t index : e->trackVariable.identity.v)
            EXPECT_EQ(index, 0);
    }
    EXPECT_EQ(lists.getListElement(25), nullptr);
    EXPECT_EQ(lists.getListElement(1)->label, "DamStudCDC");

    // A label the language file lacks leaves the element without label and name.
    DSPlVarElement missing;
    // Eight indices of -1, so that nothing but the unknown label decides the outcome.
    const int16_t none[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    missing.init(3, "NoSuchDamStudLabel", none);
    EXPECT_EQ(missing.label, "");
    EXPECT_EQ(missing.getDisplayName(), nullptr);
}

TEST(DSPlVarListMgr, ThreePicksOnThreeVehiclesFillNineSlotElementsBoundByVehicle)
{
    testsupport::ShippedLanguage language;
    ThreeVehicles c;
    DSPlVarListMgr lists;
    // The event comes before allocSlots, since each slot gets one element per vehicle: 3 slots for
    // 3 vehicles give 9 elements.
    lists.setEvent(&c.event);
    EXPECT_EQ(lists.vehicleCount(), 3);
    lists.allocSlots(3);
    EXPECT_EQ(lists.slotElementCount(), 9);
    lists.selectVariable(0, 0);
    lists.selectVariable(6, 1);
    lists.selectVariable(33, 2);
    // Valid slots are 0 to 2. A pick outside them must not set the catalogue flag either, or the
    // count of selected variables would exceed the slots that can show them.
    lists.selectVariable(5, 3) /* beyond the slots: nothing */;
    EXPECT_EQ(lists.countSelected(), 3);
    EXPECT_EQ(lists.getListElement(5)->selected, 0);
    const int32_t codes[3] = {1, 3, 26};
    for (int s = 0; s < 3; ++s)
        for (int v = 0; v < 3; ++v) {
            // Elements are stored slot by slot, with the vehicles side by side inside a slot: slot
            // 1, vehicle 2 is element 1 * 3 + 2 = 5.
            const DSPlVarElement& e = lists.slotElements()[size_t(s * 3 + v)];
            EXPECT_EQ(e.code, codes[s]) << s << " " << v;
            EXPECT_EQ(e.objectId, kIds[v]);
            EXPECT_EQ(e.vehicleData, c.event.vehicleData.findVehicle(kIds[v]));
            // The element points into the event's own array and holds no copy of the table, so it
            // must not be used after the event is gone or its collision slots are replaced.
            EXPECT_EQ(e.impulseTable, &(*c.event.collisionSlots())[size_t(v)]);
        }
    // The vehicle id comes first and the slot second. Vehicle 1 in slot 1 is element 1 * 3 + 1 =
    // 4; an unknown id or a slot past the end gives null.
    EXPECT_EQ(lists.findSlotElement(kIds[1], 1), &lists.slotElements()[4]);
    EXPECT_EQ(lists.findSlotElement(kIds[1], 3), nullptr);
    EXPECT_EQ(lists.findSlotElement(999, 0), nullptr);
    EXPECT_EQ(lists.lineCount(), 3);

    // A track variable picked is bound to the vehicle's output track.
    lists.clearSelection();
    EXPECT_EQ(lists.countSelected(), 0);
    EXPECT_EQ(lists.lineCount(), 0) << "the box counts the selected catalogue elements";
    lists.allocSlots(1);
    lists.selectVariable(2, 0);
    std::string caption, value;
    int decimals = 0;
    // 0.02 s falls exactly on step 2, whose kinematic[8] is 10 * 2 = 20.
    lists.findSlotElement(kIds[1], 0)->describe(0.02, caption, value, decimals);
    EXPECT_EQ(value, expectedNumber("VehKinematicVTotal", 20.0));
    EXPECT_EQ(decimals, 2);

    // A copy takes the picks, not the event or the box position.
    const float place[3] = {0.5f, -0.5f, 0};
    lists.setBoxPosition(place, 1);
    DSPlVarListMgr copy;
    copy = lists;
    EXPECT_EQ(copy.slotElementCount(), 3);
    EXPECT_EQ(copy.countSelected(), 1);
    EXPECT_EQ(copy.event(), nullptr);
    float where[3];
    // Starts at 1 so that the 0 expected below must have been written by getBoxPosition.
    int32_t set = 1;
    copy.getBoxPosition(where, set);
    EXPECT_EQ(set, 0);
}

TEST(DSPlVarElement, WhatEachVariableShowsAtATime)
{
    testsupport::ShippedLanguage language;
    ThreeVehicles c;
    DSPlVarListMgr lists;
    lists.setEvent(&c.event);
    // Catalogue positions, not codes. Position in this array becomes the slot, so show(4, t) below
    // asks for catalogue element 28, the code.
    const int picks[] = {0, 1, 6, 10, 28, 29};  // time, impulse no, delta-V, energy, code, width
    lists.allocSlots(int32_t(std::size(picks)));
    for (size_t s = 0; s < std::size(picks); ++s)
        lists.selectVariable(picks[s], int32_t(s));
    auto show = [&](int slot, double t, int* decimals = nullptr) {
        std::string caption, value;
        int d = 0;
        lists.findSlotElement(kIds[1], slot)->describe(t, caption, value, d);
        if (decimals)
            *decimals = d;
        return std::make_pair(caption, value);
    };
    int decimals = 0;
    EXPECT_EQ(show(0, 0.015, &decimals).second, expectedNumber("VehTime", 0.015));
    EXPECT_EQ(decimals, 3);
    // The impulse number: i + 1 inside the impulse, 0 outside; no decimals.
    EXPECT_EQ(show(1, 0.015, &decimals).second, formatText("%10.0f", 1.0));
    // -1 marks a value shown without decimals, both for the whole impulse number and for the text
    // of the CDC.
    EXPECT_EQ(decimals, -1);
    EXPECT_EQ(show(1, 0.03).second, formatText("%10.0f", 0.0));
    // The delta-V of the hand example, 0.25 + 1.0 + 0.25 in/s over the window, shown in the
    // display unit of its entry; it lasts once the window has closed.
    const std::pair<std::string, std::string> deltaV = show(2, 0.025, &decimals);
    // The acceleration is taken as 0 at the window's edges and linear between steps: 0.005 * 100 /
    // 2 = 0.25 up to 0.01 s, 0.01 * 100 = 1.0 up to 0.02 s, and 0.25 again up to 0.025 s.
    EXPECT_EQ(deltaV.second, expectedNumber("DamStudDeltaVtotal", 1.5));
    EXPECT_EQ(deltaV.first, "Delta-V (" + *theResources()->findNode("DamStudDeltaVtotal")->unitName() + ")");
    EXPECT_EQ(decimals, 2);
    EXPECT_EQ(show(2, 0.03).second, expectedNumber("DamStudDeltaVtotal", 1.5));
    for (double t : {0.0, 0.015, 0.025, 0.5})
        EXPECT_EQ(show(3, t).second, expectedNumber("DamStudDamEnergy", 0)) << t;
    EXPECT_EQ(show(4, 0.015, &decimals).second, "12FDEW3");
    EXPECT_EQ(decimals, -1);
    EXPECT_EQ(show(4, 0.03).second, "None") << "outside every impulse";
    EXPECT_EQ(show(4, 0.03).first, "CDC") << "an entry without a unit: no brackets";
    EXPECT_EQ(show(5, 0.015).second, expectedNumber("DamStudDamageWidth", 40));
    // The width belongs to the impulse running at the time and drops to 0 outside it, unlike the
    // delta-V, which lasts. The two kinds need different impulse lookups.
    EXPECT_EQ(show(5, 0.03).second, expectedNumber("DamStudDamageWidth", 0));

    // The box: the picks of the vehicle asked for, line by line.
    std::string caption = "x", value = "x";
    lists.formatLine(kIds[1], 0.015f, 4, caption, value);
    EXPECT_EQ(value, "12FDEW3");
    // Both strings still hold the last line's text, so the empty result shows that formatLine
    // clears them for an unknown vehicle. Joining them checks both at once.
    lists.formatLine(kKindBaseVE + 55, 0.015f, 4, caption, value);
    EXPECT_EQ(caption + value, "") << "a vehicle of no slot shows nothing";
}

// What an impulse leaves is shown after its window as it was at the window's end, while the
// impulse number goes back to 0: the impulse of a force -300 and -100 at 0.01 and 0.02 s, cut to
// 0 at the window's edges, is 0.75 + 2.0 + 0.25 = 3.
TEST(DSPlVarElement, TheImpulseStaysAfterItsWindow)
{
    testsupport::ShippedLanguage language;
    ThreeVehicles c;
    // The force goes into kinetic[6]. The three parts are 0.005 * 300 / 2 = 0.75, 0.01 * (300 +
    // 100) / 2 = 2.0 and 0.005 * 100 / 2 = 0.25. The force is negative, but the impulse shown is a
    // magnitude and so comes out positive.
    const float fx[4] = {0, -300, -100, 0};
    CaVeDataNode* second = c.event.vehicleData.findVehicle(kIds[1]);
    for (int s = 0; s < 4; ++s)
        second->outputTrack.stepAt(s)->kinetic[6] = fx[s];
    DSPlVarListMgr lists;
    lists.setEvent(&c.event);
    lists.allocSlots(2);
    lists.selectVariable(1, 0);   // the impulse number
    lists.selectVariable(15, 1);  // the impulse
    auto value = [&](int slot, double t) {
        std::string caption, shown;
        int d = 0;
        lists.findSlotElement(kIds[1], slot)->describe(t, caption, shown, d);
        return shown;
    };
    struct Case {
        double t;
        double number, impulse;
    };
    // At 0.025 the number is still 1: the window's end belongs to the impulse. At 0.03 the number
    // is back to 0 while the impulse keeps its 3.
    const Case cases[] = {{0.004, 0, 0}, {0.025, 1, 3}, {0.03, 0, 3}, {0.5, 0, 3}};
    for (const Case& k : cases) {
        EXPECT_EQ(value(0, k.t), formatText("%10.0f", k.number)) << k.t;
        EXPECT_EQ(value(1, k.t), expectedNumber("DamStudImpulse", k.impulse)) << k.t;
    }
}

TEST(DSPlVarOptions, OkKeepsModesColoursAndPicksAndNothingPickedEmptiesTheBox)
{
    testsupport::ShippedLanguage language;
    ThreeVehicles c;
    DSPlVarListMgr lists;
    // bind ties the manager to the lists stored in the event, which is where applyOptions leaves
    // its result; the checks below read the event and not the manager.
    lists.bind(&c.event);
    EXPECT_EQ(dsvariables::offeredVariables(lists).size(), 34u);
    dsvariables::OptionsChoice choice;
    choice.pdofDisplay = 2;
    choice.vectorDisplay = 1;
    choice.crushColor[0] = 1, choice.crushColor[1] = 0;
    // The order of the picks gives the slots: catalogue element 6 goes to slot 0 and 33 to slot 1.
    choice.picked = {6, 33};
    dsvariables::applyOptions(lists, choice);
    const DamageStudioLists& stored = *c.event.damageStudioLists();
    EXPECT_EQ(stored.pdofDisplay, 2);
    EXPECT_EQ(stored.vectorDisplay, 1);
    EXPECT_EQ(stored.crushColor[0], 1.0f);
    EXPECT_EQ(stored.crushColor[1], 0.0f);
    EXPECT_EQ(stored.slotCount, 2);
    EXPECT_EQ(stored.vehicleCount, 3);
    // 2 slots * 3 vehicles. Slot 1 therefore starts at element 3, and element 4 is its second
    // vehicle.
    ASSERT_EQ(stored.slots.size(), 6u);
    EXPECT_EQ(stored.slots[0].label, "DamStudDeltaVtotal") << "slot 0, vehicle 0";
    EXPECT_EQ(stored.slots[3].label, "DamStudMaxCrush") << "slot 1, vehicle 0";
    EXPECT_EQ(stored.slots[4].objectId, kIds[1]);
    EXPECT_EQ(stored.selected[6] + stored.selected[33], 2);
    std::vector<dsvariables::OfferedVariable> offered = dsvariables::offeredVariables(lists);
    EXPECT_TRUE(offered[6].picked && offered[33].picked && !offered[0].picked);

    // An element no longer offered is not listed.
    lists.getListElement(0)->offered = 0;
    // index is the position in the catalogue, not the row in the offered list. With element 0
    // withheld, the first row carries index 1, and a dialog must pass that index back in picked.
    EXPECT_EQ(dsvariables::offeredVariables(lists).front().index, 1);
    lists.getListElement(0)->offered = 1;

    // Nothing picked: every flag cleared, the slots as they were, an empty box.
    dsvariables::applyOptions(lists, dsvariables::OptionsChoice());
    EXPECT_EQ(lists.countSelected(), 0);
    // The 6 elements outlive the picks, so the slot count does not tell how many variables are
    // shown; the selected flags do.
    EXPECT_EQ(lists.slotElementCount(), 6);
    EXPECT_EQ(stored.slots.size(), 6u);
    EXPECT_EQ(lists.lineCount(), 0);
}

TEST(DSPlVarStream, WrittenAndReadBackByteForByte)
{
    testsupport::ShippedLanguage language;
    ThreeVehicles c;
    DSPlVarListMgr lists;
    lists.bind(&c.event);
    dsvariables::OptionsChoice choice;
    choice.pdofDisplay = 2;
    choice.picked = {0, 2, 6, 33};
    dsvariables::applyOptions(lists, choice);
    // Stored before the bytes are taken, so that the round trip covers the box position too.
    lists.storePosition(SbVec3f(0.25f, -0.75f, 0));
    const std::vector<char> bytes = written(*c.event.damageStudioLists());

    DamageStudioLists read;
    ASSERT_TRUE(readInto(read, bytes));
    EXPECT_EQ(written(read), bytes);

    // Bound again to the event, and written back unchanged.
    CalcNode& e = c.event;
    e.getDamageStudioVarLists() = read;
    DSPlVarListMgr again;
    again.bind(&e);
    // Binding succeeds because the stored counts fit the event: 4 slots * 3 vehicles = 12
    // elements.
    EXPECT_TRUE(again.slotsBound());
    EXPECT_EQ(again.countSelected(), 4);
    EXPECT_EQ(again.lineCount(), 4);
    // Slot 2 holds the third pick, catalogue element 6, whose code is 3.
    EXPECT_EQ(again.findSlotElement(kIds[1], 2)->code, 3);
    SbVec3f place;
    ASSERT_TRUE(again.storedPosition(place));
    EXPECT_EQ(place, SbVec3f(0.25f, -0.75f, 0));
    std::string caption, value;
    again.formatLine(kIds[1], 0.02f, 1, caption, value);
    EXPECT_EQ(value, expectedNumber("VehKinematicVTotal", 20.0)) << "the track variable bound again";
    // Storing what was just bound must change nothing, otherwise opening and saving an event would
    // alter its data.
    again.store();
    EXPECT_EQ(written(e.getDamageStudioVarLists()), bytes);
}

TEST(DSPlVarStream, OlderAndNewerVersions)
{
    DamageStudioLists source;
    // Given values other than the defaults, so the zeros expected after reading version 1 cannot
    // have come from the source.
    source.boxPositionSet = 1;
    source.boxPosition[0] = 0.5f;
    std::vector<char> bytes = written(source);

    // Version 1: all but the box position.
    std::vector<char> v1 = bytes;
    // The first byte carries the version. The 16 bytes cut from the end are the box position: its
    // flag of 4 bytes and three floats of 4.
    v1[0] = 1;
    v1.resize(v1.size() - 16);
    DamageStudioLists old;
    int64_t at = 0;
    ASSERT_TRUE(readInto(old, v1, &at));
    // The reader stops exactly at the shortened end, without trying to read the position that
    // version 1 lacks.
    EXPECT_EQ(at, int64_t(v1.size()));
    EXPECT_EQ(old.boxPositionSet, 0);
    EXPECT_EQ(old.boxPosition[0], 0.0f);

    // Version 3 (or 0): absent; defaults kept, the position back where it was.
    for (char version : {char(3), char(0)}) {
        std::vector<char> newer = bytes;
        newer[0] = version;
        DamageStudioLists fresh;
        // An unusual value set beforehand: it must survive, as an unknown version may not touch
        // the lists.
        fresh.pdofDisplay = 9;
        // An unknown version counts as absent lists and not as a failure, so the read still
        // returns true and the caller can go on from the unchanged position.
        ASSERT_TRUE(readInto(fresh, newer, &at));
        EXPECT_EQ(at, 0);
        EXPECT_EQ(fresh.pdofDisplay, 9);
        EXPECT_EQ(fresh.offered[0], 1);
        EXPECT_EQ(fresh.pdofColor[0], 1.0f);
        EXPECT_EQ(fresh.crushColor[1], 1.0f);
    }
}

TEST(DSPlVarStream, AnUnknownLabelIsKeptAndTheEventReadOn)
{
    testsupport::ShippedLanguage language;
    ThreeVehicles c;
    DSPlVarListMgr lists;
    lists.bind(&c.event);
    dsvariables::OptionsChoice choice;
    choice.picked = {6, 7};
    dsvariables::applyOptions(lists, choice);
    DamageStudioLists& stored = c.event.getDamageStudioVarLists();
    // Elements 3 to 5 are slot 1 for the three vehicles, so the whole second pick carries the
    // unknown label.
    for (int v = 0; v < 3; ++v)
        stored.slots[size_t(3 + v)].label = "DamStudRenamedLabel";
    c.event.damageStudioFlag = 0;
    std::strcpy(c.event.eventName, "Renamed");
    CBinFile out;
    out.openMemory();
    ASSERT_EQ(c.event.ReadWrite(out, 0, kTransferWrite, 99), 1);
    const std::vector<char> block = out.memory();
    // Written with the event's own id, as is the rewrite at the end, so a difference in the bytes
    // can only come from the lists.
    const std::vector<char> listBytes = written(stored, c.event.id());

    CalcNode read;
    CBinFile in;
    in.openMemory(block);
    ASSERT_EQ(read.ReadWrite(in, 0, kTransferRead, 99), 1) << "the event reads on";
    // Nothing left over means the unknown label did not put the reader out of step with the rest
    // of the event.
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_STREQ(read.eventName, "Renamed");
    ASSERT_EQ(read.vehicleData.count(), 3);
    DSPlVarListMgr again;
    again.bind(&read);
    ASSERT_NE(again.findSlotElement(kIds[0], 1), nullptr);
    // DSPlVarElement::init alone would leave an unknown label empty. Binding has to keep the
    // stored text, or the store below would write the label back blank.
    EXPECT_EQ(again.findSlotElement(kIds[0], 1)->label, "DamStudRenamedLabel");
    EXPECT_EQ(again.findSlotElement(kIds[0], 1)->getDisplayName(), nullptr);
    std::string caption = "x", value = "x";
    again.formatLine(kIds[0], 0.0f, 1, caption, value);
    EXPECT_EQ(caption, "") << "shown empty";
    again.store();
    EXPECT_EQ(written(read.getDamageStudioVarLists(), read.id()), listBytes) << "written back unchanged";
}

TEST(DSPlVarStream, SlotCountsThatDoNotFitTheEventBindNothingAndAreKept)
{
    testsupport::ShippedLanguage language;
    struct Case {
        const char* what;
        int32_t vehicleCount, slotCount, elements;
    };
    // Slots bind when the stored vehicle count is the event's 3 and the elements number slots *
    // vehicles. The first case agrees with itself, 2 * 2 = 4, but not with the event; the second
    // has 5 elements for 1 * 3, the third 3 for 2 * 3.
    const Case cases[] = {
        {"another vehicle count", 2, 2, 4},
        {"more elements than slots x vehicles", 3, 1, 5},
        {"fewer elements", 3, 2, 3},
        {"negative slot count", 3, -1, 0},
    };
    for (const Case& k : cases) {
        ThreeVehicles c;
        DamageStudioLists& stored = c.event.getDamageStudioVarLists();
        stored.vehicleCount = k.vehicleCount;
        stored.slotCount = k.slotCount;
        stored.slots.assign(size_t(k.elements), DamageStudioLists::Element());
        // Code, label and id are all usable, so nothing but the counts can make the binding fail.
        for (DamageStudioLists::Element& e : stored.slots)
            e.code = 3, e.label = "DamStudDeltaVtotal", e.objectId = kIds[0];
        // One variable is flagged as selected, yet the box must have no lines: the flags count for
        // nothing while the slots are unbound.
        stored.selected[6] = 1;
        const std::vector<char> bytes = written(stored);
        DamageStudioLists read;
        ASSERT_TRUE(readInto(read, bytes)) << k.what;
        EXPECT_EQ(written(read), bytes) << k.what;
        stored = read;

        DSPlVarListMgr lists;
        lists.bind(&c.event);
        EXPECT_FALSE(lists.slotsBound()) << k.what;
        EXPECT_EQ(lists.lineCount(), 0) << k.what;
        EXPECT_EQ(lists.findSlotElement(kIds[0], 0), nullptr) << k.what;
        // An unbound manager has no slots of its own to save. store must leave the stored elements
        // and counts alone, or merely opening such an event would lose them.
        lists.store();
        EXPECT_EQ(written(stored), bytes) << k.what << ": the bytes kept";
    }
}

TEST(DSPlVarCatalogues, TheOptionsDialogTextsAreInTheShippedLanguageFile)
{
    // A local table loaded straight from the shipped files, independent of the one theResources()
    // returns.
    Resources table;
    ASSERT_TRUE(testsupport::loadShippedTables(table));
    for (const char* key : {"DamStudOptnLbl", "DamStudOptnPdofForces", "DamStudOptnShow", "DamStudOptnNone",
                            "DamStudOptnCurForce", "DamStudOptnPdofImpCtr", "DamStudOptnColor", "DamStudOptnCrushVectors",
                            "DamStudOptnCurElev", "DamStudOptnAllElev", "DamStudOptnSelectKeyRes", "DamStudOptnPdofColor",
                            "DamStudOptnCrushColor", "OptionsButn"})
        EXPECT_TRUE(table.hasLabel(key)) << key;
    // The impulse is shown in pound-seconds or newton-seconds.
    ASSERT_NE(table.findNode("DamStudImpulse"), nullptr);
    // unitName is empty for an entry without a unit; value_or turns that into a failed comparison
    // instead of an access to a missing value.
    EXPECT_EQ(table.findNode("DamStudImpulse")->unitName().value_or(""), "lb*sec");
}
