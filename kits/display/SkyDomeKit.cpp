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

#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGLRenderAction.h>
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

#include <string>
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
    geom->addChild(new SoTexture2Transform);
    auto* plane = new SoTextureCoordinatePlane;
    plane->directionS.setValue(0.00055f, 0, 0);
    plane->directionT.setValue(0, 0.00055f, 0);
    geom->addChild(plane);
    geom->addChild(new SoTranslation);
    geom->addChild(buildDomeGeometry(1000.0f, 20));
    static_cast<SoCallback*>(getAnyPart("sdPostCB", TRUE))->setCallback(skyDomePostRender, nullptr);
}

SkyDomeKit::~SkyDomeKit() = default;

void SkyDomeKit::setTextureFile(const char* path)
{
    // Parsed from a quoted text, so paths with blanks are read whole.
    std::string quoted = "\"" + std::string(path ? path : "") + "\"";
    SoInput in;
    in.setBuffer(quoted.data(), quoted.size());
    static_cast<SoTexture2*>(getAnyPart("sdTex", TRUE))->filename.read(&in, SbName("filename"));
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
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    // Each cube face: a fixed axis with its sign, and the two running axes.
    const int axes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    const float signs[6] = {1, -1, 1, -1, 1, -1};
    for (int f = 0; f < 6; ++f) {
        int base = static_cast<int>(points.size());
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; j <= n; ++j) {
                float p[3];
                p[axes[f][0]] = signs[f];
                p[axes[f][1]] = -1.0f + 2.0f * i / n;
                p[axes[f][2]] = -1.0f + 2.0f * j / n;
                SbVec3f v(p[0], p[1], p[2]);
                v.normalize();
                points.push_back(v * radius);
            }
        }
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                int a = base + i * (n + 1) + j, b = a + 1, c = a + (n + 1) + 1, d = a + (n + 1);
                index.insert(index.end(), {a, b, c, -1, a, c, d, -1});
            }
        }
    }
    coords->point.setValues(0, static_cast<int>(points.size()), points.data());
    faces->coordIndex.setValues(0, static_cast<int>(index.size()), index.data());
    sep->addChild(coords);
    sep->addChild(faces);
    return sep;
}

void SkyDomeKit::skyDomePreRender(void*, SoAction* action)
{
    // Searches, picks and callback actions pass here too and have no GL context.
    if (!action || !action->isOfType(SoGLRenderAction::getClassTypeId()))
        return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    m[12] = m[13] = m[14] = 0.0f;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(m);
}

void SkyDomeKit::skyDomePostRender(void*, SoAction* action)
{
    if (!action || !action->isOfType(SoGLRenderAction::getClassTypeId()))
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
