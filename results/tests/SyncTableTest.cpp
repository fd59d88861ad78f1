// The sync table: which event drives each played object when, how copies of one object are
// found across events, how towed units and occupants are linked, and a build that meets an
// unticked row or a window that is gone.
#include "results/SyncTable.h"
#include "results/tests/ResultsTestSupport.h"

#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace resultstest;

namespace {

constexpr int32_t vehicleId(int n)
{
    return 0x5645000 + n;
}
constexpr int32_t humanId(int n)
{
    return 0x4855000 + n;
}

// A case whose events are played by a Video Creator: every event gets a trajectory window and
// the node lists the windows in event order.
struct PlayedCase : ResultsCase {
    PlayedCase() { events->removeNode(event->id()); }

    int32_t vehicle(int n, const std::string& name)
    {
        addCaseVehicle(vehicleId(n), name.c_str());
        return vehicleId(n);
    }
    int32_t human(int n, const std::string& name)
    {
        HumanNode* h = addCaseHuman(humanId(n));
        std::snprintf(h->info.name, sizeof h->info.name, "%s", name.c_str());
        return humanId(n);
    }
    // An event of span [dt + start, dt + end] holding the vehicles (in list order) and humans.
    CalcNode& playedEvent(float dt, float start, float end, std::vector<int32_t> vehicleIds,
                          std::vector<int32_t> humanIds = {})
    {
        CalcNode& e = *newEvent();
        e.report.setTimes(dt, start, end);
        for (int32_t id : vehicleIds)
            addVehicle(e, id);
        for (int32_t id : humanIds)
            addHuman(e, id);
        auto node = std::make_unique<PreviewNode>(manager, 15, e.id());
        windowIds.push_back(manager->addResultNode(std::move(node)));
        return e;
    }
    // A towing chain head -> members in the event's object table.
    static void chain(CalcNode& e, int32_t head, std::vector<int32_t> members)
    {
        CalcObjectEntry& row = e.header.objectEntries[e.header.numObjectEntries++];
        row = CalcObjectEntry {};
        row.headId = head;
        for (size_t i = 0; i < members.size(); ++i)
            row.memberIds[i] = members[i];
    }
    // The human rides in the vehicle.
    static void ride(CalcNode& e, int32_t human, int32_t vehicle)
    {
        CalcObjectEntry& row = e.header.objectEntries[e.header.numObjectEntries++];
        row = CalcObjectEntry {};
        row.headId = human;
        row.entryWord = vehicle;
    }
    std::unique_ptr<SyncTable> build(std::vector<bool> active = {})
    {
        auto node = std::make_unique<PlaybackNode>(manager);
        playback = node.get();
        for (int32_t id : windowIds)
            node->windows.ids[node->windows.count++] = id;
        manager->addResultNode(std::move(node));
        return SyncTable::build(*playback, [active](int row) {
            return active.empty() || (row >= 1 && size_t(row) <= active.size() && active[size_t(row - 1)]);
        });
    }

    MessageRecorder messages;
    std::vector<int32_t> windowIds;
    PlaybackNode* playback = nullptr;
};

struct Span {
    double start, end;
    int event;  // 0 or 1: the first or second event
};

}  // namespace

// One car in two events: how the second event's span is merged into the first one's records.
TEST(SyncTable, SpansOfOneObjectInTwoEvents)
{
    struct Case {
        const char* what;
        float first[2], second[2];
        std::vector<Span> records;
    };
    const std::vector<Case> cases = {
        {"overlap: the later event takes over", {0, 5}, {3, 8}, {{0, 3, 0}, {3, 8, 1}}},
        {"inside: the first event comes back", {0, 10}, {5, 8}, {{0, 5, 0}, {5, 8, 1}, {8, 10, 0}}},
        {"around: no take-over at an earlier start", {5, 10}, {0, 12}, {{0, 5, 1}, {5, 10, 0}, {10, 12, 1}}},
        {"adjoining", {0, 5}, {5, 8}, {{0, 5, 0}, {5, 8, 1}}},
        {"equal: the second copy drives nothing", {0, 5}, {0, 5}, {{0, 5, 0}}},
        {"apart: a gap between them", {0, 2}, {5, 8}, {{0, 2, 0}, {2 + 3, 8, 1}}},
    };
    ShippedLanguage language;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayedCase pc;
        const int32_t car = pc.vehicle(1, "Car");
        // The span comes from the time shift and the start and end in event time.
        CalcNode& one = pc.playedEvent(c.first[0], 0, c.first[1] - c.first[0], {car});
        CalcNode& two = pc.playedEvent(1.0f, c.second[0] - 1.0f, c.second[1] - 1.0f, {car});
        auto table = pc.build();
        ASSERT_EQ(table->physicalObjectCount(), 1);
        const auto uses = table->uses({two.id(), car, kPlayedVehicle});
        ASSERT_EQ(uses.size(), c.records.size());
        for (size_t i = 0; i < uses.size(); ++i) {
            EXPECT_DOUBLE_EQ(uses[i].start, c.records[i].start) << i;
            EXPECT_DOUBLE_EQ(uses[i].end, c.records[i].end) << i;
            EXPECT_EQ(uses[i].eventId, (c.records[i].event == 0 ? one : two).id()) << i;
        }
        EXPECT_EQ(table->drivers({one.id(), car, kPlayedVehicle}).size(), c.records.size());
    }
}

// Before the first record the first event drives, after the last the last one, in a gap the
// event before the gap; the variable lists ask the same by case id.
TEST(SyncTable, DriverBeforeAfterAndInAGap)
{
    ShippedLanguage language;
    PlayedCase pc;
    const int32_t car = pc.vehicle(1, "Car");
    const int32_t other = pc.vehicle(2, "Van");
    CalcNode& one = pc.playedEvent(0, 0, 2, {car});
    CalcNode& two = pc.playedEvent(5, 0, 3, {car});
    auto table = pc.build();
    const EventObject asked {two.id(), car, kPlayedVehicle};
    const std::vector<std::pair<double, int32_t>> times = {
        {-1.0, one.id()}, {0.0, one.id()}, {2.0, one.id()}, {3.5, one.id()},
        {5.0, two.id()},  {6.0, two.id()}, {8.0, two.id()}, {20.0, two.id()}};
    for (auto [t, expected] : times) {
        EXPECT_EQ(table->driverAt(asked, t).eventId, expected) << t;
        EXPECT_EQ(table->driverAt(car, float(t)), expected) << t;
    }
    // An object the table does not hold gives itself back, or no event by case id.
    const EventObject missing {one.id(), other, kPlayedVehicle};
    EXPECT_EQ(table->driverAt(missing, 1.0), missing);
    EXPECT_EQ(table->driverAt(other, 1.0f), 0);
}

TEST(SyncTable, NameStems)
{
    const std::vector<std::tuple<std::string, std::string, int>> cases = {
        {"Car", "car", 3},
        {"Blue car, pre-impact", "BLUE CAR (impact)", 8},
        {"Blue car   , pre", "blue car", 8},
        {"Car", "Cart", 0},
        {",first", ",first", 0},
        {"(one)", "(one)", 0},
        {"", "", 0},
        {std::string(120, 'x'), std::string(99, 'x') + "y", 99},
    };
    for (const auto& [a, b, expected] : cases)
        EXPECT_EQ(SyncTable::compareNameStems(a, b), expected) << a << " | " << b;
}

// The copies of one car named apart in two events are one object by their stem; the shared name
// is the stem, each call's answer its own.
TEST(SyncTable, SharedNamesAcrossEvents)
{
    ShippedLanguage language;
    PlayedCase pc;
    const int32_t pre = pc.vehicle(1, "Blue car, pre-impact");
    const int32_t impact = pc.vehicle(2, "blue car (impact)");
    const int32_t truck = pc.vehicle(3, "Truck");
    const int32_t comma = pc.vehicle(4, ",odd");
    CalcNode& one = pc.playedEvent(0, 0, 4, {pre, truck, comma});
    CalcNode& two = pc.playedEvent(0, 2, 6, {impact, comma});
    auto table = pc.build();
    // Car, truck, and the comma-named vehicle once per event: an empty stem matches nothing.
    EXPECT_EQ(table->physicalObjectCount(), 4);
    const auto drivers = table->drivers({one.id(), pre, kPlayedVehicle});
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers[1], (EventObject {two.id(), impact, kPlayedVehicle}));
    const std::string first = table->sharedName({one.id(), pre, kPlayedVehicle});
    const std::string second = table->sharedName({one.id(), truck, kPlayedVehicle});
    EXPECT_EQ(first, "Blue car");
    EXPECT_EQ(second, "Truck");
    EXPECT_EQ(table->objectName({two.id(), impact, kPlayedVehicle}), "blue car (impact)");
}

// A towed unit named like its tractor stays apart when it follows the tractor in the event's
// list; listed first, the tractor joins it. In two events the stems merge them.
TEST(SyncTable, TowingOrder)
{
    ShippedLanguage language;
    {
        PlayedCase pc;
        const int32_t tractor = pc.vehicle(1, "Rig");
        const int32_t trailer = pc.vehicle(2, "Rig, trailer");
        CalcNode& e = pc.playedEvent(0, 0, 5, {tractor, trailer});
        PlayedCase::chain(e, tractor, {trailer});
        auto table = pc.build();
        EXPECT_EQ(table->physicalObjectCount(), 2);
        EXPECT_EQ(table->linkedObjects({e.id(), tractor, kPlayedVehicle}),
                  (std::vector<EventObject> {{e.id(), trailer, kPlayedVehicle}}));
        EXPECT_TRUE(table->isCarriedInEvent(e.id(), trailer));
        EXPECT_FALSE(table->isCarriedInEvent(e.id(), tractor));
    }
    {
        PlayedCase pc;
        const int32_t tractor = pc.vehicle(1, "Rig");
        const int32_t trailer = pc.vehicle(2, "Rig, trailer");
        CalcNode& e = pc.playedEvent(0, 0, 5, {trailer, tractor});
        PlayedCase::chain(e, tractor, {trailer});
        auto table = pc.build();
        EXPECT_EQ(table->physicalObjectCount(), 1);
    }
    {
        PlayedCase pc;
        const int32_t tractor = pc.vehicle(1, "Rig");
        const int32_t trailer = pc.vehicle(2, "Rig, trailer");
        pc.playedEvent(0, 0, 5, {tractor});
        pc.playedEvent(0, 5, 8, {trailer});
        auto table = pc.build();
        EXPECT_EQ(table->physicalObjectCount(), 1);
    }
}

// A towing chain whose ids loop ends after as many steps as the event has objects.
TEST(SyncTable, ALoopingChainEnds)
{
    ShippedLanguage language;
    PlayedCase pc;
    const int32_t a = pc.vehicle(1, "Alpha");
    const int32_t b = pc.vehicle(2, "Bravo");
    CalcNode& e = pc.playedEvent(0, 0, 5, {a, b});
    PlayedCase::chain(e, a, {b, a});
    auto table = pc.build();
    EXPECT_EQ(table->physicalObjectCount(), 2);
    EXPECT_EQ(table->linkedObjects({e.id(), a, kPlayedVehicle}).size(), 1u);
}

// Occupants ride with their car; with equal spans the car and its driver follow the first event
// throughout, and a pedestrian is linked to nothing.
TEST(SyncTable, OccupantsAndEqualSpans)
{
    ShippedLanguage language;
    PlayedCase pc;
    const int32_t car = pc.vehicle(1, "Car");
    const int32_t driver = pc.human(1, "Driver");
    const int32_t walker = pc.human(2, "Walker");
    CalcNode& one = pc.playedEvent(0, 0, 5, {car}, {driver, walker});
    PlayedCase::ride(one, driver, car);
    CalcNode& two = pc.playedEvent(0, 0, 5, {car}, {driver});
    PlayedCase::ride(two, driver, car);
    auto table = pc.build();
    EXPECT_EQ(table->physicalObjectCount(), 3);
    for (const EventObject& o : {EventObject {two.id(), car, kPlayedVehicle}, EventObject {two.id(), driver, kPlayedHuman}}) {
        const auto uses = table->uses(o);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0].eventId, one.id());
    }
    EXPECT_EQ(table->linkedObjects({one.id(), car, kPlayedVehicle}),
              (std::vector<EventObject> {{one.id(), driver, kPlayedHuman}}));
    EXPECT_TRUE(table->linkedObjects({one.id(), walker, kPlayedHuman}).empty());
}

// An unticked row adds no event; a listed window that is gone ends the build with a message and
// leaves a table in which nothing is found.
TEST(SyncTable, InactiveRowAndMissingWindow)
{
    ShippedLanguage language;
    {
        PlayedCase pc;
        const int32_t car = pc.vehicle(1, "Car");
        pc.playedEvent(0, 0, 5, {car});
        CalcNode& two = pc.playedEvent(0, 3, 8, {car});
        auto table = pc.build({false, true});
        ASSERT_EQ(table->eventCount(), 1);
        EXPECT_EQ(table->eventIdAt(0), two.id());
        EXPECT_EQ(table->eventIdAt(1), 0);
        EXPECT_EQ(table->uses({two.id(), car, kPlayedVehicle}).size(), 1u);
        EXPECT_TRUE(pc.messages.shown().empty());
    }
    {
        PlayedCase pc;
        const int32_t car = pc.vehicle(1, "Car");
        CalcNode& one = pc.playedEvent(0, 0, 5, {car});
        pc.playedEvent(0, 3, 8, {car});
        // The second window is gone: its id names no window of the list any more.
        pc.manager->removeNode(pc.windowIds[1]);
        pc.windowIds[1] = pl(60);
        auto table = pc.build();
        EXPECT_EQ(table->eventCount(), 1);
        EXPECT_EQ(table->physicalObjectCount(), 0);
        EXPECT_TRUE(table->allObjects().empty());
        EXPECT_TRUE(table->uses({one.id(), car, kPlayedVehicle}).empty());
        ASSERT_FALSE(pc.messages.shown().empty());
        EXPECT_EQ(pc.messages.shown().back().text, languageText("ErSyncTable"));
    }
}

// Models the playback makes are referenced by their entry and released with the table; a table
// entry without a model takes its event's kit again.
TEST(SyncTable, OwnedModels)
{
    ShippedLanguage language;
    PlayedCase pc;
    const int32_t car = pc.vehicle(1, "Car");
    CalcNode& one = pc.playedEvent(0, 0, 5, {car});
    auto table = pc.build();
    SoSeparator* made = new SoSeparator;
    made->ref();
    EXPECT_FALSE(table->setEntryModel(one.id(), vehicleId(9), made));
    EXPECT_FALSE(table->setEntryModel(one.id(), car, nullptr));
    ASSERT_TRUE(table->setEntryModel(one.id(), car, made));
    EXPECT_EQ(made->getRefCount(), 2);
    EXPECT_TRUE(table->isEntryOwned(one.id(), car));
    EXPECT_EQ(table->getEntryModel(one.id(), car), made);
    table.reset();
    EXPECT_EQ(made->getRefCount(), 1);
    made->unref();
}
