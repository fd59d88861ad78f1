#pragma once
// Turns a plain scene (one without the version marker) into pickable objects: every shape
// becomes a PickableShapeKit of the given surface type inside the new separator, placed where
// the scene showed it; every light becomes a PickableLightKit whose light kit's transform places
// it where the scene had it. Pickable objects already in the scene are kept as they are.
class SoGroup;
class SoNode;
class SoSeparator;

void convertPlainGeometry(SoNode* scene, SoSeparator* result, int surfaceType);

// The 3-D editor's scene of the environment: a new separator holding every object of the
// editor's object root from its sixth child on, and the version marker.
SoSeparator* buildEditedScene(SoGroup* objectRoot);
