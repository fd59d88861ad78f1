/*
 * Passes type, bytes and size on unchanged and returns the link's result.
 */
#include "calc/ProcessRecordSender.h"

#include "calc/PhysicsProcess.h"

bool ProcessRecordSender::send(int32_t messageType, const void* bytes, int32_t size)
{
    return process_.Send(messageType, bytes, size);
}
