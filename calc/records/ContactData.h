#pragma once
// The contact interactions of an event: for each pair of objects that may touch, which parts
// of the two may come into contact and with which combined material. Sent as messages 48 (the
// count) and 49 (the interactions, contiguous) and stored in the event block.
#include "foundation/CBinFile.h"
#include "model/records/MaterialProperties.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RecordSender;

struct ContactEntry {
    uint8_t inUse;
    uint8_t pad1[3];
    int32_t seg1;
    int32_t ell1;
    int32_t seg2;
    int32_t ell2;
    MaterialProperties material;  // combined material

    ContactEntry();
    // The combined material defaults of a contact entry.
    static void initContactMaterial(MaterialProperties& material);
    ContactEntry(const ContactEntry& other);
    ContactEntry& operator=(const ContactEntry& other);
    // Block version 2 (ell2 from version 2 on).
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(ContactEntry) == 100 && offsetof(ContactEntry, material) == 20, "ContactEntry image");

struct ContactInteraction {
    static constexpr int kNumEntries = 250;

    uint8_t inUse;
    uint8_t pad1[3];
    int32_t id1;
    int32_t id2;
    ContactEntry contacts[kNumEntries];

    ContactInteraction();
    ContactInteraction(const ContactInteraction& other);
    ContactInteraction& operator=(const ContactInteraction& other);
    // Block version 1.
    int ReadWrite(CBinFile& file, int direction);
};
static_assert(sizeof(ContactInteraction) == 25012 && offsetof(ContactInteraction, contacts) == 12,
              "ContactInteraction image");

class CaContactData {
public:
    CaContactData() = default;
    CaContactData(const CaContactData& other);
    virtual ~CaContactData() = default;
    CaContactData& operator=(const CaContactData& other);

    // Replaces the interactions by n new ones with the defaults (n <= 0: none). False when the
    // memory could not be had; the record is then empty.
    bool allocate(int32_t n);
    void clear();

    int32_t count() const { return static_cast<int32_t>(interactions_.size()); }
    ContactInteraction* interactions() { return interactions_.empty() ? nullptr : interactions_.data(); }
    const ContactInteraction* interactions() const
    {
        return interactions_.empty() ? nullptr : interactions_.data();
    }
    ContactInteraction& at(int32_t i) { return interactions_.at(static_cast<size_t>(i)); }
    const ContactInteraction& at(int32_t i) const { return interactions_.at(static_cast<size_t>(i)); }

    // Block version 1: count, then the interactions. A count that the rest of the file cannot
    // hold fails the read before anything is allocated.
    int ReadWrite(CBinFile& file, int direction);

    // interaction × 250 + entry of the matching active contact, or -1.
    int32_t findContact(int32_t idA, int32_t segA, int32_t ellA, int32_t idB, int32_t segB, int32_t ellB) const;
    bool anyInUse() const;
    // The interaction table to the debug log.
    void dump() const;

    // Message 48 (the count) and, when there are interactions, message 49 with all of them.
    bool send(RecordSender& sender) const;

private:
    std::vector<ContactInteraction> interactions_;
};
