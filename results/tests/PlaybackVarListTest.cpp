// The playback variable lists: the tables of events and objects, validation after deletions,
// the flat numbering the variable box reads, its lines, and the block of the case file.
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "results/tests/ResultsTestSupport.h"

#include <gtest/gtest.h>

using namespace resultstest;

namespace {

// Drives every object by one event.
class OneDriver : public PlaybackDrivers {
public:
    explicit OneDriver(int32_t eventId) : eventId_(eventId) {}
    int32_t driverAt(int32_t, float) const override { return eventId_; }

private:
    int32_t eventId_;
};

void addObjectEntry(CalcNode& event, int32_t head, std::initializer_list<int32_t> members)
{
    CalcObjectEntry& entry = event.header.objectEntries[event.header.numObjectEntries++];
    entry.headId = head;
    std::fill(std::begin(entry.memberIds), std::end(entry.memberIds), 0);
    int i = 0;
    for (int32_t id : members)
        entry.memberIds[i++] = id;
    entry.entryWord = 0;
}

constexpr int32_t kVehicle3 = 0x5645003;

}  // namespace

TEST(PlaybackVarLists, EventsAreListedOnceAndTenAtMost)
{
    ShippedLanguage language;
    ResultsCase c;
    PlaybackVarListMgr& lists = c.manager->varLists();
    lists.addEvent(kKindBaseCA | 1);
    lists.addEvent(kKindBaseCA | 1);
    EXPECT_EQ(lists.eventCount(), 1);
    for (int i = 2; i < 20; ++i)
        lists.addEvent(kKindBaseCA | i);
    EXPECT_EQ(lists.eventCount(), 10);
    lists.clearEvents();
    EXPECT_EQ(lists.eventCount(), 0);
    EXPECT_EQ(lists.getDisplayItemCount(), 1);
}

TEST(PlaybackVarLists, InitListsATractorBeforeItsTrailerAndStopsAChainThatComesBack)
{
    ShippedLanguage language;
    ResultsCase c;
    MessageRecorder messages;
    addObjectEntry(*c.event, kVehicle1, {kVehicle2});
    addObjectEntry(*c.event, kHuman1, {});
    CalcNode* looped = c.newEvent();
    // A damaged chain: the trailer names the tractor as its trailer again.
    addObjectEntry(*looped, kVehicle3, {kVehicle2, kVehicle3, kVehicle2, kVehicle3});
    PlaybackVarListMgr& lists = c.manager->varLists();
    lists.addEvent(c.event->id());
    lists.addEvent(looped->id());
    lists.addEvent(kKindBaseCA | 99);  // not in the case: skipped after its message
    lists.Init();
    ASSERT_EQ(lists.vehicleCount(), 3);
    EXPECT_EQ(lists.vehicleId(0), kVehicle1);
    EXPECT_EQ(lists.vehicleId(1), kVehicle2);
    EXPECT_EQ(lists.vehicleId(2), kVehicle3);
    ASSERT_EQ(lists.humanCount(), 1);
    EXPECT_EQ(lists.humanId(0), kHuman1);
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST(PlaybackVarLists, RemovingTheMiddleSlotKeepsTheOthersWithTheirLists)
{
    ShippedLanguage language;
    FixtureCase c;
    for (int32_t id : {kVehicle2, kVehicle3}) {
        c.vehicles()->addNode(settledVehicle("Other", id), id);
        joinEvent(*c.event, id);
    }
    PlaybackVarListMgr& lists = c.manager->varLists();
    lists.addEvent(c.event->id());
    lists.Init();
    ASSERT_EQ(lists.vehicleCount(), 3);
    for (int32_t slot = 0; slot < 3; ++slot)
        for (int k = 0; k <= slot; ++k)
            ASSERT_TRUE(lists.vehicleList(slot).addVariable(c.event, c.event->vehicleData.findVehicle(lists.vehicleId(slot)),
                                                            {0, int16_t(k)}));
    lists.rebuildIndex();
    EXPECT_EQ(lists.getDisplayItemCount(), 7);
    EXPECT_EQ(lists.getObjectOfVariable(1), kVehicle2);
    lists.removeVehicle(kVehicle2);
    ASSERT_EQ(lists.vehicleCount(), 2);
    EXPECT_EQ(lists.vehicleId(0), kVehicle1);
    EXPECT_EQ(lists.vehicleList(0).count(), 1);
    EXPECT_EQ(lists.vehicleId(1), kVehicle3);
    EXPECT_EQ(lists.vehicleList(1).count(), 3);
    EXPECT_EQ(lists.getDisplayItemCount(), 5);
    EXPECT_EQ(lists.getObjectOfVariable(3), kVehicle3);
    EXPECT_EQ(lists.getVariable(3), &lists.vehicleList(1).at(2));
    EXPECT_EQ(lists.getVariable(4), nullptr);
    lists.removeVehicle(kVehicle2);  // not listed: nothing changes
    EXPECT_EQ(lists.vehicleCount(), 2);
}

TEST(PlaybackVarLists, ValidateAfterAnEventDeleteDropsItsIdAndItsVariables)
{
    ShippedLanguage language;
    FixtureCase c;
    c.vehicles()->addNode(settledVehicle("Other", kVehicle2), kVehicle2);
    CaVeDataNode& secondInFirst = joinEvent(*c.event, kVehicle2);
    CalcNode* kept = c.newEvent();
    CaVeDataNode& secondInKept = joinEvent(*kept, kVehicle2);
    PlaybackVarListMgr& lists = c.manager->varLists();
    lists.addEvent(c.event->id());
    lists.addEvent(kept->id());
    lists.Init();
    ASSERT_EQ(lists.vehicleCount(), 2);
    ASSERT_TRUE(lists.vehicleList(0).addVariable(c.event, c.vehicle, {0, 0}));
    ASSERT_TRUE(lists.vehicleList(1).addVariable(c.event, &secondInFirst, {0, 0}));
    ASSERT_TRUE(lists.vehicleList(1).addVariable(kept, &secondInKept, {0, 1}));
    lists.rebuildIndex();
    const int32_t deleted = c.event->id();
    ASSERT_TRUE(c.events->removeNode(deleted));
    lists.validate();
    ASSERT_EQ(lists.eventCount(), 1);
    EXPECT_EQ(lists.eventId(0), kept->id());
    // The first vehicle is in no listed event any more; the second keeps its slot and the
    // variable of the event that is left.
    ASSERT_EQ(lists.vehicleCount(), 1);
    EXPECT_EQ(lists.vehicleId(0), kVehicle2);
    ASSERT_EQ(lists.vehicleList(0).count(), 1);
    EXPECT_EQ(lists.vehicleList(0).at(0).event, kept);
    EXPECT_EQ(lists.getDisplayItemCount(), 2);
}

TEST(PlaybackVarLists, TheTimeLineOfTheBox)
{
    {
        // Without a "TimeDisplay" entry the time line keeps its texts.
        PlaybackVarListMgr bare;
        std::string label = "label", value = "value";
        bare.formatItem(1.5f, 0, label, value);
        EXPECT_EQ(label, "label");
        EXPECT_EQ(value, "value");
    }
    ShippedLanguage language;
    PlaybackVarListMgr lists;
    std::string label, value;
    lists.formatItem(1.25f, 0, label, value);
    ResourceNode* entry = nullptr;
    ASSERT_EQ(language.table.findNode("TimeDisplay", entry), 0);
    EXPECT_EQ(value, formatText("%" + entry->format, 1.25f));
    EXPECT_EQ(label, entry->text + " (" + entry->unitName().value_or("") + ")");
    EXPECT_EQ(lists.lineCount(), 1);
}

TEST(PlaybackVarLists, AVariableLineTakesTheDrivingEventsValueAtItsOwnTime)
{
    ShippedLanguage language;
    Configuration settings;
    Configuration* previous = theConfiguration();
    setTheConfiguration(&settings);
    FixtureCase c;
    FakeHost host;
    MessageRecorder messages;
    c.vehicle->outputTrack.append(vehicleStep(0.0f, 0.0f));
    c.vehicle->outputTrack.append(vehicleStep(2.0f, 10.0f));
    std::fill(std::begin(c.vehicle->outputSetup.tires), std::end(c.vehicle->outputSetup.tires), 1);
    c.event->report.setTimes(1.0f, 0.0f, 2.0f);
    PlaybackVarListMgr& lists = c.manager->varLists();
    lists.addEvent(c.event->id());
    lists.Init();
    ASSERT_TRUE(lists.vehicleList(0).addVariable(c.event, c.vehicle, {0, 1}));
    ASSERT_TRUE(lists.vehicleList(0).addVariable(c.event, c.vehicle, {4, 0, 0, 0, 0}));
    lists.rebuildIndex();
    ASSERT_EQ(lists.lineCount(), 3);

    std::string label = "keep", value = "keep";
    // No Video Creator: the line keeps its texts.
    lists.formatItem(2.0f, 1, label, value);
    EXPECT_EQ(label, "keep");
    auto node = std::make_unique<PlaybackNode>(c.manager);
    node->setDrivers(std::make_unique<OneDriver>(c.event->id()));
    PlaybackNode* videoCreator = node.get();
    c.manager->addResultNode(std::move(node));
    c.manager->setVideoCreatorNode(videoCreator);

    // Playback time 2.0 is the event's own time 1.0 (it starts at 1.0): halfway, 6.
    lists.formatItem(2.0f, 1, label, value);
    const PlVariableElement& element = lists.vehicleList(0).at(0);
    ASSERT_TRUE(element.label);
    EXPECT_EQ(value, formatText("%" + element.label->format, element.label->convert(6.0f, 1)));
    EXPECT_EQ(label, "Car o, " + *element.fullName + " (" + element.label->unitName().value_or("") + ")");
    // Before the event starts its first value is shown.
    lists.formatLine(0, 0.5f, 1, label, value);
    EXPECT_EQ(value, formatText("%" + element.label->format, element.label->convert(1.0f, 1)));

    // A single tire's line names no inner or outer tire.
    lists.formatItem(2.0f, 2, label, value);
    EXPECT_EQ(label.find(", " + languageText("InnerOut")), std::string::npos) << label;
    EXPECT_EQ(label.find(", " + languageText("OuterOut")), std::string::npos) << label;

    // On the total-mass basis a simulation's position moves by the CG offset.
    settings.totalMassDimensions = 1;
    c.event->header.setWord(CALC_HEADER::isSimulation, 1);
    host.cgOffsets[0] = 10.0f;
    host.cgOffsets[1] = 20.0f;
    lists.formatItem(2.0f, 1, label, value);
    EXPECT_EQ(value, formatText("%" + element.label->format, element.label->convert(26.0f, 1)));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    setTheConfiguration(previous);
}

// The selection dialog hands its choices over unbound: the line reads the variable all the same.
TEST(PlaybackVarLists, AVariableChosenUnboundIsReadFromItsTrack)
{
    ShippedLanguage language;
    Configuration settings;
    Configuration* previous = theConfiguration();
    setTheConfiguration(&settings);
    FixtureCase c;
    FakeHost host;
    MessageRecorder messages;
    c.vehicle->outputTrack.append(vehicleStep(0.0f, 0.0f));
    c.vehicle->outputTrack.append(vehicleStep(2.0f, 10.0f));
    c.event->report.setTimes(1.0f, 0.0f, 2.0f);
    PlaybackVarListMgr& lists = c.manager->varLists();
    lists.addEvent(c.event->id());
    lists.Init();
    lists.vehicleList(0).appendElement(PlVariableElement(c.event, c.vehicle, {0, 1}));
    lists.rebuildIndex();
    auto node = std::make_unique<PlaybackNode>(c.manager);
    node->setDrivers(std::make_unique<OneDriver>(c.event->id()));
    PlaybackNode* videoCreator = node.get();
    c.manager->addResultNode(std::move(node));
    c.manager->setVideoCreatorNode(videoCreator);

    std::string label, value;
    // Playback time 2.0 is the event's own time 1.0: halfway, 6.
    lists.formatItem(2.0f, 1, label, value);
    const PlVariableElement& element = lists.vehicleList(0).at(0);
    ASSERT_TRUE(element.label);
    EXPECT_EQ(value, formatText("%" + element.label->format, element.label->convert(6.0f, 1)));
    EXPECT_EQ(label, "Car o, " + element.label->text + " (" + element.label->unitName().value_or("") + ")");
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    setTheConfiguration(previous);
}

TEST(PlaybackVarLists, TheBlockWrittenReadsBackTheSame)
{
    ShippedLanguage language;
    FixtureCase c;
    PlaybackVarListMgr& lists = c.manager->varLists();
    lists.addEvent(c.event->id());
    lists.Init();
    ASSERT_TRUE(lists.vehicleList(0).addVariable(c.event, c.vehicle, {0, 3}));
    lists.setPickedPoint(0.1f, 0.2f, 0.3f, 1);
    CBinFile out;
    out.openMemory();
    ASSERT_TRUE(lists.readWrite(out, false));
    PlaybackVarListMgr back(c.manager);
    CBinFile in;
    in.openMemory(out.memory());
    ASSERT_TRUE(back.readWrite(in, true));
    EXPECT_EQ(in.bytesLeft(), 0);
    ASSERT_EQ(back.vehicleCount(), 1);
    ASSERT_EQ(back.vehicleList(0).count(), 1);
    EXPECT_EQ(back.vehicleList(0).at(0).identity, (VariableIdentity {0, 3}));
    SbVec3f position;
    ASSERT_TRUE(back.storedPosition(position));
    EXPECT_FLOAT_EQ(position[2], 0.3f);
    CBinFile again;
    again.openMemory();
    ASSERT_TRUE(back.readWrite(again, false));
    EXPECT_TRUE(again.memory() == out.memory());
    // A count beyond the tables fails before anything is read into them.
    std::vector<char> damaged = out.memory();
    const int32_t tooMany = 21;
    std::memcpy(damaged.data() + 6, &tooMany, 4);
    CBinFile bad;
    bad.openMemory(damaged);
    EXPECT_FALSE(back.readWrite(bad, true));
}

// Each list read binds to the first listed event that holds its object. With every listed event
// in the case they are looked up once for all lists; with one missing, each list looks them up
// as GetCalcIDForObject does, reporting the missing one each time. Either way the lists bind as
// GetCalcIDForObject says.
TEST(PlaybackVarLists, EachListReadBindsToTheFirstListedEventHoldingItsObject)
{
    ShippedLanguage language;
    FixtureCase c;
    CalcNode* second = c.newEvent();
    c.vehicles()->addNode(settledVehicle("Car two", kVehicle2), kVehicle2);
    CaVeDataNode& laterCopy = joinEvent(*second, kVehicle1);
    CaVeDataNode& other = joinEvent(*second, kVehicle2);
    PlaybackVarListMgr& lists = c.manager->varLists();
    lists.addEvent(second->id());
    lists.addEvent(c.event->id());
    lists.Init();
    ASSERT_EQ(lists.vehicleCount(), 2);
    // Vehicle one is first held by the second event.
    ASSERT_TRUE(lists.vehicleList(lists.vehicleSlot(kVehicle1)).addVariable(second, &laterCopy, {0, 3}));
    ASSERT_TRUE(lists.vehicleList(lists.vehicleSlot(kVehicle2)).addVariable(second, &other, {0, 4}));
    CBinFile out;
    out.openMemory();
    ASSERT_TRUE(lists.readWrite(out, false));

    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "a listed event missing" : "every listed event in the case");
        std::vector<char> block = out.memory();
        if (missing) {
            // The first listed event's id (after the block version and the three counts)
            // becomes one the case does not hold.
            const int32_t gone = kKindBaseCA | 77;
            std::memcpy(block.data() + 2 + 12, &gone, 4);
        }
        MessageRecorder messages;
        PlaybackVarListMgr back(c.manager);
        CBinFile in;
        in.openMemory(block);
        ASSERT_TRUE(back.readWrite(in, true));
        EXPECT_EQ(in.bytesLeft(), 0);
        const size_t shown = messages.shown().size();
        ASSERT_EQ(back.vehicleCount(), 2);
        // What GetCalcIDForObject gives for each object, and the messages it shows.
        MessageRecorder asked;
        for (int32_t slot = 0; slot < back.vehicleCount(); ++slot) {
            CalcNode* event = back.GetCalcIDForObject(back.vehicleId(slot));
            PlVariableList& list = back.vehicleList(slot);
            if (!event) {
                EXPECT_EQ(list.count(), 0) << slot;
                continue;
            }
            ASSERT_EQ(list.count(), 1) << slot;
            EXPECT_EQ(list.at(0).event, event) << slot;
            EXPECT_EQ(list.at(0).object, event->vehicleData.findVehicle(back.vehicleId(slot))) << slot;
        }
        EXPECT_EQ(shown, asked.shown().size());
        if (missing) {
            EXPECT_EQ(shown, 2u);
            EXPECT_EQ(back.vehicleList(back.vehicleSlot(kVehicle1)).at(0).event, c.event);
        } else {
            EXPECT_EQ(shown, 0u);
            EXPECT_EQ(back.vehicleList(back.vehicleSlot(kVehicle1)).at(0).event, second);
        }
    }
}
