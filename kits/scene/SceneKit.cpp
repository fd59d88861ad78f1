// CLASS SceneKit
// -->"this"
// -->   "skMainSep"
// -->      "skCameraKit"   (CameraKit, null by default)
// -->      "skCallback"    (null by default; does nothing)
// -->      "skSAESwitch"   (the coordinate turn (x, y, z) -> (x, -z, y), off unless its engine says)
// -->      "skChildList"   (list of any node, in a transform separator)
#include "kits/scene/SceneKit.h"

#include "foundation/Resources.h"
#include "kits/display/BitmapKit.h"
#include "kits/display/CameraKit.h"
#include "kits/display/ImageBackground.h"
#include "kits/display/OverlayKit.h"
#include "kits/runtime/BoolToSwitchEngine.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/KitHost.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SignalLightEngine.h"
#include "kits/scene/SignalLightKit.h"
#include "kits/scene/VehicleLightEngine.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

SO_KIT_SOURCE(SceneKit);

namespace {

const char kVehicleLightPrefix[] = "QEL_LIGHTID_";
const char kEnvironmentLightPrefix[] = "QEL_ENVLIGHT_";

} // namespace

bool isLightSwitchName(const SoNode* node)
{
    if (!node)
        return false;
    const char* name = node->getName().getString();
    return std::strncmp(name, kVehicleLightPrefix, std::strlen(kVehicleLightPrefix)) == 0 ||
           std::strncmp(name, kEnvironmentLightPrefix, std::strlen(kEnvironmentLightPrefix)) == 0;
}

std::string stripLightIdPrefix(const std::string& name)
{
    return name.size() > 12 ? name.substr(12) : std::string();
}

bool vehicleIdOfLightName(const std::string& lightName, int32_t& vehicleId)
{
    if (lightName.size() <= 4)
        return false;
    const std::string digits = lightName.substr(0, lightName.size() - 4);
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (end == digits.c_str() || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    vehicleId = static_cast<int32_t>(value);
    return true;
}

void SceneKit::initClass()
{
    SO_KIT_INIT_CLASS(SceneKit, SoBaseKit, "BaseKit");
}

SceneKit::SceneKit()
{
    SO_KIT_CONSTRUCTOR(SceneKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(skMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(skCameraKit, CameraKit, TRUE, skMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(skCallback, SoCallback, TRUE, skMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(skSAESwitch, SoSwitch, TRUE, skMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_LIST_ENTRY(skChildList, SoTransformSeparator, FALSE, skMainSep, "", SoNode, TRUE);
    SO_KIT_INIT_INSTANCE();

    // The coordinate turn: (x, y, z) drawn at (x, -z, y), a quarter turn about +x.
    auto* turn = new SoMatrixTransform;
    turn->matrix.setValue(SbMatrix(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1));
    auto* sw = static_cast<SoSwitch*>(getAnyPart("skSAESwitch", TRUE));
    sw->addChild(turn);
    list()->setContainerType(SoTransformSeparator::getClassTypeId());
    saeSwitchEngine_ = new BoolToSwitchEngine;
    saeSwitchEngine_->ref();
    sw->whichChild.disconnect();
    sw->whichChild.connectFrom(&saeSwitchEngine_->output);
    setSearchingChildren(TRUE);
    static_cast<SoCallback*>(getAnyPart("skCallback", TRUE))->setCallback(doNothing, this);
}

SceneKit::~SceneKit()
{
    delete timeSensor_;
    delete testingLightsSensor_;
    if (backgroundOverlay_)
        backgroundOverlay_->unref();
    saeSwitchEngine_->unref();
}

void SceneKit::doNothing(void*, SoAction*) {}

void SceneKit::sensed(void*, SoSensor*) {}

SoNodeKitListPart* SceneKit::list()
{
    return static_cast<SoNodeKitListPart*>(getAnyPart("skChildList", TRUE));
}

int SceneKit::headIndex()
{
    return backgroundOverlay_ && list()->findChild(backgroundOverlay_) == 0 ? 1 : 0;
}

int SceneKit::numChildren()
{
    return list()->getNumChildren();
}

SoNode* SceneKit::child(int index)
{
    return list()->getChild(index);
}

bool SceneKit::hasChild(SoNode* node)
{
    return node && list()->findChild(node) >= 0;
}

// --- Background ----------------------------------------------------------------------------

void SceneKit::setBackgroundImage(BitmapKit* bitmap, const char* fileName)
{
    if (backgroundOverlay_) {
        auto* contents = static_cast<SoSeparator*>(backgroundOverlay_->getPart("okContents", TRUE));
        if (bitmap && contents->findChild(bitmap) >= 0)
            return;
        contents->removeAllChildren();
    } else {
        backgroundOverlay_ = new OverlayKit;
        backgroundOverlay_->ref();
        backgroundOverlay_->setOverlayName(SbName(languageText("BitmapOverlayName").c_str()));
        list()->insertChild(backgroundOverlay_, 0);
    }
    auto* image = new ImageBackground;
    // The name as it is: never read as scene text.
    image->filename.setValue(fileName ? fileName : "");
    auto* contents = static_cast<SoSeparator*>(backgroundOverlay_->getPart("okContents", TRUE));
    contents->addChild(image);
    static_cast<SoSeparator*>(getAnyPart("skMainSep", TRUE))->renderCaching = SoSeparator::OFF;
    contents->renderCaching = SoSeparator::OFF;
}

void SceneKit::removeBackgroundImage()
{
    if (!backgroundOverlay_)
        return;
    const int index = list()->findChild(backgroundOverlay_);
    if (index >= 0)
        list()->removeChild(index);
    backgroundOverlay_->unref();
    backgroundOverlay_ = nullptr;
}

// --- The list --------------------------------------------------------------------------------

void SceneKit::insertFirstChild(SoNode* node)
{
    if (node)
        list()->insertChild(node, headIndex());
}

void SceneKit::addChild(SoNode* node)
{
    if (!node)
        return;
    list()->addChild(node);
    attachLightEngines(node);
}

void SceneKit::setMainObject(SoNode* node)
{
    if (!node)
        return;
    // Also when it is the main object already: the lamps follow the scene now shown.
    attachSignalEngines(node);
    if (node == mainObject_)
        return;
    SoNodeKitListPart* l = list();
    const int index = mainObject_ ? l->findChild(mainObject_) : -1;
    if (index >= 0)
        l->replaceChild(index, node);
    else
        l->insertChild(node, headIndex());
    mainObject_ = node;
}

void SceneKit::removeMainObject()
{
    if (!mainObject_)
        return;
    const int index = list()->findChild(mainObject_);
    if (index >= 0)
        list()->removeChild(index);
    mainObject_ = nullptr;
}

void SceneKit::removeChild(SoNode* node)
{
    const int index = node ? list()->findChild(node) : -1;
    if (index < 0)
        return;
    if (node == mainObject_)
        mainObject_ = nullptr;
    if (node == backgroundOverlay_) {
        backgroundOverlay_->unref();
        backgroundOverlay_ = nullptr;
    }
    list()->removeChild(index);
}

void SceneKit::removeChildrenByName(const SbName& name)
{
    SoNodeKitListPart* l = list();
    for (int i = l->getNumChildren() - 1; i >= 0; --i)
        if (l->getChild(i)->getName() == name)
            removeChild(l->getChild(i));
}

void SceneKit::clear()
{
    SoNodeKitListPart* l = list();
    while (l->getNumChildren() > 0)
        l->removeChild(0);
    clearAnimationData();
    mainObject_ = nullptr;
    if (backgroundOverlay_) {
        backgroundOverlay_->unref();
        backgroundOverlay_ = nullptr;
    }
}

// --- Time ----------------------------------------------------------------------------------

void SceneKit::connectToTime()
{
    SoNodeKitListPart* l = list();
    for (int i = 0; i < l->getNumChildren(); ++i) {
        SoNode* node = l->getChild(i);
        if (node->isOfType(VehicleKit::getClassTypeId()))
            static_cast<VehicleKit*>(node)->connectToTime();
        else if (node->isOfType(HumanKit::getClassTypeId()))
            static_cast<HumanKit*>(node)->connectTime();
    }
    if (!timeSensor_) {
        if (SoSFFloat* time = globalFloatField("time")) {
            timeSensor_ = new SoFieldSensor(sensed, this);
            timeSensor_->attach(time);
        }
    }
    if (!testingLightsSensor_) {
        if (SoSFInt32* testing = globalIntField("vehicleModeTestingLights")) {
            testingLightsSensor_ = new SoFieldSensor(sensed, this);
            testingLightsSensor_->attach(testing);
        }
    }
}

void SceneKit::clearAnimationData()
{
    SoNodeKitListPart* l = list();
    for (int i = 0; i < l->getNumChildren(); ++i) {
        SoNode* node = l->getChild(i);
        if (node->isOfType(VehicleKit::getClassTypeId()))
            static_cast<VehicleKit*>(node)->clearAnimation();
        else if (node->isOfType(HumanKit::getClassTypeId()))
            static_cast<HumanKit*>(node)->clearAnimation();
    }
    delete timeSensor_;
    timeSensor_ = nullptr;
    delete testingLightsSensor_;
    testingLightsSensor_ = nullptr;
}

// --- Engines ------------------------------------------------------------------------------

int32_t SceneKit::eventOfThisScene() const
{
    const KitHost& host = kitHost();
    if (const int32_t current = host.currentEventId(); current != 0 && host.eventScene(current) == this)
        return current;
    for (int i = 0; i < host.trajectoryWindowCount(); ++i)
        if (host.trajectoryWindowScene(i) == this)
            return host.trajectoryWindowEvent(i);
    return 0;
}

int32_t SceneKit::shownEvent() const
{
    const KitHost& host = kitHost();
    if ((host.openPlaybackScene() && host.openPlaybackScene() == this) || host.viewMode() == 2)
        return 0;
    return eventOfThisScene();
}

void SceneKit::attachLightEngines(SoNode* node)
{
    if (!node)
        return;
    const bool vehicleMode = kitHost().viewMode() == 2;
    const int32_t event = vehicleMode ? 0 : shownEvent();
    if (!vehicleMode && event == 0)
        return;
    for (SoNode* found : nodesOfType(node, SoSwitch::getClassTypeId())) {
        const std::string name = found->getName().getString();
        // Environment lights are no vehicle's: they keep their own switches.
        if (name.compare(0, std::strlen(kVehicleLightPrefix), kVehicleLightPrefix) != 0)
            continue;
        const std::string lightName = stripLightIdPrefix(name);
        int32_t vehicleId = 0;
        int usedIndex = -1;
        // A switch whose vehicle or light is not known gets no engine; the others still do.
        if (!vehicleIdOfLightName(lightName, vehicleId) ||
            !kitHost().findVehicleLight(vehicleId, lightName.c_str(), usedIndex))
            continue;
        auto* engine = new VehicleLightEngine;
        engine->setEnabled(vehicleMode ? 0 : 1);
        engine->setEvent(event);
        engine->setVehicleId(vehicleId);
        engine->setLightIndex(usedIndex);
        auto* sw = static_cast<SoSwitch*>(found);
        sw->whichChild.disconnect();
        sw->whichChild.connectFrom(&engine->whichChild);
    }
}

void SceneKit::attachSignalEngines(SoNode* node)
{
    if (!node)
        return;
    // The signals' cycles start as the playback or event this scene shows says.
    const KitHost& host = kitHost();
    int kind = KitHost::EventSignals;
    int32_t source = 0;
    if (host.openPlaybackScene() && host.openPlaybackScene() == this) {
        kind = KitHost::PlaybackSignals;
        source = host.openPlaybackId();
    } else {
        source = eventOfThisScene();
    }
    for (SoNode* found : nodesOfType(node, SignalLightKit::getClassTypeId())) {
        auto* engine = new SignalLightEngine;
        engine->connectInputs();
        engine->setEnabled(1);
        engine->setSignalName(found->getName());
        engine->setTimeSource(kind, source);
        static_cast<SignalLightKit*>(found)->connectStateEngine(engine);
    }
}
