#pragma once
// The three handle sets of the scene graph's drag-point dragger: set 0 moves along x and in the
// y-z plane, set 1 along y and in the z-x plane, set 2 along z and in the x-y plane. The
// scene graph cycles the sets itself when Ctrl is pressed over the dragger; a dragger whose set
// the program chooses must keep it: its owner calls keepDraggerSet once, when it makes it.
class SoDragPointDragger;

// Stops Ctrl presses from cycling the dragger's sets. Once per dragger: the scene graph fails on
// a second removal of its Ctrl handler.
void keepDraggerSet(SoDragPointDragger* dragger);

// Shows set 0, 1 or 2; any other number changes nothing.
void showDraggerSet(SoDragPointDragger* dragger, int set);

// The set shown now: 0, 1 or 2; -1 when the handles shown are no single set.
int shownDraggerSet(SoDragPointDragger* dragger);

// Whether a part switch of the dragger shows its child (whichChild 0); false for a missing part.
bool dragPointSwitchShown(SoDragPointDragger* dragger, const char* switchPart);
// Sets a part switch of the dragger (0 shown, -1 hidden).
void setDragPointSwitch(SoDragPointDragger* dragger, const char* switchPart, int whichChild);
