/*
 * Shows a picture file as one flat, pickable rectangle. The bounds give its corners at z = 0, the
 * picture is stretched over them, and a transform then turns and shifts the whole. The kit is
 * returned with no reference taken, as Inventor nodes start, so the caller must reference it.
 */
#include "kits/scene/AerialPhotoSurface.h"

#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTransform.h>

PickableSurfaceKit* makeAerialPhotoSurface(const char* imagePath, const AerialPhotoPlacement& placement)
{
    auto* surface = new PickableSurfaceKit;
    surface->setName("AerialPhoto");
    surface->poSurfaceType = PickableShapeKit::EdTypeOther;
    // Two opposite corners, x before y.
    const float* b = placement.bounds;
    auto* corners = static_cast<SoCoordinate3*>(surface->getPart("poObject.coordinate3", TRUE));
    corners->point.setNum(4);
    corners->point.set1Value(0, b[0], b[1], 0);
    corners->point.set1Value(1, b[2], b[1], 0);
    corners->point.set1Value(2, b[2], b[3], 0);
    corners->point.set1Value(3, b[0], b[3], 0);
    // The picture's lower left pixel at the first corner, its upper right at the third.
    auto* mapping = static_cast<SoTextureCoordinate2*>(surface->getPart("poObject.textureCoordinate2", TRUE));
    mapping->point.set1Value(0, 0, 0);
    mapping->point.set1Value(1, 1, 0);
    mapping->point.set1Value(2, 1, 1);
    mapping->point.set1Value(3, 0, 1);
    // No separate texture indices are set, so Inventor uses these for the picture too; both point
    // lists must keep one corner order.
    const int32_t face[] = {3, 2, 1, 0, -1};
    static_cast<SoIndexedFaceSet*>(surface->getPart("poObject.shape", TRUE))->coordIndex.setValues(0, 5, face);
    static_cast<SoTexture2*>(surface->getPart("poObject.appearance.texture2", TRUE))->filename.setValue(imagePath);
    auto* transform = static_cast<SoTransform*>(surface->getPart("poObject.transform", TRUE));
    // SoTransform turns before it moves, so the shift runs along the unturned axes.
    transform->rotation.setValue(SbVec3f(0, 0, 1), placement.angle);
    transform->translation.setValue(-placement.originX, -placement.originY, 0);
    return surface;
}
