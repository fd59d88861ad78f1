// CLASS SkyDomeKit
// -->"this"
// -->   "sdMainSep"
// -->      "sdPreCB"
// -->      "sdPickability"
// -->      "sdLightModel"
// -->      "sdTex"
// -->      "sdGeom"
// -->      "sdPostCB"
#include "kits/display/SkyDomeKit.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinatePlane.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/system/gl.h>

#include <algorithm>
#include <vector>

SO_KIT_SOURCE(SkyDomeKit);

void SkyDomeKit::initClass()
{
    SO_KIT_INIT_CLASS(SkyDomeKit, SoBaseKit, "BaseKit");
}

SkyDomeKit::SkyDomeKit()
{
    SO_KIT_CONSTRUCTOR(SkyDomeKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(sdMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(sdPreCB, SoCallback, FALSE, sdMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(sdPickability, SoPickStyle, FALSE, sdMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(sdLightModel, SoLightModel, FALSE, sdMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(sdTex, SoTexture2, FALSE, sdMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(sdGeom, SoSeparator, FALSE, sdMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(sdPostCB, SoCallback, FALSE, sdMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    auto* sep = static_cast<SoSeparator*>(getAnyPart("sdMainSep", TRUE));
    sep->boundingBoxCaching = SoSeparator::OFF;
    sep->renderCulling = SoSeparator::OFF;
    static_cast<SoCallback*>(getAnyPart("sdPreCB", TRUE))->setCallback(skyDomePreRender, nullptr);
    static_cast<SoPickStyle*>(getAnyPart("sdPickability", TRUE))->style = SoPickStyle::UNPICKABLE;
    static_cast<SoLightModel*>(getAnyPart("sdLightModel", TRUE))->model = SoLightModel::BASE_COLOR;
    auto* tex = static_cast<SoTexture2*>(getAnyPart("sdTex", TRUE));
    tex->wrapS = SoTexture2::CLAMP;
    tex->wrapT = SoTexture2::CLAMP;

    auto* geom = static_cast<SoSeparator*>(getAnyPart("sdGeom", TRUE));
    // The image's centre over the eye; its rotation is the sky's (setTextureRotation).
    auto* textureTransform = new SoTexture2Transform;
    textureTransform->translation.setValue(0.5f, 0.5f);
    geom->addChild(textureTransform);
    auto* plane = new SoTextureCoordinatePlane;
    plane->directionS.setValue(0.00055f, 0, 0);
    plane->directionT.setValue(0, 0.00055f, 0);
    geom->addChild(plane);
    // The centre 500 below the eye (the scene's -z is up).
    auto* below = new SoTranslation;
    below->translation.setValue(0, 0, 500);
    geom->addChild(below);
    geom->addChild(buildDomeGeometry(1000.0f, 20));
    static_cast<SoCallback*>(getAnyPart("sdPostCB", TRUE))->setCallback(skyDomePostRender, nullptr);
}

SkyDomeKit::~SkyDomeKit() = default;

void SkyDomeKit::setTextureFile(const char* path)
{
    // The name is an outside value: set as it stands, never parsed as scene text, so blanks,
    // quotes and backslashes reach the reader unchanged.
    static_cast<SoTexture2*>(getAnyPart("sdTex", TRUE))->filename.setValue(path ? path : "");
}

void SkyDomeKit::setTextureRotation(float angle)
{
    auto* geom = static_cast<SoSeparator*>(getAnyPart("sdGeom", TRUE));
    if (geom->getNumChildren() > 0 && geom->getChild(0)->isOfType(SoTexture2Transform::getClassTypeId()))
        static_cast<SoTexture2Transform*>(geom->getChild(0))->rotation = angle;
}

SoSeparator* SkyDomeKit::buildDomeGeometry(float radius, int n)
{
    auto* sep = new SoSeparator;
    auto* coords = new SoCoordinate3;
    auto* faces = new SoIndexedFaceSet;
    if (n < 1)
        n = 1;
    const int v = n + 1;
    // Each cube face: its origin corner and its two edge directions (the edges are twice as long).
    const SbVec3f corner[6] = {{1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, 1}, {1, -1, -1}};
    const SbVec3f u[6] = {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    const SbVec3f w[6] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}};
    std::vector<SbVec3f> points(static_cast<size_t>(6 * v * v));
    std::vector<int32_t> index(static_cast<size_t>(6 * n * n * 8));
    for (int f = 0; f < 6; ++f) {
        for (int b = 0; b <= n; ++b) {
            for (int i = 0; i <= n; ++i) {
                SbVec3f p = corner[f] + u[f] * (2.0f * static_cast<float>(i) / static_cast<float>(n)) +
                            w[f] * (2.0f * static_cast<float>(b) / static_cast<float>(n));
                p.normalize();
                points[static_cast<size_t>(v * (b + v * f) + i)] = p * radius;
            }
        }
        for (int b = 0; b < n; ++b) {
            for (int c = 0; c < n; ++c) {
                const int k = v * v * f + v * b + c;
                const int32_t quad[8] = {k, k + v + 1, k + v, -1, k, k + 1, k + v + 1, -1};
                std::copy(quad, quad + 8, index.begin() + 8 * (n * n * f + n * b + c));
            }
        }
    }
    coords->point.setValues(0, static_cast<int>(points.size()), points.data());
    faces->coordIndex.setValues(0, static_cast<int>(index.size()), index.data());
    sep->addChild(coords);
    sep->addChild(faces);
    return sep;
}

namespace {

// The two callbacks change GL state directly, so they act only in a GL render pass that
// traverses both: searches, picks and bounding boxes have no GL context, and the passes over
// delayed or transparent paths (a sky image with alpha) reach the first callback without the
// second, which would leave a matrix pushed. Render caches must not keep the matrix read at
// recording time.
bool drawsHere(SoAction* action)
{
    if (!action || !action->isOfType(SoGLRenderAction::getClassTypeId()))
        return false;
    auto* render = static_cast<SoGLRenderAction*>(action);
    if (render->isRenderingDelayedPaths() || render->isRenderingTranspPaths())
        return false;
    SoCacheElement::invalidate(action->getState());
    return true;
}

} // namespace

void SkyDomeKit::skyDomePreRender(void*, SoAction* action)
{
    if (!drawsHere(action))
        return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    GLfloat m[16];
    glMatrixMode(GL_MODELVIEW);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    m[12] = m[13] = m[14] = 0.0f;
    glPushMatrix();
    glLoadMatrixf(m);
}

void SkyDomeKit::skyDomePostRender(void*, SoAction* action)
{
    if (!drawsHere(action))
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
