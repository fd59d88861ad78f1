#include "editor3d/TextureDialogRules.h"

#include "editor3d/LightDialogRules.h"
#include "kits/scene/PickableShapeKit.h"

#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinateDefault.h>
#include <Inventor/nodes/SoTextureCoordinateEnvironment.h>
#include <Inventor/nodes/SoTextureCoordinatePlane.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace editor3d {

const std::array<const char*, kTextureMappingCount> kTextureMappingKeys = {
    "TextureMappingDefault", "TextureMappingReflect", "TextureMappingXy", "TextureMappingYz", "TextureMappingXz"};

const std::array<const char*, kTextureFieldCount> kTextureFieldKeys = {
    "TextureEdTransX", "TextureEdTransY", "TextureEdRotate", "TextureEdRepeatX", "TextureEdRepeatY"};

namespace {

constexpr float kTwoPi = static_cast<float>(2 * M_PI);

}  // namespace

SoNode* makeTextureFunction(int mapping)
{
    // The directions S and T of the three planes.
    static const SbVec3f kDirections[3][2] = {
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, 0, 1}},
    };
    switch (mapping) {
    case 0: return new SoTextureCoordinateDefault;
    case 1: return new SoTextureCoordinateEnvironment;
    case 2:
    case 3:
    case 4: {
        auto* plane = new SoTextureCoordinatePlane;
        plane->directionS = kDirections[mapping - 2][0];
        plane->directionT = kDirections[mapping - 2][1];
        return plane;
    }
    default: return nullptr;
    }
}

TextureMapping mappingOfFunction(const SoNode* function, bool& plane)
{
    plane = false;
    if (!function)
        return TextureMapping::Default;
    if (function->isOfType(SoTextureCoordinateEnvironment::getClassTypeId()))
        return TextureMapping::Reflect;
    if (!function->isOfType(SoTextureCoordinatePlane::getClassTypeId()))
        return TextureMapping::Default;
    plane = true;
    const auto* planeFunction = static_cast<const SoTextureCoordinatePlane*>(function);
    SbVec3f s = planeFunction->directionS.getValue();
    SbVec3f t = planeFunction->directionT.getValue();
    s.normalize();
    t.normalize();
    const SbVec3f n = s.cross(t);
    const float third = std::sqrt(1.0f / 3.0f);
    if (std::fabs(n[0]) > third)
        return TextureMapping::Yz;
    if (std::fabs(n[1]) > third)
        return TextureMapping::Xz;
    return TextureMapping::Xy;
}

bool wrapOfOption(int option, SoTexture2::Wrap& wrap)
{
    switch (option) {
    case 0: wrap = SoTexture2::REPEAT; return true;
    case 1: wrap = SoTexture2::CLAMP; return true;
    default: return false;
    }
}

int optionOfWrap(SoTexture2::Wrap wrap)
{
    return wrap == SoTexture2::REPEAT ? 0 : 1;
}

const char* repeatCaptionKey(TextureField field, bool plane)
{
    if (field == TextureField::RepeatX)
        return plane ? "TextureEdScaleX" : "TextureEdRepeatX";
    if (field == TextureField::RepeatY)
        return plane ? "TextureEdScaleY" : "TextureEdRepeatY";
    return kTextureFieldKeys[static_cast<size_t>(field)];
}

float scaleOfRepeat(float repeat, bool plane)
{
    if (!plane)
        return repeat;
    return repeat != 0 ? 1.0f / repeat : 0.0f;
}

float repeatOfScale(float scale, bool plane)
{
    return scaleOfRepeat(scale, plane);
}

float planeScaleOfExtent(float extent)
{
    return extent != 0 ? 1.0f / extent : 1.0f;
}

TextureSliderRange textureSliderRange(TextureField field)
{
    if (field == TextureField::Rotate)
        return {0, 360};
    return {-100, 100};
}

int textureSliderScale(TextureField field)
{
    return field == TextureField::TranslateX || field == TextureField::TranslateY ? 100 : 1;
}

float normalisedRotation(float radians)
{
    if (!std::isfinite(radians))
        return 0;
    // Many turns at once rather than one a step.
    if (radians < 0 || radians > kTwoPi)
        radians -= std::floor(radians / kTwoPi) * kTwoPi;
    while (radians < 0)
        radians += kTwoPi;
    while (radians > kTwoPi)
        radians -= kTwoPi;
    return radians;
}

bool isTextureFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::vector<std::string> textureFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return names;
    for (const std::filesystem::directory_entry& entry : it) {
        std::error_code kind;
        if (entry.is_regular_file(kind))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int textureListIndex(const std::vector<std::string>& entries, const std::string& fileName)
{
    auto find = [&](char separator) {
        const size_t cut = fileName.rfind(separator);
        const std::string name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
        const auto at = std::find(entries.begin(), entries.end(), name);
        return at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
    };
    if (fileName.empty())
        return -1;
    const int index = find('\\');
    return index >= 0 ? index : find('/');
}

void copyTextureSettings(const SoTexture2& from, SoTexture2& to)
{
    const SbString name = from.filename.getValue();
    if (to.filename.getValue() != name)
        to.filename = name;
    // Without a file the picture itself goes across: the image an imported object carries, or
    // none after None.
    if (name.getLength() == 0) {
        SbVec2s size;
        int components = 0;
        const unsigned char* pixels = from.image.getValue(size, components);
        to.image.setValue(pixels ? size : SbVec2s(0, 0), pixels ? components : 0, pixels);
    }
    to.wrapS = from.wrapS.getValue();
    to.wrapT = from.wrapT.getValue();
    to.model = from.model.getValue();
    to.blendColor = from.blendColor.getValue();
}

void copyTextureTransform(const SoTexture2Transform& from, SoTexture2Transform& to)
{
    to.translation = from.translation.getValue();
    to.rotation = from.rotation.getValue();
    to.scaleFactor = from.scaleFactor.getValue();
    to.center = from.center.getValue();
}

// --- TextureEditing ------------------------------------------------------------------------------

TextureEditing::TextureEditing(SoTexture2* texture, SoTexture2Transform* transform, SoNode* function,
                               std::function<void(SoNode*)> setTemplateFunction)
    : texture_(texture), transform_(transform), setTemplateFunction_(std::move(setTemplateFunction))
{
    texture_->ref();
    transform_->ref();
    function_ = function ? function : new SoTextureCoordinateDefault;
    function_->ref();
    mappingOfFunction(function_, plane_);
}

TextureEditing::~TextureEditing()
{
    for (SoTexture2* texture : textures_)
        texture->unref();
    for (SoTexture2Transform* transform : transforms_)
        transform->unref();
    for (PickableShapeKit* kit : kits_)
        kit->unref();
    function_->unref();
    transform_->unref();
    texture_->unref();
}

int TextureEditing::mapping() const
{
    bool plane = false;
    return static_cast<int>(mappingOfFunction(function_, plane));
}

void TextureEditing::setFunction(SoNode* function)
{
    if (function == function_)
        return;
    SoNode* previous = function_;
    function->ref();
    function_ = function;
    if (functionReplaced)
        functionReplaced(previous, function_);
    previous->unref();
}

void TextureEditing::edit(PickableShapeKit* kit, SoTexture2* texture, SoTexture2Transform* transform)
{
    takeFunctionOf(kit);
    takeTexture(texture);
    takeTransform(transform);
}

void TextureEditing::takeFunctionOf(PickableShapeKit* kit)
{
    if (!kit)
        return;
    SoNode* function = kit->getPart("poTexFunc", FALSE);
    if (!function)
        function = new SoTextureCoordinateDefault;
    setFunction(function);
    if (setTemplateFunction_)
        setTemplateFunction_(function_);
    mappingOfFunction(function_, plane_);
    kit->ref();
    kits_.push_back(kit);
}

void TextureEditing::takeTexture(SoTexture2* texture)
{
    if (!texture)
        return;
    copyTextureSettings(*texture, *texture_);
    SoTexture2::Wrap wrap = SoTexture2::REPEAT;
    wrapOfOption(optionOfWrap(static_cast<SoTexture2::Wrap>(texture->wrapS.getValue())), wrap);
    texture_->wrapS = wrap;
    texture_->wrapT = wrap;
    texture->ref();
    textures_.push_back(texture);
}

void TextureEditing::takeTransform(SoTexture2Transform* transform)
{
    if (!transform)
        return;
    copyTextureTransform(*transform, *transform_);
    const SbVec2f translation = transform_->translation.getValue();
    transform_->center.setValue(0.5f - translation[0], 0.5f - translation[1]);
    transform_->rotation = normalisedRotation(transform_->rotation.getValue());
    transform->ref();
    transforms_.push_back(transform);
}

MappingChange TextureEditing::chooseMapping(int mapping)
{
    MappingChange change;
    SoNode* function = makeTextureFunction(mapping);
    if (!function)
        return change;
    change.known = true;
    setFunction(function);
    if (mapping == 0) {
        transform_->scaleFactor.setValue(1, 1);
        plane_ = false;
        change.resetRepeats = true;
    } else if (mapping == 1) {
        plane_ = false;
    } else {
        const float scale = planeScaleOfExtent(previewSize_);
        transform_->scaleFactor.setValue(scale, scale);
        plane_ = true;
        change.resetRepeats = true;
    }
    return change;
}

bool TextureEditing::chooseOption(int option)
{
    SoTexture2::Wrap wrap = SoTexture2::REPEAT;
    if (!wrapOfOption(option, wrap))
        return false;
    texture_->wrapS = wrap;
    texture_->wrapT = wrap;
    return true;
}

void TextureEditing::chooseImage(const std::string& path)
{
    texture_->filename = path.c_str();
}

void TextureEditing::removeImage()
{
    texture_->filename = "";
    texture_->image.setValue(SbVec2s(0, 0), 0, nullptr);
}

void TextureEditing::applyField(TextureField field, float value)
{
    switch (field) {
    case TextureField::TranslateX: {
        SbVec2f t = transform_->translation.getValue();
        SbVec2f c = transform_->center.getValue();
        t[0] = value;
        c[0] = 0.5f - value;
        transform_->translation = t;
        transform_->center = c;
        break;
    }
    case TextureField::TranslateY: {
        SbVec2f t = transform_->translation.getValue();
        SbVec2f c = transform_->center.getValue();
        t[1] = value;
        c[1] = 0.5f - value;
        transform_->translation = t;
        transform_->center = c;
        break;
    }
    case TextureField::Rotate: transform_->rotation = static_cast<float>(value * M_PI / 180); break;
    case TextureField::RepeatX:
    case TextureField::RepeatY: {
        SbVec2f s = transform_->scaleFactor.getValue();
        s[field == TextureField::RepeatX ? 0 : 1] = scaleOfRepeat(value, plane_);
        transform_->scaleFactor = s;
        break;
    }
    }
}

float TextureEditing::fieldValue(TextureField field) const
{
    switch (field) {
    case TextureField::TranslateX: return transform_->translation.getValue()[0];
    case TextureField::TranslateY: return transform_->translation.getValue()[1];
    case TextureField::Rotate: return static_cast<float>(transform_->rotation.getValue() * 180 / M_PI);
    case TextureField::RepeatX: return repeatOfScale(transform_->scaleFactor.getValue()[0], plane_);
    case TextureField::RepeatY: return repeatOfScale(transform_->scaleFactor.getValue()[1], plane_);
    }
    return 0;
}

void TextureEditing::accept()
{
    for (SoTexture2* texture : textures_)
        copyTextureSettings(*texture_, *texture);
    for (SoTexture2Transform* transform : transforms_)
        copyTextureTransform(*transform_, *transform);
    for (PickableShapeKit* kit : kits_)
        kit->setTextureFunction(function_, false);
    if (setTemplateFunction_)
        setTemplateFunction_(function_);
}

}  // namespace editor3d
