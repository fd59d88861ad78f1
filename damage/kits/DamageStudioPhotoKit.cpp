// CLASS DamageStudioPhotoKit
// -->"this"
// -->   "dspkMainSep"
// -->      "dspkCallback"
// -->      "dspkPlacement"
// -->      "dspkScale"
// -->      "dspkTexture"
// -->      "dspkPoints"
// -->      "dspkMaterial"
// -->      "dspkSurface"
#include "damage/kits/DamageStudioPhotoKit.h"

#include "kits/display/CameraKit.h"
#include "kits/display/ImageFiles.h"

#include <Inventor/SbImage.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <cmath>
#include <sys/stat.h>

// Shows a picture on a textured quad that follows a camera. setPhoto loads the image, keeps the
// camera kit and makes a first fit. From then on each OpenGL render reaches the callback node,
// which sets the placement transform from the camera and fits the quad again. The callback comes
// before the two transforms in the separator, so the values it writes are used in that same
// traversal. The half sizes and the last scale are kept between renders, so an unchanged view
// writes no new corners or scale.
SO_KIT_SOURCE(DamageStudioPhotoKit);

namespace {

// Changes made while the scene is drawn must not ask for another drawing.
class QuietNode {
public:
    // enableNotify returns the earlier setting, so a node that was already silent stays silent
    // after the guard ends. The guard takes no reference: the node must outlive it.
    explicit QuietNode(SoNode* node) : node_(node), was_(node->enableNotify(FALSE)) {}
    ~QuietNode() { node_->enableNotify(was_); }
    QuietNode(const QuietNode&) = delete;
    QuietNode& operator=(const QuietNode&) = delete;

private:
    SoNode* node_;
    SbBool was_;
};

// stat follows symbolic links, so a link to a regular file passes; a missing path makes it fail
// and gives false.
bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void DamageStudioPhotoKit::initClass()
{
    SO_KIT_INIT_CLASS(DamageStudioPhotoKit, SoBaseKit, "BaseKit");
}

DamageStudioPhotoKit::DamageStudioPhotoKit()
{
    SO_KIT_CONSTRUCTOR(DamageStudioPhotoKit);
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(dspkMainSep, SoSeparator, FALSE, this, "", FALSE);
    // The empty sibling name appends each part after the one before, so this order is the
    // traversal order: the callback must precede the transforms it writes, and the texture and
    // material must precede the mesh they apply to.
    SO_KIT_ADD_CATALOG_ENTRY(dspkCallback, SoCallback, FALSE, dspkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dspkPlacement, SoTransform, FALSE, dspkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dspkScale, SoTransform, FALSE, dspkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dspkTexture, SoTexture2, FALSE, dspkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dspkPoints, SoVertexProperty, FALSE, dspkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dspkMaterial, SoMaterial, FALSE, dspkMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dspkSurface, SoQuadMesh, FALSE, dspkMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
    // The placement changes at every render: the separator must not replay a cached drawing.
    static_cast<SoSeparator*>(getAnyPart("dspkMainSep", TRUE))->renderCaching = SoSeparator::OFF;
    static_cast<SoCallback*>(getAnyPart("dspkCallback", TRUE))->setCallback(&placementCallback, this);
    auto* points = static_cast<SoVertexProperty*>(getAnyPart("dspkPoints", TRUE));
    // Starting corners only. Their depth of -1000 differs from the -10000 used by fitToCamera, so
    // the first complete fit replaces them.
    const SbVec3f corners[4] = {SbVec3f(0, 0, -1000), SbVec3f(0, 411, -1000), SbVec3f(111, 0, -1000),
                                SbVec3f(111, 411, -1000)};
    points->vertex.setValues(0, 4, corners);
    auto* surface = static_cast<SoQuadMesh*>(getAnyPart("dspkSurface", TRUE));
    surface->verticesPerColumn = 2;
    surface->verticesPerRow = 2;
    // The mesh reads its corners from the same node that is the dspkPoints part, so fitToCamera
    // changes the quad by writing to that part.
    surface->vertexProperty = points;
}

DamageStudioPhotoKit::~DamageStudioPhotoKit() = default;

void DamageStudioPhotoKit::setPhoto(const std::string& fileName, CameraKit* cameraKit)
{
    // Stored before the fit below, which reads the camera through it.
    cameraKit_ = cameraKit;
    auto* texture = static_cast<SoTexture2*>(getAnyPart("dspkTexture", TRUE));
    // A case names the file: only a regular file is opened (no device, pipe or folder).
    SbImage picture;
    if (isRegularFile(fileName) && readImageFile(fileName.c_str(), picture) == ImageFileRead::Read) {
        SbVec2s size;
        int components = 0;
        const unsigned char* pixels = picture.getValue(size, components);
        if (pixels && size[0] > 0 && size[1] > 0)
            texture->image.setValue(size, components, pixels);
        else
            texture->image.setValue(SbVec2s(0, 0), 0, nullptr);
    } else {
        // Emptying the image drops an earlier picture and gives fitToCamera a size of 0, which
        // makes hasPicture false.
        texture->image.setValue(SbVec2s(0, 0), 0, nullptr);
    }
    fitToCamera();
}

void DamageStudioPhotoKit::fitToCamera()
{
    auto* texture = static_cast<SoTexture2*>(getAnyPart("dspkTexture", TRUE));
    SbVec2s size(0, 0);
    int components = 0;
    texture->image.getValue(size, components);
    // The division is between integers: a height of 641 gives 320, and a height of 1 gives 0,
    // which counts as no picture. Both halves are set before the early return, so hasPicture
    // answers without a camera too.
    halfWidth_ = float(size[0] / 2);
    halfHeight_ = float(size[1] / 2);
    depth_ = -kDistance;
    // Nothing to size without a picture at least two pixels high, or without a camera.
    auto* camera = cameraKit_ ? dynamic_cast<SoPerspectiveCamera*>(cameraKit_->getPart("ckCamera", FALSE)) : nullptr;
    if (halfHeight_ <= 0 || !camera)
        return;
    auto* points = static_cast<SoVertexProperty*>(getAnyPart("dspkPoints", TRUE));
    auto* scale = static_cast<SoTransform*>(getAnyPart("dspkScale", TRUE));
    // Row by row from the top left, as the 2 by 2 mesh expects; the texture coordinates below keep
    // the same order. The first and last corners contain both half sizes, so comparing those two
    // finds a change of picture size.
    const SbVec3f corners[4] = {SbVec3f(-halfWidth_, halfHeight_, depth_), SbVec3f(halfWidth_, halfHeight_, depth_),
                                SbVec3f(-halfWidth_, -halfHeight_, depth_), SbVec3f(halfWidth_, -halfHeight_, depth_)};
    const SbVec2f texels[4] = {SbVec2f(0, 1), SbVec2f(1, 1), SbVec2f(0, 0), SbVec2f(1, 0)};
    const float angle = camera->heightAngle.getValue();
    // The view is 2 tan(angle / 2) x distance high at the quad, and the picture is 2 x halfHeight_
    // units high. With an angle of 90 degrees and a half height of 500, that is 20000 / 1000, a
    // scale of 20.
    const float s = 2.0f * std::tan(angle * 0.5f) * kDistance / (2.0f * halfHeight_);
    {
        QuietNode quietPoints(points);
        QuietNode quietScale(scale);
        // Only what differs is written: a field set to its own value still marks the scene.
        if (points->vertex.getNum() != 4 || points->vertex[0] != corners[0] || points->vertex[3] != corners[3])
            points->vertex.setValues(0, 4, corners);
        if (points->texCoord.getNum() != 4)
            points->texCoord.setValues(0, 4, texels);
        SbMatrix m;
        // Depth keeps a factor of 1, otherwise the quad would leave its distance of 10000.
        m.setScale(SbVec3f(s, s, 1));
        if (scale_ != s)
            scale->setMatrix(m);
    }
    // Recorded only after the comparison above; set earlier, it would always match and the
    // transform would never be written.
    scale_ = s;
}

// Other actions, such as picking or bounding boxes, pass without moving the quad and see the
// placement of the last render.
void DamageStudioPhotoKit::placementCallback(void* kit, SoAction* action)
{
    if (kit && action && action->isOfType(SoGLRenderAction::getClassTypeId()))
        static_cast<DamageStudioPhotoKit*>(kit)->placeInCamera(action);
}

void DamageStudioPhotoKit::placeInCamera(SoAction* action)
{
    auto* camera = cameraKit_ ? dynamic_cast<SoCamera*>(cameraKit_->getPart("ckCamera", FALSE)) : nullptr;
    if (!camera)
        return;
    // Undoes the transforms gathered above this kit, since the camera's position and orientation
    // are used as world values. With a parent shift of (5,0,0) and an unrotated camera at
    // (0,0,20), the placement moves by (-5,0,20) and the quad's centre lands at (0,0,-9980) in the
    // world.
    const SbMatrix back = SoModelMatrixElement::get(action->getState()).inverse();
    SbMatrix placement;
    placement.setRotate(camera->orientation.getValue());
    SbMatrix move;
    move.setTranslate(camera->position.getValue());
    // multRight applies its matrix after those already there: rotate, then move, then cancel the
    // parents. Another order would swing the camera's position around the origin.
    placement.multRight(move);
    placement.multRight(back);
    auto* transform = static_cast<SoTransform*>(getAnyPart("dspkPlacement", TRUE));
    {
        QuietNode quiet(transform);
        transform->setMatrix(placement);
    }
    // Repeated at each render so that a changed height angle is followed.
    fitToCamera();
}
