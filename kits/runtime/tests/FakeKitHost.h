#pragma once
// A kit host for tests: answers what the test sets and records what the kits tell it.
// Installed for its lifetime.
#include "kits/runtime/KitHost.h"

#include <cstdio>
#include <string>
#include <vector>

class FakeKitHost : public KitHost {
public:
    FakeKitHost() { setKitHost(this); }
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

    bool activeViewSize(int& width, int& height) const override
    {
        width = viewWidth;
        height = viewHeight;
        return viewWidth > 0;
    }

    void setStatusText(const std::string& text) override { statusTexts.push_back(text); }
    int environmentTerrainMode() const override { return terrainMode; }

    int mode = 0;
    int terrainMode = 0;
    std::vector<std::string> statusTexts;
    // The active view's client size; 0: no active view.
    int viewWidth = 0;
    int viewHeight = 0;
    std::vector<std::string> diagnostics;
    // Position and velocity window calls in order, angles with three decimals.
    std::vector<std::string> calls;

    static std::string number(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
        return text;
    }

private:
    void angleCall(const char* what, float angle, bool unwrap)
    {
        calls.push_back(std::string(what) + " " + number(angle) + (unwrap ? " unwrap" : ""));
    }
};
