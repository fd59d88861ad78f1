#include "kits/scene/Coordinate3Manip.h"

#include "kits/display/Translate3Dragger.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/sensors/SoFieldSensor.h>

SO_NODE_SOURCE(Coordinate3Manip);

void Coordinate3Manip::initClass()
{
    SO_NODE_INIT_CLASS(Coordinate3Manip, SoCoordinate3, "Coordinate3");
}

Coordinate3Manip::Coordinate3Manip()
{
    SO_NODE_CONSTRUCTOR(Coordinate3Manip);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_NODE_ADD_FIELD(editIndex, (0));
    children_ = new SoChildList(this);
    // Priority 0: the dragger follows a change of the points inside that change.
    pointSensor_ = new SoFieldSensor(pointSensorCB, this);
    pointSensor_->setPriority(0);
    pointSensor_->attach(&point);
    indexSensor_ = new SoFieldSensor(pointSensorCB, this);
    indexSensor_->setPriority(0);
    indexSensor_->attach(&editIndex);
    auto* dragger = new Translate3Dragger;
    setDragger(dragger);
    dragger->resizeXTranslator();
    lockedAxis = -1;
}

Coordinate3Manip::~Coordinate3Manip()
{
    setDragger(nullptr);
    delete indexSensor_;
    delete pointSensor_;
    delete children_;
}

SoDragger* Coordinate3Manip::getDragger()
{
    if (children_->getLength() == 0)
        return nullptr;
    SoNode* first = (*children_)[0];
    return first->isOfType(SoDragger::getClassTypeId()) ? static_cast<SoDragger*>(first) : nullptr;
}

void Coordinate3Manip::setDragger(SoDragger* dragger)
{
    if (SoDragger* old = getDragger()) {
        old->removeValueChangedCallback(draggerValueCB, this);
        children_->remove(0);
    }
    if (!dragger)
        return;
    if (children_->getLength() == 0)
        children_->append(dragger);
    else
        children_->insert(dragger, 0);
    moveDraggerToPoint();
    dragger->addValueChangedCallback(draggerValueCB, this);
}

void Coordinate3Manip::setEditIndex(int index)
{
    if (index == editIndex.getValue() || index < 0 || index >= point.getNum())
        return;
    editIndex = index;
    moveDraggerToPoint();
}

void Coordinate3Manip::moveDraggerToPoint()
{
    const int index = editIndex.getValue();
    SoDragger* dragger = getDragger();
    if (!dragger || index < 0 || index >= point.getNum())
        return;
    SbMatrix motion = dragger->getMotionMatrix();
    const SbVec3f& p = point[index];
    motion[3][0] = p[0];
    motion[3][1] = p[1];
    motion[3][2] = p[2];
    dragger->setMotionMatrix(motion);
}

void Coordinate3Manip::pointSensorCB(void* data, SoSensor*)
{
    static_cast<Coordinate3Manip*>(data)->moveDraggerToPoint();
}

void Coordinate3Manip::draggerValueCB(void* data, SoDragger* dragger)
{
    auto* self = static_cast<Coordinate3Manip*>(data);
    const SbMatrix& motion = dragger->getMotionMatrix();
    const SbVec3f p(motion[3][0], motion[3][1], motion[3][2]);
    const int index = self->editIndex.getValue();
    const bool valid = index >= 0 && index < self->point.getNum();
    self->pointSensor_->detach();
    const int k = self->lockedAxis;
    if (valid && k >= 0 && k <= 2) {
        const double q = self->point[index][k];
        const double moved = p[k];
        if (moved <= q - 0.01 || moved >= q + 0.01) {
            // Refused: back to the stored point, without telling anybody. The dragger's own
            // sensor on its translation is inside this very change and would not run again, so
            // its place is set too.
            const SbBool wasOn = dragger->enableValueChangedCallbacks(FALSE);
            SoField* translation = dragger->getField("translation");
            if (translation && translation->isOfType(SoSFVec3f::getClassTypeId()))
                static_cast<SoSFVec3f*>(translation)->setValue(self->point[index]);
            self->moveDraggerToPoint();
            dragger->enableValueChangedCallbacks(wasOn);
            self->pointSensor_->attach(&self->point);
            return;
        }
    }
    if (valid && self->point[index] != p)
        self->point.set1Value(index, p);
    self->pointSensor_->attach(&self->point);
}

void Coordinate3Manip::takePointsFrom(const SoCoordinate3* node)
{
    pointSensor_->detach();
    point = node->point;
    moveDraggerToPoint();
    pointSensor_->attach(&point);
}

// A path that ends inside a node kit shows the kit as its tail; the node really at the end is
// the kit's part that the path names.
SbBool Coordinate3Manip::replaceNode(SoPath* path)
{
    if (!path || path->getLength() == 0)
        return FALSE;
    SoNode* tail = path->getTail();
    if (tail->isOfType(SoBaseKit::getClassTypeId())) {
        auto* kit = static_cast<SoBaseKit*>(tail);
        const SbString partName = kit->getPartString(path);
        if (partName == "")
            return FALSE;
        SoNode* part = kit->getPart(partName, TRUE);
        if (!part || !part->isOfType(SoCoordinate3::getClassTypeId()))
            return FALSE;
        takePointsFrom(static_cast<SoCoordinate3*>(part));
        kit->setPart(partName, this);
        return TRUE;
    }
    if (!tail->isOfType(SoCoordinate3::getClassTypeId()) || path->getLength() < 2)
        return FALSE;
    SoNode* parent = path->getNodeFromTail(1);
    if (!parent->isOfType(SoGroup::getClassTypeId()))
        return FALSE;
    ref();
    takePointsFrom(static_cast<SoCoordinate3*>(tail));
    static_cast<SoGroup*>(parent)->replaceChild(tail, this);
    unrefNoDelete();
    return TRUE;
}

SbBool Coordinate3Manip::replaceManip(SoPath* path, SoCoordinate3* node)
{
    if (!path || path->getLength() == 0)
        return FALSE;
    SoNode* tail = path->getTail();
    if (tail->isOfType(SoBaseKit::getClassTypeId())) {
        auto* kit = static_cast<SoBaseKit*>(tail);
        const SbString partName = kit->getPartString(path);
        if (partName == "" || kit->getPart(partName, FALSE) != this)
            return FALSE;
        SoCoordinate3* plain = node ? node : new SoCoordinate3;
        plain->ref();
        plain->point = point;
        kit->setPart(partName, plain);
        plain->unrefNoDelete();
        return TRUE;
    }
    if (tail != this || path->getLength() < 2)
        return FALSE;
    SoNode* parent = path->getNodeFromTail(1);
    if (!parent->isOfType(SoGroup::getClassTypeId()))
        return FALSE;
    SoCoordinate3* plain = node ? node : new SoCoordinate3;
    plain->ref();
    plain->point = point;
    static_cast<SoGroup*>(parent)->replaceChild(this, plain);
    plain->unrefNoDelete();
    return TRUE;
}

SoNode* Coordinate3Manip::copy(SbBool copyConnections) const
{
    auto* twin = static_cast<Coordinate3Manip*>(inherited::copy(copyConnections));
    twin->ref();
    // The copy already made its own dragger; a copy of this one's dragger takes its place,
    // so that the copy holds one dragger, tied to its points.
    for (int i = 0; i < children_->getLength(); ++i) {
        SoNode* child = (*children_)[i]->copy(copyConnections);
        if (i == 0 && child->isOfType(SoDragger::getClassTypeId()))
            twin->setDragger(static_cast<SoDragger*>(child));
        else
            twin->children_->append(child);
    }
    twin->lockedAxis = lockedAxis;
    twin->unrefNoDelete();
    return twin;
}

SoChildList* Coordinate3Manip::getChildren() const
{
    return children_;
}

void Coordinate3Manip::doAction(SoAction* action)
{
    int count;
    const int* indices;
    if (action->getPathCode(count, indices) == SoAction::IN_PATH)
        children_->traverseInPath(action, count, indices);
    else
        children_->traverse(action);
}

void Coordinate3Manip::GLRender(SoGLRenderAction* action)
{
    Coordinate3Manip::doAction(action);
    inherited::GLRender(action);
}

void Coordinate3Manip::callback(SoCallbackAction* action)
{
    Coordinate3Manip::doAction(action);
    inherited::callback(action);
}

void Coordinate3Manip::handleEvent(SoHandleEventAction* action)
{
    Coordinate3Manip::doAction(action);
    inherited::handleEvent(action);
}

void Coordinate3Manip::pick(SoPickAction* action)
{
    Coordinate3Manip::doAction(action);
    inherited::pick(action);
}

void Coordinate3Manip::getMatrix(SoGetMatrixAction* action)
{
    int count;
    const int* indices;
    switch (action->getPathCode(count, indices)) {
    case SoAction::IN_PATH:
        children_->traverseInPath(action, count, indices);
        break;
    case SoAction::OFF_PATH:
        children_->traverse(action);
        break;
    default:
        break;
    }
}

void Coordinate3Manip::getBoundingBox(SoGetBoundingBoxAction* action)
{
    int count;
    const int* indices;
    const int last = action->getPathCode(count, indices) == SoAction::IN_PATH ? indices[count - 1]
                                                                               : children_->getLength() - 1;
    SbVec3f centres(0, 0, 0);
    int centreCount = 0;
    auto collect = [&] {
        if (action->isCenterSet()) {
            centres += action->getCenter();
            ++centreCount;
            action->resetCenter();
        }
    };
    for (int i = 0; i <= last; ++i) {
        children_->traverse(action, i, i);
        collect();
    }
    inherited::getBoundingBox(action);
    collect();
    if (centreCount > 0)
        action->setCenter(centres / static_cast<float>(centreCount), FALSE);
}

SbBool Coordinate3Manip::readInstance(SoInput* in, unsigned short flags)
{
    const SbBool ok = inherited::readInstance(in, flags);
    moveDraggerToPoint();
    return ok;
}

void Coordinate3Manip::search(SoSearchAction* action)
{
    // The plain node only: the dragger is never found through the manipulator.
    inherited::search(action);
}
