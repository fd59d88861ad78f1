#pragma once
// A textured sky around the viewer: a sphere of radius 1000 made from a subdivided cube,
// textured by a planar projection of one sky image, drawn with depth testing and depth writes
// off and the camera's translation removed, so it always surrounds the eye and hides nothing.
#include <Inventor/nodekits/SoBaseKit.h>

class SoAction;
class SoSeparator;

class SkyDomeKit : public SoBaseKit {
    SO_KIT_HEADER(SkyDomeKit);
    SO_KIT_CATALOG_ENTRY_HEADER(sdMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(sdPreCB);
    SO_KIT_CATALOG_ENTRY_HEADER(sdPickability);
    SO_KIT_CATALOG_ENTRY_HEADER(sdLightModel);
    SO_KIT_CATALOG_ENTRY_HEADER(sdTex);
    SO_KIT_CATALOG_ENTRY_HEADER(sdGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(sdPostCB);

public:
    static void initClass();
    SkyDomeKit();

    void setTextureFile(const char* path);
    // The rotation of the dome texture's transform (radians).
    void setTextureRotation(float angle);
    void setRotation(float angle) { setTextureRotation(angle); }

    // A sphere of the radius from a cube whose faces are split N x N, two triangles a square.
    static SoSeparator* buildDomeGeometry(float radius, int subdivisions);

    // Draw callbacks shared with the sun: the first draws what follows as if infinitely far
    // (depth test and writes off, the model-view translation removed, the matrix pushed); the
    // second undoes it. Both act only while rendering with GL.
    static void skyDomePreRender(void* userData, SoAction* action);
    static void skyDomePostRender(void* userData, SoAction* action);

protected:
    ~SkyDomeKit() override;
};
