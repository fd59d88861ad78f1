#pragma once
// A named layer of a scene whose contents are shown or hidden from anywhere in the program: its
// switch follows the global field "showOverlay" followed by the layer's name (0 shows, -1 hides).
// Callers put their geometry into "okContents".
#include <Inventor/SbName.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class OverlayKit : public SoBaseKit {
    SO_KIT_HEADER(OverlayKit);
    SO_KIT_CATALOG_ENTRY_HEADER(okPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(okSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(okContents);

public:
    static void initClass();
    OverlayKit();

    // Names the kit and binds its switch to the overlay's global field when that exists (an
    // earlier binding is dropped then); without the field the switch is left as it is.
    void setOverlayName(const SbName& name);

protected:
    ~OverlayKit() override;
};

// The name a node of that name carries in the scene graph: characters a scene file cannot hold
// in a name become '_' (and a name that cannot start so gets a '_' in front), as the scene graph
// itself does when a node is named.
SbName sanitizedNodeName(const SbName& name);

// "showOverlay" followed by the overlay's name as a node carries it: the name of the overlay's
// global switch field, the same for the field's creator and every kit that binds to it.
SbName overlaySwitchFieldName(const SbName& overlay);
