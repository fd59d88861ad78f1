#pragma once
// What the process link needs of the event being calculated. The event list implements it;
// the link only streams, verifies and stores through it.
#include <cstdint>
#include <string>
#include <vector>

class PhysicsProcess;

class PhysicsEvent {
public:
    virtual ~PhysicsEvent() = default;

    // The event's id and the name of its calculation method (a program of the methods folder).
    virtual int32_t eventId() const = 0;
    virtual std::string methodName() const = 0;

    // Sending, on the main thread; each gives false on the first failed send.
    // The event's own records (after the CALC opcode).
    virtual bool sendEventRecords(PhysicsProcess& process) = 0;
    // The vehicle ids of the event's information, in list order.
    virtual std::vector<int32_t> vehicleIds() const = 0;
    // The VEHICLE opcode and the event's copy of that vehicle, then CALCVEH and its calculation
    // data; a vehicle or calculation node that cannot be found is skipped (true).
    virtual bool sendVehicle(PhysicsProcess& process, int32_t vehicleId) = 0;
    virtual std::vector<int32_t> humanIds() const = 0;
    // The HUMAN opcode and the human, then CALCHUM and its calculation data; skipped likewise.
    virtual bool sendHuman(PhysicsProcess& process, int32_t humanId) = 0;
    // The environment's records (after the ENVIRON opcode) and the case settings (after CASE).
    virtual bool sendEnvironment(PhysicsProcess& process) = 0;
    virtual bool sendCalcSettings(PhysicsProcess& process) = 0;

    // After an accepted verification: true when no vehicle body mesh had to be created.
    virtual bool prepareBodyMeshes() = 0;
    // True when a throttle or brake table mode had to be changed (a second pass is needed).
    virtual bool clearTableModes() = 0;
    // A run starts: the event drops its results.
    virtual void clearEventData() = 0;
    // Main thread, while a run delivers steps: the new steps go to the event's kits
    // (updateToCurrentStep), and the event marks itself calculated and takes the results that
    // arrived (refreshAfterStep).
    virtual void updateToCurrentStep() {}
    virtual void refreshAfterStep() {}
    // Main thread, when the run has ended (finished or stopped): the event takes the results
    // that arrived after the last output step (key results, for one).
    virtual void takeResults() {}
    // Main thread: the method ended before it finished the run (it died or closed the channel).
    virtual void runBrokeOff() {}
    // The time of the newest output step.
    virtual float newestOutputTime() const { return 0.0f; }

    // A received data message (header, set-ups, output steps, report sections, result records),
    // stored on the receive thread. Called under the process lock except for the collision
    // impulse (type 110).
    virtual void storeMessage(int32_t type, const char* payload, int32_t length) = 0;

    // For a located error: the name of the vehicle at that slot of the event's vehicle
    // calculation list and the number of tires at the wheel of that axle (0-2) and side (0-1;
    // other values: the axle's or side's wheel count is not asked). False when the slot is empty.
    virtual bool vehiclePlace(int slot, int axle, int side, std::string& vehicleName, int& tiresAtWheel) const = 0;
};
