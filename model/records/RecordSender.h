#pragma once
// Where record writers send the messages a calculation method receives. The process link
// implements it; tests use a recording sender. send() answers false when the message could not
// be sent, and a writer then stops sending.
#include "model/records/MessageType.h"

#include <cstdint>

class RecordSender {
public:
    virtual ~RecordSender() = default;
    virtual bool send(int32_t messageType, const void* bytes, int32_t size) = 0;
    bool send(MessageType type, const void* bytes, int32_t size)
    {
        return send(static_cast<int32_t>(type), bytes, size);
    }
};
