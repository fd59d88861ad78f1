// CLASS AirbagKit
// -->"this"
// -->   "abVisSwitch"             (-3 shown, -1 hidden)
// -->      "abMainSep"
// -->         "abMaterial"
// -->         "abTransform"       (the bag's centre; from the position engine in playback)
// -->         "abDriverOrPassSwitch"
// -->            "abDriverSep"
// -->               "abDriverBag"   (sphere: radius = size)
// -->            "abPassSep"
// -->               "abPassBag"     (cylinder: radius = size, height = length)
#include "kits/vehicle/AirbagKit.h"

#include "kits/vehicle/KeyedEngines.h"

#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>

#include <initializer_list>
#include <Inventor/nodes/SoTransform.h>

// Draws one airbag as a sphere or cylinder and can animate its radius and centre from keyed
// engines. Callers either set position, radius and length directly, or append size and position
// keys and tie both engines to a time field with connectToTime. The engines are made on first need
// and shared by the key, range and connection methods. The form decides which bag part these
// methods touch, so driver_ has to agree with the form switch after a read or copy.
SO_KIT_SOURCE(AirbagKit);

void AirbagKit::initClass()
{
    SO_KIT_INIT_CLASS(AirbagKit, SoBaseKit, "BaseKit");
}

AirbagKit::AirbagKit() : AirbagKit(true) {}

AirbagKit::AirbagKit(bool isDriver) : driver_(isDriver)
{
    SO_KIT_CONSTRUCTOR(AirbagKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    // Entries run from parent to child, since each names a parent that must already be listed.
    // Those with TRUE as third argument start out null, so neither bag exists until it is set or
    // asked for.
    SO_KIT_ADD_CATALOG_ENTRY(abVisSwitch, SoSwitch, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(abMainSep, SoSeparator, FALSE, abVisSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(abMaterial, SoMaterial, TRUE, abMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(abTransform, SoTransform, TRUE, abMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(abDriverOrPassSwitch, SoSwitch, FALSE, abMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(abDriverSep, SoSeparator, FALSE, abDriverOrPassSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(abDriverBag, SoSphere, TRUE, abDriverSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(abPassSep, SoSeparator, FALSE, abDriverOrPassSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(abPassBag, SoCylinder, TRUE, abPassSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    setVisible(true);
    // The index follows the catalogue order: child 0 is the driver separator, child 1 the
    // passenger one. Both separators are made by default, so the numbers hold even though only one
    // bag is filled.
    auto* form = static_cast<SoSwitch*>(getAnyPart("abDriverOrPassSwitch", TRUE));
    if (driver_) {
        form->whichChild = 0;
        setAnyPart("abDriverBag", new SoSphere);
    } else {
        form->whichChild = 1;
        setAnyPart("abPassBag", new SoCylinder);
    }
    static_cast<SoMaterial*>(getAnyPart("abMaterial", TRUE))->diffuseColor.setValue(0, 1, 0);
}

AirbagKit::~AirbagKit()
{
    if (sizeEngine_)
        sizeEngine_->unref();
    if (positionEngine_)
        positionEngine_->unref();
}

SbBool AirbagKit::readInstance(SoInput* in, unsigned short flags)
{
    // A kit read from a file is what the file says; its form is the one its switch shows. A
    // switch at its default (none shown) is not written, so the file's kit starts from there.
    static_cast<SoSwitch*>(getAnyPart("abVisSwitch", TRUE))->whichChild = SO_SWITCH_NONE;
    // The constructor has already made a bag for its own form; it is removed so that a file of the
    // other form does not end up with both.
    setAnyPart("abDriverBag", nullptr);
    setAnyPart("abPassBag", nullptr);
    const SbBool ok = SoBaseKit::readInstance(in, flags);
    // Any value but 1 counts as the driver form, so 0 and the none value -1 both give true.
    driver_ = static_cast<SoSwitch*>(getAnyPart("abDriverOrPassSwitch", TRUE))->whichChild.getValue() != 1;
    return ok;
}

void AirbagKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    SoBaseKit::copyContents(from, copyConnections);
    driver_ = static_cast<const AirbagKit*>(from)->driver_;
}

void AirbagKit::setPosition(float x, float y, float z)
{
    static_cast<SoTransform*>(getAnyPart("abTransform", TRUE))->translation.setValue(x, y, z);
}

void AirbagKit::setRadius(float radius)
{
    if (driver_)
        static_cast<SoSphere*>(getAnyPart("abDriverBag", TRUE))->radius = radius;
    else
        static_cast<SoCylinder*>(getAnyPart("abPassBag", TRUE))->radius = radius;
}

void AirbagKit::setLength(float length)
{
    if (!driver_)
        static_cast<SoCylinder*>(getAnyPart("abPassBag", TRUE))->height = length;
}

void AirbagKit::setVisible(bool visible)
{
    static_cast<SoSwitch*>(getAnyPart("abVisSwitch", TRUE))->whichChild = visible ? SO_SWITCH_ALL : SO_SWITCH_NONE;
}

ValuePickerEngine* AirbagKit::makeSizeEngine()
{
    if (!sizeEngine_) {
        sizeEngine_ = new ValuePickerEngine;
        // The kit's own reference keeps the engine alive while nothing is connected to it; the
        // destructor gives it back.
        sizeEngine_->ref();
    }
    return sizeEngine_;
}

TransformIntervalEngine* AirbagKit::makePositionEngine()
{
    if (!positionEngine_) {
        positionEngine_ = new TransformIntervalEngine;
        positionEngine_->ref();
    }
    return positionEngine_;
}

void AirbagKit::appendSizeKey(float time, float size)
{
    ValuePickerEngine* e = makeSizeEngine();
    e->appendValue(size);
    appendKeyTime(e, time);
}

void AirbagKit::appendPositionKey(float time, float x, float y, float z)
{
    TransformIntervalEngine* e = makePositionEngine();
    // The three leading zeros are the same for every key; only the vector changes from one to the
    // next.
    e->appendTransformValue(0, 0, 0, SbVec3f(x, y, z));
    e->appendBoundaryValue(time);
}

void AirbagKit::connectToTime(SoField* timeField)
{
    ValuePickerEngine* size = makeSizeEngine();
    // Only the radius is driven by the size engine; a passenger cylinder keeps the height given by
    // setLength.
    SoField& radius = driver_ ? static_cast<SoSphere*>(getAnyPart("abDriverBag", TRUE))->radius
                              : static_cast<SoCylinder*>(getAnyPart("abPassBag", TRUE))->radius;
    // Any earlier source of the radius is dropped first, so a repeated call leaves one connection,
    // from this kit's engine.
    radius.disconnect();
    radius.connectFrom(&size->floatResult);
    connectInputIfFree(size->inputValue, timeField);
    TransformIntervalEngine* position = makePositionEngine();
    // The vehicle kit places the bag before connecting it; a bag never placed is made here.
    connectIfFree(static_cast<SoTransform*>(getAnyPart("abTransform", TRUE))->translation, position->translationResult);
    connectInputIfFree(position->inputValue, timeField);
}

void AirbagKit::setTimeRange(float start, float minimum, float maximum)
{
    // Makes both engines if needed, so the range may be set before any key is added.
    makeSizeEngine()->setTimeRange(start, minimum, maximum);
    makePositionEngine()->setTimeRange(start, minimum, maximum);
}

void AirbagKit::clearKeys()
{
    if (sizeEngine_)
        sizeEngine_->clearValues();
    if (positionEngine_)
        positionEngine_->clearValues();
}
