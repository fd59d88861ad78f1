/*
 * Keeps the distance tool's markers in the scene's marker kit, or in a plain list while there is
 * no kit, and feeds mouse picks to the tool. The marker calls look the kit up afresh through the
 * selection function, so the store can change with the scene, and markers are not carried from one
 * store to the other. attach installs this object on the current selection, which then calls
 * handleSelectionEvent, and there the pick goes to the tool.
 */
#include "app/options/SceneDistanceMarkers.h"

#include "app/options/CDistanceToolDlg.h"
#include "kits/scene/MarkersKit.h"

#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>

SceneDistanceMarkers::SceneDistanceMarkers(std::function<QELSelection*()> selection)
    : selection_(std::move(selection))
{
}

SceneDistanceMarkers::~SceneDistanceMarkers()
{
    // Takes this handler off the selection, which would otherwise keep a pointer to a destroyed
    // object, and gives back the reference held on it.
    attach(nullptr);
}

MarkersKit* SceneDistanceMarkers::kit() const
{
    QELSelection* selection = selection_ ? selection_() : nullptr;
    return selection ? selection->getMarkersKit() : nullptr;
}

int SceneDistanceMarkers::getNumMarkers() const
{
    MarkersKit* markers = kit();
    return markers ? markers->getNumMarkers() : fallback_.getNumMarkers();
}

DistancePoint SceneDistanceMarkers::getMarkerPosition(int index) const
{
    MarkersKit* markers = kit();
    if (!markers)
        return fallback_.getMarkerPosition(index);
    const SbVec3f at = markers->getMarkerPosition(index);
    return DistancePoint{at[0], at[1], at[2]};
}

void SceneDistanceMarkers::setMarkerPosition(int index, const DistancePoint& point)
{
    if (MarkersKit* markers = kit())
        markers->setMarkerPosition(index, SbVec3f(point.x, point.y, point.z));
    else
        fallback_.setMarkerPosition(index, point);
}

void SceneDistanceMarkers::addMarker(const DistancePoint& point)
{
    if (MarkersKit* markers = kit())
        markers->addMarker(SbVec3f(point.x, point.y, point.z));
    else
        fallback_.addMarker(point);
}

// The kit's highlight needs an existing marker; the tool passes only those it made.
void SceneDistanceMarkers::highlightMarker(int index)
{
    MarkersKit* markers = kit();
    if (!markers)
        fallback_.highlightMarker(index);
    else if (index >= 0 && index < markers->getNumMarkers())
        markers->highlightMarker(index);
}

void SceneDistanceMarkers::unhighlightMarker(int index)
{
    MarkersKit* markers = kit();
    if (!markers)
        fallback_.unhighlightMarker(index);
    else if (index >= 0 && index < markers->getNumMarkers())
        markers->unhighlightMarker(index);
}

void SceneDistanceMarkers::removeAllMarkers()
{
    // The list is emptied even when there is a kit, since it may hold markers placed before the
    // kit could be had.
    fallback_.removeAllMarkers();
    if (MarkersKit* markers = kit())
        markers->removeAllMarkers();
}

void SceneDistanceMarkers::attach(CDistanceToolDlg* tool)
{
    // Set before the early return, so that another tool on the same selection takes over without a
    // new installation.
    tool_ = tool;
    QELSelection* selection = tool && selection_ ? selection_() : nullptr;
    if (selection == handlerOn_)
        return;
    if (handlerOn_) {
        handlerOn_->setEventHandler(nullptr);
        // Released last, because the node may be deleted with this reference.
        handlerOn_->unref();
    }
    handlerOn_ = selection;
    if (handlerOn_) {
        // The reference keeps the node alive until the handler is taken off, even if the scene
        // drops it meanwhile.
        handlerOn_->ref();
        handlerOn_->setEventHandler(this);
    }
}

bool SceneDistanceMarkers::handleSelectionEvent(SoHandleEventAction* action, QELSelection* selection)
{
    const SoEvent* event = action ? action->getEvent() : nullptr;
    if (!tool_ || !event)
        return false;
    const bool button = event->isOfType(SoMouseButtonEvent::getClassTypeId());
    if (!button && !event->isOfType(SoLocation2Event::getClassTypeId()))
        return false;
    // A move only drags a marker that a press took; other moves are not worth a pick.
    if (!button && tool_->currentMarker() < 0)
        return false;
    MarkersKit* markers = selection->getMarkersKit();
    if (!markers)
        return false;
    SbVec3f at(0, 0, 0);
    int index = -1;
    int kind = MarkersKit::OtherEvent;
    MarkerPick pick;
    pick.picked = markers->pickMarker(action, selection, at, index, kind);
    pick.kind = kind == MarkersKit::Press     ? MarkerPick::Kind::Press
                : kind == MarkersKit::Release ? MarkerPick::Kind::Release
                                              : MarkerPick::Kind::Other;
    pick.point = DistancePoint{at[0], at[1], at[2]};
    pick.markerIndex = index;
    // An event the tool declines stays unhandled and goes on to the selection's own handling.
    if (!tool_->handlePick(pick))
        return false;
    action->setHandled();
    return true;
}
