#pragma once
// The pickable marker spheres of a vehicle (centre-of-gravity and extent markers, an axle's
// differential) are kits of the scene layer above the vehicle kits ("PickableSphereKit"); the
// vehicle kits hold them as parts of that type and set them through their parts by name: the
// sphere "poObject.shape", its transform "poObject.transform", its material
// "poObject.material" and the show switch "poMainSwitch".
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>

class SoBaseKit;
class SoMaterial;
class SoNode;

// The node as a marker sphere kit; null for anything else.
SoBaseKit* asMarkerSphere(SoNode* node);
void setMarkerRadius(SoBaseKit* sphere, float radius);
float markerRadius(SoBaseKit* sphere);
void setMarkerPosition(SoBaseKit* sphere, float x, float y, float z);
SbVec3f markerPosition(SoBaseKit* sphere);
// A copy of the material becomes the sphere's material.
void setMarkerMaterial(SoBaseKit* sphere, const SoMaterial* material);
// Shows the sphere for good: its show switch no longer follows the global field.
void showMarker(SoBaseKit* sphere);

// Keeps the scene graph's search-into-kits setting as it was while a kit holding marker spheres
// is built: a new sphere switches it on for everyone, and every later search of a whole scene
// would then walk into every vehicle's parts.
class SearchingChildrenKept {
public:
    SearchingChildrenKept() : was_(SoBaseKit::isSearchingChildren()) {}
    ~SearchingChildrenKept() { SoBaseKit::setSearchingChildren(was_); }
    SearchingChildrenKept(const SearchingChildrenKept&) = delete;
    SearchingChildrenKept& operator=(const SearchingChildrenKept&) = delete;

private:
    SbBool was_;
};
