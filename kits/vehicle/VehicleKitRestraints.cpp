// The restraint and connection parts of a vehicle kit: belt anchors, airbag icons, connection
// markers and contact planes from the vehicle's records (built by every rebuild), and the belts
// and airbags of an event.
#include "kits/vehicle/VehicleKit.h"

#include "calc/records/VehicleCalcRecords.h"
#include "kits/display/KitParts.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/vehicle/AirbagIconKit.h"
#include "kits/vehicle/AirbagKit.h"
#include "kits/vehicle/BeltAnchorKit.h"
#include "kits/vehicle/BeltSystemKit.h"
#include "kits/vehicle/ConnectionKit.h"
#include "kits/vehicle/ContactPlanesKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>

namespace {
// The belt list holds one kit per seat at the index of that seat, so this count is both the record
// bound and the full length of the list.
constexpr int kSeats = 9;
constexpr int kAirbagEntries = 9;
// The driver's airbag entry: a sphere; every other entry is a passenger's cylinder.
constexpr int kDriverAirbag = 2;

// Callers that pass false for make allow for a null result, so a mere query or removal does not
// ask for the list to be created.
SoNodeKitListPart* listOf(VehicleHierarchyKit* hierarchy, const char* name, bool make)
{
    return anyPartOf<SoNodeKitListPart>(hierarchy, name, make);
}

// Accepts a null list. Children go from the end, so no remaining child changes its index while the
// loop runs.
void empty(SoNodeKitListPart* list)
{
    while (list && list->getNumChildren() > 0)
        list->removeChild(list->getNumChildren() - 1);
}

// An in-use word of a record counts by its first byte.
bool inUse(int32_t word)
{
    // Only the low eight bits decide: 1 and 0x101 are in use, while 0x100 is not, although the
    // word is nonzero.
    return (word & 0xff) != 0;
}

SoSFFloat* timeField()
{
    return globalFloatField("time");
}

// Sets up one airbag entry as an event shows it.
void setUpAirbag(AirbagKit* kit, const VeAirbag& entry, const Airbag& shown)
{
    // Visibility comes from the event's record, while place and size come from the vehicle's own.
    kit->setVisible(shown.inUse != 0);
    kit->setPosition(entry.coords[0], entry.coords[1], entry.coords[2]);
    kit->setLength(entry.length);
    kit->setRadius(entry.initRadius);
    kit->connectToTime(timeField());
}
}  // namespace

// Starts from an emptied list, so a rebuild never doubles the icons. Each in-use part gives one
// icon per anchor, and a seat with no part in use adds nothing.
void VehicleKit::buildBeltAnchors(const VeBeltRestraints& belts)
{
    SoNodeKitListPart* anchors = listOf(hierarchy(), "vhkBeltAnchors", true);
    empty(anchors);
    for (int seat = 0; seat < kSeats; ++seat)
        for (const VeBeltPart& part : belts.belts[seat].parts) {
            if (!inUse(part.inUse))
                continue;
            for (const VeBeltAnchor& anchor : part.anchors) {
                auto* icon = new BeltAnchorKit;
                icon->setPosition(anchor.point[0], anchor.point[1], anchor.point[2]);
                anchors->addChild(icon);
            }
        }
}

void VehicleKit::buildAirbagIcons(const VeAirbags& airbags)
{
    SoNodeKitListPart* icons = listOf(hierarchy(), "vhkAirbagIcons", true);
    empty(icons);
    for (int i = 0; i < kAirbagEntries; ++i) {
        const VeAirbag& entry = airbags.airbags[i];
        if (!inUse(entry.inUse))
            continue;
        auto* icon = new AirbagIconKit(i == kDriverAirbag);
        icon->setPosition(entry.coords[0], entry.coords[1], entry.coords[2]);
        icon->setRadius(entry.initRadius);
        // The driver's sphere is sized by its radius alone.
        if (i != kDriverAirbag)
            icon->setLength(entry.length);
        icons->addChild(icon);
    }
}

void VehicleKit::buildConnections(const VeConnection& connection)
{
    SoNodeKitListPart* markers = listOf(hierarchy(), "vhkConnections", true);
    empty(markers);
    const struct {
        int32_t use;
        const float* point;
    } points[] = {{connection.frontType, connection.frontPoint}, {connection.rearType, connection.rearPoint}};
    for (const auto& p : points) {
        // The whole word is tested here, unlike inUse: a type of 0x100 still gets a marker.
        if (p.use == 0)
            continue;
        auto* marker = new ConnectionKit;
        marker->setPosition(p.point[0], p.point[1], p.point[2]);
        markers->addChild(marker);
    }
}

void VehicleKit::setContactPlanes(const VeContactSurfaces& surfaces)
{
    anyPartOf<ContactPlanesKit>(hierarchy(), "vhkContacts")->setContactSurfaces(surfaces);
}

// Finds a system by its list index, which is the seat number. The result is null for a missing
// list, a seat out of range or a child of another type, and the callers rely on that instead of
// checking the seat themselves.
BeltSystemKit* VehicleKit::beltSystem(int seat)
{
    SoNodeKitListPart* belts = listOf(hierarchy(), "vhkBelts", false);
    if (!belts || seat < 0 || seat >= belts->getNumChildren())
        return nullptr;
    SoNode* node = belts->getChild(seat);
    return node->isOfType(BeltSystemKit::getClassTypeId()) ? static_cast<BeltSystemKit*>(node) : nullptr;
}

// All or nothing: 1 means every seat was set up. If setBelts refuses one seat, the whole list is
// emptied, including the seats already done, and the result is 0.
int VehicleKit::buildBelts(const CaBeltRestraints& occupants, int32_t eventId)
{
    if (!vehicle_)
        return 0;
    const VeBeltRestraints& vehicleBelts = vehicle_->vehicleBelts();
    SoNodeKitListPart* belts = listOf(hierarchy(), "vhkBelts", true);
    for (int seat = 0; seat < kSeats; ++seat) {
        const VeBelt& vehicleSeat = vehicleBelts.belts[seat];
        // Part 0 of a seat is the torso belt and part 1 the lap belt.
        const bool torso = inUse(vehicleSeat.parts[0].inUse);
        const bool lap = inUse(vehicleSeat.parts[1].inUse);
        BeltSystemKit* system = beltSystem(seat);
        BeltSystemKit* made = nullptr;
        if (system) {
            system->showBelts(torso, lap);
        } else {
            system = made = new BeltSystemKit(torso, lap);
            // This reference keeps the new kit alive until the list holds it. On failure the
            // matching unref releases a kit that never reached the list.
            made->ref();
        }
        if (!system->setBelts(seat, occupants.belts[seat], vehicleSeat, eventId)) {
            empty(belts);
            if (made)
                made->unref();
            return 0;
        }
        system->attachSensors();
        if (made) {
            // The index is clamped to the end of the list. With an empty list, seats 0, 1, 2 and
            // so on are appended in turn, and each lands at its own index.
            belts->insertChild(made, seat < belts->getNumChildren() ? seat : belts->getNumChildren());
            made->unref();
        }
    }
    return 1;
}

// Sets up one seat and leaves existing systems of the others as they are. Missing systems are
// still created, without setBelts, to keep index and seat equal: for seat 3 and an empty list,
// seats 0 to 2 get such kits first, then 3 is set up, then 4 to 8 follow. If setBelts fails at
// seat 3, the list keeps the first three and the loop ends there.
void VehicleKit::updateSeatBelts(const CaBeltRestraints& occupants, int seat, int32_t eventId)
{
    if (!vehicle_)
        return;
    const VeBeltRestraints& vehicleBelts = vehicle_->vehicleBelts();
    SoNodeKitListPart* belts = listOf(hierarchy(), "vhkBelts", true);
    for (int i = 0; i < kSeats; ++i) {
        const VeBelt& vehicleSeat = vehicleBelts.belts[i];
        const bool torso = inUse(vehicleSeat.parts[0].inUse);
        const bool lap = inUse(vehicleSeat.parts[1].inUse);
        BeltSystemKit* system = beltSystem(i);
        BeltSystemKit* made = nullptr;
        if (!system) {
            system = made = new BeltSystemKit(torso, lap);
            made->ref();
        }
        if (i == seat) {
            if (!made)
                system->showBelts(torso, lap);
            if (!system->setBelts(seat, occupants.belts[seat], vehicleSeat, eventId)) {
                if (made)
                    made->unref();
                return;
            }
        }
        if (made) {
            belts->insertChild(made, i < belts->getNumChildren() ? i : belts->getNumChildren());
            made->unref();
        }
    }
}

// Adds a kit for unused entries too, hidden by setUpAirbag, so that the list index stays the entry
// number that updateAirbag looks up.
void VehicleKit::buildAirbags(const CaAirbagRestraints& airbags)
{
    if (!vehicle_)
        return;
    SoNodeKitListPart* list = listOf(hierarchy(), "vhkAirbags", true);
    empty(list);
    const VeAirbags& entries = vehicle_->vehicleAirbags();
    for (int i = 0; i < kAirbagEntries; ++i) {
        auto* kit = new AirbagKit(i == kDriverAirbag);
        setUpAirbag(kit, entries.airbags[i], airbags.bags[i]);
        list->addChild(kit);
    }
}

// Changes one entry and fills gaps with hidden kits. For entry 4 and an empty list, kits 0 to 3
// and 5 to 8 are added invisible and only kit 4 is set up; kits already present for other entries
// are untouched.
void VehicleKit::updateAirbag(const CaAirbagRestraints& airbags, int entry)
{
    if (!vehicle_)
        return;
    SoNodeKitListPart* list = listOf(hierarchy(), "vhkAirbags", true);
    const VeAirbags& entries = vehicle_->vehicleAirbags();
    for (int i = 0; i < kAirbagEntries; ++i) {
        AirbagKit* kit = nullptr;
        const bool present = i < list->getNumChildren();
        if (present) {
            SoNode* node = list->getChild(i);
            // A child of another type gives null and is skipped, but it still occupies its index.
            kit = node->isOfType(AirbagKit::getClassTypeId()) ? static_cast<AirbagKit*>(node) : nullptr;
        } else {
            kit = new AirbagKit(i == kDriverAirbag);
        }
        if (kit && i == entry)
            setUpAirbag(kit, entries.airbags[i], airbags.bags[i]);
        else if (kit && !present)
            kit->setVisible(false);
        if (!present)
            list->addChild(kit);
    }
}

void VehicleKit::removeAllBelts()
{
    empty(listOf(hierarchy(), "vhkBelts", false));
}

// A seat without a system, or out of range, answers 0.
int VehicleKit::hasBelt(int seat, int belt)
{
    BeltSystemKit* system = beltSystem(seat);
    return system && system->hasBelt(belt) ? 1 : 0;
}

void VehicleKit::refreshBelt(int seat)
{
    if (BeltSystemKit* system = beltSystem(seat))
        system->attachSensors();
}

void VehicleKit::refreshAllBelts()
{
    SoNodeKitListPart* belts = listOf(hierarchy(), "vhkBelts", false);
    // Bounded by the list's length, not kSeats, since the list may be absent or shorter after a
    // failed updateSeatBelts.
    for (int seat = 0; belts && seat < belts->getNumChildren(); ++seat)
        refreshBelt(seat);
}
