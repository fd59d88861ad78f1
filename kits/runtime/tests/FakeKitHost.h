/*
 * Replaces the application behind kitHost() while a test runs. The test sets public fields, the
 * code under test reaches them through the KitHost queries, and notifications are stored as values
 * or text for the test to compare. Scene and camera pointers are handed out as stored, without
 * taking a reference, so the test keeps those objects alive. Operations not overridden here keep
 * KitHost's neutral defaults.
 */
#pragma once
// A kit host for tests: answers what the test sets and records what the kits tell it.
// Installed for its lifetime.
#include "kits/runtime/KitHost.h"

#include <strings.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class FakeKitHost : public KitHost {
public:
    FakeKitHost() { setKitHost(this); }
    // Puts the idle host back rather than the one installed before, so the lifetimes of two fakes
    // should not overlap.
    ~FakeKitHost() override { setKitHost(nullptr); }

    void diagnostic(const std::string& text) override { diagnostics.push_back(text); }
    int viewMode() const override { return mode; }

    void notifyPosVelTranslation(float x, float y, float z) override
    {
        calls.push_back("translation " + number(x) + " " + number(y) + " " + number(z));
    }
    void notifyPosVelRoll(float angle, bool unwrap) override { angleCall("roll", angle, unwrap); }
    void notifyPosVelPitch(float angle, bool unwrap) override { angleCall("pitch", angle, unwrap); }
    void notifyPosVelYaw(float angle, bool unwrap) override { angleCall("yaw", angle, unwrap); }
    void notifyPosVelSideslip(float angle, bool unwrap) override { angleCall("sideslip", angle, unwrap); }
    void notifyPosVelDragFinished() override { calls.push_back("drag finished"); }

    bool hasActiveView() const override { return activeView; }
    // Setting planeViewer alone has no effect: activeView must be true as well, as a plane viewer
    // cannot be shown without a view.
    bool usesPlaneViewer() const override { return activeView && planeViewer; }
    CameraSetup* currentCameraSetup() const override { return cameraSetup; }
    bool keyResultsShown() const override { return keyResults; }
    void cameraEdited() override { ++cameraEdits; }

    bool activeView = false;
    bool planeViewer = false;
    CameraSetup* cameraSetup = nullptr;
    bool keyResults = false;
    int cameraEdits = 0;

    bool activeViewSize(int& width, int& height) const override
    {
        width = viewWidth;
        height = viewHeight;
        // The width alone decides whether there is a view, independently of activeView. Both
        // outputs are written even when the answer is false.
        return viewWidth > 0;
    }

    void setStatusText(const std::string& text) override { statusTexts.push_back(text); }
    int environmentTerrainMode() const override { return terrainMode; }
    int32_t currentEventId() const override { return currentEvent; }
    const SoNode* eventScene(int32_t eventId) const override
    {
        auto found = eventScenes.find(eventId);
        return found == eventScenes.end() ? nullptr : found->second;
    }
    int trajectoryWindowCount() const override { return static_cast<int>(trajectoryWindows.size()); }
    // The index is not checked: it must lie between 0 and trajectoryWindowCount() - 1, here and in
    // trajectoryWindowScene.
    int32_t trajectoryWindowEvent(int i) const override { return trajectoryWindows[static_cast<size_t>(i)].first; }
    const SoNode* trajectoryWindowScene(int i) const override { return trajectoryWindows[static_cast<size_t>(i)].second; }
    int32_t openPlaybackId() const override { return playbackId; }
    const SoNode* openPlaybackScene() const override { return playbackScene; }
    float eventPlaybackStartTime(int32_t eventId) const override
    {
        auto found = playbackStarts.find(eventId);
        return found == playbackStarts.end() ? 0.0f : found->second;
    }
    // Light values per (event, vehicle): every step holds the same values, steps from stepFrom on.
    int vehicleLightValues(int32_t eventId, int32_t vehicleId, float t, const float*& values, int& count) const override
    {
        // Counted before the lookup, so queries that find nothing are included.
        ++lightQueries;
        lastLightTime = t;
        values = nullptr;
        count = 0;
        auto found = lightValues.find({eventId, vehicleId});
        // A missing pair means the event has no data for the vehicle, while a pair with an empty
        // list means data without light values. A test picks the result by which of the two it
        // sets up.
        if (found == lightValues.end())
            return NoVehicleData;
        if (found->second.empty())
            return NoLightValues;
        // The pointer leads into the map's own vector and holds until the test changes or removes
        // that entry. The count is in floats, not lights: two lights of five floats give 10.
        values = found->second.data();
        count = static_cast<int>(found->second.size());
        return LightValuesFound;
    }
    bool signalStartTime(int kind, int32_t id, float& start) const override
    {
        auto found = signalStarts.find({kind, id});
        if (found == signalStarts.end())
            return false;
        start = found->second;
        return true;
    }
    int signalStateAt(const char* lightName, float t) const override
    {
        // Recorded as the name, a space and the time with three decimals, for example "left
        // 2.500". A null name is recorded as empty text, since std::string cannot be built from
        // null.
        lastSignalQuery = std::string(lightName ? lightName : "") + " " + number(t);
        return signalState;
    }
    bool findVehicleLight(int32_t vehicleId, const char* lightName, int& usedIndex) const override
    {
        auto found = vehicleLights.find(vehicleId);
        usedIndex = -1;
        if (found == vehicleLights.end())
            return false;
        // Counts the lights in use ahead of the one compared. With A in use, B not in use and C in
        // use, looking up C gives 1, and looking up B returns true with usedIndex -1.
        int used = 0;
        for (const auto& [name, inUse] : found->second) {
            if (strcasecmp(name.c_str(), lightName) == 0) {
                usedIndex = inUse ? used : -1;
                return true;
            }
            if (inUse)
                ++used;
        }
        return false;
    }

    int32_t currentEvent = 0;
    std::map<int32_t, const SoNode*> eventScenes;
    std::vector<std::pair<int32_t, const SoNode*>> trajectoryWindows;
    int32_t playbackId = 0;
    const SoNode* playbackScene = nullptr;
    std::map<int32_t, float> playbackStarts;
    std::map<std::pair<int32_t, int32_t>, std::vector<float>> lightValues;
    std::map<std::pair<int, int32_t>, float> signalStarts;
    int signalState = 0;
    // Vehicle id -> its lights in list order: name and whether it is in use.
    std::map<int32_t, std::vector<std::pair<std::string, bool>>> vehicleLights;
    // Mutable because the queries that record into these three are const in KitHost.
    mutable int lightQueries = 0;
    mutable float lastLightTime = 0;
    mutable std::string lastSignalQuery;

    int mode = 0;
    int terrainMode = 0;
    std::vector<std::string> statusTexts;
    // The active view's client size; 0: no active view.
    int viewWidth = 0;
    int viewHeight = 0;
    std::vector<std::string> diagnostics;
    // Position and velocity window calls in order, angles with three decimals.
    std::vector<std::string> calls;

    // Fixed decimals let tests compare whole strings: 1.5 becomes "1.500". A tiny negative value
    // keeps its sign, so -0.0001 becomes "-0.000".
    static std::string number(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
        return text;
    }

private:
    // Gives the four angle notifications one text form: a yaw of 0.5 is stored as "yaw 0.500
    // unwrap" with the flag set and as "yaw 0.500" without it. The angle is recorded as received;
    // no whole turns are added or removed here.
    void angleCall(const char* what, float angle, bool unwrap)
    {
        calls.push_back(std::string(what) + " " + number(angle) + (unwrap ? " unwrap" : ""));
    }
};
