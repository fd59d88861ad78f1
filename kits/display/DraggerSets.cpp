#include "kits/display/DraggerSets.h"

#include <Inventor/draggers/SoDragPointDragger.h>
#include <Inventor/nodes/SoSwitch.h>

namespace {

// Reaches what the drag-point dragger keeps for its subclasses: its private switch parts and its
// Ctrl-key callback. Never instantiated.
class DragPointAccess : public SoDragPointDragger {
public:
    static SoSwitch* switchPart(SoDragPointDragger* dragger, const char* name)
    {
        SoNode* (SoBaseKit::*anyPart)(const SbName&, SbBool, SbBool, SbBool) = &DragPointAccess::getAnyPart;
        SoNode* part = (dragger->*anyPart)(SbName(name), FALSE, FALSE, FALSE);
        return part && part->isOfType(SoSwitch::getClassTypeId()) ? static_cast<SoSwitch*>(part) : nullptr;
    }
    static void removeCtrlCycling(SoDragPointDragger* dragger)
    {
        dragger->removeOtherEventCallback(&DragPointAccess::metaKeyChangeCB, dragger);
    }
};

} // namespace

bool dragPointSwitchShown(SoDragPointDragger* dragger, const char* switchPart)
{
    SoSwitch* sw = DragPointAccess::switchPart(dragger, switchPart);
    return sw && sw->whichChild.getValue() == 0;
}

void setDragPointSwitch(SoDragPointDragger* dragger, const char* switchPart, int whichChild)
{
    if (SoSwitch* sw = DragPointAccess::switchPart(dragger, switchPart))
        SoInteractionKit::setSwitchValue(sw, whichChild);
}

int shownDraggerSet(SoDragPointDragger* dragger)
{
    static const char* const kLines[3] = {"xTranslatorSwitch", "yTranslatorSwitch", "zTranslatorSwitch"};
    static const char* const kPlanes[3] = {"yzTranslatorSwitch", "xzTranslatorSwitch", "xyTranslatorSwitch"};
    int shown = -1;
    for (int set = 0; set < 3; ++set) {
        const bool line = dragPointSwitchShown(dragger, kLines[set]);
        const bool plane = dragPointSwitchShown(dragger, kPlanes[set]);
        if (line && plane && shown < 0)
            shown = set;
        else if (line || plane)
            return -1;
    }
    return shown;
}

void keepDraggerSet(SoDragPointDragger* dragger)
{
    if (dragger)
        DragPointAccess::removeCtrlCycling(dragger);
}

void showDraggerSet(SoDragPointDragger* dragger, int set)
{
    if (!dragger || set < 0 || set > 2)
        return;
    // Cycling through the dragger's own operation keeps its idea of the current set (which the
    // drag feedback follows) in step with the switches.
    for (int turn = 0; turn < 3 && shownDraggerSet(dragger) != set; ++turn)
        dragger->showNextDraggerSet();
}
