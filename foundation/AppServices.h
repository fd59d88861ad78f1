#pragma once
// What the core asks of the application shell: the case's gravity and the status bar.
// The application installs its own implementation; without one, the defaults below answer
// as a program with no open case and no main window does.
#include <string>

class AppServices {
public:
    virtual ~AppServices() = default;
    // The gravitational constant of the open case's environment (in/sec^2); 1.0 without a case.
    virtual float getGravity() const { return 1.0f; }
    // Text of status-bar pane 0; nothing without a main window.
    virtual void setStatusText(const std::string& /*text*/) {}
    // True when the application has a main window.
    virtual bool hasMainWindow() const { return false; }
};

AppServices& appServices();
// Installs the services (not owned); null restores the defaults. Returns the previous one.
AppServices* setAppServices(AppServices* services);

// Shows the language text of the key formatted with index + 1 and count in the status bar,
// when the application has a main window.
void showLoadProgressText(const std::string& key, int index, int count);

// The default gravitational constant of a case, in/sec^2.
constexpr float kDefaultGravity = 386.4f;

// Services that answer a fixed gravitational constant while they live (programs and tests
// without a case), then give the previous services back.
class ScopedGravity : public AppServices {
public:
    explicit ScopedGravity(float gravity = kDefaultGravity) : gravity_(gravity), previous_(setAppServices(this)) {}
    ~ScopedGravity() override { setAppServices(previous_); }
    ScopedGravity(const ScopedGravity&) = delete;
    ScopedGravity& operator=(const ScopedGravity&) = delete;
    float getGravity() const override { return gravity_; }

private:
    float gravity_;
    AppServices* previous_;
};
