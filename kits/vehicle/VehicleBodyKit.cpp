// CLASS VehicleBodyKit
// -->"this"
// -->   "vbkMainSep"
// -->      "vbkTranslation"        (minus the CG offset)
// -->      "vbkPickSwitch"         (follows "pickVehicleBodySwitch")
// -->         "vbkUnPickStyle"     (child 0: unpickable)
// -->         "vbkPickStyle"       (child 1: shapes)
// -->      "vbkDrawSwitch"
// -->         "vbkGeomSwitch"      ("useComplexVehicleGeometry", or the body-mesh engine)
// -->            "vbkGenericSeparator"      (child 0)
// -->            "vbkComplexUpperSep"       (child 1)
// -->               "vbkComplexSeparator"
// -->            crushed meshes             (children 2 and on)
#include "kits/vehicle/VehicleBodyKit.h"

#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/vehicle/KeyedEngines.h"
#include "kits/display/KitParts.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <initializer_list>

SO_KIT_SOURCE(VehicleBodyKit);

void VehicleBodyKit::initClass()
{
    SO_KIT_INIT_CLASS(VehicleBodyKit, SoBaseKit, "BaseKit");
}

VehicleBodyKit::VehicleBodyKit()
{
    SO_KIT_CONSTRUCTOR(VehicleBodyKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(vbkMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vbkTranslation, SoTranslation, FALSE, vbkMainSep, "", TRUE);
    // A switch does not keep state to itself, so the pick style of the child it shows stays in
    // force for vbkDrawSwitch, the next sibling. Moving this entry behind the draw switch would
    // leave the body without it.
    SO_KIT_ADD_CATALOG_ENTRY(vbkPickSwitch, SoSwitch, FALSE, vbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vbkUnPickStyle, SoPickStyle, FALSE, vbkPickSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vbkPickStyle, SoPickStyle, FALSE, vbkPickSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vbkDrawSwitch, SoSwitch, FALSE, vbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vbkGeomSwitch, SoSwitch, FALSE, vbkDrawSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vbkGenericSeparator, SoSeparator, FALSE, vbkGeomSwitch, "", TRUE);
    // Takes the place of child 1 of the geometry switch whether or not a complex body hangs in it,
    // so crushed meshes added later start at index 2.
    SO_KIT_ADD_CATALOG_ENTRY(vbkComplexUpperSep, SoSeparator, FALSE, vbkGeomSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vbkComplexSeparator, SoSeparator, FALSE, vbkComplexUpperSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    getDrawSwitch()->whichChild = 0;
    connectToGlobalSwitch(getGeometrySwitch()->whichChild, "useComplexVehicleGeometry");
    connectPickSwitch();
    static_cast<SoPickStyle*>(getAnyPart("vbkPickStyle", TRUE))->style = SoPickStyle::SHAPE;
    static_cast<SoPickStyle*>(getAnyPart("vbkUnPickStyle", TRUE))->style = SoPickStyle::UNPICKABLE;
}

VehicleBodyKit::~VehicleBodyKit()
{
    // FALSE keeps the destructor from building a missing switch. The connection is dropped before
    // the engine's reference, so this field is no longer tied to an engine that goes.
    if (SoSwitch* geometry = static_cast<SoSwitch*>(getAnyPart("vbkGeomSwitch", FALSE)))
        geometry->whichChild.disconnect();
    if (engine_)
        engine_->unref();
}

SbBool VehicleBodyKit::readInstance(SoInput* in, unsigned short flags)
{
    // A switch at its default (none shown) is not written: the file's kit starts from there,
    // not from what the constructor shows.
    for (const char* part : {"vbkDrawSwitch"})
        static_cast<SoSwitch*>(getAnyPart(part, TRUE))->whichChild = SO_SWITCH_NONE;
    return SoBaseKit::readInstance(in, flags);
}

SoSwitch* VehicleBodyKit::getDrawSwitch()
{
    return static_cast<SoSwitch*>(getAnyPart("vbkDrawSwitch", TRUE));
}

SoSwitch* VehicleBodyKit::getGeometrySwitch()
{
    return static_cast<SoSwitch*>(getAnyPart("vbkGeomSwitch", TRUE));
}

void VehicleBodyKit::setGenericGeometry(SoSeparator* body)
{
    setAnyPart("vbkGenericSeparator", body);
}

void VehicleBodyKit::setComplexGeometry(SoSeparator* body)
{
    SoSwitch* geometry = getGeometrySwitch();
    // setAnyPart returns FALSE for a node the part does not accept; such a body is treated like
    // none.
    if (body && setAnyPart("vbkComplexSeparator", body)) {
        connectToGlobalSwitch(geometry->whichChild, "useComplexVehicleGeometry");
        return;
    }
    setAnyPart("vbkComplexSeparator", nullptr);
    // Disconnected before the value is set: a connection still in place could write its own index
    // over the 0.
    geometry->whichChild.disconnect();
    geometry->whichChild = 0;
}

SoSeparator* VehicleBodyKit::getGenericSeparator()
{
    return static_cast<SoSeparator*>(getAnyPart("vbkGenericSeparator", FALSE));
}

SoSeparator* VehicleBodyKit::getComplexSeparator()
{
    return static_cast<SoSeparator*>(getAnyPart("vbkComplexSeparator", FALSE));
}

void VehicleBodyKit::setGeometryChild(int index)
{
    // While the switch is connected to the global field or the engine, the next change there
    // replaces this index.
    getGeometrySwitch()->whichChild = index;
}

bool VehicleBodyKit::isComplexShown()
{
    // True for a crushed mesh as well, since those have indexes from 2 on, and for a switch that
    // shows none (-1).
    return getGeometrySwitch()->whichChild.getValue() != 0;
}

int VehicleBodyKit::getGeometryCount()
{
    return getGeometrySwitch()->getNumChildren();
}

void VehicleBodyKit::setTranslation(float x, float y, float z)
{
    static_cast<SoTranslation*>(getAnyPart("vbkTranslation", TRUE))->translation.setValue(x, y, z);
}

void VehicleBodyKit::connectPickSwitch()
{
    connectToGlobalSwitch(static_cast<SoSwitch*>(getAnyPart("vbkPickSwitch", TRUE))->whichChild,
                           "pickVehicleBodySwitch");
}

void VehicleBodyKit::setUnpickable()
{
    auto* pick = static_cast<SoSwitch*>(getAnyPart("vbkPickSwitch", TRUE));
    // The link to "pickVehicleBodySwitch" goes first, so a later change of it cannot make the body
    // pickable again; connectPickSwitch restores the link.
    pick->whichChild.disconnect();
    pick->whichChild = 0;
}

void VehicleBodyKit::setBodyColor(float r, float g, float b)
{
    for (const char* part : {"vbkGenericSeparator", "vbkComplexSeparator"})
        colorBodyMaterial(getAnyPart(part, TRUE), r, g, b);
}

// The first node named BODY decides: if it is not a material, nothing is coloured, even when a
// material of that name follows. The caller must hold a reference to the body, because the search
// path takes one and drops it at the end.
void VehicleBodyKit::colorBodyMaterial(SoNode* body, float r, float g, float b)
{
    SoSearchAction search;
    search.setName("BODY");
    search.setInterest(SoSearchAction::FIRST);
    search.apply(body);
    SoPath* path = search.getPath();
    if (!path || !path->getTail()->isOfType(SoMaterial::getClassTypeId()))
        return;
    auto* material = static_cast<SoMaterial*>(path->getTail());
    material->diffuseColor.setValue(r, g, b);
    material->ambientColor.setValue(r, g, b);
    material->transparency.setIgnored(TRUE);
}

void VehicleBodyKit::addBodyMesh(SoNode* mesh)
{
    if (mesh)
        getGeometrySwitch()->addChild(mesh);
}

BodyMeshEngine* VehicleBodyKit::makeEngine()
{
    // The kit's own reference keeps the engine and its keys alive while no switch is connected to
    // it.
    if (!engine_) {
        engine_ = new BodyMeshEngine;
        engine_->ref();
    }
    return engine_;
}

void VehicleBodyKit::appendBodyMeshKey(float time, int childIndex)
{
    // The index and its time make up one key, so both are appended before the engine is told of
    // the change.
    BodyMeshEngine* e = makeEngine();
    e->appendChildIndex(childIndex);
    appendKeyTime(e, time);
    // A key added at the time shown (a step arriving, the animation rebuilt) shows at once.
    e->keysChanged();
}

void VehicleBodyKit::clearBodyMeshKeys()
{
    if (engine_)
        engine_->clearValues();
}

void VehicleBodyKit::removeBodyMeshes()
{
    SoSwitch* geometry = getGeometrySwitch();
    // Counts down so that a removal does not shift the children still to be visited; with five
    // children it removes 4, 3 and 2 and leaves the generic and complex bodies. The keys stay, so
    // clearBodyMeshKeys has to be called for them.
    for (int i = geometry->getNumChildren() - 1; i >= 2; --i) {
        SoNode* mesh = geometry->getChild(i);
        if (mesh->isOfType(SoGroup::getClassTypeId()))
            static_cast<SoGroup*>(mesh)->removeAllChildren();
        geometry->removeChild(i);
    }
}

void VehicleBodyKit::setTimeRange(float offset, float lower, float upper)
{
    // Creates the engine when there is none, after which connectEngineToTime does connect the
    // switch.
    makeEngine()->setTimeRange(offset, lower, upper);
}

void VehicleBodyKit::connectToTime(SoField* timeField)
{
    BodyMeshEngine* e = makeEngine();
    SoSwitch* geometry = getGeometrySwitch();
    // Cuts the link to "useComplexVehicleGeometry": during playback the engine picks the child.
    // setComplexGeometry with a body makes that link again.
    geometry->whichChild.disconnect();
    geometry->whichChild.connectFrom(&e->childNum);
    connectInputIfFree(e->inputValue, timeField);
}

void VehicleBodyKit::connectEngineToTime(SoField* timeField)
{
    if (engine_)
        connectToTime(timeField);
}

SoNode* VehicleBodyKit::getBodyMeshAt(float time)
{
    if (!engine_)
        return nullptr;
    const int index = engine_->childIndexAt(time);
    SoSwitch* geometry = getGeometrySwitch();
    // Keys may name a child that removeBodyMeshes has taken away, or none at all; such an index
    // gives null.
    return index >= 0 && index < geometry->getNumChildren() ? geometry->getChild(index) : nullptr;
}
