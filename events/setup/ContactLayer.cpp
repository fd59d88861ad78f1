/*
 * Opens the contact, restraint, stiffness and path dialogs and carries accepted results back to
 * the caller's data or the event. contacts(), belts() and airbags() first gather names, counts and
 * flags from the case's humans and vehicles into a context, then run the dialog modally and
 * compare its result with the stored one. Belts and airbags also rebuild their part of the
 * vehicle's kit. The stiffness and path calls need no context. Installing registers a factory
 * under one name, and removal relies on that same name.
 */
#include "events/setup/ContactLayer.h"

#include "app/api/ShellServices.h"
#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/setup/CAirbagRestraintSystemDlg.h"
#include "events/setup/CBeltRestraintSystemDlg.h"
#include "events/setup/CContactsDlg.h"
#include "events/setup/CShowPathDlg.h"
#include "events/setup/CStiffDlg.h"
#include "events/setup/ContactPairs.h"
#include "events/setup/ShowPathRules.h"
#include "foundation/Resources.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kContactLayerName = "events/setup/contacts";

// Works for a name array that is full and has no terminator: strnlen stops at size, so the read
// stays inside the array.
std::string fixedName(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

// An object of the event with its contact items: a human's ellipsoids (at most three a segment),
// a vehicle's contact surfaces (at most 25).
contacts::ContactObject contactObjectOf(int32_t id, const HumanManager* humans, const VehicleManager* vehicles)
{
    // itemNames and itemCodes grow together, so one index serves both. Humans are looked up first;
    // an id that neither manager knows comes back with an empty name and no items.
    contacts::ContactObject o;
    o.id = id;
    if (const HumanNode* human = humans ? humans->findHuman(id) : nullptr) {
        o.human = true;
        o.name = human->getName();
        if (human->hasRecords())
            for (int s = 0; s < contacts::kHumanSegments && s < kHumanSegmentCount; ++s) {
                const HuEllipsoidSet& set = human->segments[size_t(s)].ellipsoids;
                // A stored count outside the range is pulled in: with the limit of three, a count
                // of 5 reads three ellipsoids and -1 reads none.
                const int n = std::clamp<int>(set.count, 0, contacts::kMaxEllipsoidsPerSegment);
                for (int j = 0; j < n; ++j) {
                    o.itemNames.push_back(fixedName(set.ellipsoid[j].name, sizeof set.ellipsoid[j].name));
                    o.itemCodes.push_back(contacts::itemCode(s, j));
                }
            }
    } else if (const VehicleNode* vehicle = vehicles ? vehicles->findVehicle(id) : nullptr) {
        o.name = vehicle->getName();
        const VeContactSurfaces& surfaces = vehicle->contactSurfaces;
        const int n = std::clamp<int>(surfaces.count, 0, contacts::kMaxContactSurfaces);
        for (int i = 0; i < n; ++i) {
            o.itemNames.push_back(fixedName(surfaces.surfaces[i].name, sizeof surfaces.surfaces[i].name));
            o.itemCodes.push_back(contacts::itemCode(i, 0));
        }
    }
    return o;
}

// Why OK may not store the restraints: the event's vehicle without its scene, or no current
// human in the event.
std::string restraintBlocker(const CalcNode& event, int32_t vehicleId, const HumanManager* humans)
{
    const CaVeDataNode* vehicle = event.vehicleData.findVehicle(vehicleId);
    const int32_t humanId = event.humanData.currentId();
    if (!vehicle || !vehicle->getVehicleKit(0) || !humans || !humans->findHuman(humanId))
        return "ErRestraintNoVehicle";
    return {};
}

}  // namespace

// Returns 0 when the dialog could not be opened, 1 when a changed table was stored, and 2 when it
// was cancelled or accepted without a change. table is written only in the case of 1.
int ContactLayer::contacts(QWidget* parent, CaContactData& table, int32_t selectedId, bool isHuman)
{
    CalcNode* event = shell_.currentEvent();
    HumanManager* humans = shell_.caseHumans();
    VehicleManager* vehicles = shell_.caseVehicles();
    if (!event || (!humans && !vehicles))
        return 0;
    // Inside this method contacts:: still means the namespace: a name before :: is never looked up
    // as a function.
    contacts::ContactsContext context;
    context.objectId = selectedId;
    for (int32_t i = 0; i < event->getNumEventObjects(); ++i)
        context.objects.push_back(contactObjectOf(event->getEventObjectId(i), humans, vehicles));
    // Pair materials are for the event's current object of the other kind.
    if (isHuman) {
        const VehicleNode* partner = vehicles ? vehicles->findVehicle(event->vehicleData.currentId()) : nullptr;
        context.materialPartnerName = partner ? partner->getName() : std::string();
    } else {
        const HumanNode* partner = humans ? humans->findHuman(event->humanData.currentId()) : nullptr;
        context.materialPartnerName = partner ? partner->getName() : std::string();
    }
    context.takesMaterials = event->header.word(CALC_HEADER::contactsCountWord) != 0;
    // The selected id must be one of the event's objects. The search has to run before context is
    // moved into the dialog, since its list cannot be relied on afterwards.
    const bool known = std::any_of(context.objects.begin(), context.objects.end(),
                                   [&](const contacts::ContactObject& o) { return o.id == selectedId; });
    if (!known)
        return 0;
    CContactsDlg dialog(table, std::move(context), parent);
    if (dialog.exec() != QDialog::Accepted || contacts::sameContactTables(dialog.table(), table))
        return 2;
    table = dialog.table();
    return 1;
}

// Returns true only for an accepted change; cancel, a missing manager and a vehicle not found in
// the event or the case all give false.
bool ContactLayer::belts(QWidget* parent, CalcNode& event, int32_t selectedId)
{
    CalcManager* events = shell_.caseEvents();
    HumanManager* humans = shell_.caseHumans();
    VehicleManager* vehicles = shell_.caseVehicles();
    if (!events || !humans || !vehicles)
        return false;
    const int32_t vehicleId = contacts::restraintVehicleId(event, *events);
    CaVeDataNode* data = event.vehicleData.findVehicle(vehicleId);
    const VehicleNode* vehicle = vehicles->findVehicle(vehicleId);
    if (!data || !vehicle)
        return false;
    contacts::BeltContext context;
    context.vehicleName = vehicle->getName();
    context.occupants = contacts::eventOccupants(event, *events, *humans);
    context.selectedId = selectedId;
    const VeBeltRestraints& belts = vehicle->belts;
    for (int s = 0; s < contacts::kSeatCount; ++s) {
        const VeBelt& b = belts.belts[s];
        const bool seatDefined = s < belts.count;
        // Part 0 is the torso belt and part 1 the lap belt. A seat with numParts of 1 can show
        // only the torso belt, and seats from belts.count on have neither, whatever their storage
        // holds.
        context.torso[size_t(s)] = seatDefined && b.numParts >= 1 && b.parts[0].inUse != 0;
        context.lap[size_t(s)] = seatDefined && b.numParts >= 2 && b.parts[1].inUse != 0;
    }
    for (int g = 0; g < 5; ++g)
        context.segmentNames[size_t(g)] = languageText(HumanNode::segmentPartName(g));
    // A blocker does not keep the dialog from opening; its key only travels along in the context.
    context.cannotStoreKey = restraintBlocker(event, vehicleId, humans);
    CBeltRestraintSystemDlg dialog(data->records.belts, std::move(context), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The comparison has to precede the assignment, or both sides would be equal. It is bytewise
    // over the whole record. An accepted record is stored, and an existing kit rebuilt, even when
    // nothing changed.
    const bool changed = std::memcmp(&dialog.record(), &data->records.belts, sizeof(CaBeltRestraints)) != 0;
    data->records.belts = dialog.record();
    if (VehicleKit* kit = data->getVehicleKit(0))
        kit->buildBelts(data->records.belts, event.id());
    return changed;
}

bool ContactLayer::airbags(QWidget* parent, CalcNode& event, int32_t selectedId)
{
    CalcManager* events = shell_.caseEvents();
    HumanManager* humans = shell_.caseHumans();
    VehicleManager* vehicles = shell_.caseVehicles();
    if (!events || !humans || !vehicles)
        return false;
    const int32_t vehicleId = contacts::restraintVehicleId(event, *events);
    CaVeDataNode* data = event.vehicleData.findVehicle(vehicleId);
    const VehicleNode* vehicle = vehicles->findVehicle(vehicleId);
    if (!data || !vehicle)
        return false;
    contacts::AirbagContext context;
    context.occupants = contacts::eventOccupants(event, *events, *humans);
    for (const contacts::Occupant& o : context.occupants) {
        // One entry is pushed per occupant, even when the human is not found, so contacts[i]
        // belongs to occupants[i].
        contacts::AirbagOccupant c;
        if (const HumanNode* human = humans->findHuman(o.id)) {
            c.ellipsoidCounts = contacts::humanEllipsoidCounts(*human);
            for (int g = 0; g < 15 && human->hasRecords(); ++g) {
                // The names of all segments go into one flat list in segment order, and
                // ellipsoidCounts is the key to it. With counts 2 and 1 for the first two
                // segments, the first name of segment 1 is at index 2.
                const HuEllipsoidSet& set = human->segments[size_t(g)].ellipsoids;
                for (int e = 0; e < c.ellipsoidCounts[size_t(g)]; ++e)
                    c.ellipsoidNames.push_back(fixedName(set.ellipsoid[e].name, sizeof set.ellipsoid[e].name));
            }
        }
        context.contacts.push_back(std::move(c));
    }
    context.selectedId = selectedId;
    // The count is tested first, so a seat beyond it is false without its entry being read.
    for (int s = 0; s < contacts::kSeatCount; ++s)
        context.vehicleAirbag[size_t(s)] = s < vehicle->airbags.count && vehicle->airbags.airbags[s].inUse != 0;
    context.cannotStoreKey = restraintBlocker(event, vehicleId, humans);
    CAirbagRestraintSystemDlg dialog(data->records.airbags, std::move(context), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const bool changed = std::memcmp(&dialog.record(), &data->records.airbags, sizeof(CaAirbagRestraints)) != 0;
    data->records.airbags = dialog.record();
    if (VehicleKit* kit = data->getVehicleKit(0))
        kit->buildAirbags(data->records.airbags);
    return changed;
}

// True means OK was accepted, not that a value differs: the dialog has by then written the
// coefficients into record itself.
bool ContactLayer::crushStiffness(QWidget* parent, CrushStiffness which, VehicleDamageData& record, int side)
{
    const std::string sideKey = stiffness::damageSideKey(side);
    if (which == CrushStiffness::A) {
        CAStiffDlg dialog(record, sideKey, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    CBStiffDlg dialog(record, sideKey, parent);
    return dialog.exec() == QDialog::Accepted;
}

// options changes only when OK brings a different choice; OK with the same choice returns false,
// just as Cancel does.
bool ContactLayer::showPath(QWidget* parent, ShowPathOptions& options)
{
    CShowPathDlg dialog(options, parent);
    if (dialog.exec() != QDialog::Accepted || showpath::sameShowPath(dialog.options(), options))
        return false;
    options = dialog.options();
    return true;
}

void installContactDialogs()
{
    addProgramDialogLayer(kContactLayerName,
                          [](ShellServices& shell) { return std::make_unique<ContactLayer>(shell); });
}

void removeContactDialogs()
{
    removeProgramDialogLayer(kContactLayerName);
}
