#include "kits/display/ImageBackground.h"

#include "kits/display/ImageFiles.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/system/gl.h>

SO_NODE_SOURCE(ImageBackground);

void ImageBackground::initClass()
{
    SO_NODE_INIT_CLASS(ImageBackground, SoNode, "Node");
    installImageFileReader();
}

ImageBackground::ImageBackground() : image_(std::make_unique<SbImage>())
{
    SO_NODE_CONSTRUCTOR(ImageBackground);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_NODE_ADD_FIELD(filename, (""));
}

ImageBackground::~ImageBackground() = default;

void ImageBackground::loadIfChanged()
{
    if (loaded_ && loadedName_ == filename.getValue())
        return;
    loadedName_ = filename.getValue();
    loaded_ = true;
    image_ = std::make_unique<SbImage>();
    if (loadedName_.getLength() > 0)
        image_->readFile(loadedName_);
}

const SbImage& ImageBackground::image()
{
    loadIfChanged();
    return *image_;
}

void ImageBackground::GLRender(SoGLRenderAction* action)
{
    SoState* state = action->getState();
    // The picture is drawn anew at every render: no cache above may record it.
    SoCacheElement::invalidate(state);
    loadIfChanged();
    SbVec2s size;
    int components = 0;
    const unsigned char* pixels = image_->getValue(size, components);
    if (!pixels || size[0] <= 0 || size[1] <= 0 || components < 1 || components > 4)
        return;
    const SbVec2s viewport = SoViewportRegionElement::get(state).getViewportSizePixels();
    static const GLenum formats[5] = {0, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};

    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, viewport[0], 0, viewport[1], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2i(0, 0);
    glPixelZoom(static_cast<float>(viewport[0]) / size[0], static_cast<float>(viewport[1]) / size[1]);
    glDrawPixels(size[0], size[1], formats[components], GL_UNSIGNED_BYTE, pixels);
    glPixelZoom(1, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
