#pragma once
// The root kit of every 3-D scene: the scene's camera rig, a switchable coordinate turn, a
// callback hook and one ordered list of content (the environment as main object, vehicle and
// human kits, markers, light bulbs, the background overlay). It also wires the animation of what
// it holds: vehicle and human kits to the global "time", a VehicleLightEngine for every vehicle
// light switch under appended nodes, a SignalLightEngine for every signal lamp of the main object.
#include <Inventor/SbName.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

#include <cstdint>
#include <string>

class BitmapKit;
class BoolToSwitchEngine;
class OverlayKit;
class SoFieldSensor;
class SoSensor;
class SoNodeKitListPart;

class SceneKit : public SoBaseKit {
    SO_KIT_HEADER(SceneKit);
    SO_KIT_CATALOG_ENTRY_HEADER(skMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(skCameraKit);
    SO_KIT_CATALOG_ENTRY_HEADER(skCallback);
    SO_KIT_CATALOG_ENTRY_HEADER(skSAESwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(skChildList);

public:
    static void initClass();
    SceneKit();

    // The picture as the scene's background, in an overlay kept at the head of the list.
    void setBackgroundImage(BitmapKit* bitmap, const char* fileName);
    void removeBackgroundImage();
    OverlayKit* backgroundOverlay() const { return backgroundOverlay_; }

    // Inserts at the head of the list, behind the background overlay.
    void insertFirstChild(SoNode* node);
    // Appends, then gives the node's vehicle light switches their engines.
    void addChild(SoNode* node);
    // Installs the main object (it keeps the index of the one it replaces) and gives its signal
    // lamps their engines, also when it already is the main object.
    void setMainObject(SoNode* node);
    void removeMainObject();
    SoNode* mainObject() const { return mainObject_; }
    void removeChild(SoNode* node);
    void removeChildrenByName(const SbName& name);
    bool hasChild(SoNode* node);
    // Removes every child, forgets the main object and the background, removes the sensors.
    void clear();
    void setChanged() { touch(); }
    int numChildren();
    SoNode* child(int index);

    // Vehicle and human kits of the list to "time"; the two sensors made once.
    void connectToTime();
    // Their animation keys emptied; the sensors removed.
    void clearAnimationData();
    bool timeSensed() const { return timeSensor_ != nullptr; }

    void attachLightEngines(SoNode* node);
    void attachSignalEngines(SoNode* node);
    // The event this scene shows (its object id), 0 for none: none for the open playback's scene
    // and in vehicle mode; else the current event when this is its scene; else the first
    // trajectory window showing this scene.
    int32_t shownEvent() const;

    BoolToSwitchEngine* coordinateSwitchEngine() const { return saeSwitchEngine_; }

protected:
    ~SceneKit() override;

private:
    SoNodeKitListPart* list();
    int headIndex();
    int32_t eventOfThisScene() const;
    static void doNothing(void* data, SoAction* action);
    static void sensed(void* data, SoSensor* sensor);

    BoolToSwitchEngine* saeSwitchEngine_ = nullptr;
    SoNode* mainObject_ = nullptr;
    OverlayKit* backgroundOverlay_ = nullptr;
    SoFieldSensor* timeSensor_ = nullptr;
    SoFieldSensor* testingLightsSensor_ = nullptr;
};

// True when the node's name begins with "QEL_LIGHTID_" (a vehicle light's switch) or
// "QEL_ENVLIGHT_" (an environment light's switch).
bool isLightSwitchName(const SoNode* node);
// The name without its first 12 characters (the length of "QEL_LIGHTID_").
std::string stripLightIdPrefix(const std::string& name);
// The vehicle id a vehicle light's name starts with (its last four characters are the light's
// counter); false when there is none.
bool vehicleIdOfLightName(const std::string& lightName, int32_t& vehicleId);
