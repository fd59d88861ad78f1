#pragma once
// One axle of a vehicle: its right and left wheel systems and, between them, the axle bar with
// the differential housing (the "pumpkin") at its middle. The bar follows the wheels by itself:
// field sensors on the two wheel positions move it whenever a wheel moves (by an edit or by the
// animation engine), and an idle scene schedules nothing.
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>

class SoFieldSensor;
class SoSensor;
class WheelSystemKit;

class AxelKit : public SoBaseKit {
    SO_KIT_HEADER(AxelKit);
    SO_KIT_CATALOG_ENTRY_HEADER(akMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(akLeftWheel);
    SO_KIT_CATALOG_ENTRY_HEADER(akRightWheel);
    SO_KIT_CATALOG_ENTRY_HEADER(akAxleSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(akAxleGroup);
    SO_KIT_CATALOG_ENTRY_HEADER(akAxleMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(akAxleTexture);
    SO_KIT_CATALOG_ENTRY_HEADER(akAxleBar);
    SO_KIT_CATALOG_ENTRY_HEADER(akPumpkinSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(akAxlePumpkin);

public:
    static void initClass();
    AxelKit();
    // Wheels per side: 1 single, 2 dual.
    explicit AxelKit(int wheels);

    void setShowAxle(int flag);
    void setShowPumpkin(int flag);
    // Moves the bar between the wheels and the pumpkin to their middle when a wheel moved since
    // the last update; nothing while the axle is hidden.
    void updateAxleBar();

    WheelSystemKit* rightWheel();
    WheelSystemKit* leftWheel();
    int showAxle() const { return showAxle_; }
    int showPumpkin() const { return showPumpkin_; }

protected:
    ~AxelKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

private:
    // Attaches the sensors to the wheel systems the kit holds now.
    void watchWheels();
    static void wheelMovedCB(void* data, SoSensor* sensor);

    int showAxle_ = 1;
    int showPumpkin_ = 1;
    SbVec3f lastLeft_{0, 0, 0};
    SbVec3f lastRight_{0, 0, 0};
    SoFieldSensor* leftSensor_ = nullptr;
    SoFieldSensor* rightSensor_ = nullptr;
};
