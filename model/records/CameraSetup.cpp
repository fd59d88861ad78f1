/*
 * Keeps ten camera slots and a free camera, and moves them between memory and several file layouts
 * chosen by version. Slot edits go through setCamera(), which copies another slot or makes
 * defaults. The count and the current index stand beside the slots and may be out of range, so
 * currentCamera() checks them and falls back on the free camera. Raw reading runs from
 * readRawUnfilled() through readRaw() to read(), while transfer() goes field by field in either
 * direction. A stored entry lacks the padding and the kit mode, so these must be set apart from
 * reading.
 */
#include "model/records/CameraSetup.h"

#include "foundation/CBinFile.h"
#include "foundation/FixedText.h"
#include "foundation/Resources.h"

#include <cstring>

namespace {

constexpr float kQuarterPi = 0.785398f;


// The 200 stored bytes of an entry: the name, then everything from the position to the text.
constexpr size_t kStoredTailOffset = offsetof(CameraEntry, position);
// The text starts at 172 and is 31 long, the tail starts at 124: 172 + 31 - 124 = 79 bytes. With
// the 121 of the name that gives 200, and both paddings and the kit mode fall outside.
constexpr size_t kStoredTailSize = offsetof(CameraEntry, text) + sizeof(CameraEntry::text) - kStoredTailOffset;
static_assert(sizeof(CameraEntry::name) + kStoredTailSize == kStoredCameraEntrySize, "stored camera entry");

// Closes the three-byte gap after the name: the tail goes to offset 121 of the output, not 124.
// The output must have room for 200 bytes.
void packEntry(const CameraEntry& entry, char* out)
{
    std::memcpy(out, entry.name, sizeof(entry.name));
    std::memcpy(out + sizeof(entry.name), reinterpret_cast<const char*>(&entry) + kStoredTailOffset, kStoredTailSize);
}

// Leaves the padding and the kit mode of the entry as they were, so the caller must have set them
// before.
void unpackEntry(const char* in, CameraEntry& entry)
{
    std::memcpy(entry.name, in, sizeof(entry.name));
    std::memcpy(reinterpret_cast<char*>(&entry) + kStoredTailOffset, in + sizeof(entry.name), kStoredTailSize);
    // The stored name and text may fill their buffers to the last byte; these two lines keep them
    // terminated.
    entry.name[sizeof(entry.name) - 1] = '\0';
    entry.text[sizeof(entry.text) - 1] = '\0';
}

bool readFull(CBinFile& file, void* buffer, int32_t size)
{
    return file.readChecked(buffer, size) == size;
}

// Goes through a local buffer, so a short read leaves the entry untouched.
bool readStoredEntry(CBinFile& file, CameraEntry& entry)
{
    char bytes[kStoredCameraEntrySize];
    if (!readFull(file, bytes, kStoredCameraEntrySize))
        return false;
    unpackEntry(bytes, entry);
    return true;
}

void writeStoredEntry(CBinFile& file, const CameraEntry& entry)
{
    char bytes[kStoredCameraEntrySize];
    packEntry(entry, bytes);
    file.writeChecked(bytes, kStoredCameraEntrySize);
}

// The lens and placement values of a view of the older forms, as they lie in a camera entry.
struct OldView {
    float position[3];
    float orientation[3];
    float lens[4];  // near, far, focal length, height angle
};
// Old views are read as one block into this struct, so its ten floats must lie without gaps: 10 *
// 4 = 40.
static_assert(sizeof(OldView) == 40, "old camera view");

// Sets only placement and lens. The name, the selected view, the view value and the text are left
// to the caller.
void applyView(const OldView& view, CameraEntry& entry)
{
    std::memcpy(entry.position, view.position, sizeof(view.position));
    std::memcpy(entry.orientation, view.orientation, sizeof(view.orientation));
    entry.nearDistance = view.lens[0];
    entry.farDistance = view.lens[1];
    entry.focalLength = view.lens[2];
    entry.heightAngle = view.lens[3];
}

}  // namespace

CameraEntry::CameraEntry()
{
    // Clears the padding too, which matters because whole entries are later copied byte by byte.
    std::memset(this, 0, sizeof(*this));
    selectedView = -1;
    viewValue = -1;
    kitMode = -1;
}

// Copies the fields one by one, kit mode included, and leaves the target's padding alone, unlike
// the memcpy of whole entries used for slots.
CameraEntry& CameraEntry::operator=(const CameraEntry& other)
{
    if (this == &other)
        return *this;
    std::memcpy(name, other.name, sizeof(name));
    std::memcpy(position, other.position, sizeof(position));
    std::memcpy(orientation, other.orientation, sizeof(orientation));
    nearDistance = other.nearDistance;
    farDistance = other.farDistance;
    focalLength = other.focalLength;
    heightAngle = other.heightAngle;
    selectedView = other.selectedView;
    viewValue = other.viewValue;
    std::memcpy(text, other.text, sizeof(text));
    kitMode = other.kitMode;
    return *this;
}

// Does not touch the padding or the kit mode, so an entry put back to defaults keeps the kit mode
// it had. A null name gives an empty one.
void CameraEntry::setDefaults(const char* entryName)
{
    // All 121 bytes are stored, so the rest of a longer earlier name must not stay behind the new
    // one.
    std::memset(name, 0, sizeof(name));
    copyBoundedText(name, sizeof(name), entryName ? entryName : "");
    position[0] = 0;
    position[1] = 24;
    position[2] = -1200;
    orientation[0] = orientation[1] = orientation[2] = 0;
    nearDistance = 24.0f;
    farDistance = 24000.0f;
    focalLength = 50.0f;
    heightAngle = kQuarterPi;
    selectedView = 0;
    viewValue = 0;
    std::memset(text, 0, sizeof(text));
}

namespace {

// The default first camera and the default further camera of a new set, made again when the
// language table changes (a case makes a set for every result window it reads).
struct DefaultCameras {
    // Needed beside the two values below: with no language table both are 0, which equals their
    // starting values, and the unfilled cameras would pass for ready ones.
    bool made = false;
    uint64_t serial = 0;
    size_t entries = 0;
    CameraEntry first;
    CameraEntry other;
};

// Each thread has its own pair, so no lock is needed. The returned reference stays valid, but a
// later call in the same thread may rewrite what it refers to.
const DefaultCameras& defaultCameras()
{
    thread_local DefaultCameras cameras;
    const Resources* table = theResources();
    const uint64_t serial = table ? table->serial() : 0;
    const size_t entries = table ? table->entryCount() : 0;
    if (!cameras.made || serial != cameras.serial || entries != cameras.entries) {
        cameras.first.setDefaults(languageText("DefaultCameraName").c_str());
        cameras.other.setDefaults(languageText("UnnamedCamera").c_str());
        cameras.made = true;
        cameras.serial = serial;
        cameras.entries = entries;
    }
    return cameras;
}

// The bytes of an entry that are never stored (padding and the kit mode) as CameraEntry() makes
// them, and so as every entry of a new set has them (setDefaults leaves them).
void clearUnstored(CameraEntry& entry)
{
    std::memset(entry.pad0, 0, sizeof(entry.pad0));
    entry.pad1 = 0;
    entry.kitMode = -1;
}

}  // namespace

// The constructor below spells out one Unset entry per slot; another slot count needs another
// list.
static_assert(kCameraSlots == 10, "the entries made below");

// Starts from the unfilled set so that the entries are not first cleared by CameraEntry() and then
// overwritten.
CameraSetup::CameraSetup()
    : CameraSetup(Unfilled {})
{
    fillDefaultEntries();
}

// The list is needed because an array without it would run CameraEntry() for each slot. Only the
// counts are valid afterwards, 1 and 0 from the class; the entries must not be read yet.
CameraSetup::CameraSetup(Unfilled)
    : cameras_ {CameraEntry(CameraEntry::Unset {}), CameraEntry(CameraEntry::Unset {}),
                CameraEntry(CameraEntry::Unset {}), CameraEntry(CameraEntry::Unset {}),
                CameraEntry(CameraEntry::Unset {}), CameraEntry(CameraEntry::Unset {}),
                CameraEntry(CameraEntry::Unset {}), CameraEntry(CameraEntry::Unset {}),
                CameraEntry(CameraEntry::Unset {}), CameraEntry(CameraEntry::Unset {})},
      free_(CameraEntry::Unset {})
{
}

void CameraSetup::fillDefaultEntries()
{
    // Each entry is written whole here; the free camera is a new entry.
    static const CameraEntry fresh;
    // The free camera gets no default lens or name: it is all zero, with -1 for the selected view,
    // the view value and the kit mode.
    std::memcpy(static_cast<void*>(&free_), &fresh, sizeof(CameraEntry));
    const DefaultCameras& defaults = defaultCameras();
    // Slot 0 has a default name of its own, the other nine share one. The counts are not changed
    // here.
    std::memcpy(static_cast<void*>(&cameras_[0]), &defaults.first, sizeof(CameraEntry));
    for (int i = 1; i < kCameraSlots; ++i)
        std::memcpy(static_cast<void*>(&cameras_[i]), &defaults.other, sizeof(CameraEntry));
}

CameraSetup::CameraSetup(const CameraSetup& other)
{
    *this = other;
}

CameraSetup& CameraSetup::operator=(const CameraSetup& other)
{
    if (this == &other)
        return *this;
    count_ = other.count_;
    current_ = other.current_;
    // The free camera goes through the field-wise assignment, the slots are copied whole with
    // their padding.
    free_ = other.free_;
    for (int i = 0; i < kCameraSlots; ++i)
        std::memcpy(static_cast<void*>(&cameras_[i]), &other.cameras_[i], sizeof(CameraEntry));
    return *this;
}

// Copies slot j to slot i, or gives slot i its defaults when j is outside 0 to 9. An i out of
// range is ignored. A copy brings the kit mode of j along, while defaults keep that of i. The
// counts stay as they are.
void CameraSetup::setCamera(int i, int j)
{
    if (i < 0 || i > 9)
        return;
    if (j < 0 || j > 9) {
        cameras_[i].setDefaults(languageText(i == 0 ? "DefaultCameraName" : "UnnamedCamera").c_str());
        return;
    }
    std::memcpy(static_cast<void*>(&cameras_[i]), &cameras_[j], sizeof(CameraEntry));
}

// Grows the count to take in slot i but never lowers it. With a count of 1, setting slot 3 makes
// it 4, and slots 1 and 2 come into use with whatever they hold.
void CameraSetup::setCameraAndCount(int i, int j)
{
    if (i < 0 || i > 9)
        return;
    setCamera(i, j);
    if (i >= count_)
        count_ = i + 1;
}

// Defaults first, then a nearer position: (0, 0, -300) in place of (0, 24, -1200). The order
// matters, since setCamera() writes the whole position.
void CameraSetup::resetCamera(int i)
{
    if (i < 0 || i > 9)
        return;
    setCamera(i, -1);
    cameras_[i].position[1] = 0;
    cameras_[i].position[2] = -300;
}

// Closes the gap by moving the later cameras down one slot. With a count of 3 and current 2,
// removing 0 moves cameras 1 and 2 to slots 0 and 1 and leaves a count of 2 and current 1.
void CameraSetup::removeCamera(int i)
{
    if (i < 0 || i > 9)
        return;
    // The second limit is needed because a count taken from a file may be more than ten.
    for (int k = i + 1; k < count_ && k < kCameraSlots; ++k)
        std::memcpy(static_cast<void*>(&cameras_[k - 1]), &cameras_[k], sizeof(CameraEntry));
    --count_;
    // Steps back only when the index fell off the end, and not below 0. When the last camera goes,
    // current stays 0 with a count of 0, and the free camera takes over.
    if (current_ >= count_ && current_ > 0)
        --current_;
}

bool CameraSetup::hasCurrentCamera() const
{
    // A stored count may be too high: with a count of 12 and current 11 the limit is 10, so no
    // slot past the array is reached. A count of zero or less leaves no camera in use.
    const int32_t inUse = count_ < kCameraSlots ? count_ : kCameraSlots;
    return current_ >= 0 && current_ < inUse;
}

// The reference goes into the set itself, so changes made through it change the slot or the free
// camera.
CameraEntry& CameraSetup::currentCamera()
{
    return hasCurrentCamera() ? cameras_[current_] : free_;
}

// Does nothing when the free camera is already the current one.
void CameraSetup::copyCurrentToFree()
{
    if (hasCurrentCamera())
        free_ = cameras_[current_];
}

void CameraSetup::takeCounts(int32_t count, int32_t current)
{
    // Kept as stored, whatever they are: editing can leave a current index past the count (or
    // a count below zero), and such a set must read back as it was saved.
    count_ = count;
    current_ = current;
}

// Writes the newest form: both counts, the free camera, then the ten slots, 8 + 11 * 200 = 2208
// bytes. read() expects this order from version 74 on.
bool CameraSetup::write(CBinFile& file) const
{
    file.writeChecked(&count_, 4);
    file.writeChecked(&current_, 4);
    writeStoredEntry(file, free_);
    for (const CameraEntry& entry : cameras_)
        writeStoredEntry(file, entry);
    return true;
}

// Handles three layouts: version 72 and up, 53 to 71, and older. On false the set may already be
// partly changed, as counts and entries are taken over while reading.
bool CameraSetup::read(CBinFile& file, int version)
{
    int32_t first = 0, second = 0;
    if (!readFull(file, &first, 4) || !readFull(file, &second, 4))
        return false;
    if (version >= 72) {
        takeCounts(first, second);
        // The entries in one read from a file held in memory that holds them all (each read has
        // its own cost, and a result window keeps a set of its own); else one by one, as far as
        // they go.
        const int entries = kCameraSlots + (version >= 74 ? 1 : 0);
        if (file.isInMemory() && file.bytesLeft() >= int64_t(entries) * kStoredCameraEntrySize) {
            // Unpacked from the file's own bytes.
            const char* next = file.memoryData() + file.tell();
            // Moves the file past the entries, as reading them would have done, so that the next
            // reader starts in the right place. The pointer above is taken first, because it
            // depends on the old position.
            file.seek(int64_t(entries) * kStoredCameraEntrySize, CBinFile::current);
            if (version >= 74) {
                unpackEntry(next, free_);
                next += kStoredCameraEntrySize;
            }
            for (CameraEntry& entry : cameras_) {
                unpackEntry(next, entry);
                next += kStoredCameraEntrySize;
            }
            return true;
        }
        // Versions 72 and 73 have no free camera; the set then keeps the one it had.
        if (version >= 74 && !readStoredEntry(file, free_))
            return false;
        for (CameraEntry& entry : cameras_)
            if (!readStoredEntry(file, entry))
                return false;
        return true;
    }
    if (version >= 53) {
        // Current first, then the count; each camera kept ten views of which one was selected.
        takeCounts(second, first);
        for (CameraEntry& entry : cameras_) {
            char name[120];
            int32_t selected = 0;
            int16_t viewCount = 0, skipped = 0;
            if (!readFull(file, name, 120) || !readFull(file, &selected, 4) || !readFull(file, &viewCount, 2))
                return false;
            // The layout is only known for ten views, so another number ends the reading.
            if (viewCount != 10)
                return false;
            if (!readFull(file, &skipped, 2))
                return false;
            // All ten views are read though one is kept, since the next camera starts after them.
            // Each takes 76 bytes: the view in 0 to 39, the value in 40 to 43, the text from 44. A
            // selected number outside 0 to 9 matches none and leaves the entry as it was.
            for (int v = 0; v < viewCount; ++v) {
                char bytes[76];
                if (!readFull(file, bytes, 76))
                    return false;
                if (v != selected)
                    continue;
                OldView view;
                std::memcpy(&view, bytes, sizeof(view));
                applyView(view, entry);
                std::memcpy(entry.name, name, 120);
                // The stored name is 120 bytes with no sure terminator; the entry has one byte
                // more for it.
                entry.name[120] = '\0';
                entry.selectedView = selected;
                std::memcpy(&entry.viewValue, bytes + 40, 4);
                std::memcpy(entry.text, bytes + 44, 31);
                entry.text[30] = '\0';
            }
        }
        return true;
    }
    // The oldest form: a word, then up to ten bare views; the last one read is camera 0.
    bool delivered = true;
    // Eight bytes were read above, but only the first four come before the views; the other four
    // belong to the first view.
    file.seek(-4, CBinFile::current);
    for (int v = 0; v < kCameraSlots; ++v) {
        OldView view;
        // A view cut short is dropped, and camera 0 keeps the last whole one. The counts are still
        // set below, and the result is false.
        if (!readFull(file, &view, sizeof(view))) {
            delivered = false;
            break;
        }
        CameraEntry& entry = cameras_[0];
        applyView(view, entry);
        std::memset(entry.name, 0, sizeof(entry.name));
        entry.selectedView = 0;
        entry.viewValue = 0;
        std::memset(entry.text, 0, sizeof(entry.text));
    }
    count_ = 1;
    current_ = 0;
    return delivered;
}

// One routine for both directions. Writing uses the newest layout whatever the version; only
// reading looks at it.
int CameraSetup::transfer(CBinFile& file, int direction, int version)
{
    // The fields add up to the same 200 bytes as a packed entry: 121 + 12 + 12 + 16 + 8 + 31. The
    // chain stops at the first failure.
    auto entryTransfer = [&](CameraEntry& e) {
        return file.transfer(e.name, 121, direction) && file.transfer(e.position, 12, direction) &&
               file.transfer(e.orientation, 12, direction) && file.transferValue(e.nearDistance, direction) &&
               file.transferValue(e.farDistance, direction) && file.transferValue(e.focalLength, direction) &&
               file.transferValue(e.heightAngle, direction) && file.transferValue(e.selectedView, direction) &&
               file.transferValue(e.viewValue, direction) && file.transfer(e.text, 31, direction);
    };
    bool reading = isReading(direction);
    if (!reading || version >= 72) {
        // Goes through copies, so that a failed read of the counts leaves the set's own values
        // alone, and a const-like write changes nothing.
        int32_t count = count_, current = current_;
        if (!file.transferValue(count, direction) || !file.transferValue(current, direction))
            return 0;
        if (reading)
            takeCounts(count, current);
        if ((!reading || version >= 74) && !entryTransfer(free_))
            return 0;
        for (CameraEntry& entry : cameras_) {
            if (!entryTransfer(entry))
                return 0;
            if (reading) {
                entry.name[120] = '\0';
                entry.text[30] = '\0';
            }
        }
        return 1;
    }
    // Only reading of versions below 72 gets here. The leading 16-bit value is read to get past it
    // and not used further.
    int16_t formVersion = 1;
    int32_t current = 0, count = 0;
    if (!file.transferValue(formVersion, direction) || !file.transferValue(current, direction) ||
        !file.transferValue(count, direction))
        return 0;
    takeCounts(count, current);
    for (CameraEntry& entry : cameras_) {
        char name[121] = {};
        int32_t selected = 0, viewCount = 0;
        if (!file.transferString(name, 120, direction) || !file.transferValue(selected, direction) ||
            !file.transferValue(viewCount, direction))
            return 0;
        if (viewCount != 10)
            return 0;
        for (int v = 0; v < viewCount; ++v) {
            OldView view;
            int32_t value = 0;
            char text[31] = {};
            if (!file.transfer(&view, sizeof(view), direction) || !file.transferValue(value, direction) ||
                !file.transferString(text, 31, direction))
                return 0;
            // As in read(), the other views are read only to move on through the file.
            if (v != selected)
                continue;
            applyView(view, entry);
            copyBoundedText(entry.name, sizeof(entry.name), name);
            entry.selectedView = selected;
            entry.viewValue = value;
            copyBoundedText(entry.text, sizeof(entry.text), text);
        }
    }
    return 1;
}

int CameraSetup::writeRaw(CBinFile& file) const
{
    write(file);
    return 1;
}

// Takes a set whose entries may hold no values yet, and makes sure that each byte is set however
// the reading ends.
int CameraSetup::readRawUnfilled(CBinFile& file, int version)
{
    // A memory file that holds the whole newest form: read() unpacks every entry from its
    // bytes, and only what is never stored is set first, as a new set has it.
    constexpr int64_t kWholeForm = 8 + int64_t(kCameraSlots + 1) * kStoredCameraEntrySize;
    // The whole form is 8 + 11 * 200 = 2208 bytes. With that many at hand no entry can be left
    // unread, so the defaults need not be made.
    if (version >= 74 && file.isInMemory() && file.bytesLeft() >= kWholeForm) {
        clearUnstored(free_);
        for (CameraEntry& entry : cameras_)
            clearUnstored(entry);
        return readRaw(file, version);
    }
    // Older forms fill only some entries and a short file may stop midway; what they do not reach
    // must hold defaults.
    fillDefaultEntries();
    return readRaw(file, version);
}

// From version 53 on the layout is that of read(). Older raw forms have a header of their own, 4 +
// 2 + 2 bytes, and so cannot use read()'s oldest branch.
int CameraSetup::readRaw(CBinFile& file, int version)
{
    if (version >= 53)
        return read(file, version) ? 1 : 0;
    int32_t skipped = 0;
    int16_t viewCount = 0, skipped16 = 0;
    if (!readFull(file, &skipped, 4))
        return 0;
    count_ = 1;
    current_ = 0;
    if (!readFull(file, &viewCount, 2) || viewCount != 10 || !readFull(file, &skipped16, 2))
        return 0;
    for (int v = 0; v < viewCount; ++v) {
        OldView view;
        if (!readFull(file, &view, sizeof(view)))
            return 0;
        // Version 52 has 32 more bytes behind each view; they are read only to reach the next one.
        if (version == 52) {
            char tail[32];
            if (!readFull(file, tail, 32))
                return 0;
        }
        // Each view overwrites camera 0, so the tenth one stands at the end.
        CameraEntry& entry = cameras_[0];
        applyView(view, entry);
        std::memset(entry.name, 0, sizeof(entry.name));
        entry.selectedView = 0;
        entry.viewValue = 0;
        std::memset(entry.text, 0, sizeof(entry.text));
    }
    return 1;
}
