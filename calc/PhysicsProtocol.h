#pragma once
// What the program and a calculation-method process say to each other over the channel:
// message types, control opcodes, the chunk framing and the names passed to the method.
// Header-only, so the stand-in methods use the same definitions without linking the program.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// The int32 type word at the start of every message.
enum class MessageType : int32_t {
    OPCODE = 1,
    CALC_HEADER = 2,
    VEH_OUTPUTTRACK_SETUP = 3,
    VEH_MESH_SETUP = 4,
    VEH_CONTACTS_SETUP = 5,
    VEH_RECON_RESULTS_SETUP = 6,
    VEH_LIGHTS_SETUP = 7,
    HUM_OUTPUTTRACK_SETUP = 8,
    HUM_CONTACTS_SETUP = 9,
    VERIFY_SUCCESS = 10,
    VERIFY_ERROR = 11,
    HUMAN_INFO = 12,
    VEHICLE_INFO = 13,
    VEHICLE_VERTS = 14,
    VEHICLE_FACES = 15,
    VEHICLE_NUM_VERTS = 16,
    VEHICLE_NUM_FACES = 17,
    VEHICLE_BIND_TO = 18,
    VEHICLE_CHANGE_CG = 20,
    VEHICLE_INITIAL_TOTAL_CG = 21,
    VEHICLE_CG_TO_FRONT = 22,
    VEHICLE_CG_TO_REAR = 23,
    VEHICLE_CG_TO_RIGHT = 24,
    VEHICLE_CG_TO_LEFT = 25,
    VEHICLE_CG_TO_TOP = 26,
    VEHICLE_CG_TO_BOTTOM = 27,
    VEHICLE_CDC_ZONE = 28,
    VEHICLE_CDC_EXTENT = 29,
    VEHICLE_CRUSH_STIFF = 30,
    VEHICLE_INERTIA = 31,
    VEHICLE_TORSION = 32,
    VEHICLE_CONTACT_SURF = 33,
    VEHICLE_BELTS = 34,
    VEHICLE_BAGS = 35,
    VEHICLE_CONNECTS = 36,
    VEHICLE_DRAG = 37,
    VEHICLE_DRIVETRAIN = 38,
    VEHICLE_WHEEL_INFO = 39,
    VEHICLE_BRAKES = 40,
    VEHICLE_STEERING = 41,
    VEHICLE_STEADY_STATE = 42,
    VEHICLE_LIGHTS = 43,
    VEHICLE_SINGLE_LIGHT = 44,
    CALC_VERIFY_POSITIONS = 45,
    CALC_ID = 46,
    CALC_INFO = 47,
    CALC_CONTACTS_NUM = 48,
    CALC_CONTACTS = 49,
    CALCVEH_ID = 50,
    CALCVEH_POS_VEL = 51,
    CALCVEH_DAMAGE_DATA = 52,
    CALCVEH_PAYLOAD = 53,
    CALCVEH_DRIVER = 54,
    CALCVEH_COLLISION_PULSE = 55,
    CALCVEH_BLOW_OUT = 56,
    CALCVEH_TIRE_TERRAIN = 57,
    CALCVEH_WHEEL_DAMAGE = 58,
    CALCVEH_BRAKES = 59,
    CALCVEH_ACCEL = 60,
    CALCVEH_BELTS = 61,
    CALCVEH_BAGS = 62,
    CALCVEH_MESH = 63,
    CALCVEH_ADV_MESH_OPTIONS = 64,
    CALCVEH_COLPULSE_POS = 65,
    CALCVEH_COLPULSE_VEL = 66,
    CALCVEH_COLPULSE_ACC = 67,
    CALCVEH_COLPULSE_IMP = 68,
    CALCVEH_LIGHTS = 69,
    CALCVEH_DYN_THROTTLE_WOT_TABLE = 70,
    CALCVEH_DYN_THROTTLE_TRACTIVE_TABLE = 71,
    CALCVEH_DYN_THROTTLE_FRICTION_TABLE = 72,
    CALCVEH_DYN_BRAKES_PEDAL_TABLE = 73,
    CALCVEH_DYN_BRAKES_WHEEL_TABLE = 74,
    CALCVEH_DYN_BRAKES_FRICTION_TABLE = 75,
    CALCVEH_DYN_STEER_STEER_TABLE = 76,
    CALCVEH_DYN_STEER_TIRES_TABLE = 77,
    CALCVEH_DYN_STEER_PATH_TABLE = 78,
    CALCHUM_DATA = 79,
    ENVIRON_PHYS_DATA = 80,
    ENVIRON_POLYS = 81,
    ENVIRON_VERTS = 82,
    ENVIRON_FACES = 83,
    ENVIRON_NUM_VERTS = 84,
    ENVIRON_NUM_FACES = 85,
    ENVIRON_BIND_TO = 86,
    CASE_DIAGNOSTIC_LEVEL = 87,
    VEH_OUTPUTTRACK = 88,
    HUM_OUTPUTTRACK = 89,
    RPT_ACCIDENT_HISTORY = 90,
    RPT_DAMAGE_DATA = 91,
    RPT_DRIVER_DATA = 92,
    RPT_ENVIRON_DATA = 93,
    RPT_EVENT_DATA = 94,
    RPT_HUMAN_DATA = 95,
    RPT_INJURY_DATA = 96,
    RPT_MESSAGES = 97,
    RPT_PROGRAM_DATA = 98,
    RPT_REFERENCES = 99,
    RPT_RESULTS = 100,
    RPT_VEHICLE_DATA = 101,
    RPT_DAMAGE_PROFILE_DATA = 102,
    RPT_MOMENTUM_DIAGRAM_DAMAGE = 103,
    RPT_MOMENTUM_DIAGRAM_SCENE = 104,
    RPT_SITE_DRAWING = 105,
    RPT_RECON_KEY_RESULTS_DATA = 106,
    AUTO_CONNECT_STRUCT = 107,
    RPT_COLLISION_VEH = 108,
    RPT_COLLISION_NUM_PULSES = 109,
    RPT_COLLISION_IMPULSE = 110,
    ERROR_MSG = 111,
};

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
constexpr const char* kChannelBaseName = "QELComm";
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
constexpr const char* kControlBaseName = "QELPhySharedObject";
constexpr int32_t kControlBlockSize = 16;
constexpr int32_t kRequestWordOffset = 8;
constexpr int32_t kRequestNone = 0;
constexpr int32_t kRequestPause = 104;
constexpr int32_t kRequestStop = 150;

// Environment variables through which the program tells a method the per-run names.
constexpr const char* kChannelNameVariable = "VELDRA_CHANNEL";
constexpr const char* kControlNameVariable = "VELDRA_CONTROL";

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

}  // namespace physics_protocol
