#pragma once
// The body of a vehicle: the generic body (from the vehicle type), the complex body (from the
// geometry file) and any crushed body meshes of a damage analysis, under one geometry switch.
// While edited the switch follows the global field "useComplexVehicleGeometry"; during playback
// a body-mesh engine keyed on "time" picks the mesh. Also carries the body's translation (minus
// the CG offset), its pick style and its colour.
#include <Inventor/nodekits/SoBaseKit.h>

class BodyMeshEngine;
class SoField;
class SoSeparator;
class SoSwitch;

class VehicleBodyKit : public SoBaseKit {
    SO_KIT_HEADER(VehicleBodyKit);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkPickSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkUnPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkDrawSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkGeomSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkGenericSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkComplexUpperSep);
    SO_KIT_CATALOG_ENTRY_HEADER(vbkComplexSeparator);

public:
    static void initClass();
    VehicleBodyKit();

    void setGenericGeometry(SoSeparator* body);
    // With a body the geometry switch follows "useComplexVehicleGeometry"; without one it shows
    // the generic body.
    void setComplexGeometry(SoSeparator* body);
    SoSeparator* getGenericSeparator();
    SoSeparator* getComplexSeparator();
    SoSwitch* getDrawSwitch();
    SoSwitch* getGeometrySwitch();
    void setGeometryChild(int index);
    bool isComplexShown();
    int getGeometryCount();
    void setTranslation(float x, float y, float z);
    void connectPickSwitch();
    void setUnpickable();
    // Diffuse and ambient colour of the first node named "BODY" of each body; its transparency
    // is ignored so that the vehicle material's shows through.
    void setBodyColor(float r, float g, float b);
    // The same for one body that is not (yet) part of a kit.
    static void colorBodyMaterial(SoNode* body, float r, float g, float b);

    // Crushed meshes: children 2 and on of the geometry switch, picked by time.
    void addBodyMesh(SoNode* mesh);
    void appendBodyMeshKey(float time, int childIndex);
    void clearBodyMeshKeys();
    void removeBodyMeshes();
    void setTimeRange(float offset, float lower, float upper);
    void connectToTime(SoField* timeField);
    // As connectToTime, but only when the engine exists.
    void connectEngineToTime(SoField* timeField);
    // The mesh the keys select for the time (step rule); null without an engine.
    SoNode* getBodyMeshAt(float time);
    BodyMeshEngine* engine() const { return engine_; }

protected:
    ~VehicleBodyKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;

private:
    BodyMeshEngine* makeEngine();
    BodyMeshEngine* engine_ = nullptr;
};
