#pragma once
// The axis triad: three arrows along x, y and z, shown while the global field "axisSwitch"
// shows them.
#include <Inventor/nodekits/SoBaseKit.h>

class AxisKit : public SoBaseKit {
    SO_KIT_HEADER(AxisKit);
    SO_KIT_CATALOG_ENTRY_HEADER(mainSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(mainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(mainTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(xAxis);
    SO_KIT_CATALOG_ENTRY_HEADER(yAxis);
    SO_KIT_CATALOG_ENTRY_HEADER(zAxis);

public:
    static void initClass();
    AxisKit();

    void setAxisLengths(float x, float y, float z);
    void setAxisThickness(float radius);

protected:
    ~AxisKit() override;
};
