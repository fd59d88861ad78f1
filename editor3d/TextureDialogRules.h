#pragma once
// The texture editor without windows. TextureEditing holds the working texture, texture
// transform and texture-coordinate function (the editor's texture template), the nodes of the
// selected objects handed over to it, the preview size and whether a plane mapping is chosen; it
// applies the mapping, the edge option and the five fields to the working nodes and, on Accept,
// copies the working state into every object handed over. Beside it the plain rules: the mapping
// functions and their captions, repeat and scale, the sliders of the five fields, the file list
// of the texture folder.
#include "kits/scene/EditorServices.h"

#include <Inventor/nodes/SoTexture2.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

class PickableShapeKit;
class SoNode;
class SoTexture2Transform;

namespace editor3d {

// The mappings of the mapping list, by index.
enum class TextureMapping { Default = 0, Reflect = 1, Xy = 2, Yz = 3, Xz = 4 };
constexpr int kTextureMappingCount = 5;
// The language keys of the mapping list's texts, by index.
extern const std::array<const char*, kTextureMappingCount> kTextureMappingKeys;
// A new texture-coordinate function of a mapping index (not referenced); null for an index
// outside the list.
SoNode* makeTextureFunction(int mapping);
// The mapping a texture-coordinate function shows: a reflection map, one of the planes by the
// normal of its directions, else the default. plane tells whether it is a plane.
TextureMapping mappingOfFunction(const SoNode* function, bool& plane);
inline bool isPlaneMapping(int mapping) { return mapping >= 2 && mapping <= 4; }

// The edge options of the option list: 0 repeat, 1 clamp, by meaning onto the scene graph's wrap
// values. An option outside the list is not known (false).
bool wrapOfOption(int option, SoTexture2::Wrap& wrap);
// The option a texture shows: clamp when its first wrap is not repeat.
int optionOfWrap(SoTexture2::Wrap wrap);

// The five fields of the transform.
enum class TextureField { TranslateX = 0, TranslateY = 1, Rotate = 2, RepeatX = 3, RepeatY = 4 };
constexpr int kTextureFieldCount = 5;
// Their language entries (numeric: caption and format).
extern const std::array<const char*, kTextureFieldCount> kTextureFieldKeys;
// The caption key of a repeat field: "TextureEdScaleX/Y" with a plane mapping, else
// "TextureEdRepeatX/Y".
const char* repeatCaptionKey(TextureField field, bool plane);
// Repeat to scale factor and back: with a plane mapping the field shows the length one copy of
// the image covers (1 / factor, 0 stays 0); otherwise the factor itself.
float scaleOfRepeat(float repeat, bool plane);
float repeatOfScale(float scale, bool plane);
// The scale factor a plane mapping starts with: one copy over the preview size.
float planeScaleOfExtent(float extent);

// A field's slider: the range, and 100 positions per unit for the translations, one per unit for
// the others.
struct TextureSliderRange {
    int minimum = 0;
    int maximum = 0;
};
TextureSliderRange textureSliderRange(TextureField field);
int textureSliderScale(TextureField field);
// The rotation (radians) brought into 0 to 2 pi.
float normalisedRotation(float radians);

// The names of the regular files in a folder, sorted (folders, pipes and devices left out).
std::vector<std::string> textureFileNames(const std::string& folder);
// True for a path that names a regular file (what the image reader may open).
bool isTextureFile(const std::string& path);
// The list entry of a texture's file name: the part after the last "\", else after the last "/";
// -1 when the list has none.
int textureListIndex(const std::vector<std::string>& entries, const std::string& fileName);

// What the dialog shows after a mapping change.
struct MappingChange {
    bool known = false;         // an index of the list (else nothing changed)
    bool resetRepeats = false;  // the repeat fields written again from the scale factor
};

// What the editor hands the selection to: the preview size first, then every object (edit).
class TextureEditorTarget : public TextureEditorView {
public:
    virtual void setPreviewSize(float size) = 0;
};

class TextureEditing : public TextureEditorTarget {
public:
    // The working nodes (the editor's template texture and transform, and its template
    // function) and how the editor's template function is set.
    TextureEditing(SoTexture2* texture, SoTexture2Transform* transform, SoNode* function,
                   std::function<void(SoNode*)> setTemplateFunction);
    ~TextureEditing() override;
    TextureEditing(const TextureEditing&) = delete;
    TextureEditing& operator=(const TextureEditing&) = delete;

    SoTexture2* texture() const { return texture_; }
    SoTexture2Transform* transform() const { return transform_; }
    SoNode* function() const { return function_; }
    bool plane() const { return plane_; }
    float previewSize() const { return previewSize_; }
    void setPreviewSize(float size) override { previewSize_ = size; }
    // The mapping index the working function shows.
    int mapping() const;

    // The editor's hand-over of one object: its kit, texture and texture transform become the
    // working state and are kept for Accept.
    void edit(PickableShapeKit* kit, SoTexture2* texture, SoTexture2Transform* transform) override;
    // The steps of the hand-over.
    void takeFunctionOf(PickableShapeKit* kit);
    void takeTexture(SoTexture2* texture);
    void takeTransform(SoTexture2Transform* transform);
    int objectCount() const { return static_cast<int>(kits_.size()); }

    // A mapping chosen from the list.
    MappingChange chooseMapping(int mapping);
    // An edge option chosen: false (nothing changed) for one outside the list.
    bool chooseOption(int option);
    // An image of the texture folder chosen (its full path), and None: no image.
    void chooseImage(const std::string& path);
    void removeImage();
    // A field's value applied to the working transform.
    void applyField(TextureField field, float value);
    // The value a field shows of the working transform.
    float fieldValue(TextureField field) const;
    // Every object handed over takes the working state.
    void accept();

    // Told when the working function is replaced (the preview shows the new one).
    std::function<void(SoNode* previous, SoNode* next)> functionReplaced;

private:
    void setFunction(SoNode* function);

    SoTexture2* texture_;
    SoTexture2Transform* transform_;
    SoNode* function_ = nullptr;
    std::function<void(SoNode*)> setTemplateFunction_;
    std::vector<SoTexture2*> textures_;
    std::vector<SoTexture2Transform*> transforms_;
    std::vector<PickableShapeKit*> kits_;
    float previewSize_ = 1.0f;
    bool plane_ = false;
};

// Copies of the settings Accept hands on: a texture's file name, wraps, model and blend colour
// (without a name the image itself, empty after None); a transform's translation, rotation,
// scale and centre.
void copyTextureSettings(const SoTexture2& from, SoTexture2& to);
void copyTextureTransform(const SoTexture2Transform& from, SoTexture2Transform& to);

}  // namespace editor3d
