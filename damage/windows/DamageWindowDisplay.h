#pragma once
// What the damage windows share in drawing their scene.
class CalcNode;
class PlayPrevNode;
class ReportSceneFrame;
class SceneKit;

namespace damagewindows {

// The display options on a damage window's scene: the event's environment behind it (when there
// is an event), then the node's complexity and light model and the viewer's still draw style,
// antialiasing and transparency as the settings say (nothing more without settings).
void applyDisplayOptions(ReportSceneFrame& frame, SceneKit& sceneKit, CalcNode* event, PlayPrevNode& node);

}  // namespace damagewindows
