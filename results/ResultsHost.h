#pragma once
// What the result-window list and its nodes ask of the main view, as one interface that the
// application implements and installs (the view owns the open windows, their titles and the
// screen). Every operation has a neutral default (no window open, every point on a screen), so
// the list reads and writes case files before any view exists. Tests install a fake.
#include "results/ResultWindowKinds.h"

#include <cstdint>
#include <string>
#include <vector>

class CameraKit;
class VehicleNode;

// The titles of the open result windows: a window's title joins when the window opens and
// leaves when it closes; the new-window dialog refuses a title that is already here.
class ResultWindowTitles {
public:
    void add(const std::string& title) { titles_.push_back(title); }
    bool contains(const std::string& title) const;
    // Removes the first entry equal to the title; false when none is.
    bool remove(const std::string& title);
    // Replaces the first entry equal to before (appends after when none is).
    void replace(const std::string& before, const std::string& after);
    void clear() { titles_.clear(); }
    const std::vector<std::string>& all() const { return titles_; }

private:
    std::vector<std::string> titles_;
};

class ResultsHost {
public:
    virtual ~ResultsHost() = default;

    // The node ids of the open windows of one list, in the order the windows opened.
    virtual std::vector<int32_t> openWindowIds(ResultList /*list*/) const { return {}; }
    // The titles of the open windows (none without a view).
    virtual ResultWindowTitles* windowTitles() { return nullptr; }
    // Whether the point of the desktop lies on one of the screens.
    virtual bool isOnScreen(int /*x*/, int /*y*/) const { return true; }
    // Whether the main view offers the damage studio.
    virtual bool damageStudioAvailable() const { return false; }
    // The main view's camera kit (a trajectory window's viewer works with it).
    virtual CameraKit* mainViewCameraKit() const { return nullptr; }
    // The render options of the settings to the render area of every open window of the list
    // that shows the node (transparency, anti-aliasing, still draw style), then a redraw.
    virtual void applyRenderAreaOptions(ResultList /*list*/, int32_t /*nodeId*/) {}
    // The offsets (x, y, z, vehicle axes) of the vehicle's total-mass centre of gravity from its
    // sprung-mass one; false (offsets 0) when they cannot be had. The program's arithmetic
    // (model/CgBasis); tests give offsets of their own.
    virtual bool cgBasisOffsets(const VehicleNode& vehicle, float gravity, float offsets[3]) const;
    // Turns a vehicle-fixed vector into earth axes by roll, pitch and yaw (radians).
    virtual void bodyToEarth(float v[3], float roll, float pitch, float yaw) const;
};

ResultsHost& resultsHost();
// Installs the host (not owned); null restores the defaults. Returns the previous one.
ResultsHost* setResultsHost(ResultsHost* host);
