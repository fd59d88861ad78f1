#include "kits/display/DisplayKitClasses.h"

#include "kits/display/CameraKit.h"

#include <Inventor/nodekits/SoNodeKit.h>

void initDisplayKitClasses()
{
    if (CameraKit::getClassTypeId() != SoType::badType())
        return;
    SoNodeKit::init();
    CameraKit::initClass();
}
