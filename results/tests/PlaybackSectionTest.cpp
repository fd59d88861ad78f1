// The result-window section of the case file: byte fixtures laid out field by field for the
// file versions whose layout differs, a case with a window of every kind saved, reopened and
// saved again, cases saved before the section held anything, and damaged records.
#include "foundation/AppServices.h"
#include "platform/tests/TempDir.h"
#include "results/tests/ResultsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

using namespace resultstest;

namespace {

// Binary mode keeps each byte as it is on disk, so two saves can be compared exactly. A file that
// cannot be opened gives an empty vector, so the saves have to be asserted before their bytes are
// compared.
std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether a message of the key was shown (its text up to the first field it fills).
bool shown(const MessageRecorder& messages, const std::string& key)
{
    const std::string full = languageText(key);
    // Without a field, find gives npos: before becomes the whole text and after stays empty, which
    // matches in any string.
    const size_t field = full.find('%');
    const std::string before = full.substr(0, field);
    // Steps over two characters, the % and its conversion letter. A text "Node %d is gone" is thus
    // looked for as "Node " and " is gone"; both must occur in one and the same message, whatever
    // number stands between them.
    const std::string after = field == std::string::npos ? std::string() : full.substr(field + 2);
    const std::vector<std::string> texts = messages.texts();
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
        return t.find(before) != std::string::npos && t.find(after) != std::string::npos;
    });
}

// Stands for "store the real number of ids" in Record::windowCount. It has to be a value that no
// test wants to store, and a plain -1 or 0 would be a poor choice because negative counts are
// themselves tested as damage.
constexpr int32_t kIdsCount = INT32_MIN;

// One record as the file format lays it out.
struct Record {
    // The default place and size serve tests that do not look at them. The remaining fields are
    // set after construction; the videoCreator flag, not the kind, selects the layout in
    // recordBytes, so a record of kind 18 needs both.
    Record(int32_t storedKind, int32_t nodeId, std::string title, int32_t left = 10, int32_t top = 20,
           int32_t w = 300, int32_t h = 200)
        : kind(storedKind), id(nodeId), name(std::move(title)), x(left), y(top), width(w), height(h)
    {
    }
    // The number written to the file, which for versions below 79 can differ from the kind the
    // node reports after reading, as with 12 for 13.
    int32_t kind;  // as stored
    int32_t id;
    std::string name;
    int32_t x, y, width, height;
    // Written only while videoCreator is false; the Video Creator's record has no event id.
    int32_t eventId = -1;                // preview windows
    std::vector<int32_t> windowIds;      // the Video Creator
    // Lets the stored count disagree with the ids that follow it, for example -3 with no ids at
    // all.
    int32_t windowCount = kIdsCount;     // the stored count when not the ids' number
    bool videoCreator = false;
};

Bytes recordBytes(const Record& r, int version)
{
    Bytes b;
    // This head is common to both layouts and starts with the kind, which is why a record's kind
    // can be read straight from its directory offset.
    b.i32(r.kind).i32(r.id).text(r.name, 121).i32(r.x).i32(r.y).i32(r.width).i32(r.height);
    // A preview record ends here, with its event id and a setup of two cameras. The order of the
    // fields is the format itself, so moving one shifts all that follow it.
    if (!r.videoCreator) {
        b.i32(r.eventId).append(cameraSetupBytes(2, 0, -500));
        return b;
    }
    // The count comes before the ids and is taken from windowCount if a test has set it, otherwise
    // from the list, so two ids store 2.
    b.i32(r.windowCount != kIdsCount ? r.windowCount : int32_t(r.windowIds.size()));
    for (int32_t id : r.windowIds)
        b.i32(id);
    b.append(cameraSetupBytes(1, 0, -700, 1, 2));
    // The signal was added to the layout at version 95. These values come back as signal id 3,
    // name "S:3" and start time 2.5; a fixture of version 94 ends with the camera setup.
    if (version >= 95)
        b.i16(1).i32(3).i32(3).raw("S:3", 3).f32(2.5f);
    return b;
}

// Directory, records back to back, then the block.
Bytes sectionBytes(const std::vector<Record>& records, int version, const Bytes& block)
{
    // The bodies are built before the directory because each offset depends on the sizes of the
    // records in front of it.
    std::vector<Bytes> bodies;
    for (const Record& r : records)
        bodies.push_back(recordBytes(r, version));
    Bytes section;
    const int32_t n = int32_t(records.size());
    section.i32(1005).i32(n).i32(n);
    // Offsets count from the start of the section. With two records the first lies at kHeadSize +
    // 2 * kEntrySize, and the second at that value plus the size of the first body.
    int32_t at = SectionDirectory::kHeadSize + n * SectionDirectory::kEntrySize;
    for (size_t i = 0; i < records.size(); ++i) {
        // The directory holds the title in a 30-character field, while the record itself has room
        // for 121.
        section.i32(at).text(records[i].name, 30);
        at += int32_t(bodies[i].size());
    }
    for (const Bytes& body : bodies)
        section.append(body);
    return section.append(block);
}

// The variable-list block: one event, one vehicle with one chosen variable, a picked point.
Bytes variableBlock(int16_t version, int32_t eventId, int32_t vehicleId)
{
    Bytes b;
    // After the version come the number of events, the number of vehicles, a zero, and then the
    // event ids.
    b.i16(version).i32(1).i32(1).i32(0).i32(eventId);
    // The vehicle's list: its id, a name of length 2 with its text, the number of variables, and
    // for that one variable the ids of its event and vehicle. Eight 16-bit numbers complete the
    // variable.
    b.i32(vehicleId).i16(3).i32(2).raw("Vl", 2).i32(1).i32(eventId).i32(vehicleId);
    for (int16_t v : {int16_t(0), int16_t(1), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(-1)})
        b.i16(v);
    // The picked point is (1, 2, 3), three different values so that swapped coordinates would
    // show, followed by its valid flag.
    return b.f32(1).f32(2).f32(3).i32(1);
}

}  // namespace

// Builds the same four windows in each layout and expects the same nodes from all of them, apart
// from the parts an older layout does not store, which must come back with their defaults.
TEST(PlaybackSection, FixturesOfEachLayoutReadToTheirNodes)
{
    ShippedLanguage language;
    // Each version stands at a boundary: 78 has the old kind numbers, 86 has the new ones but no
    // variable block, and 94 has the block but no signal.
    for (int version : {78, 86, 94, CaseFile::kNewestVersion}) {
        SCOPED_TRACE(version);
        FixtureCase c;
        FakeHost host;
        MessageRecorder messages;
        const int32_t e = c.event->id();
        // Below version 79 the kinds 13, 15 and 18 are stored one lower, as 12, 14 and 17, while
        // 11 is stored unchanged. All must read back as the numbers in kinds below.
        const bool old = version < 79;
        std::vector<Record> records = {
            {old ? 12 : 13, pl(1), "Results-first"},
            {11, pl(2), "Program Data-first", 40, 50, 320, 210},
            {old ? 14 : 15, pl(5), "Trajectory Simulation-first", 60, 70, 500, 400},
            {old ? 17 : 18, pl(7), "Video Creator", 80, 90, 640, 480},
        };
        records[0].eventId = records[1].eventId = records[2].eventId = e;
        records[3].videoCreator = true;
        // The second listed window is not in the case.
        records[3].windowIds = {pl(5), pl(40)};
        // Up to version 86 the section ends with the last record, so an empty block is appended
        // and the lists must stay empty.
        const Bytes block = version > 86 ? variableBlock(2, e, kVehicle1) : Bytes();
        ASSERT_TRUE(c.readSection(sectionBytes(records, version, block).data, version)) << messages.lastText();

        ASSERT_EQ(c.manager->count(), 4);
        const int32_t kinds[] = {13, 11, 15, 18};
        const int32_t ids[] = {pl(1), pl(2), pl(5), pl(7)};
        for (int i = 0; i < 4; ++i) {
            PlayPrevNode* node = c.manager->resultNodeAt(i);
            EXPECT_EQ(node->kind(), kinds[i]);
            EXPECT_EQ(node->id(), ids[i]);
            EXPECT_EQ(node->getName(), records[size_t(i)].name);
            EXPECT_EQ(node->x, records[size_t(i)].x);
            EXPECT_EQ(node->height, records[size_t(i)].height);
            EXPECT_TRUE(node->cameraSetupInitialised);
        }
        // The casts rely on the kind: 18 is a PlaybackNode, the other kinds used here are
        // PreviewNodes.
        auto* results = static_cast<PreviewNode*>(c.manager->resultNodeAt(0));
        EXPECT_EQ(results->eventId(), e);
        EXPECT_EQ(results->getCameraSetup()->count(), 2);
        EXPECT_STREQ(results->getCameraSetup()->camera(0).name, "Camera A");
        EXPECT_FLOAT_EQ(results->getCameraSetup()->camera(0).position[2], -500.0f);
        // The trajectory window is played by the Video Creator, whose unknown id stays listed.
        auto* trajectory = static_cast<PreviewNode*>(c.manager->resultNode(pl(5)));
        EXPECT_FALSE(trajectory->isUsable());
        auto* videoCreator = static_cast<PlaybackNode*>(c.manager->resultNode(pl(7)));
        ASSERT_EQ(videoCreator->windows.count, 2);
        // The missing pl(40) is reported with a message but is no damage: the section still reads,
        // and the count stays 2.
        EXPECT_EQ(videoCreator->windows.ids[1], pl(40));
        EXPECT_TRUE(shown(messages, "ErNoNodeExists"));
        EXPECT_EQ(videoCreator->getCameraSetup()->camera(0).selectedView, 1);
        EXPECT_EQ(c.manager->videoCreatorNode(), videoCreator);
        if (version >= 95) {
            EXPECT_EQ(videoCreator->signal.id, 3);
            EXPECT_STREQ(videoCreator->signal.name, "S:3");
            EXPECT_FLOAT_EQ(videoCreator->signal.startTime, 2.5f);
        } else {
            // Without a stored signal the node keeps id -1 and start time 0.
            EXPECT_EQ(videoCreator->signal.id, -1);
            EXPECT_FLOAT_EQ(videoCreator->signal.startTime, 0.0f);
        }
        // The last record read is the current window.
        EXPECT_EQ(c.manager->currentId(), pl(7));
        const PlaybackVarListMgr& lists = c.manager->varLists();
        if (version > 86) {
            ASSERT_EQ(lists.vehicleCount(), 1);
            EXPECT_EQ(lists.eventId(0), e);
            float x, y, z;
            int32_t valid;
            lists.getPickedPoint(x, y, z, valid);
            EXPECT_EQ(valid, 1);
            EXPECT_FLOAT_EQ(y, 2.0f);
            ASSERT_EQ(const_cast<PlaybackVarListMgr&>(lists).vehicleList(0).count(), 1);
            EXPECT_EQ(const_cast<PlaybackVarListMgr&>(lists).vehicleList(0).at(0).event, c.event);
            // In these tests the display count is one more than the number of variables held: 2
            // for the single variable here, 1 for empty lists.
            EXPECT_EQ(lists.getDisplayItemCount(), 2);
        } else {
            EXPECT_EQ(lists.vehicleCount(), 0);
            EXPECT_EQ(lists.getDisplayItemCount(), 1);
        }
        EXPECT_FALSE(shown(messages, "ErPlaybackBadFileReadMsg"));
    }
}

// Saves one node of each kind, loads the file into a fresh case and saves that again. Equal bytes
// show that reading loses nothing that writing puts out, while the checks in between show that the
// nodes really came back with their own values.
TEST(PlaybackSection, AWindowOfEveryKindSavedReopenedAndSavedAgainIsByteIdentical)
{
    ShippedLanguage language;
    TempDir dir;
    MessageRecorder messages;
    std::vector<int32_t> savedOrder;
    {
        FixtureCase c;
        FakeHost host;
        host.studio = true;
        // The flags are set before the loop because restoredWindowPlace gets this event and its
        // result is dereferenced for each kind. A kind-2 window, for one, has no place if the
        // event's method does not suit it.
        c.event->header.setWord(CALC_HEADER::showPathFromEvent, 1);
        c.event->header.setWord(CALC_HEADER::isSimulation, 1);
        c.event->header.setWord(292, 1);  // the damage studio is offered
        int32_t trajectory = 0;
        // Kinds go upwards, so the trajectory window of kind 15 already has its id when the Video
        // Creator of kind 18 lists it.
        for (int32_t kind = 0; kind < kResultWindowKindCount; ++kind) {
            std::unique_ptr<PlayPrevNode> node;
            if (kind == 18)
                node = std::make_unique<PlaybackNode>(c.manager);
            else
                node = std::make_unique<PreviewNode>(c.manager, kind, c.event->id());
            // Name, place and size are derived from the kind so that mixed-up records are noticed:
            // kind 3 is "3-window" at 30, 15 with size 303 by 203.
            node->setName(std::to_string(kind) + "-window");
            node->x = 10 * kind;
            node->y = 5 * kind;
            node->width = 300 + kind;
            node->height = 200 + kind;
            // The manager takes ownership in the next call and leaves node empty, so the plain
            // pointer is kept for filling in the Video Creator.
            PlayPrevNode* added = node.get();
            const int32_t id = c.manager->addResultNode(std::move(node));
            if (kind == 15)
                trajectory = id;
            if (kind == 18) {
                auto* videoCreator = static_cast<PlaybackNode*>(added);
                videoCreator->windows.count = 1;
                videoCreator->windows.ids[0] = trajectory;
                videoCreator->signal.id = 2;
                std::strcpy(videoCreator->signal.name, "S:2");
                videoCreator->destination = 1;
                videoCreator->refTrajsims();
            }
            // The window must be open in the host, since write leaves out a node whose window is
            // closed.
            host.openWindow(restoredWindowPlace(kind, c.event, true)->list, id);
        }
        PlaybackVarListMgr& lists = c.manager->varLists();
        lists.addEvent(c.event->id());
        // Init follows addEvent and gives the event's vehicle its list; the assertion after it
        // protects the access to vehicleList(0).
        lists.Init();
        ASSERT_EQ(lists.vehicleCount(), 1);
        ASSERT_TRUE(lists.vehicleList(0).addVariable(c.event, c.vehicle, {0, 2}));
        lists.rebuildIndex();
        lists.setPickedPoint(0.25f, 0.5f, 0.0f, 1);
        ASSERT_TRUE(c.caseFile->saveAs(dir.file("a.qel"), "Every kind")) << messages.lastText();
        // Collected before this block ends, because host goes with it. The ids are taken list by
        // list in the file's order, which the reopened manager must repeat.
        for (ResultList list : kResultListFileOrder)
            for (int32_t id : host.openWindowIds(list))
                savedOrder.push_back(id);
    }
    FixtureCase back;
    FakeHost host;
    host.studio = true;
    // The makers stand in for the real window makers and keep the requests they get. The second
    // save depends on them too: it can match the first only if the restored windows are open in
    // host again.
    FakeMakers makers(host);
    ASSERT_TRUE(back.caseFile->load(dir.file("a.qel"), false)) << messages.lastText();
    PlaybackManager* manager = back.caseFile->sectionAs<PlaybackManager>(CaseSection::Playback);
    ASSERT_EQ(manager->count(), kResultWindowKindCount);
    // Read in the file's order of lists (trajectory first), each window restored at its place.
    for (int32_t i = 0; i < manager->count(); ++i)
        EXPECT_EQ(manager->idAt(i), savedOrder[size_t(i)]);
    EXPECT_EQ(manager->resultNodeAt(0)->kind(), 15);
    ASSERT_EQ(makers.requests.size(), size_t(kResultWindowKindCount));
    for (const ResultWindowRequest& request : makers.requests) {
        const int32_t kind = request.node->kind();
        EXPECT_TRUE(request.restoring);
        EXPECT_EQ(request.title, std::to_string(kind) + "-window");
        EXPECT_EQ(request.node->x, 10 * kind);
        EXPECT_EQ(request.node->height, 200 + kind);
        // The Video Creator belongs to no single event, so its request carries a null event.
        EXPECT_EQ(request.event, kind == 18 ? nullptr : manager->events()->eventAt(0));
    }
    EXPECT_EQ(host.titles.all().size(), size_t(kResultWindowKindCount));
    auto* videoCreator = manager->findVideoCreatorNode();
    ASSERT_TRUE(videoCreator);
    // The listed trajectory window must again be taken by the Video Creator after loading,
    // although the record holds no more than its id.
    EXPECT_FALSE(manager->resultNode(videoCreator->windows.ids[0])->isUsable());
    EXPECT_EQ(videoCreator->signal.id, 2);
    EXPECT_EQ(videoCreator->destination, 1) << "the destination kept after the variable lists";
    ASSERT_EQ(manager->varLists().vehicleCount(), 1);
    ASSERT_EQ(manager->varLists().vehicleList(0).count(), 1);
    EXPECT_EQ(manager->varLists().getDisplayItemCount(), 2);
    ASSERT_TRUE(back.caseFile->saveAs(dir.file("b.qel"), "Every kind"));
    const std::vector<char> first = fileBytes(dir.file("a.qel"));
    const std::vector<char> second = fileBytes(dir.file("b.qel"));
    // A difference in length stops the test here, before the contents are compared.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);
}

// The section of such a case lacks the variable block altogether, unlike the zeroed block an empty
// PlaybackManager writes. That must count neither as damage nor as a reason for a message.
TEST(PlaybackSection, ACaseSavedBeforeTheListKeptWindowsOpensWithNoneAndEmptyLists)
{
    ShippedLanguage language;
    TempDir dir;
    MessageRecorder messages;
    {
        // Without the result-window list the section is an empty directory and nothing more.
        TestCase c;
        addVehicle(*c.event, kVehicle1);
        ASSERT_TRUE(c.caseFile->saveAs(dir.file("old.qel"), "Before"));
    }
    FixtureCase back;
    FakeHost host;
    FakeMakers makers(host);
    ASSERT_TRUE(back.caseFile->load(dir.file("old.qel"), false)) << messages.lastText();
    PlaybackManager* manager = back.caseFile->sectionAs<PlaybackManager>(CaseSection::Playback);
    EXPECT_EQ(manager->count(), 0);
    EXPECT_EQ(manager->varLists().eventCount(), 0);
    EXPECT_EQ(manager->varLists().getDisplayItemCount(), 1);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_TRUE(makers.requests.empty());
}

TEST(PlaybackSection, NoOpenWindowWritesAnEmptyDirectoryThenTheBlock)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    // A node whose window is closed is not written.
    c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 0, c.event->id()));
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(c.manager->write(file));
    Bytes expected;
    // The directory is 1005 and two zero counts, 12 bytes. The block adds its version 2, three
    // zero counts, a zero point and a zero valid flag, 30 bytes, so 42 in all.
    expected.i32(1005).i32(0).i32(0).i16(2).i32(0).i32(0).i32(0).f32(0).f32(0).f32(0).i32(0);
    EXPECT_TRUE(file.memory() == expected.data);
}

// Each case has one fault in its records and a well-formed block behind them, so a refusal can
// come only from the record. Both the false result and the message are required.
TEST(PlaybackSection, DamagedRecordsAreRefusedWithTheMessage)
{
    ShippedLanguage language;
    struct Case {
        const char* what;
        std::vector<Record> records;
    };
    auto preview = [](int32_t id) {
        Record r {13, id, "Results-x"};
        r.eventId = 0;
        return r;
    };
    // Passing kIdsCount stores the true number of ids; another value is stored as it is.
    auto videoCreator = [](int32_t id, std::vector<int32_t> windows, int32_t count) {
        Record r {18, id, "VC"};
        r.videoCreator = true;
        r.windowIds = std::move(windows);
        r.windowCount = count;
        return r;
    };
    // Eleven ids come with a matching count of 11, so it is the number itself that is refused. In
    // the last case the first record reads well and puts pl(1) in the list, and the second then
    // finds it taken.
    const Case cases[] = {
        {"eleven windows", {videoCreator(pl(1), std::vector<int32_t>(11, pl(2)), kIdsCount)}},
        {"a negative window count", {videoCreator(pl(1), {}, -3)}},
        {"an event id as node id", {preview(kKindBaseCA | 1)}},
        {"an id with bits beyond the slot", {preview(pl(1) | 0x10000000)}},
        {"an id taken twice", {preview(pl(1)), preview(pl(1))}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        FixtureCase c;
        FakeHost host;
        MessageRecorder messages;
        Bytes section = sectionBytes(test.records, CaseFile::kNewestVersion, variableBlock(2, 0, kVehicle1));
        EXPECT_FALSE(c.readSection(section.data, CaseFile::kNewestVersion));
        EXPECT_TRUE(shown(messages, "ErPlaybackBadFileReadMsg"));
    }
}

// The list may change while a section is read (a progress text lets the program run): a stored
// id is refused exactly when a listed node has it at that moment.
TEST(PlaybackSection, AStoredIdIsCheckedAgainstTheListAsItIsThen)
{
    ShippedLanguage language;
    // Runs a change of the list at the progress text before the second record.
    class ChangingServices : public ScopedGravity {
    public:
        explicit ChangingServices(std::function<void()> change) : change_(std::move(change)) {}
        bool hasMainWindow() const override { return true; }
        void setStatusText(const std::string&) override
        {
            // Exactly the second text triggers the change, so it runs once, after the first record
            // was read and before the second id is checked.
            if (++texts_ == 2)
                change_();
        }

    private:
        std::function<void()> change_;
        int texts_ = 0;
    };
    struct Case {
        const char* what;
        // The id stored in the second record, the one whose acceptance is tested.
        int32_t secondId;
        bool removeListed;       // pl(5), listed before the read
        int32_t added;           // a node listed by the change (0: none)
        bool read;
    };
    // Ids noted down when the read starts would fail here both ways. pl(5) is taken at the start
    // but free once its node is removed, so it must be read; pl(7) is free at the start but taken
    // when the second record comes, so it must be refused.
    const Case cases[] = {
        {"no change, an id listed before", pl(5), false, 0, false},
        {"the listed node removed", pl(5), true, 0, true},
        {"a node of that id listed", pl(7), false, pl(7), false},
        {"one removed and that one listed", pl(8), true, pl(8), false},
        {"one removed and another listed", pl(5), true, pl(8), true},
        {"another listed", pl(6), false, pl(8), true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        FixtureCase c;
        FakeHost host;
        MessageRecorder messages;
        c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 13, c.event->id()), pl(5));
        // Made anew for each case, so the count of texts starts at zero. The lambda holds c and
        // test by reference; both outlive services, which is declared after them and destroyed
        // first.
        ChangingServices services([&] {
            if (test.removeListed)
                c.manager->removeNode(pl(5));
            if (test.added)
                c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 13, c.event->id()), test.added);
        });
        // No case lists pl(1), so the first record always reads and the result depends on the
        // second alone.
        Record first {13, pl(1), "Results-a"};
        first.eventId = c.event->id();
        Record second {13, test.secondId, "Results-b"};
        second.eventId = c.event->id();
        const bool read = c.readSection(
            sectionBytes({first, second}, CaseFile::kNewestVersion, variableBlock(2, 0, kVehicle1)).data,
            CaseFile::kNewestVersion);
        EXPECT_EQ(read, test.read);
        EXPECT_EQ(shown(messages, "ErPlaybackBadFileReadMsg"), !test.read);
    }
}

// A second Video Creator is no damage: the read succeeds, and its node is left out.
TEST(PlaybackSection, ASecondVideoCreatorIsDroppedAndTheFirstKeepsItsWindows)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    MessageRecorder messages;
    Record trajectory {15, pl(1), "Trajectory Simulation-a"};
    trajectory.eventId = c.event->id();
    Record other {15, pl(2), "Trajectory Simulation-b"};
    other.eventId = c.event->id();
    Record first {18, pl(3), "VC"};
    first.videoCreator = true;
    first.windowIds = {pl(1)};
    Record second = first;
    second.id = pl(4);
    // The dropped record also claims pl(2), which the first does not, so any effect of its list
    // would show on that window.
    second.windowIds = {pl(1), pl(2)};
    ASSERT_TRUE(c.readSection(sectionBytes({trajectory, other, first, second}, CaseFile::kNewestVersion,
                                           variableBlock(2, 0, kVehicle1)).data,
                              CaseFile::kNewestVersion))
        << messages.lastText();
    // Four records give three nodes. pl(1) is held by the Video Creator that was kept, while pl(2)
    // stays usable because the dropped one must not claim it.
    EXPECT_EQ(c.manager->count(), 3);
    EXPECT_EQ(c.manager->countNodesOfKind(18), 1);
    EXPECT_EQ(c.manager->videoCreatorNode()->id(), pl(3));
    EXPECT_FALSE(c.manager->resultNode(pl(1))->isUsable());
    EXPECT_TRUE(c.manager->resultNode(pl(2))->isUsable());
}

TEST(PlaybackSection, PlacesOnNoScreenComeBackAt110)
{
    ShippedLanguage language;
    struct Case {
        int32_t x, y, expectedX, expectedY;
    };
    // One bad coordinate replaces both: 5000, 20 becomes 110, 110, not 110, 20. Zero is still a
    // valid place, and negative values are not.
    const Case cases[] = {{5000, 20, 110, 110}, {20, 3000, 110, 110}, {-400, 20, 110, 110}, {20, -30, 110, 110},
                          {1000, 900, 1000, 900}, {0, 0, 0, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.x) + "," + std::to_string(test.y));
        FixtureCase c;
        FakeHost host;
        MessageRecorder quiet;
        Record r {13, pl(1), "Results-x", test.x, test.y, 333, 222};
        r.eventId = c.event->id();
        ASSERT_TRUE(c.readSection(sectionBytes({r}, CaseFile::kNewestVersion, variableBlock(2, 0, kVehicle1)).data,
                                  CaseFile::kNewestVersion));
        PlayPrevNode* node = c.manager->resultNode(pl(1));
        EXPECT_EQ(node->x, test.expectedX);
        EXPECT_EQ(node->y, test.expectedY);
        // The size is kept even when the place is replaced.
        EXPECT_EQ(node->width, 333);
        EXPECT_EQ(node->height, 222);
    }
}

// All three blocks have the same bytes after the version number, so the number alone decides.
// After the refused version 3 the lists must be left without vehicles.
TEST(PlaybackSection, VariableBlockVersionsOneReadsAndThreeFails)
{
    ShippedLanguage language;
    for (int16_t version : {int16_t(1), int16_t(2), int16_t(3)}) {
        SCOPED_TRACE(version);
        FixtureCase c;
        FakeHost host;
        MessageRecorder messages;
        const bool ok = c.readSection(sectionBytes({}, CaseFile::kNewestVersion,
                                                   variableBlock(version, c.event->id(), kVehicle1)).data,
                                      CaseFile::kNewestVersion);
        EXPECT_EQ(ok, version <= 2);
        EXPECT_EQ(c.manager->varLists().vehicleCount(), version <= 2 ? 1 : 0);
        EXPECT_EQ(shown(messages, "ErPlaybackBadFileReadMsg"), version > 2);
    }
}

TEST(PlaybackSection, TheListOfAnObjectNoListedEventHoldsIsReadPast)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    MessageRecorder messages;
    // Two vehicle slots: the first names a vehicle the listed event does not hold, the second
    // one it holds; the block stays in step.
    Bytes block;
    block.i16(2).i32(1).i32(2).i32(0).i32(c.event->id());
    // Each slot has two variables of 24 bytes: two 32-bit ids and eight 16-bit numbers. For
    // kVehicle2 these 48 bytes must be consumed though nothing is kept, or the next vehicle's id
    // would be read from the middle of them.
    for (int32_t vehicle : {kVehicle2, kVehicle1}) {
        block.i32(vehicle).i16(3).i32(2).raw("Vl", 2).i32(2);
        for (int k = 0; k < 2; ++k) {
            block.i32(c.event->id()).i32(vehicle);
            for (int16_t v : {int16_t(0), int16_t(k), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(-1),
                              int16_t(-1)})
                block.i16(v);
        }
    }
    block.f32(0).f32(0).f32(0).i32(0);
    ASSERT_TRUE(c.readSection(sectionBytes({}, CaseFile::kNewestVersion, block).data, CaseFile::kNewestVersion))
        << messages.lastText();
    PlaybackVarListMgr& lists = c.manager->varLists();
    ASSERT_EQ(lists.vehicleCount(), 2);
    // The slot itself remains, with an empty list, so the vehicle that follows keeps index 1.
    EXPECT_EQ(lists.vehicleList(0).count(), 0);
    EXPECT_EQ(lists.vehicleList(1).count(), 2);
    EXPECT_EQ(lists.getDisplayItemCount(), 3);
}

TEST(PlaybackSection, RestoreMakesNoWindowForAGoneEventOrAMethodWithoutDamageWindows)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    FakeMakers makers(host);
    MessageRecorder messages;
    // A kind-2 window of an event whose method is neither kind; a window whose event is gone.
    c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 2, c.event->id()));
    // No event of this id is in the case, which is what brings up the ErNoNodeExists message.
    c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 13, kKindBaseCA | 77));
    c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 13, c.event->id()));
    c.manager->openWindows();
    ASSERT_EQ(makers.requests.size(), 1u);
    // Only the node added third gets a window; the other two are passed over but stay in the
    // manager, so the count remains 3.
    EXPECT_EQ(makers.requests[0].node->id(), c.manager->idAt(2));
    EXPECT_EQ(makers.requests[0].place.list, ResultList::TextReport);
    EXPECT_EQ(c.manager->count(), 3);
    EXPECT_TRUE(shown(messages, "ErNoNodeExists"));
}

TEST(PlaybackSection, WritingFollowsTheFileOrderOfTheLists)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    // The nodes are added with kinds 0, 16, 2, 15 and opened as 16, 2, 0, 15. The expected 15, 0,
    // 2, 16 matches neither order, so it can come only from the file's order of lists.
    const int32_t text = c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 0, c.event->id()));
    const int32_t output = c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 16, c.event->id()));
    const int32_t profile = c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 2, c.event->id()));
    const int32_t trajectory = c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 15, c.event->id()));
    // The view's lists in the order it keeps them; the file puts damage profiles before
    // variable output windows.
    host.openWindow(ResultList::VariableOutput, output);
    host.openWindow(ResultList::DamageProfile, profile);
    host.openWindow(ResultList::TextReport, text);
    host.openWindow(ResultList::Trajectory, trajectory);
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(c.manager->write(file));
    CBinFile in;
    in.openMemory(file.memory());
    SectionDirectory directory;
    ASSERT_TRUE(directory.read(in));
    ASSERT_EQ(directory.count, 4);
    std::vector<int32_t> kinds;
    for (const SectionDirectory::Entry& entry : directory.entries) {
        int32_t kind = 0;
        // The offset can index the memory directly because the section was written at its start.
        // The kind is the first four bytes of a record, and memcpy reads them whatever the
        // alignment.
        std::memcpy(&kind, file.memory().data() + entry.offset, 4);
        kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t> {15, 0, 2, 16}));
}
