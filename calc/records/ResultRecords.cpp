/*
 * Transfers the result records between memory and file, each ReadWrite handling both directions
 * through a RecordIo. Records with object slots move all their slots, used or not, so the count
 * never decides how much is read. The collision record differs: its lists vary in length, so their
 * sizes precede their contents and a read resizes the lists before the shared loops run. It also
 * has a flat image form, which carries the list lengths but not the list contents.
 */
#include "calc/records/ResultRecords.h"

#include "calc/records/CalcInfo.h"
#include "foundation/RecordIo.h"

#include <cstring>

RPT_DAMAGE_PROFILE_DATA::RPT_DAMAGE_PROFILE_DATA() : count(0)
{
    // Each damage record has already run its own constructor by now; only the plain id still needs
    // a value.
    for (auto& e : entries)
        e.id = 0;
}

RPT_DAMAGE_PROFILE_DATA& RPT_DAMAGE_PROFILE_DATA::operator=(const RPT_DAMAGE_PROFILE_DATA& other)
{
    if (this == &other)
        return *this;
    count = other.count;
    // Going entry by entry sends the damage through its own assignment operator, and covers slots
    // beyond count too.
    for (int i = 0; i < kResultObjectSlots; ++i) {
        entries[i].id = other.entries[i].id;
        entries[i].damage = other.entries[i].damage;
    }
    return *this;
}

int RPT_DAMAGE_PROFILE_DATA::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.count(count, 0, kResultObjectSlots);
    for (auto& e : entries) {
        io.word(&e.id);
        io.then([&] { return e.damage.ReadWrite(file, direction); });
    }
    return io.result();
}

int RPT_DAMAGE_PROFILE_DATA::readLegacy(CBinFile& file)
{
    // This layout has no version word. Its size is 4 + 20 × (4 + 264) = 5,364 bytes.
    RecordIo io(file, kTransferRead);
    io.count(count, 0, kResultObjectSlots);
    for (auto& e : entries) {
        // 264 is the offset of cdcEntered, so that member is not read and keeps its present value.
        // The bytes land directly on the struct, padding included.
        io.word(&e.id).bytes(&e.damage, 264);
        // A raw text need not be terminated inside its array.
        e.damage.CDC[sizeof e.damage.CDC - 1] = '\0';
    }
    return io.result();
}

RPT_MOMENTUM_DIAGRAM_DAMAGE::RPT_MOMENTUM_DIAGRAM_DAMAGE()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

int RPT_MOMENTUM_DIAGRAM_DAMAGE::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.words(head, 2);
    for (auto& e : entries)
        io.word(&e.id).words(e.first, 3).words(e.second, 3);
    return io.result();
}

RPT_SITE_DRAWING::RPT_SITE_DRAWING()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

int RPT_SITE_DRAWING::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.count(count, 0, kResultObjectSlots);
    for (auto& e : entries) {
        io.word(&e.id);
        // Same field order as PosVel, but without a version word for each position and without
        // flag76.
        for (auto& p : e.positions)
            io.byte(&p.isUsed).words(p.pose, 6).byte(&p.flag28).words(p.values32, 8).bytes(p.vector64, 12);
    }
    return io.result();
}

RPT_RECON_KEY_RESULTS_DATA::RPT_RECON_KEY_RESULTS_DATA()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

int RPT_RECON_KEY_RESULTS_DATA::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    // 17 × 4 = 68 bytes, the whole struct, integers and floats alike. A new member needs this
    // number raised and a new version.
    io.words(this, 17);
    return io.result();
}

// ---------------------------------------------------------------------------------------------

CollisionEntry::CollisionEntry()
{
    // The arrays are cleared one by one because a memset over the whole object would overwrite the
    // vectors' internals.
    std::memset(head, 0, sizeof head);
    std::memset(words124, 0, sizeof words124);
    std::memset(static_cast<void*>(groups), 0, sizeof groups);
    std::memset(static_cast<void*>(pulses), 0, sizeof pulses);
    head[0] = -1;
    std::strcpy(text, "*******");
    words124[5] = words124[6] = 5;
}

RPT_COLLISION_VEH::RPT_COLLISION_VEH() = default;

void RPT_COLLISION_VEH::resetCollision(int index, bool studio)
{
    if (index < 0 || index >= kMaxCollisions)
        return;
    CollisionEntry& c = collisions[index];
    // Assigning a fresh entry also empties the three lists. An index out of range has already
    // returned without any change.
    c = CollisionEntry();
    if (studio) {
        c.head[0] = 0;
        c.words124[5] = c.words124[6] = 0;
        // "None" with its terminator fills only five of the eight bytes; without this clear, two
        // asterisks of the default text would stay behind it.
        std::memset(c.text, 0, sizeof c.text);
        std::strcpy(c.text, "None");
    }
}

void RPT_COLLISION_VEH::freeLists()
{
    for (auto& c : collisions) {
        // Swapping with an empty temporary gives the memory back, which clear() does not promise.
        // The other values and numCollisions stay as they are.
        std::vector<int32_t>().swap(c.listA);
        std::vector<int32_t>().swap(c.listB2);
        std::vector<int32_t>().swap(c.listB3);
    }
}

int RPT_COLLISION_VEH::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    io.count(numCollisions, 0, kMaxCollisions);
    for (auto& c : collisions) {
        if (!io.ok())
            break;
        io.words(c.head, 23);
        int32_t countA = static_cast<int32_t>(c.listA.size());
        // The length of listB3 stands for both B lists. Code that fills them must keep listB2
        // equally long, since the loop below indexes it up to this size.
        int32_t countB = static_cast<int32_t>(c.listB3.size());
        io.word(&countA).word(&countB);
        if (io.reading() && io.ok()) {
            int32_t a = countA > 0 ? countA : 0, b = countB > 0 ? countB : 0;
            // An A element takes 4 bytes, a B element 8 because it is a pair. Negative lengths
            // were turned into 0 just above.
            io.fits(a, 4).fits(b, 8);
            if (!io.ok())
                break;
            // Sizing the lists here lets the loops below serve reading and writing alike.
            c.listA.assign(static_cast<size_t>(a), 0);
            c.listB2.assign(static_cast<size_t>(b), 0);
            c.listB3.assign(static_cast<size_t>(b), 0);
        }
        for (auto& v : c.listA)
            io.word(&v);
        // The file holds the B lists interleaved: listB2[0], listB3[0], listB2[1] and so on.
        for (size_t i = 0; i < c.listB3.size(); ++i)
            io.word(&c.listB2[i]).word(&c.listB3[i]);
        io.word(&c.word112).text(c.text, sizeof c.text).words(c.words124, 7);
        if (version >= 2)
            io.words(c.groups, 36 * 10);
        for (auto& p : c.pulses) {
            io.byte(&p.flag).word(&p.word);
            // The two arrays are interleaved in the file though separate in memory, so they cannot
            // go as one run of 20 words.
            for (int i = 0; i < 10; ++i)
                io.word(&p.first[i]).word(&p.second[i]);
        }
    }
    return io.result();
}

CollisionEntryImage RPT_COLLISION_VEH::entryImage(const CollisionEntry& c)
{
    CollisionEntryImage image;
    // Leaves the pointer slots at zero, as nothing below sets them.
    std::memset(static_cast<void*>(&image), 0, sizeof image);
    std::memcpy(image.head, c.head, sizeof image.head);
    image.countA = static_cast<int32_t>(c.listA.size());
    image.countB = static_cast<int32_t>(c.listB3.size());
    image.word112 = c.word112;
    copyRecordText(image.text, c.text, sizeof image.text);
    std::memcpy(image.words124, c.words124, sizeof image.words124);
    std::memcpy(static_cast<void*>(image.groups), c.groups, sizeof image.groups);
    std::memcpy(static_cast<void*>(image.pulses), c.pulses, sizeof image.pulses);
    return image;
}

RPT_COLLISION_VEH_Image RPT_COLLISION_VEH::image() const
{
    RPT_COLLISION_VEH_Image image;
    image.numCollisions = numCollisions;
    for (int i = 0; i < kMaxCollisions; ++i)
        image.collisions[i] = entryImage(collisions[i]);
    return image;
}
