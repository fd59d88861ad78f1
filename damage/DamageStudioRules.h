#pragma once
// The damage-studio window's rules, without widgets: the vehicle stepping (barriers passed over),
// the layer blocks of a vehicle's damage-studio record (use, transparency, profile, elevation
// row), the camera set-up in use, the items of the layer list, which controls a layer enables,
// and the record's fixed name fields read and written bounded.
#include "calc/records/DamageStudio.h"

#include <functional>
#include <string>
#include <vector>

namespace damagestudio {

enum Layer { Simulated = 0, Undamaged = 1, LoadedModel = 2, Photo = 3, Dimensions = 4 };
constexpr int kLayers = 5;
constexpr int kPhotoViews = 7;
constexpr int kFreeCamera = 7;

// Next (+1) or Prev (-1) from `current` among `count` vehicles, wrapping around and passing over
// barriers; -1 when every vehicle is a barrier (the search ends after one cycle).
int steppedVehicle(int current, int step, int count, const std::function<bool(int position)>& isBarrier);
// Next and Prev are offered with at least two vehicles of which one is no barrier.
bool navigationEnabled(int count, const std::function<bool(int position)>& isBarrier);

// The layer block of a record (layers outside 0..4 give layer 0's).
struct LayerBlock {
    bool inUse;
    float transparency;
    int profile;        // -1: chosen by the time
    int elevationRow;
};
LayerBlock layerBlock(const DamageStudioRecord& record, int layer);
void setLayerInUse(DamageStudioRecord& record, int layer, bool inUse);
void setLayerTransparency(DamageStudioRecord& record, int layer, float transparency);
// The record's current layer, 0..4 (another stored value is layer 0).
int currentLayer(const DamageStudioRecord& record);
// The current photo view, 0..6.
int currentPhotoView(const DamageStudioRecord& record);
// The camera set-up a layer works with: the current photo view's for the photo layer, the free
// camera (set-up 7) for every other.
int cameraSetupOf(const DamageStudioRecord& record, int layer);

// A camera of a record never aimed (the defaults of a new record: the eye at (0, 24, -1200) and
// the target at the origin) is aimed at the vehicle from the front, right and above, at
// (250, 200, -250), keeping its lens and clipping; another camera is left. True when aimed.
bool aimNewCamera(CameraEntry& camera);

// The layers the Damage list offers, in order: the simulated damage only when the method reports
// it, then the undamaged vehicle, the model from a file, the photo (the only way to its views and
// files) and the damage dimensions.
std::vector<int> offeredLayers(bool simulatedDamage);

// What the layer controls allow, from "In Use" and the current layer.
struct LayerControls {
    bool transparency;  // label, slider and edit
    bool photoView;     // "View:" and "Info..."
    bool fileName;      // file name edit, "New", "Open..."
    bool apply;
    bool options;
};
LayerControls layerControls(bool inUse, int layer);

// A fixed name field of the record, read up to its size even when a case file left it without
// a terminator, and written cut to size - 1 and terminated.
std::string fieldText(const char* field, size_t size);
void setFieldText(char* field, size_t size, const std::string& text);
std::string photoFileName(const DamageStudioRecord& record, int view);
void setPhotoFileName(DamageStudioRecord& record, int view, const std::string& name);
std::string modelFileName(const DamageStudioRecord& record);
void setModelFileName(DamageStudioRecord& record, const std::string& name);

// Transparency entered by the user: 0 to 1.
bool transparencyInRange(float value);

}  // namespace damagestudio
