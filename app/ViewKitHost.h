#pragma once
// The main view's side of what the kits ask of the layers above them: the view's mode, the
// ground of the open case's environment, the attitude fit of a vehicle over its wheels, and the
// error console for errors that must not interrupt the user. Installed while the view lives.
#include "kits/runtime/KitHost.h"

#include <functional>
#include <string>
#include <vector>

class CVELDRADoc;

class ViewKitHost : public KitHost {
public:
    ViewKitHost(std::function<int()> mode, CVELDRADoc* document) : mode_(std::move(mode)), document_(document) {}
    ~ViewKitHost() override;

    // Makes this the kits' host (and the previous one again when destroyed).
    void install();

    int viewMode() const override { return mode_ ? mode_() : 0; }
    void errorConsole(const std::string& text) override;
    float groundHeightAt(float x, float y) const override;
    int environmentTerrainMode() const override;
    int fitVehicleAttitude(bool isTrailer, const float* hitch, const float* connection, int axles, const float* ground,
                           const float* radius, const float* x, const float* y, const float* z, float& height,
                           float& roll, float& pitch) const override;

    // What reached the error console (the console window comes with the option dialogs).
    const std::vector<std::string>& consoleTexts() const { return console_; }
    std::function<void(const std::string&)> showErrorConsole;

private:
    std::function<int()> mode_;
    CVELDRADoc* document_;
    std::vector<std::string> console_;
    bool installed_ = false;
};
