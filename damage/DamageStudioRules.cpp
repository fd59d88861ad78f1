#include "damage/DamageStudioRules.h"

#include "damage/DamageProfilesRules.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace damagestudio {

int steppedVehicle(int current, int step, int count, const std::function<bool(int position)>& isBarrier)
{
    return damageprofiles::steppedVehicle(current, step, count, [&isBarrier](int p) { return !isBarrier(p); });
}

bool navigationEnabled(int count, const std::function<bool(int position)>& isBarrier)
{
    if (count < 2)
        return false;
    for (int p = 0; p < count; ++p)
        if (!isBarrier(p))
            return true;
    return false;
}

namespace {

const DamageStudioCollisionSet& blockOf(const DamageStudioRecord& record, int layer)
{
    return record.collisionSets[layer >= 0 && layer < kLayers ? layer : 0];
}

DamageStudioCollisionSet& blockOf(DamageStudioRecord& record, int layer)
{
    return record.collisionSets[layer >= 0 && layer < kLayers ? layer : 0];
}

}  // namespace

LayerBlock layerBlock(const DamageStudioRecord& record, int layer)
{
    const DamageStudioCollisionSet& set = blockOf(record, layer);
    LayerBlock block {};
    block.inUse = set.words[0] != 0;
    std::memcpy(&block.transparency, &set.words[1], sizeof(float));
    // A stored value that is no transparency shows as opaque.
    if (!(block.transparency >= 0.0f && block.transparency <= 1.0f))
        block.transparency = 0.0f;
    block.profile = set.words[2];
    block.elevationRow = set.words[3];
    return block;
}

void setLayerInUse(DamageStudioRecord& record, int layer, bool inUse)
{
    blockOf(record, layer).words[0] = inUse ? 1 : 0;
}

void setLayerTransparency(DamageStudioRecord& record, int layer, float transparency)
{
    std::memcpy(&blockOf(record, layer).words[1], &transparency, sizeof(float));
}

int currentLayer(const DamageStudioRecord& record)
{
    return record.flag >= 0 && record.flag < kLayers ? record.flag : 0;
}

int currentPhotoView(const DamageStudioRecord& record)
{
    return record.word27620 >= 0 && record.word27620 < kPhotoViews ? record.word27620 : 0;
}

int cameraSetupOf(const DamageStudioRecord& record, int layer)
{
    return layer == Photo ? currentPhotoView(record) : kFreeCamera;
}

bool aimNewCamera(CameraEntry& camera)
{
    const float fresh[6] = {0, 24, -1200, 0, 0, 0};
    const float now[6] = {camera.position[0],    camera.position[1],    camera.position[2],
                          camera.orientation[0], camera.orientation[1], camera.orientation[2]};
    if (!std::equal(std::begin(now), std::end(now), std::begin(fresh)))
        return false;
    camera.position[0] = 250.0f;
    camera.position[1] = 200.0f;
    camera.position[2] = -250.0f;
    return true;
}

std::vector<int> offeredLayers(bool simulatedDamage)
{
    std::vector<int> layers;
    if (simulatedDamage)
        layers.push_back(Simulated);
    layers.insert(layers.end(), {Undamaged, LoadedModel, Photo, Dimensions});
    return layers;
}

LayerControls layerControls(bool inUse, int layer)
{
    LayerControls c {};
    c.transparency = inUse;
    c.photoView = inUse && layer == Photo;
    c.fileName = inUse && (layer == LoadedModel || layer == Photo);
    c.apply = inUse && (layer == Simulated || layer == Undamaged || layer == Dimensions);
    c.options = inUse;
    return c;
}

std::string fieldText(const char* field, size_t size)
{
    const void* end = std::memchr(field, 0, size);
    return std::string(field, end ? static_cast<const char*>(end) - field : size);
}

void setFieldText(char* field, size_t size, const std::string& text)
{
    if (size == 0)
        return;
    const size_t n = std::min(text.size(), size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), n);
}

std::string photoFileName(const DamageStudioRecord& record, int view)
{
    if (view < 0 || view >= kPhotoViews)
        return std::string();
    return fieldText(record.shortTexts[view], sizeof record.shortTexts[view]);
}

void setPhotoFileName(DamageStudioRecord& record, int view, const std::string& name)
{
    if (view >= 0 && view < kPhotoViews)
        setFieldText(record.shortTexts[view], sizeof record.shortTexts[view], name);
}

std::string modelFileName(const DamageStudioRecord& record)
{
    return fieldText(record.text, sizeof record.text);
}

void setModelFileName(DamageStudioRecord& record, const std::string& name)
{
    setFieldText(record.text, sizeof record.text, name);
}

bool transparencyInRange(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

}  // namespace damagestudio
