#pragma once
// The distance tool's markers and mouse in the main view's scene. The markers are the view's
// marker kit, which the view's selection finds or makes in the scene root kit; a view whose
// scene has no scene root kit keeps them in a plain list. While a tool is attached, the
// selection hands it every mouse event first, picked against the scene as the marker kit picks.
#include "app/options/DistanceMeasure.h"
#include "kits/scene/QELSelection.h"

#include <functional>

class CDistanceToolDlg;
class MarkersKit;

class SceneDistanceMarkers : public DistanceMarkers, public SelectionEventHandler {
public:
    // selection gives the view's selection node (null when it has none of ours).
    explicit SceneDistanceMarkers(std::function<QELSelection*()> selection);
    ~SceneDistanceMarkers() override;

    // ---- DistanceMarkers
    int getNumMarkers() const override;
    DistancePoint getMarkerPosition(int index) const override;
    void setMarkerPosition(int index, const DistancePoint& point) override;
    void addMarker(const DistancePoint& point) override;
    void highlightMarker(int index) override;
    void unhighlightMarker(int index) override;
    void removeAllMarkers() override;

    // The tool that sees the view's mouse events first; null stops that.
    void attach(CDistanceToolDlg* tool);
    CDistanceToolDlg* attached() const { return tool_; }

    // ---- SelectionEventHandler: mouse buttons and moves go to the attached tool.
    bool handleSelectionEvent(SoHandleEventAction* action, QELSelection* selection) override;

private:
    // The view's marker kit, made when missing; null without a scene root kit.
    MarkersKit* kit() const;

    std::function<QELSelection*()> selection_;
    QELSelection* handlerOn_ = nullptr;  // the selection this handler is installed on
    CDistanceToolDlg* tool_ = nullptr;
    MarkerList fallback_;
};
