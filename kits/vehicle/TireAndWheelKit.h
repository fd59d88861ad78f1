#pragma once
// The tire and the rim of one wheel position, each a TireOrWheelKit (single or dual); the tire
// is black, the rim grey and shiny.
#include <Inventor/nodekits/SoBaseKit.h>

class TireOrWheelKit;

class TireAndWheelKit : public SoBaseKit {
    SO_KIT_HEADER(TireAndWheelKit);
    SO_KIT_CATALOG_ENTRY_HEADER(tawMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(tawTire);
    SO_KIT_CATALOG_ENTRY_HEADER(tawWheel);

public:
    static void initClass();
    TireAndWheelKit();
    // Wheels per side: 1 single, 2 dual.
    explicit TireAndWheelKit(int wheels);

    void setNumberOfWheels(int n);
    void setSpacing(float spacing);
    // Tire cylinder (tire width, tire radius) and rim cylinder (wheel width, wheel radius) of
    // the wheel dualIndex of the pair on that side (Tire or wheel kit rule).
    void setDimensions(int dualIndex, int side, float tireWidth, float tireRadius, float wheelWidth,
                       float wheelRadius);
    // The texture reaches the rim only.
    void setWheelTexture(const char* fileName);

    TireOrWheelKit* tire();
    TireOrWheelKit* wheel();

protected:
    ~TireAndWheelKit() override;
};
