// The rules of the event information dialog without its widgets: the untitled name, picking
// objects in the order clicked, replacing objects position by position, the capacity of an event,
// the names OK composes and the checks that keep the dialog open.
#include "events/methods/EventInfoRules.h"
#include "events/methods/MethodCatalog.h"
#include "events/methods/tests/EventTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using eventtest::EventCase;

std::vector<ListedObject> objectsOf(const QelManager& list)
{
    std::vector<ListedObject> objects;
    for (const auto& node : list.nodes())
        objects.push_back({node->id(), node->getName()});
    return objects;
}

std::vector<std::string> names(const std::vector<ListedObject>& objects)
{
    std::vector<std::string> result;
    for (const ListedObject& o : objects)
        result.push_back(o.name);
    return result;
}

std::vector<bool> selection(size_t size, std::initializer_list<size_t> selected)
{
    std::vector<bool> s(size, false);
    for (size_t i : selected)
        s[i] = true;
    return s;
}

class EventInfoRulesTest : public ::testing::Test {
protected:
    EventInfoRules rulesFor(EventInfoMode mode, CalcNode& event)
    {
        return EventInfoRules(mode, event, objectsOf(c.humans()), objectsOf(c.vehicles()), &c.events());
    }
    EventCase c;
};

TEST_F(EventInfoRulesTest, TheUntitledNameFollowsTheMethodUntilTheUserTypes)
{
    c.addVehicle("Car");
    c.addEvent("TALVEC", "Untitled Event");
    c.addEvent("TALVEC", "Untitled Event (1)");
    CalcNode event;
    EventInfoRules rules = rulesFor(EventInfoMode::NewEvent, event);
    ASSERT_TRUE(rules.open({"MORDEX", "TALVEC"}, "talvec"));
    EXPECT_EQ(rules.methodText(), "TALVEC") << "the remembered method, case ignored";
    EXPECT_EQ(rules.nameText(), "Untitled Event (2)");
    EXPECT_FALSE(rules.isNameEdited());

    rules.selectMethod(0);
    EXPECT_EQ(rules.nameText(), "Untitled Event") << "MORDEX has no such events";
    EXPECT_STREQ(event.calcMethodName, "MORDEX");
    EXPECT_EQ(rules.statusText(), "Calculation Method MORDEX Selected");

    rules.nameEdited("Crossing");
    rules.selectMethod(1);
    EXPECT_EQ(rules.nameText(), "Crossing") << "a typed name stays";
}

TEST(MethodCatalog, TheProgramsOfTheFolderInUpperCaseSorted)
{
    apptest::AppEnvironment environment {false};
    const std::string folder = environment.home.path() + "/methods/";
    std::filesystem::create_directories(folder + "subfolder.exe");
    for (const char* name : {"talvec4.exe", "Talvec.exe", "notes.txt", "MORDEX"}) {
        std::ofstream(folder + name) << "#!/bin/sh\n";
        if (std::string(name) != "notes.txt")
            ::chmod((folder + name).c_str(), 0755);
    }
    EXPECT_EQ(listCalcMethods(folder), (std::vector<std::string> {"MORDEX", "TALVEC", "TALVEC4"}))
        << "a file that is not a program and a folder are no methods";
    EXPECT_TRUE(listCalcMethods(folder + "missing/").empty());
    EXPECT_EQ(calcMethodPattern(folder), folder + "*.exe");
    // The method listed runs the program of that folder whatever the case of its file name.
    EXPECT_EQ(PhysicsProcess::methodProgramPath(folder, "TALVEC"), folder + "Talvec.exe");
    EXPECT_EQ(PhysicsProcess::methodProgramPath(folder, "MORDEX"), folder + "MORDEX");
    EXPECT_EQ(PhysicsProcess::methodProgramPath(folder, "../TALVEC"), folder + "../TALVEC")
        << "a name that is no plain program name is not looked up (Start refuses it)";
}

TEST_F(EventInfoRulesTest, ObjectsJoinInTheOrderClickedAndTheListsFollowIt)
{
    const int32_t a = c.addVehicle("A");
    const int32_t b = c.addVehicle("B");
    const int32_t h = c.addHuman("H");
    CalcNode event;
    EventInfoRules rules = rulesFor(EventInfoMode::NewEvent, event);
    ASSERT_TRUE(rules.open({"TALVEC"}, ""));
    EXPECT_EQ(rules.statusText(), "Select any Human or Vehicle");
    EXPECT_FALSE(rules.changeSelection(ObjectKind::Vehicle, selection(2, {1})));
    EXPECT_EQ(rules.statusText(), "1 Vehicles Selected");
    EXPECT_FALSE(rules.changeSelection(ObjectKind::Human, selection(1, {0})));
    EXPECT_EQ(rules.statusText(), "1 Humans 1 Vehicles Selected");
    EXPECT_FALSE(rules.changeSelection(ObjectKind::Vehicle, selection(2, {0, 1})));
    EXPECT_EQ(rules.statusText(), "1 Humans 2 Vehicles Selected");
    EXPECT_EQ(names(rules.eventObjects()), (std::vector<std::string> {"B", "H", "A"}));
    // While picking, the event's lists hold the selection in list order.
    EXPECT_EQ(event.info.numVehicles, 2);
    EXPECT_EQ(event.info.vehicleIds[0], a);

    ASSERT_FALSE(rules.checkOk("Crossing"));
    rules.write("Crossing", "/methods/");
    EXPECT_EQ(event.info.numVehicles, 2);
    EXPECT_EQ(event.info.vehicleIds[0], b);
    EXPECT_EQ(event.info.vehicleIds[1], a);
    EXPECT_EQ(event.info.numHumans, 1);
    EXPECT_EQ(event.info.humanIds[0], h);
    EXPECT_EQ(event.info.numOthers, 3);
    EXPECT_EQ(std::vector<int32_t>(event.info.otherIds, event.info.otherIds + 3), (std::vector<int32_t> {b, h, a}));
    EXPECT_STREQ(event.calcMethodName, "TALVEC");
    EXPECT_STREQ(event.eventName, "TALVEC, Crossing");
    EXPECT_STREQ(event.info.eventTitle, "Crossing");
    EXPECT_STREQ(event.methodPath, "/methods/TALVEC");
}

TEST_F(EventInfoRulesTest, TheStatusLineCountsBothKinds)
{
    c.addHuman("H1");
    c.addHuman("H2");
    c.addVehicle("V");
    CalcNode event;
    EventInfoRules rules = rulesFor(EventInfoMode::NewEvent, event);
    ASSERT_TRUE(rules.open({"TALVEC"}, ""));
    rules.changeSelection(ObjectKind::Vehicle, selection(1, {0}));
    rules.changeSelection(ObjectKind::Human, selection(2, {0, 1}));
    EXPECT_EQ(rules.statusText(), "2 Humans 1 Vehicles Selected");
    rules.changeSelection(ObjectKind::Vehicle, selection(1, {}));
    rules.changeSelection(ObjectKind::Vehicle, selection(1, {0}));
    EXPECT_EQ(rules.statusText(), "2 Humans 1 Vehicles Selected") << "the same after a click in either list";
}

TEST_F(EventInfoRulesTest, AHumanAndAVehicleOfOneNameAreTwoItems)
{
    const int32_t human = c.addHuman("Sam");
    const int32_t vehicle = c.addVehicle("Sam");
    CalcNode event;
    EventInfoRules rules = rulesFor(EventInfoMode::NewEvent, event);
    ASSERT_TRUE(rules.open({"TALVEC"}, ""));
    rules.changeSelection(ObjectKind::Human, selection(1, {0}));
    rules.changeSelection(ObjectKind::Vehicle, selection(1, {0}));
    ASSERT_EQ(rules.eventObjects().size(), 2u);
    rules.changeSelection(ObjectKind::Human, selection(1, {}));
    ASSERT_EQ(rules.eventObjects().size(), 1u) << "removing the human leaves the vehicle";
    EXPECT_EQ(rules.eventObjects()[0].id, vehicle);
    EXPECT_NE(rules.eventObjects()[0].id, human);
}

TEST_F(EventInfoRulesTest, ASelectionBeyondTheEventsCapacityIsRefused)
{
    for (int i = 0; i < 21; ++i)
        c.addVehicle("V" + std::to_string(i));
    CalcNode event;
    EventInfoRules rules = rulesFor(EventInfoMode::NewEvent, event);
    ASSERT_TRUE(rules.open({"TALVEC"}, ""));
    std::vector<bool> twenty(21, true);
    twenty[20] = false;
    EXPECT_FALSE(rules.changeSelection(ObjectKind::Vehicle, twenty));
    EXPECT_EQ(event.info.numVehicles, 20);
    const std::vector<bool> all(21, true);
    EXPECT_EQ(rules.changeSelection(ObjectKind::Vehicle, all), std::optional<std::string>("ErEventTooManyVehicles"));
    EXPECT_EQ(rules.vehicleSelection(), twenty) << "the selection stays as it was";
    EXPECT_EQ(rules.eventObjects().size(), 20u);
    EXPECT_EQ(event.info.numVehicles, 20);
    // Taking one away is always allowed.
    twenty[0] = false;
    EXPECT_FALSE(rules.changeSelection(ObjectKind::Vehicle, twenty));
    EXPECT_EQ(event.info.numVehicles, 19);
}

TEST_F(EventInfoRulesTest, AnExistingEventsObjectsAreReplacedPositionByPosition)
{
    const int32_t a = c.addVehicle("A");
    const int32_t b = c.addVehicle("B");
    const int32_t cc = c.addVehicle("C");
    const int32_t d = c.addVehicle("D");
    const int32_t e = c.addVehicle("E");
    struct Case {
        const char* what;
        const char* title;
        std::vector<std::vector<size_t>> steps;  // selections of the vehicles list, in turn
        std::vector<std::string> listed;
        std::vector<ReplacedObject> replaced;
    };
    const std::vector<Case> cases = {
        {"deselect B, select D", "One", {{0, 2}, {0, 2, 3}}, {"A", "D", "C"}, {{1, b, d}}},
        {"deselect B and C, select D and E", "Two", {{0, 2}, {0}, {0, 3}, {0, 3, 4}}, {"A", "D", "E"},
         {{1, b, d}, {2, cc, e}}},
        {"deselect B, select it again", "Three", {{0, 2}, {0, 1, 2}}, {"A", "B", "C"}, {}},
    };
    for (const Case& k : cases) {
        CalcNode& event = c.addEvent("TALVEC", k.title);
        event.info.numVehicles = 3;
        event.info.numOthers = 3;
        const int32_t ids[3] = {a, b, cc};
        std::copy(ids, ids + 3, event.info.vehicleIds);
        std::copy(ids, ids + 3, event.info.otherIds);
        EventInfoRules rules = rulesFor(EventInfoMode::ExistingEvent, event);
        ASSERT_TRUE(rules.open({"TALVEC", "TALVEC4"}, ""));
        EXPECT_EQ(rules.methodText(), "TALVEC") << k.what;
        EXPECT_FALSE(rules.methodListEnabled());
        EXPECT_EQ(rules.nameText(), k.title);
        EXPECT_EQ(rules.vehicleSelection(), selection(5, {0, 1, 2}));
        for (const auto& step : k.steps) {
            std::vector<bool> s(5, false);
            for (size_t i : step)
                s[i] = true;
            EXPECT_FALSE(rules.changeSelection(ObjectKind::Vehicle, s));
        }
        EXPECT_EQ(names(rules.eventObjects()), k.listed) << k.what;
        const std::vector<ReplacedObject> replaced = rules.replacedObjects();
        ASSERT_EQ(replaced.size(), k.replaced.size()) << k.what;
        for (size_t i = 0; i < replaced.size(); ++i) {
            EXPECT_EQ(replaced[i].position, k.replaced[i].position) << k.what;
            EXPECT_EQ(replaced[i].oldId, k.replaced[i].oldId) << k.what;
            EXPECT_EQ(replaced[i].newId, k.replaced[i].newId) << k.what;
        }
        EXPECT_EQ(rules.pendingInsertPosition(), -1) << k.what;
        EXPECT_EQ(event.info.vehicleIds[1], b) << "nothing is written before OK: " << k.what;
    }
}

TEST_F(EventInfoRulesTest, ExistingEventsOpenWithWhatTheEventHolds)
{
    const int32_t v = c.addVehicle("Van");
    const int32_t h = c.addHuman("Hal");
    CalcNode& event = c.addEvent("GONE", "Old run");
    event.info.numVehicles = 1;
    event.info.vehicleIds[0] = v;
    event.info.numHumans = 1;
    event.info.humanIds[0] = h;
    event.info.numOthers = 0;
    event.info.otherIds[0] = v;
    event.info.otherIds[1] = h;
    event.info.otherIds[2] = 0x4443001;
    EventInfoRules rules = rulesFor(EventInfoMode::ExistingEvent, event);
    ASSERT_TRUE(rules.open({"TALVEC"}, ""));
    EXPECT_EQ(event.info.numOthers, 2) << "an object count of 0 is taken as humans plus vehicles";
    EXPECT_EQ(names(rules.eventObjects()), (std::vector<std::string> {"Van", "Hal"}));
    EXPECT_EQ(rules.methodIndex(), -1) << "the event's method program is gone";
    EXPECT_EQ(rules.checkOk("Old run")->messageKey, "ErNoCalcSelected");
    event.info.numOthers = 3;
    EventInfoRules withUnknown = rulesFor(EventInfoMode::ExistingEvent, event);
    ASSERT_TRUE(withUnknown.open({"TALVEC"}, ""));
    ASSERT_EQ(withUnknown.eventObjects().size(), 3u);
    EXPECT_EQ(withUnknown.eventObjects()[2].name, "Object " + std::to_string(0x4443001) + " (not in the case)")
        << "an id no list holds is listed by its id";
}

// An existing event opens with its title; an event of a case that kept only the event's name
// (no title in its record) opens with that name, without the method's name in front, and OK
// takes it.
TEST_F(EventInfoRulesTest, AnExistingEventShowsItsTitleOrTheNameItsCaseKept)
{
    const int32_t v = c.addVehicle("Van");
    const struct {
        const char* title;
        const char* name;
        const char* shown;
    } cases[] = {{"Crossing", "TALVEC, Crossing", "Crossing"},
                 {"", "TALVEC, Two vehicles at a crossing", "Two vehicles at a crossing"},
                 {"", "Two vehicles at a crossing", "Two vehicles at a crossing"},
                 {"", "TALVEC4, Ramp", "TALVEC4, Ramp"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CalcNode& event = c.addEvent("TALVEC", k.title);
        copyRecordText(event.eventName, k.name, sizeof event.eventName);
        event.info.numVehicles = 1;
        event.info.vehicleIds[0] = v;
        event.info.numOthers = 1;
        event.info.otherIds[0] = v;
        EventInfoRules rules = rulesFor(EventInfoMode::ExistingEvent, event);
        ASSERT_TRUE(rules.open({"TALVEC"}, ""));
        EXPECT_EQ(rules.nameText(), k.shown);
        EXPECT_FALSE(rules.checkOk(rules.nameText()).has_value());
        c.events().removeNode(event.id());
    }
}

TEST_F(EventInfoRulesTest, ACaseWithOneVehicleOpensWithItSelected)
{
    const int32_t v = c.addVehicle("Only");
    CalcNode event;
    EventInfoRules rules = rulesFor(EventInfoMode::NewEvent, event);
    ASSERT_TRUE(rules.open({"TALVEC"}, ""));
    EXPECT_EQ(rules.vehicleSelection(), std::vector<bool> {true});
    ASSERT_EQ(rules.eventObjects().size(), 1u);
    EXPECT_EQ(rules.statusText(), "1 Vehicles Selected");
    EXPECT_EQ(event.info.numVehicles, 1);
    EXPECT_EQ(event.info.vehicleIds[0], v);

    EventCase empty;
    CalcNode nothing;
    EventInfoRules none(EventInfoMode::NewEvent, nothing, {}, {}, &empty.events());
    EXPECT_FALSE(none.open({"TALVEC"}, "")) << "a case without humans and vehicles ends the dialog at once";
    EXPECT_EQ(nothing.info.numOthers, 0);
    EXPECT_EQ(nothing.calcMethodName[0], '\0');
}

TEST_F(EventInfoRulesTest, OkRefusesWhatCannotBeAnEvent)
{
    c.addVehicle("Car");
    c.addEvent("TALVEC", std::string(23, 'x') + "abcdefgh");  // 31 characters with the method
    CalcNode event;
    EventInfoRules rules = rulesFor(EventInfoMode::NewEvent, event);
    ASSERT_TRUE(rules.open({"TALVEC"}, ""));
    rules.changeSelection(ObjectKind::Vehicle, selection(1, {}));
    struct Case {
        std::string name;
        std::string status;
        bool beep;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"", "No Event Name Given or Selected", true, ""},
        {"  ", "No Event Name Given or Selected", true, ""},
        {"Fine", "No Items Selected to Add", true, ""},
    };
    for (const Case& k : cases) {
        const auto refusal = rules.checkOk(k.name);
        ASSERT_TRUE(refusal) << k.name;
        EXPECT_EQ(refusal->status, k.status) << k.name;
        EXPECT_EQ(refusal->beep, k.beep) << k.name;
        EXPECT_EQ(refusal->messageKey, k.key) << k.name;
    }
    rules.changeSelection(ObjectKind::Vehicle, selection(1, {0}));
    // The names agree in their first 31 characters: the second cannot exist.
    const auto taken = rules.checkOk(std::string(23, 'x') + "abcdefgh-and-more");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, "This Event Name already exists");
    EXPECT_TRUE(taken->beep);
    EXPECT_EQ(taken->messageKey, "ErIllegalCalcName");
    EXPECT_FALSE(rules.checkOk(std::string(22, 'x') + "abcdefgh"));
}

TEST(EventInfoNames, ALongNameIsCutToTheEventsFields)
{
    EventCase c;
    c.addVehicle("Car");
    CalcNode event;
    EventInfoRules rules(EventInfoMode::NewEvent, event, {}, {{c.vehicles().idAt(0), "Car"}}, &c.events());
    ASSERT_TRUE(rules.open({"TALVEC"}, ""));
    std::string typed;
    for (int i = 0; i < 200; ++i)
        typed += char('a' + i % 26);
    EXPECT_EQ(EventInfoRules::composeEventName("TALVEC", typed), "TALVEC, " + typed.substr(0, 112));
    EXPECT_EQ(EventInfoRules::composeEventName(std::string(40, 'M'), "x"), std::string(30, 'M') + ", x");
    ASSERT_FALSE(rules.checkOk(typed));
    rules.write(typed, "/m/");
    EXPECT_EQ(std::string(event.eventName), "TALVEC, " + typed.substr(0, 112));
    EXPECT_EQ(std::string(event.info.eventTitle), typed.substr(0, 30));
}

}  // namespace
