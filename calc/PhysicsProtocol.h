#pragma once
// What the program and a calculation-method process say to each other over the channel:
// message types, control opcodes, the chunk framing and the names passed to the method.
// Header-only, so the stand-in methods use the same definitions without linking the program.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/records/MessageType.h"


// The control opcodes carried by an OPCODE message.
enum class PhysicsOpcode : int32_t {
    BEGIN_DATA = 1,
    RUN = 2,
    STEP = 3,
    PAUSED = 5,
    HUMAN = 20,
    VEHICLE = 21,
    ENVIRON = 22,
    CALC = 23,
    CALCHUM = 24,
    CALCVEH = 25,
    CASE = 26,
    END_DATA = 100,
    OUTPUT_STEP = 101,
    FINISHED = 102,
    STOP = 150,
};

namespace physics_protocol {

// The channel between the program and a method.
constexpr int32_t kChannelSize = 32769;
// Every transfer is one zero-padded chunk of this size.
constexpr int32_t kChunkSize = 32768;
// A message's first chunk: int32 type, int32 total length (payload + 8), then payload bytes.
constexpr int32_t kHeaderSize = 8;
constexpr int32_t kFirstChunkPayload = kChunkSize - kHeaderSize;
// A payload this long or longer has no positive int32 total length and is never sent.
constexpr int64_t kUnsendablePayload = 0x7ffffff8;
// The largest total length accepted from the peer: larger messages close the connection.
constexpr int32_t kMaxReceivedLength = 64 * 1024 * 1024;

// The control block the program shares with a running method: 16 bytes, the request word
// at offset 8 (0 none, 104 pause, 150 stop).
constexpr const char* kControlLabel = "QELPhySharedObject";
constexpr int32_t kControlBlockSize = 16;
constexpr int32_t kRequestWordOffset = 8;
constexpr int32_t kRequestNone = 0;
constexpr int32_t kRequestPause = 104;
constexpr int32_t kRequestStop = 150;

// The program hands a method the memory of the channel and of the control block as inherited
// descriptors, and names their numbers in these environment variables.
constexpr const char* kChannelDescriptorVariable = "VELDRA_CHANNEL_FD";
constexpr const char* kControlDescriptorVariable = "VELDRA_CONTROL_FD";

// Chunks a message of that payload length takes (at least one).
constexpr int64_t chunkCount(int64_t payloadLength)
{
    return payloadLength <= kFirstChunkPayload
               ? 1
               : 1 + (payloadLength - kFirstChunkPayload + kChunkSize - 1) / kChunkSize;
}

inline int32_t readInt32(const void* at)
{
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

inline void writeInt32(void* at, int32_t v)
{
    std::memcpy(at, &v, 4);
}

// Cuts a message into its chunks and hands each (kChunkSize bytes) to write, in order; stops at
// the first chunk that write refuses. False when the payload is too long or a write failed.
template <typename WriteChunk>
bool sendFramed(int32_t type, const void* data, int64_t length, WriteChunk&& write)
{
    if (length < 0 || length >= kUnsendablePayload)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> chunk(kChunkSize, 0);
    writeInt32(chunk.data(), type);
    writeInt32(chunk.data() + 4, int32_t(length + kHeaderSize));
    int64_t first = length < kFirstChunkPayload ? length : kFirstChunkPayload;
    if (first > 0)
        std::memcpy(chunk.data() + kHeaderSize, bytes, size_t(first));
    if (!write(chunk.data()))
        return false;
    for (int64_t done = first; done < length;) {
        int64_t part = length - done < kChunkSize ? length - done : kChunkSize;
        std::fill(chunk.begin(), chunk.end(), 0);
        std::memcpy(chunk.data(), bytes + done, size_t(part));
        if (!write(chunk.data()))
            return false;
        done += part;
    }
    return true;
}

// The same chunks as sendFramed, handed over as parts: each chunk is (head, headLength, data,
// dataLength), its remaining bytes up to kChunkSize being zeros that the channel need not copy.
// The first chunk's head is the 8-byte message header; continuation chunks have none.
template <typename WriteParts>
bool sendFramedParts(int32_t type, const void* data, int64_t length, WriteParts&& write)
{
    if (length < 0 || length >= kUnsendablePayload)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    unsigned char header[kHeaderSize];
    writeInt32(header, type);
    writeInt32(header + 4, int32_t(length + kHeaderSize));
    int64_t first = length < kFirstChunkPayload ? length : kFirstChunkPayload;
    if (!write(header, kHeaderSize, bytes, int32_t(first)))
        return false;
    for (int64_t done = first; done < length;) {
        int64_t part = length - done < kChunkSize ? length - done : kChunkSize;
        if (!write(nullptr, 0, bytes + done, int32_t(part)))
            return false;
        done += part;
    }
    return true;
}

}  // namespace physics_protocol
