/*
 * Checks the camera set: its defaults, its editing operations, and the stored forms it can read
 * and write. Most tests build bytes in a memory file, either by writing a prepared set or by
 * laying out an older form field by field, read them into a new set and compare. Block, raw and
 * event readers are run over the same states so that they cannot drift apart. The last test
 * compares whole objects byte by byte, over several versions, file lengths and ways of opening a
 * file.
 */
#include "model/records/CameraSetup.h"

#include "foundation/CBinFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Appends the value as it lies in memory, with no alignment between calls, so the sequence of
// calls spells out the stored layout. T has to be a plain type whose bytes are its value.
template <typename T>
void put(std::vector<char>& bytes, const T& value)
{
    const char* p = reinterpret_cast<const char*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

void putBytes(std::vector<char>& bytes, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

// Slot 3 and the free camera are both moved away from their defaults, so a reader that drops
// either one or mixes them up shows. The set ends with count 4 and current 3.
CameraSetup sampleSet()
{
    CameraSetup set;
    set.setCameraAndCount(3, -1);
    std::strcpy(set.camera(3).name, "Corner view");
    set.camera(3).position[0] = 100;
    set.camera(3).viewValue = 6;
    std::strcpy(set.camera(3).text, "target");
    set.freeCamera().setDefaults("free");
    set.freeCamera().focalLength = 35;
    set.setCurrent(3);
    return set;
}

// Leaves out nearDistance, farDistance and kitMode. Position and orientation are compared as 12
// raw bytes, so even a change in the sign of zero would fail.
void expectSameStored(const CameraEntry& a, const CameraEntry& b)
{
    EXPECT_STREQ(a.name, b.name);
    EXPECT_EQ(std::memcmp(a.position, b.position, 12), 0);
    EXPECT_EQ(std::memcmp(a.orientation, b.orientation, 12), 0);
    EXPECT_EQ(a.focalLength, b.focalLength);
    EXPECT_EQ(a.heightAngle, b.heightAngle);
    EXPECT_EQ(a.selectedView, b.selectedView);
    EXPECT_EQ(a.viewValue, b.viewValue);
    EXPECT_STREQ(a.text, b.text);
}

}  // namespace

TEST(CameraSetup, NewSetDefaults)
{
    CameraSetup set;
    EXPECT_EQ(set.count(), 1);
    EXPECT_EQ(set.current(), 0);
    EXPECT_STREQ(set.camera(0).name, "DefaultCameraName");
    for (int i = 0; i < kCameraSlots; ++i) {
        const CameraEntry& e = set.camera(i);
        // Slot 0 is the camera in use in a new set and has its own name, checked above.
        if (i > 0) {
            EXPECT_STREQ(e.name, "UnnamedCamera");
        }
        EXPECT_FLOAT_EQ(e.position[1], 24);
        EXPECT_FLOAT_EQ(e.position[2], -1200);
        EXPECT_FLOAT_EQ(e.nearDistance, 24);
        EXPECT_FLOAT_EQ(e.farDistance, 24000);
        EXPECT_FLOAT_EQ(e.focalLength, 50);
        EXPECT_FLOAT_EQ(e.heightAngle, 0.785398f);
        EXPECT_EQ(e.selectedView, 0);
    }
    // The free camera is told apart by -1 in selectedView, where the ten slots hold 0.
    EXPECT_EQ(set.freeCamera().selectedView, -1);
    EXPECT_EQ(set.freeCamera().kitMode, -1);
}

TEST(CameraSetup, EditingOperations)
{
    CameraSetup set;
    // A new set counts one camera, so taking slots 1 to 4 into use brings the count to 5.
    for (int i = 1; i < 5; ++i)
        set.setCameraAndCount(i, -1);
    set.camera(3).position[0] = 33;
    set.setCurrent(4);
    // The cameras behind the removed one move down a slot. The marker 33 goes from slot 3 to 2,
    // and the current index goes from 4 to 3 so that it still names the same camera.
    set.removeCamera(2);
    EXPECT_EQ(set.count(), 4);
    EXPECT_EQ(set.current(), 3);
    EXPECT_FLOAT_EQ(set.camera(2).position[0], 33);

    CameraSetup single;
    // Removing the only camera is allowed and leaves a count of 0 with the current index still 0.
    single.removeCamera(0);
    EXPECT_EQ(single.count(), 0);
    EXPECT_EQ(single.current(), 0);

    single.setCurrent(-1);
    EXPECT_TRUE(single.isFreeCameraCurrent());
    EXPECT_EQ(&single.currentCamera(), &single.freeCamera());
    single.camera(0).position[0] = 77;
    // With the free camera current, the copy has itself as its source. The 77 put into slot 0 must
    // not reach it.
    single.copyCurrentToFree();
    EXPECT_FLOAT_EQ(single.freeCamera().position[0], 0);

    // A reset camera stands at height 0 and distance -300, not at the 24 and -1200 of a new set.
    set.resetCamera(1);
    EXPECT_FLOAT_EQ(set.camera(1).position[1], 0);
    EXPECT_FLOAT_EQ(set.camera(1).position[2], -300);
    set.setCamera(10, -1);  // ignored
    // Index 12 lies past the ten slots, so the count must stay at 4 and not grow to 13.
    set.setCameraAndCount(12, 0);
    EXPECT_EQ(set.count(), 4);
}

TEST(CameraSetup, EnvironmentAndRawFormsRoundTrip)
{
    CameraSetup set = sampleSet();
    CBinFile out;
    out.openMemory();
    set.write(out);
    // Two int32 words and eleven entries, the free camera and ten slots: 8 + 11 x 200 = 2208.
    ASSERT_EQ(out.memory().size(), 2208u);

    // Both readers get the bytes that write produced, and writeRaw must then give those bytes
    // back, which shows that the two forms are interchangeable.
    for (bool raw : {false, true}) {
        CBinFile in;
        in.openMemory(out.memory());
        CameraSetup back;
        ASSERT_TRUE(raw ? back.readRaw(in, 99) != 0 : back.read(in, 99));
        EXPECT_EQ(back.count(), 4);
        EXPECT_EQ(back.current(), 3);
        expectSameStored(back.camera(3), set.camera(3));
        expectSameStored(back.freeCamera(), set.freeCamera());
        CBinFile again;
        again.openMemory();
        back.writeRaw(again);
        EXPECT_EQ(again.memory(), out.memory());
    }
}

TEST(CameraSetup, EventFormRoundTrip)
{
    CameraSetup set = sampleSet();
    CBinFile out;
    out.openMemory();
    ASSERT_EQ(set.transfer(out, kTransferWrite, 99), 1);
    // Only the length is compared with the block form here; the content is checked by reading it
    // back through transfer.
    EXPECT_EQ(out.memory().size(), 2208u);
    CBinFile in;
    in.openMemory(out.memory());
    CameraSetup back;
    ASSERT_EQ(back.transfer(in, kTransferRead, 99), 1);
    expectSameStored(back.camera(3), set.camera(3));
    EXPECT_EQ(back.current(), 3);
}

TEST(CameraSetup, VersionSeventyTwoHasNoFreeCamera)
{
    CameraSetup set = sampleSet();
    CBinFile full;
    full.openMemory();
    set.write(full);
    // count, current, then the ten cameras without the free one.
    std::vector<char> bytes(full.memory().begin(), full.memory().begin() + 8);
    // The free camera is the first entry after the two leading words, so leaving out one entry
    // from offset 8 gives the older layout.
    bytes.insert(bytes.end(), full.memory().begin() + 8 + kStoredCameraEntrySize, full.memory().end());
    for (int reader = 0; reader < 3; ++reader) {
        CBinFile in;
        in.openMemory(bytes);
        CameraSetup back;
        bool ok = reader == 0 ? back.read(in, 72) : reader == 1 ? back.readRaw(in, 72) != 0
                                                                : back.transfer(in, kTransferRead, 72) != 0;
        ASSERT_TRUE(ok) << reader;
        EXPECT_EQ(back.current(), 3) << reader;
        expectSameStored(back.camera(3), set.camera(3));
        // Nothing may be left over, which shows that the reader did not skip or expect an entry
        // for the free camera.
        EXPECT_EQ(in.bytesLeft(), 0);
    }
}

TEST(CameraSetup, SelectedViewFormsOfOlderFiles)
{
    // Versions 53 to 71: current, count, then ten cameras of ten views each.
    std::vector<char> bytes;
    // The two leading words stand in the opposite order to the newest form, where count comes
    // first. Different values make a swap visible.
    put<int32_t>(bytes, 1);  // current
    put<int32_t>(bytes, 2);  // count
    for (int c = 0; c < 10; ++c) {
        char name[120] = {};
        std::snprintf(name, sizeof(name), "Camera %d", c);
        putBytes(bytes, name, 120);
        // All cameras select view 2, so the values expected below must come from the third of the
        // ten views.
        put<int32_t>(bytes, 2);  // selected view
        // The number of views, at offset 120 + 4 = 124 within the camera.
        put<int16_t>(bytes, 10);
        put<int16_t>(bytes, 0);
        for (int v = 0; v < 10; ++v) {
            // Camera and view number go into the first two position values, so each view can be
            // recognised after reading. The ninth value, 35, is the focal length.
            float values[10] = {float(c), float(v), 0, 0, 0, 0, 1, 1000, 35, 0.5f};
            putBytes(bytes, values, 40);
            put<int32_t>(bytes, 100 + v);
            char text[32] = "look";
            putBytes(bytes, text, 32);
        }
    }
    CBinFile in;
    in.openMemory(bytes);
    CameraSetup back;
    ASSERT_TRUE(back.read(in, 60));
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(back.current(), 1);
    // Slot 4 lies beyond the count of 2 and is still filled: the reader takes all ten cameras
    // whatever the count says.
    EXPECT_STREQ(back.camera(4).name, "Camera 4");
    EXPECT_FLOAT_EQ(back.camera(4).position[0], 4);
    EXPECT_FLOAT_EQ(back.camera(4).position[1], 2);
    EXPECT_FLOAT_EQ(back.camera(4).focalLength, 35);
    EXPECT_EQ(back.camera(4).selectedView, 2);
    // The view stores 100 + v, so view 2 gives 102.
    EXPECT_EQ(back.camera(4).viewValue, 102);
    EXPECT_STREQ(back.camera(4).text, "look");

    // A view count other than 10 fails.
    std::vector<char> bad = bytes;
    int16_t nine = 9;
    // Skips the two leading words and then 124 bytes to the view count of the first camera. The
    // copy goes through memcpy because the buffer is plain bytes.
    std::memcpy(bad.data() + 8 + 124, &nine, 2);
    CBinFile badIn;
    badIn.openMemory(bad);
    CameraSetup rejected;
    EXPECT_FALSE(rejected.read(badIn, 60));
}

TEST(CameraSetup, OldestFormTakesTheLastView)
{
    std::vector<char> bytes;
    put<int32_t>(bytes, 0);
    for (int v = 0; v < 10; ++v) {
        // The first position value is the view number, so the 9 expected below proves that the
        // last of the ten views was taken.
        float values[10] = {float(v), 0, 0, 0, 0, 0, 1, 1000, 28, 0.5f};
        putBytes(bytes, values, 40);
    }
    CBinFile in;
    in.openMemory(bytes);
    CameraSetup back;
    // Moves the index away from 0 first, so that the 0 expected after reading must have been set
    // by the read.
    back.setCurrent(-1);
    ASSERT_TRUE(back.read(in, 40));
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(back.current(), 0);
    EXPECT_FLOAT_EQ(back.camera(0).position[0], 9);
    // This form stores no name, and the read leaves it empty instead of keeping the default of a
    // new set.
    EXPECT_STREQ(back.camera(0).name, "");
}

// The states the editing operations can leave: each operation applied to every state reached so
// far, three steps deep from a new set.
std::vector<CameraSetup> statesLeftByEditing()
{
    std::vector<CameraSetup> states(1);
    // States are told apart by count and current alone. The first set to reach a pair stands for
    // all others, whatever its cameras hold.
    std::set<std::pair<int32_t, int32_t>> seen{{states[0].count(), states[0].current()}};
    size_t from = 0;
    for (int depth = 0; depth < 3; ++depth) {
        // Fixes the end of this round before new states are appended, so that these are expanded
        // in the next round only.
        size_t to = states.size();
        for (size_t s = from; s < to; ++s) {
            // Three operations with indices from -2 to 9 make 36 trials per state. The two
            // negative ones reach the free camera and an index below it.
            for (int op = 0; op < 3; ++op)
                for (int i = -2; i < kCameraSlots; ++i) {
                    // Works on a copy: the source state must stay as it is for the next trial, and
                    // push_back may move the whole vector.
                    CameraSetup next = states[s];
                    if (op == 0)
                        next.setCurrent(i);
                    else if (op == 1)
                        next.removeCamera(i);
                    else
                        next.setCameraAndCount(i, -1);
                    if (seen.insert({next.count(), next.current()}).second)
                        states.push_back(next);
                }
        }
        from = to;
    }
    return states;
}

TEST(CameraSetup, EveryStateTheEditingLeavesReadsBackInEveryForm)
{
    std::vector<CameraSetup> states = statesLeftByEditing();
    // Current at and past the count, below -1, and counts of 0 and below are among them.
    auto has = [&](auto predicate) { return std::any_of(states.begin(), states.end(), predicate); };
    // These three checks guard the test itself. If the editing operations stopped producing such
    // states, the loop below would pass without covering them.
    ASSERT_TRUE(has([](const CameraSetup& s) { return s.current() >= s.count() && s.count() > 0; }));
    ASSERT_TRUE(has([](const CameraSetup& s) { return s.current() < -1; }));
    ASSERT_TRUE(has([](const CameraSetup& s) { return s.count() < 0; }));
    for (const CameraSetup& state : states) {
        SCOPED_TRACE(testing::Message() << "count " << state.count() << " current " << state.current());
        CameraSetup set = state;
        // A marker in a fixed slot, which has to survive even where the count says that the slot
        // is not in use.
        set.camera(2).position[0] = 22;
        CBinFile block;
        block.openMemory();
        set.write(block);
        CBinFile event;
        event.openMemory();
        ASSERT_EQ(set.transfer(event, kTransferWrite, 99), 1);
        for (int reader = 0; reader < 3; ++reader) {
            CBinFile in;
            // The event reader gets the bytes written by transfer; the other two share the block
            // written by write.
            in.openMemory(reader == 2 ? event.memory() : block.memory());
            CameraSetup back;
            bool ok = reader == 0 ? back.read(in, 99) : reader == 1 ? back.readRaw(in, 99) != 0
                                                                    : back.transfer(in, kTransferRead, 99) != 0;
            ASSERT_TRUE(ok) << reader;
            EXPECT_EQ(back.count(), set.count()) << reader;
            EXPECT_EQ(back.current(), set.current()) << reader;
            EXPECT_FLOAT_EQ(back.camera(2).position[0], 22) << reader;
            CBinFile again;
            again.openMemory();
            back.write(again);
            // Writing the set back in block form must reproduce the same bytes whichever reader
            // filled it, so the event path may not lose or alter anything stored.
            EXPECT_EQ(again.memory(), block.memory()) << reader;
        }
    }
}

TEST(CameraSetup, ACurrentIndexNamingNoCameraInUseMeansTheFreeCamera)
{
    struct Case {
        int32_t count;
        int32_t current;
        bool free;
    };
    // A camera is in use when its index is at least 0, below the count and below the ten slots.
    // Count 12 shows the last limit: index 9 is a camera, index 10 is not.
    const Case cases[] = {{3, 2, false}, {3, 0, false}, {3, 3, true},  {3, 9, true},   {3, -1, true},
                          {3, -5, true}, {0, 0, true},  {-1, 0, true}, {12, 9, false}, {12, 10, true}};
    for (const Case& c : cases) {
        CameraSetup set;
        // Takes all the slots into use first; setCount then forces the count of the case, which
        // may be negative or larger than the number of slots.
        for (int i = 1; i < kCameraSlots; ++i)
            set.setCameraAndCount(i, -1);
        set.setCount(c.count);
        set.setCurrent(c.current);
        set.freeCamera().position[0] = -1;
        // Each slot holds its own index and the free camera -1, so the value found after the copy
        // tells which entry was its source.
        for (int i = 0; i < kCameraSlots; ++i)
            set.camera(i).position[0] = static_cast<float>(i);
        // The slot is looked up only for cases that name a real camera, so indices such as -5 or
        // 10 never reach camera().
        const CameraEntry& expected = c.free ? set.freeCamera() : set.camera(c.current);
        // Compares addresses, so an equal copy of the right entry would not pass.
        EXPECT_EQ(&set.currentCamera(), &expected) << c.count << " " << c.current;
        EXPECT_EQ(set.isFreeCameraCurrent(), c.free) << c.count << " " << c.current;
        set.copyCurrentToFree();
        EXPECT_FLOAT_EQ(set.freeCamera().position[0], c.free ? -1.0f : static_cast<float>(c.current));
    }
}

// A set made Unfilled and read with readRawUnfilled holds, byte for byte, what a new set holds
// after readRaw: from a memory file that holds the whole newest form (its entries taken from
// the file's bytes with nothing copied in first) and from every other file, form and length
// (the defaults copied in first).
TEST(CameraSetup, AnUnfilledSetReadsAsANewSet)
{
    CBinFile written;
    written.openMemory();
    sampleSet().write(written);
    const std::vector<char> full = written.memory();
    char path[] = "/tmp/veldra-cameras-XXXXXX";
    // mkstemp replaces the X characters in path and creates the file. Its descriptor is closed at
    // once because the file is opened again by name below.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // Besides the whole form the lengths stop one byte short, inside an entry (450 lies in the
    // third, which runs from 408 to 608), right after the two leading words, inside the second
    // word, and at nothing at all.
    for (size_t length : {full.size(), full.size() - 1, size_t(2208), size_t(2200), size_t(450), size_t(8), size_t(5),
                          size_t(0)}) {
        const std::vector<char> bytes(full.begin(), full.begin() + std::ptrdiff_t(length));
        {
            // The inner scope ends the writer before the readers open the same path.
            CBinFile file;
            ASSERT_TRUE(file.open(path, CBinFile::modeCreate));
            // An empty file needs no write; creating it is enough.
            if (!bytes.empty())
                file.writeChecked(bytes.data(), int32_t(bytes.size()));
        }
        // The versions lie on both sides of the changes in the stored form, such as 72 and 73 for
        // the free camera and 52 and 53 for the views.
        for (int version : {99, 74, 73, 72, 60, 53, 52, 40}) {
            for (int kind = 0; kind < 3; ++kind) {
                SCOPED_TRACE(testing::Message() << "length " << length << " version " << version << " file " << kind);
                auto open = [&](CBinFile& file) {
                    if (kind == 0)
                        file.openMemory(bytes);
                    else if (kind == 1)
                        ASSERT_TRUE(file.openWholeForReading(path));
                    else
                        ASSERT_TRUE(file.open(path, CBinFile::modeRead));
                };
                // Both sets in memory of other bytes, so that every byte the reads leave shows.
                alignas(CameraSetup) unsigned char newMemory[sizeof(CameraSetup)];
                alignas(CameraSetup) unsigned char unfilledMemory[sizeof(CameraSetup)];
                // The two patterns differ in every bit, so a byte that neither the constructor nor
                // the read sets cannot compare equal by chance.
                std::memset(newMemory, 0x5a, sizeof newMemory);
                std::memset(unfilledMemory, 0xa5, sizeof unfilledMemory);
                // Placement new builds the sets in the prepared buffers, which leaves the pattern
                // in any byte that the constructors do not write.
                auto* fresh = new (newMemory) CameraSetup();
                auto* unfilled = new (unfilledMemory) CameraSetup(CameraSetup::Unfilled {});
                CBinFile one, two;
                open(one);
                open(two);
                // Files that are cut short or read under the wrong version may fail. The two ways
                // then have to fail with the same result.
                EXPECT_EQ(unfilled->readRawUnfilled(two, version), fresh->readRaw(one, version));
                // The file position must agree as well, since whatever follows the cameras is read
                // from there.
                EXPECT_EQ(two.tell(), one.tell());
                // Compares the whole objects, including any padding and members that are not
                // stored.
                EXPECT_EQ(std::memcmp(newMemory, unfilledMemory, sizeof(CameraSetup)), 0);
            }
        }
    }
    std::remove(path);
}
