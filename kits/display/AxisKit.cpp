// CLASS AxisKit
// -->"this"
// -->   "mainSwitch"
// -->      "mainSep"
// -->         "mainTransform"
// -->         "xAxis"   (VectorKit)
// -->         "yAxis"   (VectorKit)
// -->         "zAxis"   (VectorKit)
#include "kits/display/AxisKit.h"

#include "kits/display/VectorKit.h"

#include "kits/runtime/GlobalFieldLinks.h"

#include <initializer_list>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(AxisKit);

void AxisKit::initClass()
{
    SO_KIT_INIT_CLASS(AxisKit, SoBaseKit, "BaseKit");
}

AxisKit::AxisKit()
{
    SO_KIT_CONSTRUCTOR(AxisKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(mainSwitch, SoSwitch, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(mainSep, SoSeparator, FALSE, mainSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(mainTransform, SoTransform, FALSE, mainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(xAxis, VectorKit, FALSE, mainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(yAxis, VectorKit, FALSE, mainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(zAxis, VectorKit, FALSE, mainSep, "", FALSE);
    SO_KIT_INIT_INSTANCE();

    auto* sw = static_cast<SoSwitch*>(getAnyPart("mainSwitch", TRUE));
    sw->whichChild = 0;
    connectToGlobalSwitch(sw->whichChild, "axisSwitch");

    // Each arrow points along its own +y: x turned onto +x, z onto +z.
    struct Arrow {
        const char* name;
        SbRotation turn;
        SbColor color;
    } arrows[] = {{"xAxis", SbRotation(SbVec3f(0, 0, 1), -1.570796f), SbColor(1, 0, 0)},
                  {"yAxis", SbRotation::identity(), SbColor(0, 1, 0)},
                  {"zAxis", SbRotation(SbVec3f(1, 0, 0), 1.570796f), SbColor(0, 0, 1)}};
    for (const Arrow& a : arrows) {
        auto* arrow = static_cast<VectorKit*>(getAnyPart(a.name, TRUE));
        SbMatrix m;
        m.setRotate(a.turn);
        static_cast<SoMatrixTransform*>(arrow->getPart("mainTransform", TRUE))->matrix = m;
        static_cast<SoMaterial*>(arrow->getPart("material", TRUE))->diffuseColor.setValue(a.color);
    }
}

AxisKit::~AxisKit() = default;

void AxisKit::setAxisLengths(float x, float y, float z)
{
    static_cast<VectorKit*>(getAnyPart("xAxis", TRUE))->setLength(x);
    static_cast<VectorKit*>(getAnyPart("yAxis", TRUE))->setLength(y);
    static_cast<VectorKit*>(getAnyPart("zAxis", TRUE))->setLength(z);
}

void AxisKit::setAxisThickness(float radius)
{
    for (const char* name : {"xAxis", "yAxis", "zAxis"})
        static_cast<VectorKit*>(getAnyPart(name, TRUE))->setRadius(radius);
}
