#pragma once
// A semi-transparent cylinder standing along z that marks a circular region (a centre in the xy
// plane and a radius), with a sphere handle that moves the centre and a one-axis scale handle
// that changes the radius. Red for role 1 (any role but 0), pale yellow for role 0; a handle's
// change reaches the callbacks of the kit's own role, from the delay queue.
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class SoFieldSensor;
class SoSensor;
class SoTransform;

class CylinderKit : public SoBaseKit {
    SO_KIT_HEADER(CylinderKit);
    SO_KIT_CATALOG_ENTRY_HEADER(cylMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(cylSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(cylDrawSep);
    SO_KIT_CATALOG_ENTRY_HEADER(cylTranslator);
    SO_KIT_CATALOG_ENTRY_HEADER(cylTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(cylRadiusSep);
    SO_KIT_CATALOG_ENTRY_HEADER(cylRadiusDraggerRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(cylRadiusDraggerTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(cylRadiusDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(cylRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(cylMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(cylTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(cylUnPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(cylCylinder);

public:
    typedef void TranslationCallback(void* data, float x, float y, float z);
    typedef void RadiusCallback(void* data, float r);

    static void initClass();
    // What the type system builds: red, both lengths 0.
    CylinderKit();
    CylinderKit(int role, float a, float b);

    // Length L = |a + b| plus 60 (red) or 10 (yellow); the cylinder 20 L long at first, and its
    // centre moved to z = -(0.5 L + a).
    void setLengths(float a, float b);
    // The centre and radius handles, tied to the parts and to the callbacks.
    SbBool createDraggers();
    void setTranslation(float x, float y, float z);
    void setRadius(float r);
    void setVisible(bool on);

    // The pair of one colour shares one user data: the value given last counts.
    void setRedTranslationCallback(TranslationCallback* callback, void* data);
    void setRedRadiusCallback(RadiusCallback* callback, void* data);
    void setYellowTranslationCallback(TranslationCallback* callback, void* data);
    void setYellowRadiusCallback(RadiusCallback* callback, void* data);

    int role() const { return role_; }
    float length() const { return length_; }

protected:
    ~CylinderKit() override;

private:
    void build(int role, float a, float b);
    bool isRed() const { return role_ != 0; }
    void applyRadius(float r);
    static void onTranslationChange(void* data, SoSensor* sensor);
    static void onScaleChange(void* data, SoSensor* sensor);

    int role_ = 1;
    float length_ = 0.0f;
    SoFieldSensor* translationSensor_ = nullptr;
    SoFieldSensor* scaleSensor_ = nullptr;
    // The transform at the top of the sphere handle, scaled with the radius.
    SoTransform* handleTransform_ = nullptr;
    TranslationCallback* redTranslation_ = nullptr;
    TranslationCallback* yellowTranslation_ = nullptr;
    RadiusCallback* redRadius_ = nullptr;
    RadiusCallback* yellowRadius_ = nullptr;
    void* redData_ = nullptr;
    void* yellowData_ = nullptr;
};
