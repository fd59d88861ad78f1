#pragma once
// What the process link shows to the user. The application implements it by posting to the
// GUI thread; the receive thread calls only the post... functions and never waits on them.
#include <cstdint>
#include <string>

class PhysicsLinkUi {
public:
    virtual ~PhysicsLinkUi() = default;

    // From the receive thread: a message box with an OK button, shown later on the GUI thread.
    virtual void postMessage(const std::string& text) = 0;
    // From the receive thread: refresh the damage-studio windows of that event.
    virtual void postDamageStudioRefresh(int32_t eventId) = 0;
    // From any thread: a link signal was set or the receive thread ended; a waiting loop on the
    // GUI thread should look at the signals again.
    virtual void postSignalsChanged() {}
    // From the receive thread: results of that event that windows show have arrived; the GUI
    // thread applies them (CalcNode::applyReceivedResults).
    virtual void postResultsReceived(int32_t /*eventId*/) {}

    // Main thread: the main frame's busy animation.
    virtual void startBusyAnimation() {}
    virtual void stopBusyAnimation() {}
};

// Used while the application has installed none: messages go to the standard error stream.
class PlainPhysicsLinkUi : public PhysicsLinkUi {
public:
    void postMessage(const std::string& text) override;
    void postDamageStudioRefresh(int32_t) override {}
};
