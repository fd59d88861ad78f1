// CLASS CDCKit
// -->"this"
// -->   "cdckMainSep"
// -->      "cdckChildList"
// -->         "cdckFreeShafts"    (a material, then the free-space shafts)
// -->         "cdckFreeArrows"    (a material, then the heads on the undamaged surface)
// -->         "cdckCrushShafts"   (a material, then the crush shafts)
// -->         "cdckCrushArrows"   (a material, then the heads on the crushed surface)
// -->         "cdckInside"
// -->         "cdckOutside"       (a material, then the reference line)
//
// CLASS PDOFKit
// -->"this"
// -->   "pdofkMainSep"
// -->      "pdofkChildList"
// -->         "pdofkMaterial"
// -->         "pdofkArrowShaft"
// -->         "pdofkArrowhead"
// -->         "pdofkSphere"
#include "damage/kits/CrushVectorKits.h"

#include "kits/display/ArrowheadKit.h"
#include "kits/display/PipeKit.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>

SO_KIT_SOURCE(CDCKit);
SO_KIT_SOURCE(PDOFKit);

void CDCKit::initClass()
{
    SO_KIT_INIT_CLASS(CDCKit, SoBaseKit, "BaseKit");
}

CDCKit::CDCKit()
{
    SO_KIT_CONSTRUCTOR(CDCKit);
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(cdckMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(cdckChildList, SoSeparator, FALSE, cdckMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(cdckFreeShafts, SoGroup, FALSE, cdckChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cdckFreeArrows, SoGroup, FALSE, cdckChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cdckCrushShafts, SoGroup, FALSE, cdckChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cdckCrushArrows, SoGroup, FALSE, cdckChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cdckInside, SoGroup, FALSE, cdckChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cdckOutside, SoGroup, FALSE, cdckChildList, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

CDCKit::~CDCKit() = default;

SbVec3f CDCKit::surfacePoint(int i) const
{
    return referencePoint(i) + direction_ * free_[size_t(i)];
}

SbVec3f CDCKit::crushedPoint(int i) const
{
    return surfacePoint(i) + direction_ * crush_[size_t(i)];
}

void CDCKit::clearProfile()
{
    crush_.clear();
    free_.clear();
}

void CDCKit::setProfile(const SbVec3f& start, const SbVec3f& step, const SbVec3f& direction, int count,
                        const float* crushDepths, const float* freeSpaces)
{
    start_ = start;
    step_ = step;
    direction_ = direction;
    clearProfile();
    if (count >= 1 && crushDepths && freeSpaces) {
        crush_.assign(crushDepths, crushDepths + count);
        free_.assign(freeSpaces, freeSpaces + count);
    }
    const char* const groups[] = {"cdckFreeShafts", "cdckFreeArrows", "cdckCrushShafts",
                                  "cdckCrushArrows", "cdckInside",    "cdckOutside"};
    SoGroup* part[6];
    for (int g = 0; g < 6; ++g) {
        part[g] = static_cast<SoGroup*>(getAnyPart(groups[g], TRUE));
        part[g]->removeAllChildren();
    }
    SoGroup* freeShafts = part[0];
    SoGroup* freeArrows = part[1];
    SoGroup* crushShafts = part[2];
    SoGroup* crushArrows = part[3];
    SoGroup* outside = part[5];
    // The materials: black for the line and the free-space arrows, the crush colour for the
    // crush arrows.
    for (SoGroup* g : {outside, freeShafts, freeArrows, crushShafts, crushArrows}) {
        auto* m = new SoMaterial;
        const SbColor colour = (g == crushShafts || g == crushArrows) ? crushColour_ : SbColor(0, 0, 0);
        m->ambientColor.setValue(colour);
        m->diffuseColor.setValue(colour);
        g->addChild(m);
    }
    if (crush_.empty())
        return;
    auto head = [this](const SbVec3f& tip) {
        auto* h = new ArrowheadKit;
        h->setDiameter(kHead);
        h->setHeight(kHead);
        h->setTipAndDirection(tip, direction_);
        return h;
    };
    for (int i = 0; i < count; ++i) {
        const SbVec3f p0 = referencePoint(i), p1 = surfacePoint(i), p2 = crushedPoint(i);
        if ((p1 - p0).length() > kHead) {
            auto* shaft = new PipeKit;
            shaft->setDiameter(kFreeShaft);
            shaft->setEnds(p0, p1 - direction_ * kHead);
            freeShafts->addChild(shaft);
        }
        freeArrows->addChild(head(p1));
        if ((p2 - p1).length() > kHead) {
            auto* shaft = new PipeKit;
            shaft->setDiameter(kCrushShaft);
            shaft->setEnds(p1, p2 - direction_ * kHead);
            crushShafts->addChild(shaft);
        }
        crushArrows->addChild(head(p2));
    }
    auto* line = new PipeKit;
    line->setEnds(referencePoint(0), referencePoint(count - 1));
    outside->addChild(line);
}

void PDOFKit::initClass()
{
    SO_KIT_INIT_CLASS(PDOFKit, SoBaseKit, "BaseKit");
}

PDOFKit::PDOFKit()
{
    SO_KIT_CONSTRUCTOR(PDOFKit);
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(pdofkMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pdofkChildList, SoSeparator, FALSE, pdofkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pdofkMaterial, SoMaterial, FALSE, pdofkChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pdofkArrowShaft, SoGroup, FALSE, pdofkChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pdofkArrowhead, SoGroup, FALSE, pdofkChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pdofkSphere, SoGroup, FALSE, pdofkChildList, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

PDOFKit::~PDOFKit() = default;

void PDOFKit::setColour(const SbColor& colour)
{
    diffuse_ = colour;
    ambient_ = colour * 0.5f;
}

void PDOFKit::setForce(const SbVec3f& centre, const float angles[2])
{
    centre_ = centre;
    azimuth_ = angles[0];
    zenith_ = angles[1];
    rebuild();
}

SbVec3f PDOFKit::direction() const
{
    // (1, 0, 0) turned by zenith + pi about y, then by the azimuth about z.
    const double z = double(zenith_), a = double(azimuth_);
    return SbVec3f(float(-std::cos(z) * std::cos(a)), float(-std::cos(z) * std::sin(a)), float(std::sin(z)));
}

void PDOFKit::rebuild()
{
    auto* sphere = static_cast<SoGroup*>(getAnyPart("pdofkSphere", TRUE));
    auto* shaft = static_cast<SoGroup*>(getAnyPart("pdofkArrowShaft", TRUE));
    auto* head = static_cast<SoGroup*>(getAnyPart("pdofkArrowhead", TRUE));
    sphere->removeAllChildren();
    shaft->removeAllChildren();
    head->removeAllChildren();
    auto* material = static_cast<SoMaterial*>(getAnyPart("pdofkMaterial", TRUE));
    material->ambientColor.setValue(ambient_);
    material->diffuseColor.setValue(diffuse_);
    material->specularColor.setValue(0.5f, 0.5f, 0.5f);
    material->shininess = 1.0f;
    const SbVec3f d = direction();
    auto* at = new SoTransform;
    SbMatrix m;
    m.setTranslate(centre_);
    at->setMatrix(m);
    sphere->addChild(at);
    auto* ball = new SoSphere;
    ball->radius = sphereRadius;
    sphere->addChild(ball);
    auto* arrowhead = new ArrowheadKit;
    arrowhead->setDiameter(2 * headRadius);
    arrowhead->setHeight(headHeight);
    arrowhead->setTipAndDirection(centre_ - d * sphereRadius, d);
    head->addChild(arrowhead);
    auto* pipe = new PipeKit;
    pipe->setDiameter(2 * shaftRadius);
    pipe->setEnds(centre_ - d * (sphereRadius + headHeight), centre_ - d * (sphereRadius + headHeight + shaftLength));
    shaft->addChild(pipe);
}
