#include "calc/records/ContactData.h"

#include "calc/records/CalcInfo.h"
#include "foundation/RecordIo.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "model/records/RecordSender.h"

#include <cstdio>
#include <cstring>
#include <new>

void ContactEntry::initContactMaterial(MaterialProperties& material)
{
    // The combined defaults, but for the last value, which a contact starts with at 0.
    material.initCombined();
    material.value[11] = 0.0f;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The material every new entry starts with, built once.
const MaterialProperties& contactEntryPrototype()
{
    static const MaterialProperties prototype = [] {
        MaterialProperties m;
        ContactEntry::initContactMaterial(m);
        return m;
    }();
    return prototype;
}

}  // namespace

ContactEntry::ContactEntry()
    : inUse(0), pad1{}, seg1(-1), ell1(-1), seg2(-1), ell2(-1), material(contactEntryPrototype())
{
}

ContactEntry::ContactEntry(const ContactEntry& other) : ContactEntry()
{
    *this = other;
}

ContactEntry& ContactEntry::operator=(const ContactEntry& other)
{
    inUse = other.inUse;
    seg1 = other.seg1;
    ell1 = other.ell1;
    seg2 = other.seg2;
    ell2 = other.ell2;
    material = other.material;
    return *this;
}

int ContactEntry::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    io.byte(&inUse).word(&seg1).word(&ell1).word(&seg2);
    if (version >= 2)
        io.word(&ell2);
    io.then([&] { return material.transfer(file, direction) ? 1 : 0; });
    return io.result();
}

ContactInteraction::ContactInteraction() : inUse(0), pad1{}, id1(0), id2(0) {}

ContactInteraction::ContactInteraction(const ContactInteraction& other) : ContactInteraction()
{
    *this = other;
}

ContactInteraction& ContactInteraction::operator=(const ContactInteraction& other)
{
    // Every member is plain data: the record is copied as the image it is.
    if (this != &other)
        std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(ContactInteraction));
    return *this;
}

int ContactInteraction::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.byte(&inUse).word(&id1).word(&id2);
    for (auto& entry : contacts)
        io.then([&] { return entry.ReadWrite(file, direction); });
    return io.result();
}

// ---------------------------------------------------------------------------------------------

CaContactData::CaContactData(const CaContactData& other)
{
    *this = other;
}

CaContactData& CaContactData::operator=(const CaContactData& other)
{
    if (this != &other)
        interactions_ = other.interactions_;
    return *this;
}

bool CaContactData::allocate(int32_t n)
{
    clear();
    if (n <= 0)
        return true;
    try {
        interactions_.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        clear();
        std::fputs("Memory allocation Error in ContactData!\n", stdout);
        return false;
    }
    return true;
}

void CaContactData::clear()
{
    std::vector<ContactInteraction>().swap(interactions_);
}

// The smallest stored interaction: version, flag, two ids and 250 version-1 entries with
// their materials (2 + 1 + 4 + 4 + 250 × (2 + 1 + 12 + 2 + 4 + 48)).
static constexpr int64_t kMinStoredInteraction = 11 + 250 * 69;

int CaContactData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    int32_t n = count();
    io.word(&n);
    if (io.reading() && io.ok()) {
        io.fits(n > 0 ? n : 0, kMinStoredInteraction);
        if (io.ok() && !allocate(n))
            io.fail();
    }
    for (auto& interaction : interactions_)
        io.then([&] { return interaction.ReadWrite(file, direction); });
    return io.result();
}

int32_t CaContactData::findContact(int32_t idA, int32_t segA, int32_t ellA, int32_t idB, int32_t segB,
                                   int32_t ellB) const
{
    if (interactions_.empty())
        return -1;
    int match = -1;
    bool exchanged = false;
    for (int i = 0; i < count(); ++i) {
        const ContactInteraction& it = interactions_[static_cast<size_t>(i)];
        if (!it.inUse)
            continue;
        if (it.id1 == idA && it.id2 == idB) {
            match = i;
            exchanged = false;
        } else if (it.id1 == idB && it.id2 == idA) {
            match = i;
            exchanged = true;
        }
    }
    if (match < 0)
        return -1;
    int32_t s1 = exchanged ? segB : segA, e1 = exchanged ? ellB : ellA;
    int32_t s2 = exchanged ? segA : segB, e2 = exchanged ? ellA : ellB;
    const ContactInteraction& it = interactions_[static_cast<size_t>(match)];
    for (int j = 0; j < ContactInteraction::kNumEntries; ++j) {
        const ContactEntry& e = it.contacts[j];
        if (!e.inUse)
            continue;
        if (e.seg1 == s1 && e.ell1 == e1 && e.seg2 == s2 && e.ell2 == e2)
            return j + ContactInteraction::kNumEntries * match;
        if (idA == idB && e.seg1 == s2 && e.ell1 == e2 && e.seg2 == s1 && e.ell2 == e1)
            return j + ContactInteraction::kNumEntries * match;
    }
    return -1;
}

bool CaContactData::anyInUse() const
{
    for (const auto& it : interactions_)
        if (it.inUse == 1)
            return true;
    return false;
}

void CaContactData::dump() const
{
    int32_t n = count();
    if (n < 1) {
        logDebugLine(formatText("No interactions for this event. NumInteractions=%d", n));
        return;
    }
    const ContactInteraction& first = interactions_.front();
    logDebugLine(formatText("CaContactData::interactions Num=%d, array [0].inUse=%d, [0].id1=%d, [0].id2=%d", n,
                            first.inUse, first.id1, first.id2));
    int mid = n / 2;
    const ContactInteraction& middle = interactions_[static_cast<size_t>(mid)];
    logDebugLine(formatText("CaContactData::interactions Middle=%d, array [%d].inUse=%d, [%d].id1=%d, [%d].id2=%d",
                            mid, mid, middle.inUse, mid, middle.id1, mid, middle.id2));
    int last = n - 1;
    const ContactInteraction& end = interactions_.back();
    logDebugLine(formatText("CaContactData::interactions end=%d, array [%d].inUse=%d, [%d].id1=%d, [%d].id2=%d", last,
                            last, end.inUse, last, end.id1, last, end.id2));
    for (int i = 0; i < n; ++i) {
        const ContactInteraction& it = interactions_[static_cast<size_t>(i)];
        logDebugLine(formatText("interactions[%d].inUse=%d..id1=%d..id2=%d", i, it.inUse, it.id1, it.id2));
        for (int j = 0; j < ContactInteraction::kNumEntries; ++j) {
            const ContactEntry& e = it.contacts[j];
            logDebugLine(formatText("    InteractData for [%d][%d]..inUse=%d..seg1=%d..ell1=%d..seg2=%d..ell2=%d", i, j,
                                    e.inUse, e.seg1, e.ell1, e.seg2, e.ell2));
        }
    }
}

bool CaContactData::send(RecordSender& sender) const
{
    int32_t n = count();
    if (!sender.send(MessageType::CALC_CONTACTS_NUM, &n, 4))
        return false;
    if (n <= 0)
        return true;
    return sender.send(MessageType::CALC_CONTACTS, interactions_.data(), static_cast<int32_t>(sizeof(ContactInteraction)) * n);
}
