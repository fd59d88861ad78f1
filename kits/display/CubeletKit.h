#pragma once
// A box with its own translation: the panel, frame lines and column divider of the key-results
// box are made of six of them.
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class CubeletKit : public SoBaseKit {
    SO_KIT_HEADER(CubeletKit);
    SO_KIT_CATALOG_ENTRY_HEADER(ckMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(ckTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(ckCube);

public:
    static void initClass();
    CubeletKit();

protected:
    ~CubeletKit() override;
};

// Sizes the box and moves it to the translation. Values already in place are not written again
// (the key-results box lays itself out on every render pass).
void setCubelet(CubeletKit* cubelet, float width, float height, float depth, const SbVec3f& translation);
