// CLASS DamageStudioBoxKit
// -->"this"
// -->   "dsbkMainSep"
// -->      "pipe1" .. "pipe12"
//
// CLASS DamageStudioClippingKit
// -->"this"
// -->   "dsckMainSep"
// -->      "dsckClipMinZ"
// -->      "dsckClipMaxZ"
// -->      "dsckChild"
#include "damage/kits/DamageStudioBoxKit.h"

#include "kits/display/PipeKit.h"

#include <Inventor/nodes/SoClipPlane.h>
#include <Inventor/nodes/SoSeparator.h>

#include <string>

SO_KIT_SOURCE(DamageStudioBoxKit);
SO_KIT_SOURCE(DamageStudioClippingKit);

void DamageStudioBoxKit::initClass()
{
    SO_KIT_INIT_CLASS(DamageStudioBoxKit, SoBaseKit, "BaseKit");
}

DamageStudioBoxKit::DamageStudioBoxKit()
{
    SO_KIT_CONSTRUCTOR(DamageStudioBoxKit);
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(dsbkMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe1, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe2, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe3, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe4, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe5, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe6, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe7, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe8, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe9, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe10, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe11, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pipe12, PipeKit, FALSE, dsbkMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
    setExtent(0, 0, 0, 1, 1, 1);
    setPipeDiameter(1.0f);
}

DamageStudioBoxKit::~DamageStudioBoxKit() = default;

PipeKit* DamageStudioBoxKit::edge(int number)
{
    if (number < 1 || number > 12)
        return nullptr;
    return static_cast<PipeKit*>(getAnyPart(("pipe" + std::to_string(number)).c_str(), TRUE));
}

void DamageStudioBoxKit::setExtent(float x0, float y0, float z0, float x1, float y1, float z1)
{
    const SbVec3f ends[12][2] = {
        {{x0, y0, z0}, {x0, y0, z1}}, {{x0, y0, z1}, {x0, y1, z1}}, {{x0, y1, z1}, {x0, y1, z0}},
        {{x0, y1, z0}, {x0, y0, z0}}, {{x1, y0, z0}, {x1, y0, z1}}, {{x1, y0, z1}, {x1, y1, z1}},
        {{x1, y1, z1}, {x1, y1, z0}}, {{x1, y1, z0}, {x1, y0, z0}}, {{x0, y0, z0}, {x1, y0, z0}},
        {{x0, y0, z1}, {x1, y0, z1}}, {{x0, y1, z0}, {x1, y1, z0}}, {{x0, y1, z1}, {x1, y1, z1}},
    };
    for (int i = 0; i < 12; ++i)
        edge(i + 1)->setEnds(ends[i][0], ends[i][1]);
}

void DamageStudioBoxKit::setPipeDiameter(float diameter)
{
    for (int i = 1; i <= 12; ++i)
        edge(i)->setDiameter(diameter);
}

void DamageStudioClippingKit::initClass()
{
    SO_KIT_INIT_CLASS(DamageStudioClippingKit, SoBaseKit, "BaseKit");
}

DamageStudioClippingKit::DamageStudioClippingKit()
{
    SO_KIT_CONSTRUCTOR(DamageStudioClippingKit);
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(dsckMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(dsckClipMinZ, SoClipPlane, FALSE, dsckMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dsckClipMaxZ, SoClipPlane, FALSE, dsckMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dsckChild, SoSeparator, FALSE, dsckMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

DamageStudioClippingKit::~DamageStudioClippingKit() = default;
