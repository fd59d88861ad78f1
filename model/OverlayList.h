#pragma once
// The environment's overlays: named visibility groups of scene objects. Each overlay drives
// the scene-wide integer field "showOverlay" + name (0 shown, -1 hidden); the backdrop stands
// for the background image and is never stored by name.
#include <cstdint>
#include <string>
#include <vector>

class CBinFile;
class SoNode;
class SoSFInt32;

// One overlay, 32 bytes, also its stored form.
struct EnOverlayRecord {
    char name[31];
    uint8_t visible;

    EnOverlayRecord();
    explicit EnOverlayRecord(const std::string& overlayName);
};
static_assert(sizeof(EnOverlayRecord) == 32, "overlay record image");

std::string backdropOverlayName();
std::string defaultOverlayName();
// "showOverlay" followed by the name as an overlay kit carries it (characters a scene file
// cannot hold in a name as '_').
std::string showOverlayFieldName(const std::string& name);
// The scene-wide field of that overlay, null when none exists.
SoSFInt32* showOverlayField(const std::string& name);
// Creates the field when missing (value 0); an existing one is left as it is.
SoSFInt32* createShowOverlayField(const std::string& name);
void deleteShowOverlayField(const std::string& name);

constexpr int32_t kOverlayBlockTag = 1401;

class OverlayList {
public:
    explicit OverlayList(int room = 10);
    ~OverlayList();
    OverlayList(const OverlayList&) = delete;
    OverlayList& operator=(const OverlayList&) = delete;

    int count() const { return static_cast<int>(records_.size()); }
    const EnOverlayRecord& at(int index) const { return records_[static_cast<size_t>(index)]; }
    const EnOverlayRecord* find(const std::string& name) const;
    int indexOf(const std::string& name) const;
    uint8_t isVisible(const std::string& name) const;
    bool isActive() const { return active_; }

    void add(const std::string& name);
    void setVisible(int index, uint8_t visible);
    void setVisibleByName(const std::string& name, uint8_t visible);
    void setHasBackdrop(uint8_t has) { hasBackdrop_ = has; }
    uint8_t hasBackdrop() const { return hasBackdrop_; }
    void setBackdropVisible(int visible);
    const EnOverlayRecord& backdrop() const { return backdrop_; }
    void applyVisibility(const std::string& name, uint8_t visible);
    void activateRecord(const EnOverlayRecord& record);
    void clear();
    bool syncWithScene(SoNode* root);

    void write(CBinFile& file) const;
    void read(CBinFile& file);

private:
    void ensureDefaultOverlay();

    bool active_ = false;
    std::vector<EnOverlayRecord> records_;
    EnOverlayRecord backdrop_;
    uint8_t hasBackdrop_ = 0;
};
