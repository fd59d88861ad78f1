// The animation of a vehicle kit: one key per output step for each moving part, appended to the
// engine of the kit that holds the part; the engines follow the global field "time".
#include "kits/vehicle/VehicleKit.h"

#include "kits/display/KitParts.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/vehicle/AirbagKit.h"
#include "kits/vehicle/AxelKit.h"
#include "kits/vehicle/BeltKit.h"
#include "kits/vehicle/BeltSystemKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/WheelSystemKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoSwitch.h>

namespace {
// The result goes straight into entry or forEach, which both accept null, so callers need no check
// of their own.
SoNodeKitListPart* listOf(VehicleHierarchyKit* hierarchy, const char* name)
{
    return anyPartOf<SoNodeKitListPart>(hierarchy, name, false);
}

// The type test comes before the static_cast because a list's children are held as plain SoNode
// pointers; a child of another class gives null instead of a wrongly typed kit. With three
// children, indexes 0 to 2 can give a kit, while -1 and 3 give null.
template <class Kit>
Kit* entry(SoNodeKitListPart* list, int index)
{
    if (!list || index < 0 || index >= list->getNumChildren())
        return nullptr;
    SoNode* node = list->getChild(index);
    return node->isOfType(Kit::getClassTypeId()) ? static_cast<Kit*>(node) : nullptr;
}

// The child count is read again on each pass, and entries that are not of the asked class are
// skipped. The callback must not remove entries from the list: the later ones would move down and
// the next one would be missed.
template <class Kit, class Fn>
void forEach(SoNodeKitListPart* list, Fn fn)
{
    for (int i = 0; list && i < list->getNumChildren(); ++i)
        if (Kit* kit = entry<Kit>(list, i))
            fn(kit);
}
}  // namespace

void VehicleKit::appendTransformKey(float time, float roll, float pitch, float yaw, float x, float y, float z)
{
    hierarchy()->appendTransformKey(time, roll, pitch, yaw, x, y, z);
}

void VehicleKit::appendVelocityKey(float time, float vx, float vy, float vz)
{
    hierarchy()->appendVelocityKey(time, vx, vy, vz);
}

// The key is dropped silently when wheel() finds nothing for this axle and side.
void VehicleKit::appendWheelKey(int axleIndex, int side, float time, float spin, float steer, float camber, float x,
                                float y, float z)
{
    if (WheelSystemKit* w = wheel(axleIndex, side))
        w->appendKey(time, spin, steer, camber, x, y, z);
}

// The airbag number is the zero-based child position in "vhkAirbags", so the order of that list
// decides which airbag gets the key. A number outside the list is ignored.
void VehicleKit::appendAirbagSizeKey(int airbag, float time, float size)
{
    if (AirbagKit* kit = entry<AirbagKit>(listOf(hierarchy(), "vhkAirbags"), airbag))
        kit->appendSizeKey(time, size);
}

void VehicleKit::appendAirbagPositionKey(int airbag, float time, float x, float y, float z)
{
    if (AirbagKit* kit = entry<AirbagKit>(listOf(hierarchy(), "vhkAirbags"), airbag))
        kit->appendPositionKey(time, x, y, z);
}

void VehicleKit::appendBeltKey(int seat, const BeltKeyStep& step)
{
    if (BeltSystemKit* system = beltSystem(seat))
        system->appendKey(step);
}

void VehicleKit::appendBodyMeshKey(float time, int childIndex)
{
    body()->appendBodyMeshKey(time, childIndex);
}

void VehicleKit::addBodyMesh(SoNode* mesh)
{
    body()->addBodyMesh(mesh);
}

void VehicleKit::setHoldSingleTransformKey(bool hold)
{
    hierarchy()->setHoldSingleKey(hold);
}

// Runs down the tow chain by recursion and ends at the unit without a trailer, so the chain must
// never lead back to itself. For the body, only the mesh keys are cleared here; clearBodyMeshes
// also takes out the meshes.
void VehicleKit::clearAnimation()
{
    hierarchy()->clearAnimation();
    for (int a = 0; a < axleCount(); ++a)
        if (AxelKit* ak = axle(a)) {
            // Both wheels are used without a null check, so an axle kit must always supply a left
            // and a right one.
            ak->leftWheel()->clearAnimation();
            ak->rightWheel()->clearAnimation();
        }
    body()->clearBodyMeshKeys();
    if (VehicleKit* towed = trailer())
        towed->clearAnimation();
}

void VehicleKit::clearAirbagKeys()
{
    forEach<AirbagKit>(listOf(hierarchy(), "vhkAirbags"), [](AirbagKit* kit) { kit->clearKeys(); });
}

void VehicleKit::clearBeltKeys()
{
    forEach<BeltSystemKit>(listOf(hierarchy(), "vhkBelts"), [](BeltSystemKit* kit) { kit->clearKeys(); });
}

// Mesh keys refer to meshes by child index, so they are cleared along with the meshes; keys left
// behind would point at children that are gone.
void VehicleKit::clearBodyMeshes()
{
    body()->removeBodyMeshes();
    body()->clearBodyMeshKeys();
}

void VehicleKit::connectToTime()
{
    SoSFFloat* time = globalFloatField("time");
    hierarchy()->connectToTime(time);
    for (int a = 0; a < axleCount(); ++a)
        if (AxelKit* ak = axle(a)) {
            ak->leftWheel()->connectToTime(time);
            ak->rightWheel()->connectToTime(time);
        }
    // The towed kit looks up the global field for itself and connects its own body meshes, then
    // passes the call on to its own trailer.
    if (VehicleKit* towed = trailer())
        towed->connectToTime();
    connectBodyMeshToTime();
}

void VehicleKit::connectBodyMeshToTime()
{
    body()->connectToTime(globalFloatField("time"));
}

// Separate from connectToTime, which does not call it, so a caller that has built belts makes this
// call as well.
void VehicleKit::connectBeltsToTime()
{
    SoSFFloat* time = globalFloatField("time");
    forEach<BeltSystemKit>(listOf(hierarchy(), "vhkBelts"), [time](BeltSystemKit* kit) { kit->connectToTime(time); });
}

void VehicleKit::detachBeltSensors()
{
    forEach<BeltSystemKit>(listOf(hierarchy(), "vhkBelts"), [](BeltSystemKit* kit) { kit->detachSensors(); });
}

SoNode* VehicleKit::getBodyMeshAt(float time)
{
    return body()->getBodyMeshAt(time);
}

int VehicleKit::getBodyGeometryCount()
{
    return body()->getGeometryCount();
}
