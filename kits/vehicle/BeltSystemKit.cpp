// CLASS BeltSystemKit
// -->"this"
// -->   "bskMainSep"
// -->      "bskTorsoBelt"   (BeltKit, optional)
// -->      "bskLapBelt"     (BeltKit, optional)
#include "kits/vehicle/BeltSystemKit.h"

#include "calc/records/VehicleCalcRecords.h"
#include "kits/vehicle/BeltKit.h"
#include "model/records/VeContact.h"

#include <Inventor/nodes/SoSeparator.h>

// Holds a seat's torso and lap belt and passes calls on to whichever of them exist. showBelts
// settles which belts there are and setBelts binds them to an occupant; after that attachSensors
// makes them follow the edited pose, or appendKey and connectToTime prepare playback. The kit
// keeps its own reference to both belts besides the one the scene graph holds, and renews these
// after a read or a copy replaces the parts.
SO_KIT_SOURCE(BeltSystemKit);

void BeltSystemKit::initClass()
{
    SO_KIT_INIT_CLASS(BeltSystemKit, SoBaseKit, "BaseKit");
}

BeltSystemKit::BeltSystemKit() : BeltSystemKit(true, true) {}

BeltSystemKit::BeltSystemKit(bool hasTorso, bool hasLap)
{
    SO_KIT_CONSTRUCTOR(BeltSystemKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(bskMainSep, SoSeparator, FALSE, this, "", FALSE);
    // Both belts are null by default, so a part exists only once makeBelt, a read or a copy has
    // set it.
    SO_KIT_ADD_CATALOG_ENTRY(bskTorsoBelt, BeltKit, TRUE, bskMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(bskLapBelt, BeltKit, TRUE, bskMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    if (hasTorso)
        makeBelt(true);
    if (hasLap)
        makeBelt(false);
}

BeltSystemKit::~BeltSystemKit()
{
    for (BeltKit* belt : held_)
        if (belt)
            belt->unref();
}

// Replaces any belt of the same kind. The new belt is referenced before it goes into the kit, and
// index 0 of the held pair is the torso belt.
BeltKit* BeltSystemKit::makeBelt(bool torso)
{
    auto* belt = new BeltKit(torso);
    belt->ref();
    BeltKit*& held = held_[torso ? 0 : 1];
    if (held)
        held->unref();
    held = belt;
    setAnyPart(torso ? "bskTorsoBelt" : "bskLapBelt", belt);
    return belt;
}

void BeltSystemKit::holdBelts()
{
    for (int which = 0; which < 2; ++which) {
        BeltKit* b = belt(which);
        if (b) {
            // The type system makes BeltKits as lap belts. Without this a torso belt read from a
            // file would take the lap entry of an output step: for seat 0, entry 1 instead of 0.
            b->setTorso(which == 0);
            // The new reference is taken before the old one is dropped, so a belt that is both
            // cannot be freed in between.
            b->ref();
        }
        if (held_[which])
            held_[which]->unref();
        held_[which] = b;
    }
}

SbBool BeltSystemKit::readInstance(SoInput* in, unsigned short flags)
{
    // A kit read from a file has the belts the file has.
    setAnyPart("bskTorsoBelt", nullptr);
    setAnyPart("bskLapBelt", nullptr);
    const SbBool ok = SoBaseKit::readInstance(in, flags);
    holdBelts();
    return ok;
}

void BeltSystemKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    SoBaseKit::copyContents(from, copyConnections);
    holdBelts();
}

// Passing FALSE keeps the lookup from creating a missing belt; the result is then null.
BeltKit* BeltSystemKit::belt(int which)
{
    return static_cast<BeltKit*>(getAnyPart(which == 0 ? "bskTorsoBelt" : "bskLapBelt", FALSE));
}

bool BeltSystemKit::hasBelt(int which)
{
    return belt(which) != nullptr;
}

// Packs the belts without gaps, so a position does not tell the kind: with only a lap belt, out[0]
// is the lap belt and the count is 1. Entries past the count are left unset.
int BeltSystemKit::existing(BeltKit* out[2])
{
    int n = 0;
    for (int which = 0; which < 2; ++which)
        if (BeltKit* b = belt(which))
            out[n++] = b;
    return n;
}

// A belt made here has no occupant yet, so setBelts has to follow.
void BeltSystemKit::showBelts(bool hasTorso, bool hasLap)
{
    const bool flags[2] = {hasTorso, hasLap};
    for (int which = 0; which < 2; ++which) {
        if (BeltKit* b = belt(which))
            b->setVisible(flags[which]);
        else if (flags[which])
            makeBelt(which == 0)->setVisible(true);
    }
}

// A missing belt is skipped, and a kit without belts returns true.
bool BeltSystemKit::setBelts(int seat, const BeltSegment occupantSeat[2], const VeBelt& vehicleSeat, int32_t eventId)
{
    for (int which = 0; which < 2; ++which)
        if (BeltKit* b = belt(which))
            if (!b->setBelt(seat, occupantSeat[which], vehicleSeat.parts[which], eventId))
                return false;
    return true;
}

void BeltSystemKit::appendKey(const BeltKeyStep& step)
{
    BeltKit* belts[2];
    for (int i = 0, n = existing(belts); i < n; ++i)
        belts[i]->appendKey(step);
}

void BeltSystemKit::setTimeRange(float start, float minimum, float maximum)
{
    BeltKit* belts[2];
    for (int i = 0, n = existing(belts); i < n; ++i)
        belts[i]->setTimeRange(start, minimum, maximum);
}

void BeltSystemKit::clearKeys()
{
    BeltKit* belts[2];
    for (int i = 0, n = existing(belts); i < n; ++i)
        belts[i]->clearKeys();
}

void BeltSystemKit::attachSensors()
{
    BeltKit* belts[2];
    for (int i = 0, n = existing(belts); i < n; ++i)
        belts[i]->attachSensors();
}

void BeltSystemKit::detachSensors()
{
    BeltKit* belts[2];
    for (int i = 0, n = existing(belts); i < n; ++i)
        belts[i]->detachSensors();
}

void BeltSystemKit::connectToTime(SoField* timeField)
{
    BeltKit* belts[2];
    for (int i = 0, n = existing(belts); i < n; ++i) {
        belts[i]->connectToTime(timeField);
        // Detached once the engine is connected, since both would otherwise write the same body
        // corners.
        belts[i]->detachSensors();
    }
}
