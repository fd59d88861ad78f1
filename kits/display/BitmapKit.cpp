// CLASS BitmapKit
// -->"this"
// -->   "bkCacheSeparator"   (render caching off)
// -->      "bkImage"
// -->      "bkCallbackNode"  (brings the image up to date at every render)
//
// Every part is private.
#include "kits/display/BitmapKit.h"

#include "kits/runtime/KitHost.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoImage.h>
#include <Inventor/nodes/SoSeparator.h>

SO_KIT_SOURCE(BitmapKit);

void BitmapKit::initClass()
{
    SO_KIT_INIT_CLASS(BitmapKit, SoBaseKit, "BaseKit");
}

BitmapKit::BitmapKit()
{
    build();
}

BitmapKit::BitmapKit(const char* fileName, void* view) : view_(view)
{
    build();
    if (fileName) {
        fileName_ = fileName;
        hasFile_ = true;
    }
}

void BitmapKit::build()
{
    SO_KIT_CONSTRUCTOR(BitmapKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(bkCacheSeparator, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bkImage, SoImage, FALSE, bkCacheSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bkCallbackNode, SoCallback, FALSE, bkCacheSeparator, "", FALSE);
    SO_KIT_INIT_INSTANCE();

    static_cast<SoSeparator*>(getAnyPart("bkCacheSeparator", TRUE))->renderCaching = SoSeparator::OFF;
    static_cast<SoCallback*>(getAnyPart("bkCallbackNode", TRUE))->setCallback(renderCallback, this);
}

BitmapKit::~BitmapKit() = default;

void BitmapKit::renderCallback(void* data, SoAction* action)
{
    if (!action->isOfType(SoGLRenderAction::getClassTypeId()))
        return;
    // Nothing above may cache the image: the callback runs at every render.
    SoCacheElement::invalidate(action->getState());
    static_cast<BitmapKit*>(data)->updateImage();
}

void BitmapKit::updateImage()
{
    if (!hasFile_)
        return;
    auto* image = static_cast<SoImage*>(getAnyPart("bkImage", TRUE));
    // The name as it stands: a name with blanks or quotes is no scene-file text to be read.
    if (image->filename.getValue() != fileName_.c_str())
        image->filename.setValue(fileName_.c_str());
    int width = 0, height = 0;
    if (!kitHost().activeViewSize(width, height))
        return;
    if (image->width.getValue() != 2 * width)
        image->width = 2 * width;
    if (image->height.getValue() != 2 * height)
        image->height = 2 * height;
    if (image->vertAlignment.getValue() != SoImage::HALF)
        image->vertAlignment = SoImage::HALF;
    if (image->horAlignment.getValue() != SoImage::CENTER)
        image->horAlignment = SoImage::CENTER;
}
