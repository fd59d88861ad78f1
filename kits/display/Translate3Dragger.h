#pragma once
// The drag-point dragger set up to move a point along x, y and z at once: the three one-axis
// handles shown, the plane handles hidden, and Ctrl presses no longer cycling the sets. The x
// handle's rest cylinder is named "XCYLINDER" so that resizeXTranslator can enlarge it (the
// coordinate manipulator does, to make it easy to grab).
#include <Inventor/draggers/SoDragPointDragger.h>
#include <Inventor/nodekits/SoSubKit.h>

class Translate3Dragger : public SoDragPointDragger {
    typedef SoDragPointDragger inherited;
    SO_KIT_HEADER(Translate3Dragger);

public:
    static void initClass();
    Translate3Dragger();

    // The x handle's rest cylinder 120 long and of radius 10; nothing when it is not there.
    void resizeXTranslator();

    // As the drag-point dragger's, and the x handle put back as this dragger's own.
    SbBool setUpConnections(SbBool onoff, SbBool doitalways = FALSE) override;

protected:
    ~Translate3Dragger() override;

private:
    static void showDragFeedback(void* data, SoDragger* dragger);
    void installXHandle();

    // This dragger's own x handle (rest and active), kept across connection changes.
    SoNode* xHandle_ = nullptr;
    SoNode* xHandleActive_ = nullptr;
};
