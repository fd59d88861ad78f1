#pragma once
// An editable 3-D text of the 3-D object editor: a pickable shape kit whose shape is an SoText3
// (its creator puts it there) and whose font size is the text's height.
#include "kits/scene/PickableShapeKit.h"

#include <string>

class PickableTextKit : public PickableShapeKit {
    SO_KIT_HEADER(PickableTextKit);

public:
    static void initClass();
    PickableTextKit();

    // The size of "poObject.appearance.font" (made when missing).
    float getTextHeight();
    void setTextHeight(float size);
    // The first string of the text shape; empty without one.
    std::string getText();
    // One string, drawn with front, sides and back.
    void setText(const char* text);

protected:
    ~PickableTextKit() override;
};
