#include "kits/scene/GlobalFields.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>

#include <cstdio>
#include <iterator>

namespace {

// Switch fields follow the switch convention: 0 shows the first child, -1 nothing.
const GlobalFieldSpec kGlobalFields[] = {
    {"axisSwitch", false, -1},
    {"contactsSwitch", false, 0},
    {"drawHumanJointSwitch", false, 0},
    {"pickSphereSwitch", false, -1},
    {"drawSphereSwitch", false, 0},
    {"pickHumanBodySwitch", false, 0},
    {"humSegPickStyle", false, 0},
    {"velVectorSwitch", false, -1},
    {"humSegDrawingSwitch", false, -1},
    {"humSegPickSwitch", false, -1},
    {"humSegGenericPrimitives", false, -1},
    {"geomMaterial", false, -1},
    {"showOverlayBitmap", false, -1},
    {"showOverlayRoad", false, 0},
    {"showOverlaySkidmarks", false, -1},
    {"showOverlayPathSpline", false, -1},
    {"showOverlayTracks", false, -1},
    {"vehVisibilitySwitch", false, -1},
    {"vehMainSep", false, -1},
    {"vehMaterial", false, 0},
    {"vehVehicleHierarchy", false, 0},
    {"pickVehicleBodySwitch", false, 0},
    {"vehicleModeTestingLights", false, 0},
    {"qelMode", false, 0},
    {"time", true, -1.0f},
    {"showGrid", false, -1},
    {"gridSize", true, -1.0f},
    {"showTargets", false, 0},
    {"useSAECoords", false, 0},
    {"beltAnchorsSwitch", false, -1},
    {"connectionsSwitch", false, -1},
    {"partsPickable", false, -1},
    {"humanBodiesPickable", false, 0},
    {"vehicleBodiesPickable", false, 0},
    {"useComplexVehicleGeometry", false, 0},
    {"useGenericHumans", false, -1},
    {"cameraPosition", false, -1},
    {"cameraOrientation", false, 0},
    {"cameraHeightAngle", false, 0},
    {"cameraAspectRatio", false, 0},
    {"cameraLightSwitch", false, 0},
    {"poSurfaceType", false, 0},
    {"cgMarkersAreSprung", false, 0},
};

} // namespace

const GlobalFieldSpec* globalFieldTable(size_t& count)
{
    count = std::size(kGlobalFields);
    return kGlobalFields;
}

void createGlobalFields()
{
    for (const GlobalFieldSpec& spec : kGlobalFields) {
        const SbName name(spec.name);
        const SoType type = spec.isFloat ? SoSFFloat::getClassTypeId() : SoSFInt32::getClassTypeId();
        if (SoField* existing = SoDB::getGlobalField(name)) {
            // Made earlier with another type (by a reader of an old scene, say): keep it, the
            // kits only connect to fields of the right type.
            if (!existing->isOfType(type))
                std::fprintf(stderr, "global field %s exists with another type\n", spec.name);
            continue;
        }
        SoField* field = SoDB::createGlobalField(name, type);
        if (!field)
            continue;
        // The scene graph drops a global field when the last connection to it goes (a kit
        // deleted, a switch reconnected); these live as long as the program.
        field->getContainer()->ref();
        if (spec.isFloat)
            static_cast<SoSFFloat*>(field)->setValue(spec.startValue);
        else
            static_cast<SoSFInt32*>(field)->setValue(static_cast<int32_t>(spec.startValue));
    }
}
