/*
 * Lets callers that hold a figure only as a plain node reach its segment levels and playback. Each
 * call checks the node's type before casting; a null or foreign node yields null or is ignored.
 * One stateless instance, built on first use, serves everyone.
 */
#include "kits/scene/HumanOccupantFigures.h"

#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanKit.h"

namespace {
HumanKit* asHumanKit(SoNode* node)
{
    return node && node->isOfType(HumanKit::getClassTypeId()) ? static_cast<HumanKit*>(node) : nullptr;
}
}  // namespace

SoBaseKit* HumanOccupantFigures::segmentLevel(SoNode* humanKit, int segment) const
{
    HumanKit* human = asHumanKit(humanKit);
    return human ? human->getHierarchyKitById(segment) : nullptr;
}

void HumanOccupantFigures::connectAnimation(SoNode* humanKit, SoSFFloat* time) const
{
    if (HumanKit* human = asHumanKit(humanKit))
        human->connectAnimation(time);
}

void HumanOccupantFigures::clearAnimation(SoNode* humanKit) const
{
    if (HumanKit* human = asHumanKit(humanKit))
        human->clearAnimation();
}

const OccupantFigures& humanOccupantFigures()
{
    static const HumanOccupantFigures figures;
    return figures;
}
