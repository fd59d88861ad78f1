#pragma once
// The camera set: up to ten named viewpoints and one free camera, with the current choice.
// The environment owns one, every event its own copy; result windows keep further copies.
#include <cstddef>
#include <cstdint>

class CBinFile;

// One viewpoint (208 bytes in memory; 200 bytes stored, the kit mode is never stored).
struct CameraEntry {
    char name[121];
    char pad0[3];
    float position[3];
    float orientation[3];
    float nearDistance;
    float farDistance;
    float focalLength;   // millimetres for an image 24 mm high
    float heightAngle;   // radians
    int32_t selectedView;  // older files put the selected view number here
    int32_t viewValue;
    char text[31];
    char pad1;
    int32_t kitMode;     // camera kit mode; not stored

    CameraEntry();
    // Leaves every byte to the maker, which writes the whole entry next (a camera set copies its
    // defaults over its entries).
    struct Unset {};
    explicit CameraEntry(Unset) {}
    CameraEntry(const CameraEntry& other) { *this = other; }
    CameraEntry& operator=(const CameraEntry& other);

    // The default values of a camera: position (0, 24, -1200), 24/24000 clipping, 50 mm, pi/4.
    void setDefaults(const char* entryName);
};

static_assert(sizeof(CameraEntry) == 208, "camera entry image");
static_assert(offsetof(CameraEntry, position) == 124, "camera entry image");
static_assert(offsetof(CameraEntry, orientation) == 136, "camera entry image");
static_assert(offsetof(CameraEntry, nearDistance) == 148, "camera entry image");
static_assert(offsetof(CameraEntry, heightAngle) == 160, "camera entry image");
static_assert(offsetof(CameraEntry, selectedView) == 164, "camera entry image");
static_assert(offsetof(CameraEntry, viewValue) == 168, "camera entry image");
static_assert(offsetof(CameraEntry, text) == 172, "camera entry image");
static_assert(offsetof(CameraEntry, kitMode) == 204, "camera entry image");

constexpr int kCameraSlots = 10;
// Bytes of one camera as stored (everything but the kit mode).
constexpr int kStoredCameraEntrySize = 200;

class CameraSetup {
public:
    CameraSetup();
    // A set for a reader: its entries are left unset until readRawUnfilled or fillDefaultEntries
    // fills them (the counts are a new set's). A window read from a case makes one, and the read
    // writes every entry anyway.
    struct Unfilled {};
    explicit CameraSetup(Unfilled);
    CameraSetup(const CameraSetup& other);
    CameraSetup& operator=(const CameraSetup& other);

    int32_t count() const { return count_; }
    int32_t current() const { return current_; }
    void setCount(int32_t count) { count_ = count; }
    void setCurrent(int32_t current) { current_ = current; }
    CameraEntry& camera(int i) { return cameras_[i]; }
    const CameraEntry& camera(int i) const { return cameras_[i]; }
    CameraEntry& freeCamera() { return free_; }
    const CameraEntry& freeCamera() const { return free_; }

    void setCamera(int i, int j);
    void setCameraAndCount(int i, int j);
    void resetCamera(int i);
    void removeCamera(int i);
    // The current camera of the set; the free camera when the current index names no camera in
    // use (negative, or at or past the count).
    CameraEntry& currentCamera();
    bool hasCurrentCamera() const;
    bool isFreeCameraCurrent() const { return !hasCurrentCamera(); }
    void copyCurrentToFree();

    // Environment block form (raw reads and writes, by the case file version).
    bool write(CBinFile& file) const;
    bool read(CBinFile& file, int version);
    // Event block form (record transfer); 1 success, 0 failure.
    int transfer(CBinFile& file, int direction, int version);
    // Raw form of events and result windows.
    int writeRaw(CBinFile& file) const;
    int readRaw(CBinFile& file, int version);
    // readRaw into a set made Unfilled, which then holds what a new set would after readRaw.
    int readRawUnfilled(CBinFile& file, int version);
    // Gives a set made Unfilled the entries (and the free camera) of a new set.
    void fillDefaultEntries();

private:
    void takeCounts(int32_t count, int32_t current);

    int32_t count_ = 1;
    int32_t current_ = 0;
    CameraEntry cameras_[kCameraSlots];
    CameraEntry free_;
};

static_assert(sizeof(CameraSetup) == 2296, "camera set image");
