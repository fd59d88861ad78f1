#pragma once
// The aerial photo of an environment as the scene shows it: a pickable surface carrying the
// picture as its texture, which the environment kit's image operations (and the image tool
// through them) find, measure and place.
class PickableSurfaceKit;

struct AerialPhotoPlacement {
    float bounds[4] = {0, 0, 0, 0};  // x min, y min, x max, y max of the picture, before turning
    float angle = 0;                 // turn about +Z, radians
    float originX = 0, originY = 0;  // the picture point that lies at the scene's origin
};

// Four corners at the bounds, the image file as the texture (read from the path), turned by
// the angle and moved so that the origin point comes to (0, 0): the transform is a rotation
// about +Z and a translation of (-originX, -originY, 0), as EnvironmentKit::applyImagePlacement
// makes it. The surface is a picture only: its surface type is "other", so it is no ground
// patch of the methods. Named "AerialPhoto".
PickableSurfaceKit* makeAerialPhotoSurface(const char* imagePath, const AerialPhotoPlacement& placement);
