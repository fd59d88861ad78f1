#pragma once
// The manipulator form of a coordinate node: it takes the place of an SoCoordinate3 (as a kit
// part or a group's child), holds the same points, and carries a Translate3Dragger that sits on
// the point named by `editIndex`. Dragging moves that point; a change of the points from
// anywhere else moves the dragger. When editing ends, a plain SoCoordinate3 with the edited points
// goes back in its place. The dragger lives in a hidden child list that every action traverses
// before the node's own work; searches never find it.
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoSubNode.h>

class SoChildList;
class SoDragger;
class SoFieldSensor;
class SoInput;
class SoPath;
class SoSensor;

class Coordinate3Manip : public SoCoordinate3 {
    typedef SoCoordinate3 inherited;
    SO_NODE_HEADER(Coordinate3Manip);

public:
    SoSFInt32 editIndex;

    // -1 no lock; 0, 1, 2: a drag that moves the point by 0.01 or more along x, y or z is undone.
    // The surface kit sets it for one drag at a time.
    int lockedAxis = -1;

    static void initClass();
    Coordinate3Manip();

    SoDragger* getDragger();
    // Installs the dragger (or removes it, with null) and puts it on the edited point.
    void setDragger(SoDragger* dragger);
    // Edits another point: ignored for the current index and for one outside the points.
    void setEditIndex(int index);

    // This manipulator in place of the coordinate node at the path's tail; false when that
    // cannot be done (the scene is then unchanged).
    SbBool replaceNode(SoPath* path);
    // A plain coordinate node (the given one, or a new one) with this manipulator's points in
    // its place; false when this manipulator is not the path's tail or cannot be replaced.
    SbBool replaceManip(SoPath* path, SoCoordinate3* node);

    SoNode* copy(SbBool copyConnections = FALSE) const override;
    SoChildList* getChildren() const override;

protected:
    ~Coordinate3Manip() override;

    void doAction(SoAction* action) override;
    void GLRender(SoGLRenderAction* action) override;
    void callback(SoCallbackAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void getMatrix(SoGetMatrixAction* action) override;
    void handleEvent(SoHandleEventAction* action) override;
    void pick(SoPickAction* action) override;
    void search(SoSearchAction* action) override;
    // A manipulator read from a file puts its dragger on the point it reads as edited.
    SbBool readInstance(SoInput* in, unsigned short flags) override;

private:
    static void pointSensorCB(void* data, SoSensor* sensor);
    static void draggerValueCB(void* data, SoDragger* dragger);
    void moveDraggerToPoint();
    void takePointsFrom(const SoCoordinate3* node);

    SoChildList* children_;
    SoFieldSensor* pointSensor_;
    // The edited point set through the field (a dialog, a file) moves the dragger too.
    SoFieldSensor* indexSensor_;
};
