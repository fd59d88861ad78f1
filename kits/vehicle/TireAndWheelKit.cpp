// CLASS TireAndWheelKit
// -->"this"
// -->   "tawMainSep"
// -->      "tawTire"    (TireOrWheelKit, black)
// -->      "tawWheel"   (TireOrWheelKit, grey rim)
#include "kits/vehicle/TireAndWheelKit.h"

#include "kits/vehicle/TireOrWheelKit.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

SO_KIT_SOURCE(TireAndWheelKit);

namespace {

// An opaque grey of the given diffuse and emissive levels.
void giveMaterial(TireOrWheelKit* part, float diffuse, float emissive, float shininess)
{
    auto* material = new SoMaterial;
    material->ref();
    material->diffuseColor.setValue(diffuse, diffuse, diffuse);
    material->emissiveColor.setValue(emissive, emissive, emissive);
    material->shininess = shininess;
    material->transparency = 0;
    part->setMaterial(material);
    material->unref();
}

} // namespace

void TireAndWheelKit::initClass()
{
    SO_KIT_INIT_CLASS(TireAndWheelKit, SoBaseKit, "BaseKit");
}

TireAndWheelKit::TireAndWheelKit() : TireAndWheelKit(1) {}

TireAndWheelKit::TireAndWheelKit(int wheels)
{
    SO_KIT_CONSTRUCTOR(TireAndWheelKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(tawMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(tawTire, TireOrWheelKit, TRUE, tawMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(tawWheel, TireOrWheelKit, TRUE, tawMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    auto* tire = new TireOrWheelKit(wheels);
    auto* wheel = new TireOrWheelKit(wheels);
    // Set by their numbers: by their names, default parts would be built first only to be replaced.
    const SoNodekitCatalog* catalog = getNodekitCatalog();
    setPart(catalog->getPartNumber("tawTire"), tire);
    setPart(catalog->getPartNumber("tawWheel"), wheel);

    giveMaterial(tire, 0, 0, 0);
    giveMaterial(wheel, 0.56f, 0.34f, 0.9f);
}

TireAndWheelKit::~TireAndWheelKit() = default;

TireOrWheelKit* TireAndWheelKit::tire()
{
    return static_cast<TireOrWheelKit*>(getAnyPart("tawTire", TRUE));
}

TireOrWheelKit* TireAndWheelKit::wheel()
{
    return static_cast<TireOrWheelKit*>(getAnyPart("tawWheel", TRUE));
}

void TireAndWheelKit::setNumberOfWheels(int n)
{
    tire()->setNumberOfWheels(n);
    wheel()->setNumberOfWheels(n);
}

void TireAndWheelKit::setSpacing(float spacing)
{
    tire()->setSpacing(spacing);
    wheel()->setSpacing(spacing);
}

void TireAndWheelKit::setDimensions(int dualIndex, int side, float tireWidth, float tireRadius, float wheelWidth,
                                    float wheelRadius)
{
    tire()->setCylinder(dualIndex, side, tireWidth, tireRadius);
    wheel()->setCylinder(dualIndex, side, wheelWidth, wheelRadius);
}

void TireAndWheelKit::setWheelTexture(const char* fileName)
{
    wheel()->setTexture(fileName);
}
