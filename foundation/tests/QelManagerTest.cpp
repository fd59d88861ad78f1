#include "foundation/MessageBox.h"
#include "foundation/QelManager.h"
#include "foundation/Resources.h"

#include <gtest/gtest.h>
#include <map>

namespace {

class NamedNode : public QelNode {
public:
    explicit NamedNode(std::string name, int* deletions = nullptr) : name_(std::move(name)), deletions_(deletions) {}
    ~NamedNode() override
    {
        if (deletions_)
            ++*deletions_;
    }
    std::string getName() const override { return name_; }

private:
    std::string name_;
    int* deletions_;
};

class HumanList : public QelManager {
public:
    HumanList() { setIdBase(kKindBaseHU); }
    ~HumanList() override { deleteAll(); }
};

class VehicleList : public QelManager {
public:
    VehicleList() { setIdBase(kKindBaseVE); }
    ~VehicleList() override { deleteAll(); }
};

int32_t add(QelManager& list, const std::string& name, int32_t id = 0)
{
    return list.addNode(std::make_unique<NamedNode>(name), id);
}

// A language table of one text, installed for one test.
class FakeTexts : public Resources {
public:
    FakeTexts(const std::string& label, const std::string& text) : previous_(theResources())
    {
        texts_[label] = text;
        setTheResources(this);
    }
    ~FakeTexts() override { setTheResources(previous_); }
    std::string getText(const std::string& label) const override
    {
        auto it = texts_.find(label);
        return it == texts_.end() ? "!!!ERROR!!!! Translation Not found for '" + label + "'" : it->second;
    }

private:
    std::map<std::string, std::string> texts_;
    Resources* previous_;
};

}  // namespace

TEST(QelIds, KindBasesAndKindTest)
{
    EXPECT_EQ(kKindBaseHU, 0x4855000);
    EXPECT_EQ(kKindBaseVE, 0x5645000);
    EXPECT_EQ(kKindBaseTI, 0x5449000);
    EXPECT_EQ(kKindBaseCA, 0x4341000);
    EXPECT_EQ(kKindBasePL, 0x504c000);

    struct Case {
        int32_t id;
        int32_t kind;
        bool expected;
    } cases[] = {
        {kKindBaseVE | 2047, kKindBaseVE, true},
        {kKindBaseVE | 2047, kKindBaseHU, false},
        {kKindBaseHU, kKindBaseHU, true},
        {kKindBaseHU | 0x800, kKindBaseHU, true},                     // bit 11 is not a kind bit
        {static_cast<int32_t>(0x70000000u | kKindBaseCA | 5), kKindBaseCA, true},  // nor are the top four
        {5, 0, true},
        {kKindBaseTI | 1, kKindBaseCA, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isIdOfKind(c.id, c.kind), c.expected) << std::hex << c.id << " " << c.kind;
}

TEST(QelManager, AllocatesTheLowestFreeSlot)
{
    HumanList humans;
    EXPECT_EQ(humans.currentId(), 0);
    int32_t first = add(humans, "A");
    EXPECT_EQ(first, 0x4855000);
    EXPECT_EQ(humans.currentId(), first);
    int32_t second = add(humans, "B");
    EXPECT_EQ(second, 0x4855001);
    EXPECT_EQ(humans.currentId(), second);
    EXPECT_TRUE(humans.removeNode(first));
    EXPECT_EQ(add(humans, "C"), 0x4855000);
    // The new node goes to the tail.
    EXPECT_EQ(humans.idAt(0), second);
    EXPECT_EQ(humans.idAt(1), first);
    EXPECT_EQ(humans.idAt(2), 0);
    EXPECT_EQ(humans.idAt(-1), 0);
    EXPECT_EQ(humans.indexOf(first), 1);
    EXPECT_EQ(humans.indexOf(0x4855005), -1);

    // A stored id is taken as given, and its slot counts for later allocations.
    EXPECT_EQ(add(humans, "D", 0x4855002), 0x4855002);
    EXPECT_EQ(humans.currentId(), 0x4855002);
    EXPECT_EQ(humans.allocateId(), 0x4855003);
    // Slots of ids of another kind count too.
    add(humans, "E", kKindBaseVE | 3);
    EXPECT_EQ(humans.allocateId(), 0x4855004);
}

TEST(QelManager, AFullListRefusesTheNextObjectWithAMessage)
{
    FakeTexts texts("ErListFull", "The list already holds %d objects.");
    MessageRecorder recorder;
    for (int32_t base : {0, kKindBaseVE}) {
        QelManager list;  // base 0: ids are the bare slots
        list.setIdBase(base);
        for (int32_t slot = 0; slot < kSlotCount; ++slot)
            ASSERT_EQ(add(list, "n" + std::to_string(slot)), slot | base);
        EXPECT_TRUE(recorder.shown().empty());
        EXPECT_EQ(list.allocateId(), 0);
        const int32_t current = list.currentId();
        // A new object and one with a stored id alike.
        for (int32_t id : {0, base | 5}) {
            recorder.clear();
            int deletions = 0;
            EXPECT_EQ(list.addNode(std::make_unique<NamedNode>("extra", &deletions), id), 0);
            EXPECT_EQ(deletions, 1);
            EXPECT_EQ(list.count(), kSlotCount);
            EXPECT_EQ(list.currentId(), current);
            ASSERT_EQ(recorder.texts(), std::vector<std::string>{"The list already holds 2048 objects."});
        }
        // A freed slot takes a new object again.
        ASSERT_TRUE(list.removeNode(base | 17));
        recorder.clear();
        EXPECT_EQ(add(list, "again"), base | 17);
        EXPECT_TRUE(recorder.shown().empty());
    }
}

TEST(QelManager, OwnsIdsOfItsOwnKindOnly)
{
    HumanList humans;
    VehicleList vehicles;
    QelManager plain;
    struct Case {
        const QelManager* list;
        int32_t id;
        bool owned;
    } cases[] = {
        {&humans, kKindBaseHU | 7, true},
        {&vehicles, kKindBaseHU | 7, false},
        {&vehicles, kKindBaseVE | 2047, true},
        {&humans, kKindBaseHU | 0x800, false},  // bit 11 set: no list with a base owns it
        {&plain, 2047, true},
        {&plain, 0x800, false},
        {&plain, kKindBaseHU, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.list->ownsId(c.id), c.owned) << std::hex << c.id;
}

TEST(QelManager, FindNodeRejectsForeignIdsWithoutWalking)
{
    HumanList humans;
    int32_t vehicleId = kKindBaseVE | 4;
    add(humans, "stray", vehicleId);
    int32_t human = add(humans, "H");
    EXPECT_EQ(humans.findNode(vehicleId), nullptr);
    ASSERT_NE(humans.findNode(human), nullptr);
    EXPECT_EQ(humans.findNode(human)->getName(), "H");
    EXPECT_EQ(humans.findNode(kKindBaseHU | 9), nullptr);
    // The first node from the head wins.
    add(humans, "H2", human);
    EXPECT_EQ(humans.findNode(human)->getName(), "H");
}

TEST(QelManager, GetNodeShowsTheMissingObjectMessage)
{
    FakeTexts texts("ErNoNodeExists", "Object %d does not exist");
    MessageRecorder recorder;
    VehicleList vehicles;
    int32_t id = add(vehicles, "Car");

    EXPECT_EQ(vehicles.getNode(id, "VehicleManager::getName"), vehicles.findNode(id));
    EXPECT_TRUE(recorder.shown().empty());

    struct Case {
        int32_t id;
        const char* tag;
        std::string expected;
    } cases[] = {
        {12345, "VehicleManager::getName", "Object 12345 does not exist.  VehicleManager::getName"},
        {kKindBaseVE | 9, "", "Object 90460169 does not exist."},
        {-7, nullptr, "Object -7 does not exist."},
    };
    for (const Case& c : cases) {
        recorder.clear();
        EXPECT_EQ(vehicles.getNode(c.id, c.tag), nullptr);
        ASSERT_EQ(recorder.shown().size(), 1u);
        EXPECT_EQ(recorder.shown()[0].text, c.expected);
        EXPECT_EQ(recorder.shown()[0].buttons, MsgButtons::Ok);
    }

    recorder.clear();
    EXPECT_EQ(vehicles.getName(id), "Car");
    EXPECT_EQ(vehicles.getName(12345), "");
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Object 12345 does not exist."});
}

TEST(QelManager, GetNodeShowsAFormatThatDoesNotFitAsPlainText)
{
    FakeTexts texts("ErNoNodeExists", "Object %s is gone");
    MessageRecorder recorder;
    QelManager list;
    EXPECT_EQ(list.getNode(42, "Tag"), nullptr);
    EXPECT_EQ(recorder.lastText(), "Object %s is gone.  Tag");
}

TEST(QelManager, NameAvailability)
{
    HumanList humans;
    int32_t driver = add(humans, "Driver");
    add(humans, "Passenger with a very long name 0123456789");
    struct Case {
        std::string name;
        int32_t ownId;
        bool available;
    } cases[] = {
        {"", 0, false},
        {"   ", 0, false},
        {" \t", driver, false},
        {"Driver", driver, true},                                   // its own name
        {"Driver", 0, false},                                       // a new object
        {"Driver", kKindBaseHU | 99, false},
        {"driver", 0, true},                                        // case counts
        {"Passenger with a very long game", 0, true},              // differs inside 31
        {"Passenger with a very long nameXYZ", 0, false},          // same first 31
        {"Passenger with a very long name", 0, false},
        {"Pedestrian", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(humans.isNameAvailable(c.name, c.ownId), c.available) << "'" << c.name << "'";
}

TEST(QelManager, RemovalChoosesTheNewCurrentNode)
{
    struct Case {
        const char* what;
        int nodes;        // nodes a, b, c ... with slots 0, 1, 2 ...
        int current;      // index of the current node
        int removed;      // index of the removed node
        int32_t expected; // slot of the new current id, or -1 for none
    } cases[] = {
        {"current with a predecessor", 3, 2, 2, 1},
        {"current in the middle", 3, 1, 1, 0},
        {"current head of two", 2, 0, 0, 1},
        {"only node", 1, 0, 0, -1},
        {"not current", 3, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HumanList humans;
        for (int i = 0; i < c.nodes; ++i)
            add(humans, std::string(1, static_cast<char>('a' + i)));
        humans.setCurrentId(humans.idAt(c.current));
        EXPECT_TRUE(humans.removeNode(humans.idAt(c.removed)));
        EXPECT_EQ(humans.count(), c.nodes - 1);
        EXPECT_EQ(humans.currentId(), c.expected < 0 ? 0 : (kKindBaseHU | c.expected));
    }
}

TEST(QelManager, RemovalSkipsAPredecessorWithIdZero)
{
    // In a list without a base the first node's id is 0, which cannot be the current id.
    QelManager list;
    add(list, "zero");
    int32_t one = add(list, "one");
    int32_t two = add(list, "two");
    list.setCurrentId(one);
    EXPECT_TRUE(list.removeNode(one));
    EXPECT_EQ(list.currentId(), two);
}

TEST(QelManager, RemovingAMissingIdChangesNothing)
{
    int deletions = 0;
    HumanList humans;
    int32_t id = humans.addNode(new NamedNode("a", &deletions));
    EXPECT_FALSE(humans.removeNode(id + 1));
    EXPECT_EQ(humans.count(), 1);
    EXPECT_EQ(humans.currentId(), id);
    EXPECT_TRUE(humans.removeNode(id));
    EXPECT_EQ(deletions, 1);
}

TEST(QelManager, DeleteAllKeepsTheCurrentIdAndDestroyingDeletesTheNodes)
{
    int deletions = 0;
    {
        HumanList humans;
        humans.addNode(std::make_unique<NamedNode>("a", &deletions));
        int32_t last = humans.addNode(std::make_unique<NamedNode>("b", &deletions));
        humans.deleteAll();
        EXPECT_EQ(deletions, 2);
        EXPECT_TRUE(humans.isEmpty());
        EXPECT_EQ(humans.currentId(), last);
        humans.addNode(std::make_unique<NamedNode>("c", &deletions));
    }
    EXPECT_EQ(deletions, 3);
    {
        QelManager plain;  // the base deletes what is left
        plain.addNode(std::make_unique<NamedNode>("d", &deletions));
    }
    EXPECT_EQ(deletions, 4);
}

TEST(QelManager, TheChangeCountCountsWhatChangesTheList)
{
    VehicleList list;
    uint64_t changes = list.changeCount();
    add(list, "one");
    EXPECT_EQ(list.changeCount(), ++changes);
    const int32_t two = add(list, "two");
    EXPECT_EQ(list.changeCount(), ++changes);
    // Looking, choosing the current node and a removal of no node change nothing.
    list.findNode(two);
    list.setCurrentId(two);
    EXPECT_FALSE(list.removeNode(kKindBaseVE | 99));
    EXPECT_EQ(list.changeCount(), changes);
    EXPECT_TRUE(list.removeNode(two));
    EXPECT_EQ(list.changeCount(), ++changes);
    list.deleteAll();
    EXPECT_EQ(list.changeCount(), ++changes);
}
