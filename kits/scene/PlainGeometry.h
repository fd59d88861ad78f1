#pragma once
// Turns a plain scene (one without the version marker) into pickable objects: every shape
// becomes a PickableShapeKit of the given surface type inside the new separator, placed where
// the scene showed it. Pickable objects already in the scene are kept as they are.
class SoNode;
class SoSeparator;

void convertPlainGeometry(SoNode* scene, SoSeparator* result, int surfaceType);
