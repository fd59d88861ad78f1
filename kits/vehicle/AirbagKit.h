#pragma once
// One airbag of a vehicle: a sphere (driver form) or a cylinder (passenger form) in the vehicle
// frame; during playback a size engine inflates it and a position engine moves it.
#include <Inventor/nodekits/SoBaseKit.h>

class SoField;
class TransformIntervalEngine;
class ValuePickerEngine;

class AirbagKit : public SoBaseKit {
    SO_KIT_HEADER(AirbagKit);
    SO_KIT_CATALOG_ENTRY_HEADER(abVisSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(abMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(abMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(abTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(abDriverOrPassSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(abDriverSep);
    SO_KIT_CATALOG_ENTRY_HEADER(abDriverBag);
    SO_KIT_CATALOG_ENTRY_HEADER(abPassSep);
    SO_KIT_CATALOG_ENTRY_HEADER(abPassBag);

public:
    static void initClass();
    AirbagKit();
    explicit AirbagKit(bool isDriver);

    void setPosition(float x, float y, float z);
    void setRadius(float radius);
    // Height of the passenger form's cylinder; the driver form ignores it.
    void setLength(float length);
    void setVisible(bool visible);

    void appendSizeKey(float time, float size);
    void appendPositionKey(float time, float x, float y, float z);
    void connectToTime(SoField* timeField);
    void setTimeRange(float start, float minimum, float maximum);
    // Empties the keys of the engines that exist; makes none.
    void clearKeys();

    bool isDriver() const { return driver_; }
    ValuePickerEngine* sizeEngine() const { return sizeEngine_; }
    TransformIntervalEngine* positionEngine() const { return positionEngine_; }

protected:
    ~AirbagKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

private:
    ValuePickerEngine* makeSizeEngine();
    TransformIntervalEngine* makePositionEngine();

    bool driver_ = true;
    ValuePickerEngine* sizeEngine_ = nullptr;
    TransformIntervalEngine* positionEngine_ = nullptr;
};
