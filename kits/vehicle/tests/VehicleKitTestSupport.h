#pragma once
// What the vehicle kit tests share: the scene graph with every kit class of the program, the
// global fields the kits connect to, scene text round trips and a host with one event.
#include "kits/runtime/KitHost.h"
#include "kits/runtime/tests/SceneText.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "model/VehicleBodyShape.h"

#include <Inventor/SbVec3f.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vehicletest {

inline SoSFInt32* globalSwitch(const char* name)
{
    return static_cast<SoSFInt32*>(SoDB::getGlobalField(name));
}

inline SoSFFloat* globalTime()
{
    return static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
}

class VehicleKitEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
        initKitClasses();
        createGlobalFields();
    }
    void TearDown() override
    {
        if (SoDB::isInitialized())
            SoDB::finish();
    }
};

inline const bool environmentAdded = [] {
    ::testing::AddGlobalTestEnvironment(new VehicleKitEnvironment);
    return true;
}();

// One reference to a node for the lifetime of the object (copies take their own).
template <class T>
class Ref {
public:
    explicit Ref(T* node) : node_(node) { node_->ref(); }
    Ref(const Ref& other) : node_(other.node_) { node_->ref(); }
    Ref& operator=(const Ref& other)
    {
        other.node_->ref();
        node_->unref();
        node_ = other.node_;
        return *this;
    }
    ~Ref() { node_->unref(); }
    T* operator->() const { return node_; }
    T* get() const { return node_; }

private:
    T* node_;
};

// Runs the sensor queues as the event loop would.
inline void processSensors()
{
    SoDB::getSensorManager()->processTimerQueue();
    SoDB::getSensorManager()->processDelayQueue(FALSE);
}

// A case with one event: its objects, their kinds and the humans' seats and event kits.
class FakeHost : public KitHost {
public:
    int32_t eventId = 0x3000001;
    std::vector<int32_t> objects;
    std::map<int32_t, int> kinds;      // 0 human, 1 vehicle
    std::map<int32_t, int> seats;      // human id -> location
    std::map<int32_t, SoNode*> kits;  // human id -> event kit at position 0
    std::map<std::pair<float, float>, float> ground;  // exact (x, y) -> height; else groundLevel
    float groundSlope[2] = {0, 0};
    float groundLevel = 0;
    std::vector<std::pair<int, float>> rotations;
    std::vector<std::string> errors;

    int eventObjectCount(int32_t id) const override { return id == eventId ? static_cast<int>(objects.size()) : -1; }
    int32_t eventObjectId(int32_t id, int index) const override
    {
        return id == eventId && index >= 0 && index < static_cast<int>(objects.size()) ? objects[index] : 0;
    }
    int objectType(int32_t id) const override
    {
        auto it = kinds.find(id);
        return it == kinds.end() ? 2 : it->second;
    }
    int humanLocation(int32_t id) const override
    {
        auto it = seats.find(id);
        return it == seats.end() ? -1 : it->second;
    }
    SoNode* eventHumanKit(int32_t event, int32_t human, int position) const override
    {
        if (event != eventId || position != 0)
            return nullptr;
        auto it = kits.find(human);
        return it == kits.end() ? nullptr : it->second;
    }
    float groundHeightAt(float x, float y) const override
    {
        return groundLevel + groundSlope[0] * x + groundSlope[1] * y;
    }
    // The object model's attitude fit, as the application hands it over; the last fit is kept.
    int fitVehicleAttitude(bool isTrailer, const float* hitch, const float* connection, int axles, const float* g,
                           const float* r, const float* x, const float* y, const float* z, float& height, float& roll,
                           float& pitch) const override
    {
        fits++;
        lastFit = computeVehicleAttitude(isTrailer ? 1 : 0, hitch[2], connection, axles, g, r, x, y, z, height, roll,
                                         pitch);
        fitted[0] = height;
        fitted[1] = roll;
        fitted[2] = pitch;
        return lastFit;
    }
    mutable int fits = 0;
    mutable int lastFit = 0;
    mutable float fitted[3] = {};
    std::vector<SbVec3f> translations;
    void notifyPosVelTranslation(float x, float y, float z) override { translations.emplace_back(x, y, z); }
    void notifyPosVelRoll(float angle, bool) override { rotations.emplace_back(0, angle); }
    void notifyPosVelPitch(float angle, bool) override { rotations.emplace_back(1, angle); }
    void notifyPosVelYaw(float angle, bool) override { rotations.emplace_back(2, angle); }
    void errorConsole(const std::string& text) override { errors.push_back(text); }
};

// Installs a host for the lifetime of the object.
class ScopedHost {
public:
    explicit ScopedHost(KitHost* host) { setKitHost(host); }
    ~ScopedHost() { setKitHost(nullptr); }
};

}  // namespace vehicletest
