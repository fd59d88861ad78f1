// CLASS TransformedLightbulbKit
// -->"this"
// -->   "topSep"                        (SoTransformSeparator)
// -->      "lightTransform"             (the vehicle's matrix)
// -->      "lightPosInVehicleTransform"
// -->      "lightItself"                (SoSpotLight)
// -->      "positionMarker"             (null by default, never made)
// -->   "bulbLabelNode"
#include "kits/display/TransformedLightbulbKit.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoLabel.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

// Builds a small subgraph that places and aims one spot light, and gives setters that write
// straight into its parts. The constructor fixes the part order and starts the light dark, with
// the label for "noID". Later calls may come in any order, since each setter touches its own
// fields. The id, the on state and the light path are also kept as members, and the path holds a
// reference until it is replaced or the kit is destroyed.
SO_KIT_SOURCE(TransformedLightbulbKit);

void TransformedLightbulbKit::initClass()
{
    SO_KIT_INIT_CLASS(TransformedLightbulbKit, SoBaseKit, "BaseKit");
}

TransformedLightbulbKit::TransformedLightbulbKit()
{
    SO_KIT_CONSTRUCTOR(TransformedLightbulbKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    // With no right sibling named, parts are appended in this order, which is also traversal
    // order: matrix, then offset, then light. Moving the light ahead of either would leave it
    // unplaced by that part.
    SO_KIT_ADD_CATALOG_ENTRY(topSep, SoTransformSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(lightTransform, SoMatrixTransform, FALSE, topSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(lightPosInVehicleTransform, SoTranslation, FALSE, topSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(lightItself, SoSpotLight, FALSE, topSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(positionMarker, SoSphere, TRUE, topSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bulbLabelNode, SoLabel, FALSE, this, "", FALSE);
    SO_KIT_INIT_INSTANCE();

    auto* light = static_cast<SoSpotLight*>(getAnyPart("lightItself", TRUE));
    light->direction.setValue(1, 0, 0);
    light->dropOffRate = 0.5f;
    light->cutOffAngle = 0.2f;
    // A spot light node is on by default, so this keeps it in step with on_, which starts false.
    light->on = FALSE;
    setLightLabel(SbString("noID"));
}

TransformedLightbulbKit::~TransformedLightbulbKit()
{
    if (lightPath_)
        lightPath_->unref();
}

void TransformedLightbulbKit::setLightLabel(const SbString& id)
{
    // The bare id is kept for lightId(); only the node gets the prefix, so "noID" is shown as
    // "ref_from_tag_noID".
    lightId_ = id;
    SbString label("ref_from_tag_");
    label += id;
    static_cast<SoLabel*>(getAnyPart("bulbLabelNode", TRUE))->label = label.getString();
}

void TransformedLightbulbKit::setPositionInVehicle(const SbVec3f& position)
{
    static_cast<SoTranslation*>(getAnyPart("lightPosInVehicleTransform", TRUE))->translation = position;
}

void TransformedLightbulbKit::setDirection(const float& a0, const float& a1, const SbMatrix& matrix)
{
    // With a0 = 0 and a1 = pi/2 the beam becomes (0, 0, -1); with a0 = pi/2 and a1 = 0 it becomes
    // (0, 1, 0). The order matters, as the turn about z acts on the already tilted beam.
    SbVec3f beam(1, 0, 0);
    SbRotation(SbVec3f(0, 1, 0), a1).multVec(beam, beam);
    SbRotation(SbVec3f(0, 0, 1), a0).multVec(beam, beam);
    SbVec3f direction;
    // Only the matrix's rotation and scale act here, not its translation. The result is still
    // local to the light, so lightTransform turns it again when the scene is traversed.
    matrix.multDirMatrix(beam, direction);
    static_cast<SoSpotLight*>(getAnyPart("lightItself", TRUE))->direction = direction;
}

void TransformedLightbulbKit::setColor(float red, float green, float blue)
{
    static_cast<SoSpotLight*>(getAnyPart("lightItself", TRUE))->color.setValue(red, green, blue);
}

void TransformedLightbulbKit::setIntensity(float intensity)
{
    static_cast<SoSpotLight*>(getAnyPart("lightItself", TRUE))->intensity = intensity;
}

void TransformedLightbulbKit::setCutOffAngle(float radians)
{
    static_cast<SoSpotLight*>(getAnyPart("lightItself", TRUE))->cutOffAngle = radians;
}

void TransformedLightbulbKit::setDropOffRate(float rate)
{
    static_cast<SoSpotLight*>(getAnyPart("lightItself", TRUE))->dropOffRate = rate;
}

void TransformedLightbulbKit::setOn(bool on)
{
    static_cast<SoSpotLight*>(getAnyPart("lightItself", TRUE))->on = on ? TRUE : FALSE;
    on_ = on;
}

void TransformedLightbulbKit::setLightPath(SoBase* path)
{
    if (path == lightPath_)
        return;
    // The new object is referenced before the old one is released, in case the old one held the
    // last reference to it.
    if (path)
        path->ref();
    if (lightPath_)
        lightPath_->unref();
    lightPath_ = path;
}
