#pragma once
// The record writers of the object model send through a RecordSender; this one hands each
// message to the process link, so a record series goes to the running calculation method.
#include "model/records/RecordSender.h"

class PhysicsProcess;

class ProcessRecordSender : public RecordSender {
public:
    explicit ProcessRecordSender(PhysicsProcess& process) : process_(process) {}
    bool send(int32_t messageType, const void* bytes, int32_t size) override;

private:
    PhysicsProcess& process_;
};
