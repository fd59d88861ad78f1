#pragma once
// A picture drawn behind everything else of a view, stretched over the whole viewport: the
// background image of a scene. Drawn only by a GL render action (other actions pass it by); the
// file is read through the scene graph's image reading (Qt's decoders first, see
// ImageFiles.h) when the name changes. A file
// that cannot be read draws nothing.
#include <Inventor/SbImage.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include <memory>

class ImageBackground : public SoNode {
    typedef SoNode inherited;
    SO_NODE_HEADER(ImageBackground);

public:
    SoSFString filename;

    static void initClass();
    ImageBackground();

    void GLRender(SoGLRenderAction* action) override;
    // The image as read (empty size when it could not be read).
    const SbImage& image();

protected:
    ~ImageBackground() override;

private:
    void loadIfChanged();

    SbString loadedName_;
    bool loaded_ = false;
    std::unique_ptr<SbImage> image_;
};
