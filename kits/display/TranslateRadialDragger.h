#pragma once
// A dragger that slides its `translation` along the line through its local origin and the point
// where the drag began: towards or away from the origin. Its handle is a wireframe sphere; while
// it is dragged a double-headed arrow shows the line of motion. Nothing of ours builds one: scene
// files name it. "translateRadialDragger.iv" in the folder SO_DRAGGER_DIR names replaces the
// built-in geometry.
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoSubKit.h>

class SbLineProjector;
class SoFieldSensor;
class SoSensor;

class TranslateRadialDragger : public SoDragger {
    typedef SoDragger inherited;
    SO_KIT_HEADER(TranslateRadialDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(translatorSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(translator);
    SO_KIT_CATALOG_ENTRY_HEADER(translatorActive);
    SO_KIT_CATALOG_ENTRY_HEADER(feedbackRotate);
    SO_KIT_CATALOG_ENTRY_HEADER(feedbackSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(feedback);
    SO_KIT_CATALOG_ENTRY_HEADER(feedbackActive);

public:
    SoSFVec3f translation;

    static void initClass();
    TranslateRadialDragger();

    // Ties the child handle and the field sensor to the dragger (on) or unties them (off); returns
    // the previous state.
    SbBool setUpConnections(SbBool onoff, SbBool doitalways = FALSE) override;

protected:
    ~TranslateRadialDragger() override;

private:
    static void onDragStart(void* data, SoDragger* dragger);
    static void onDrag(void* data, SoDragger* dragger);
    static void onDragFinish(void* data, SoDragger* dragger);
    static void onValueChange(void* data, SoDragger* dragger);
    static void translationSensorCB(void* data, SoSensor* sensor);

    void dragStart();
    void drag();
    void dragFinish();
    void setSwitches(int child);

    SbLineProjector* projector_;
    SoFieldSensor* sensor_;
    // False when the drag began at the origin: that drag has no line and is ignored.
    bool hasLine_ = false;
};
