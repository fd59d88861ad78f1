#pragma once
// The node kit of every pickable object of an environment scene: the visible object (a shape
// kit) under a show/hide switch and a pickability switch, a label naming its overlay, and the
// surface properties that the environment sends to calculation methods as ground.
#include "model/records/MaterialProperties.h"

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/nodekits/SoBaseKit.h>

class SoLight;
class SoShape;
class SoShapeKit;
class SoTransform;

class PickableShapeKit : public SoBaseKit {
    SO_KIT_HEADER(PickableShapeKit);
    SO_KIT_CATALOG_ENTRY_HEADER(poMainSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(poMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(poPickCB);
    SO_KIT_CATALOG_ENTRY_HEADER(poLabel);
    SO_KIT_CATALOG_ENTRY_HEADER(poPickSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(poUnPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(poPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(poTexCoord);
    SO_KIT_CATALOG_ENTRY_HEADER(poTexFunc);
    SO_KIT_CATALOG_ENTRY_HEADER(poTexBinding);
    SO_KIT_CATALOG_ENTRY_HEADER(poManipSep);
    SO_KIT_CATALOG_ENTRY_HEADER(poObject);

public:
    enum SurfaceType {
        EdTypeHuman = 0,
        EdTypeVehicle = 1,
        EdTypeRoad = 2,
        EdTypeZone = 3,
        EdTypeCurb = 4,
        EdTypeWater = 5,
        EdTypeOther = 6
    };

    SoSFString poName;
    SoSFFloat poForceConst;
    SoSFFloat poForceLinear;
    SoSFFloat poForceQuad;
    SoSFFloat poForceCubic;
    SoSFFloat poRateDamping;
    SoSFFloat poFriction;
    SoSFFloat poForceUnload;
    SoSFFloat poBekkerConst;
    SoSFFloat poKphi;
    SoSFFloat poKc;
    SoSFFloat poPcntMoisture;
    SoSFFloat poPcntClay;
    SoSFEnum poSurfaceType;
    SoSFFloat poWaterDepth;
    SoSFInt32 poStaticWater;
    SoSFInt32 bSignalKit;
    SoSFInt32 nSignalID;

    static void initClass();
    PickableShapeKit();

    virtual void setObject(SoShapeKit* object);

    bool isSignal() const { return bSignalKit.getValue() == 1; }
    bool isGroup();
    bool isLight();
    SoLight* getLight();
    SoShape* getShape();
    SoTransform* getTransform();

    int getSignalId() const { return nSignalID.getValue(); }
    void setSignalId(int id) { nSignalID = id; }
    void setSurfaceType(int type) { poSurfaceType = type; }

    void setLabel(const char* name);
    const char* getLabel();
    // 0 pickable, anything else unpickable.
    void setPickMode(int mode);
    int getPickMode();
    // 0 shows the object, -1 hides it; an earlier connection is dropped.
    void setMainSwitch(int value);
    // Connects the main switch from an integer field (an overlay's global field).
    void connectDrawSwitch(SoField* field);
    // Connects the pick switch from an integer field; an earlier connection is dropped.
    void connectPickSwitch(SoField* field);

    void setSurfaceProperties(const MaterialProperties& material);
    void setWaterProperties(int staticFlag, float depth);
    void updateSurfaceRecord();
    // The surface's record as of the last updateSurfaceRecord.
    const MaterialProperties& surfaceRecord() const { return surfaceRecord_; }

    // The names of the twelve surface value fields, in record order.
    static const char* const kSurfaceValueFields[MaterialProperties::kValueCount];

protected:
    ~PickableShapeKit() override;

private:
    SoSFFloat* surfaceValueField(int index);

    MaterialProperties surfaceRecord_;
    int staticWater_ = 1;
    float waterDepth_ = 0.0f;
};
