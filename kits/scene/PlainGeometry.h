#pragma once
#include <functional>

// Turns a plain scene (one without the version marker) into pickable objects: every shape
// becomes a PickableShapeKit of the given surface type inside the new separator, placed where
// the scene showed it; every light becomes a PickableLightKit whose light kit's transform places
// it where the scene had it. Pickable objects already in the scene are kept as they are.
class SoGroup;
class SoNode;
class SoSeparator;

void convertPlainGeometry(SoNode* scene, SoSeparator* result, int surfaceType);

// The 3-D editor's import of a plain scene: every light becomes a PickableLightKit placed
// where the scene had it; every shape a kit in an object separator of its own (a surface kit
// for face and line geometry, a text kit for 3-D text, a plain kit otherwise) with the
// traversal's material, texture (one texture node for shapes sharing an image), light model
// and placement; face sets and line sets become indexed ones, strips and other vertex shapes
// are left out. Pickable objects already in the scene are kept as they are. The version mark
// is added to the destination unless it holds one. The progress, when given, is told the part
// of the shapes done (0 to 1) every so often.
void wrapSceneInPickableKits(SoNode* source, SoSeparator* destination, int surfaceType,
                             const std::function<void(double)>& progress = {});

// The 3-D editor's scene of the environment: a new separator holding every object of the
// editor's object root from its sixth child on, and the version marker.
SoSeparator* buildEditedScene(SoGroup* objectRoot);
