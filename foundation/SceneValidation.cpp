#include "foundation/SceneValidation.h"

#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "foundation/SceneReadScope.h"
#include "foundation/SceneScan.h"
#include "foundation/WordRunInput.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoType.h>
#include <Inventor/VRMLnodes/SoVRMLColor.h>
#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLGeometry.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedLineSet.h>
#include <Inventor/VRMLnodes/SoVRMLLOD.h>
#include <Inventor/VRMLnodes/SoVRMLNormal.h>
#include <Inventor/VRMLnodes/SoVRMLParent.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/VRMLnodes/SoVRMLSwitch.h>
#include <Inventor/VRMLnodes/SoVRMLTextureCoordinate.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/misc/SoNotification.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/lists/SbStringList.h>
#include <Inventor/manips/SoClipPlaneManip.h>
#include <Inventor/manips/SoDirectionalLightManip.h>
#include <Inventor/manips/SoPointLightManip.h>
#include <Inventor/manips/SoSpotLightManip.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFile.h>
#include <Inventor/nodes/SoCoordinate4.h>
#include <Inventor/nodes/SoGeoCoordinate.h>
#include <Inventor/nodes/SoImage.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoLevelOfDetail.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNonIndexedShape.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoNurbsSurface.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture3.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinate3.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>
#include <Inventor/nodes/SoTextureCubeMap.h>
#include <Inventor/nodes/SoTriangleStripSet.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Bindings, with the values the scene library gives them (the same in every binding node).
enum Binding : int32_t {
    kOverall = SoMaterialBinding::OVERALL,
    kPerPart = SoMaterialBinding::PER_PART,
    kPerPartIndexed = SoMaterialBinding::PER_PART_INDEXED,
    kPerFace = SoMaterialBinding::PER_FACE,
    kPerFaceIndexed = SoMaterialBinding::PER_FACE_INDEXED,
    kPerVertex = SoMaterialBinding::PER_VERTEX,
    kPerVertexIndexed = SoMaterialBinding::PER_VERTEX_INDEXED,
};
static_assert(int(SoNormalBinding::PER_VERTEX_INDEXED) == int(kPerVertexIndexed), "one set of binding values");
static_assert(int(SoTextureCoordinateBinding::PER_VERTEX) == 2 &&
                  int(SoTextureCoordinateBinding::PER_VERTEX_INDEXED) == 3,
              "texture-coordinate bindings have values of their own");

// Deeper scenes are refused: the traversals of the scene library recurse once per level.
constexpr int kMaxDepth = 1000;

// What a traversal has in effect when it reaches a shape: the sizes of the arrays in use and how
// they are bound. A coordinate count of -1: no coordinate node; a texture-coordinate count of 0:
// none given or computed by a function.
struct State {
    int32_t coordinates = -1;
    int32_t normals = 0;
    int32_t textureCoordinates = 0;
    int32_t colours = 1;  // the default material
    int32_t normalBinding = kPerVertexIndexed;
    int32_t materialBinding = kOverall;
    int32_t textureBinding = SoTextureCoordinateBinding::PER_VERTEX_INDEXED;

    auto key() const
    {
        return std::make_tuple(coordinates, normals, textureCoordinates, colours, normalBinding, materialBinding,
                               textureBinding);
    }
    bool operator<(const State& other) const { return key() < other.key(); }
};

// How a shape's coordinate indices group into vertices, faces and parts.
enum class Grouping { Faces, Lines, Strips, Points };

struct Layout {
    int64_t entries = 0;   // coordinate indices, separators included
    int64_t vertices = 0;  // indices that name a vertex
    int64_t faces = 0;     // what a per-face binding counts
    int64_t parts = 0;     // what a per-part binding counts
};

Layout layoutOf(const SoMFInt32& coordIndex, Grouping grouping)
{
    Layout layout;
    layout.entries = coordIndex.getNum();
    const int32_t* index = coordIndex.getValues(0);
    int64_t run = 0;
    auto endRun = [&] {
        if (run == 0)
            return;
        switch (grouping) {
        case Grouping::Faces:
            ++layout.faces;
            ++layout.parts;
            break;
        case Grouping::Lines:  // a polyline is a face, each of its segments a part
            ++layout.faces;
            layout.parts += std::max<int64_t>(0, run - 1);
            break;
        case Grouping::Strips:  // a strip is a part, each of its triangles a face
            ++layout.parts;
            layout.faces += std::max<int64_t>(0, run - 2);
            break;
        case Grouping::Points:
            break;
        }
        run = 0;
    };
    for (int64_t i = 0; i < layout.entries; ++i) {
        if (index[i] >= 0) {
            ++layout.vertices;
            ++run;
        } else {
            endRun();
        }
    }
    endRun();
    if (grouping == Grouping::Points)
        layout.faces = layout.parts = layout.vertices;
    return layout;
}

std::string describeNode(const SoNode* node)
{
    std::string text = node->getTypeId().getName().getString();
    const char* name = node->getName().getString();
    if (name && *name)
        text += std::string(" \"") + name + "\"";
    return text;
}

class SceneChecker {
public:
    bool check(SoNode* root)
    {
        if (!root)
            return true;
        State state;
        return walk(root, state, 0);
    }
    const std::string& problem() const { return problem_; }

private:
    bool fail(const SoNode* node, const std::string& what)
    {
        problem_ = describeNode(node) + ": " + what;
        return false;
    }

    // Walks node with the state in effect before it; leaves the state in effect after it.
    bool walk(SoNode* node, State& state, int depth)
    {
        if (depth > kMaxDepth)
            return fail(node, formatText("nested more than %d levels deep", kMaxDepth));
        auto memo = done_.find({node, state});
        if (memo != done_.end()) {
            state = memo->second;
            return true;
        }
        if (onPath_.count(node))
            return fail(node, "contains itself");
        onPath_.insert(node);
        const State before = state;
        bool ok = visit(node, state, depth);
        onPath_.erase(node);
        if (ok)
            done_[{node, before}] = state;
        return ok;
    }

    bool visit(SoNode* node, State& state, int depth)
    {
        if (!setsState(node, state))
            return false;
        if (node->isOfType(SoShape::getClassTypeId()) && !checkShape(node, state))
            return false;
        SoChildList* children = node->getChildren();
        if (!children || children->getLength() == 0)
            return true;
        const bool keepsState = node->isOfType(SoSeparator::getClassTypeId()) ||
                                node->isOfType(SoVRMLShape::getClassTypeId()) ||
                                (node->isOfType(SoVRMLParent::getClassTypeId()) && !isOneOf(node));
        if (keepsState) {
            State inner = state;
            for (int i = 0; i < children->getLength(); ++i)
                if (!walk((*children)[i], inner, depth + 1))
                    return false;
            return true;
        }
        if (isOneOf(node)) {
            // Any child may be the one shown: each is checked from the state before the node,
            // and what follows gets the smallest arrays any of them leaves.
            const State entry = state;
            State shown = entry;
            const int active = activeChild(node);
            for (int i = 0; i < children->getLength(); ++i) {
                State branch = entry;
                if (!walk((*children)[i], branch, depth + 1))
                    return false;
                if (i == active)
                    shown = branch;
                shown.coordinates = std::min(shown.coordinates, branch.coordinates);
                shown.normals = std::min(shown.normals, branch.normals);
                shown.textureCoordinates = std::min(shown.textureCoordinates, branch.textureCoordinates);
                shown.colours = std::min(shown.colours, branch.colours);
            }
            shown.coordinates = std::min(shown.coordinates, entry.coordinates);
            shown.normals = std::min(shown.normals, entry.normals);
            shown.textureCoordinates = std::min(shown.textureCoordinates, entry.textureCoordinates);
            shown.colours = std::min(shown.colours, entry.colours);
            state = shown;
            return true;
        }
        for (int i = 0; i < children->getLength(); ++i)
            if (!walk((*children)[i], state, depth + 1))
                return false;
        return true;
    }

    static bool isOneOf(const SoNode* node)
    {
        return node->isOfType(SoSwitch::getClassTypeId()) || node->isOfType(SoLOD::getClassTypeId()) ||
               node->isOfType(SoLevelOfDetail::getClassTypeId()) ||
               node->isOfType(SoVRMLSwitch::getClassTypeId()) || node->isOfType(SoVRMLLOD::getClassTypeId());
    }

    static int activeChild(const SoNode* node)
    {
        if (node->isOfType(SoSwitch::getClassTypeId()))
            return static_cast<const SoSwitch*>(node)->whichChild.getValue();
        return -1;
    }

    // The property nodes that size or bind the arrays shapes read.
    bool setsState(SoNode* node, State& state)
    {
        if (node->isOfType(SoCoordinate3::getClassTypeId()))
            state.coordinates = static_cast<SoCoordinate3*>(node)->point.getNum();
        else if (node->isOfType(SoCoordinate4::getClassTypeId()))
            state.coordinates = static_cast<SoCoordinate4*>(node)->point.getNum();
        else if (node->isOfType(SoGeoCoordinate::getClassTypeId()))
            state.coordinates = static_cast<SoGeoCoordinate*>(node)->point.getNum();
        else if (node->isOfType(SoVRMLCoordinate::getClassTypeId()))
            state.coordinates = static_cast<SoVRMLCoordinate*>(node)->point.getNum();
        else if (node->isOfType(SoNormal::getClassTypeId()))
            state.normals = static_cast<SoNormal*>(node)->vector.getNum();
        else if (node->isOfType(SoVRMLNormal::getClassTypeId()))
            state.normals = static_cast<SoVRMLNormal*>(node)->vector.getNum();
        else if (node->isOfType(SoNormalBinding::getClassTypeId()))
            state.normalBinding = static_cast<SoNormalBinding*>(node)->value.getValue();
        else if (node->isOfType(SoMaterialBinding::getClassTypeId()))
            state.materialBinding = static_cast<SoMaterialBinding*>(node)->value.getValue();
        else if (node->isOfType(SoTextureCoordinateBinding::getClassTypeId()))
            state.textureBinding = static_cast<SoTextureCoordinateBinding*>(node)->value.getValue();
        else if (node->isOfType(SoTextureCoordinate2::getClassTypeId()))
            state.textureCoordinates = static_cast<SoTextureCoordinate2*>(node)->point.getNum();
        else if (node->isOfType(SoTextureCoordinate3::getClassTypeId()))
            state.textureCoordinates = static_cast<SoTextureCoordinate3*>(node)->point.getNum();
        else if (node->isOfType(SoVRMLTextureCoordinate::getClassTypeId()))
            state.textureCoordinates = static_cast<SoVRMLTextureCoordinate*>(node)->point.getNum();
        else if (isTextureFunction(node))
            state.textureCoordinates = 0;
        else if (node->isOfType(SoMaterial::getClassTypeId())) {
            const SoMFColor& diffuse = static_cast<SoMaterial*>(node)->diffuseColor;
            if (!diffuse.isIgnored() && diffuse.getNum() > 0)
                state.colours = diffuse.getNum();
        } else if (node->isOfType(SoBaseColor::getClassTypeId())) {
            const SoMFColor& rgb = static_cast<SoBaseColor*>(node)->rgb;
            if (!rgb.isIgnored() && rgb.getNum() > 0)
                state.colours = rgb.getNum();
        } else if (node->isOfType(SoPackedColor::getClassTypeId())) {
            const SoMFUInt32& rgba = static_cast<SoPackedColor*>(node)->orderedRGBA;
            if (!rgba.isIgnored() && rgba.getNum() > 0)
                state.colours = rgba.getNum();
        } else if (node->isOfType(SoVRMLColor::getClassTypeId())) {
            state.colours = std::max(1, static_cast<SoVRMLColor*>(node)->color.getNum());
        } else if (node->isOfType(SoVertexProperty::getClassTypeId())) {
            applyVertexProperty(static_cast<SoVertexProperty*>(node), state);
        }
        return true;
    }

    static bool isTextureFunction(const SoNode* node)
    {
        // The coordinate functions (default, plane, environment, cube, sphere, ...) compute
        // their coordinates; no index reads them.
        const std::string name = node->getTypeId().getName().getString();
        return name.rfind("TextureCoordinate", 0) == 0 && name != "TextureCoordinateBinding";
    }

    static void applyVertexProperty(const SoVertexProperty* property, State& state)
    {
        if (property->vertex.getNum() > 0)
            state.coordinates = property->vertex.getNum();
        if (property->normal.getNum() > 0) {
            state.normals = property->normal.getNum();
            state.normalBinding = property->normalBinding.getValue();
        }
        if (property->texCoord.getNum() > 0)
            state.textureCoordinates = property->texCoord.getNum();
        else if (property->texCoord3.getNum() > 0)
            state.textureCoordinates = property->texCoord3.getNum();
        if (property->orderedRGBA.getNum() > 0) {
            state.colours = property->orderedRGBA.getNum();
            state.materialBinding = property->materialBinding.getValue();
        }
    }

    bool checkShape(SoNode* node, const State& outer)
    {
        State state = outer;
        if (SoField* field = node->getField("vertexProperty")) {
            if (field->isOfType(SoSFNode::getClassTypeId())) {
                SoNode* property = static_cast<SoSFNode*>(field)->getValue();
                if (property && !property->isOfType(SoVertexProperty::getClassTypeId()))
                    return fail(node, "its vertex property is a " + describeNode(property));
                if (property)
                    applyVertexProperty(static_cast<SoVertexProperty*>(property), state);
            }
        }
        if (node->isOfType(SoVRMLGeometry::getClassTypeId()))
            return checkVrmlGeometry(node);
        if (node->isOfType(SoIndexedShape::getClassTypeId()))
            return checkIndexedShape(static_cast<SoIndexedShape*>(node), state);
        if (node->isOfType(SoNonIndexedShape::getClassTypeId()))
            return checkNonIndexedShape(static_cast<SoNonIndexedShape*>(node), state);
        if (node->isOfType(SoNurbsCurve::getClassTypeId()))
            return needVertices(node, state, 0, static_cast<SoNurbsCurve*>(node)->numControlPoints.getValue());
        if (node->isOfType(SoNurbsSurface::getClassTypeId())) {
            auto* surface = static_cast<SoNurbsSurface*>(node);
            return needVertices(node, state, 0,
                                int64_t(surface->numUControlPoints.getValue()) *
                                    int64_t(surface->numVControlPoints.getValue()));
        }
        // Other indexed shapes (the indexed NURBS) name control points only.
        if (auto* coordIndex = indexField(node, "coordIndex")) {
            if (!checkCoordinateIndices(node, *coordIndex, state.coordinates, false))
                return false;
        }
        return true;
    }

    static const SoMFInt32* indexField(SoNode* node, const char* name)
    {
        SoField* field = node->getField(name);
        return field && field->isOfType(SoMFInt32::getClassTypeId()) ? static_cast<SoMFInt32*>(field) : nullptr;
    }

    bool checkCoordinateIndices(const SoNode* node, const SoMFInt32& coordIndex, int32_t coordinates,
                                bool separators)
    {
        const int n = coordIndex.getNum();
        if (n == 0)
            return true;
        const int32_t* index = coordIndex.getValues(0);
        const int32_t lowest = separators ? -1 : 0;
        for (int i = 0; i < n; ++i) {
            // Without a coordinate node the scene library has one point, at the origin.
            if (coordinates < 0 && index[i] > 0)
                return fail(node, "it has coordinate indices but no coordinates");
            if (index[i] < lowest || index[i] >= std::max(coordinates, 1))
                return fail(node, formatText("coordinate index %d at position %d is outside the %d coordinates",
                                             index[i], i, coordinates));
        }
        return true;
    }

    // One bound array (normals, colours, texture coordinates) of an indexed shape, read as the
    // scene library reads it: index lists run beside the coordinate indices, per-face and
    // per-part lists count faces and parts, unindexed bindings read the array in order.
    bool checkBoundArray(const SoNode* node, const char* what, int32_t count, int32_t binding,
                         const SoMFInt32* ownIndex, const SoMFInt32& coordIndex, const Layout& layout)
    {
        const bool ownList = ownIndex && ownIndex->getNum() > 0 && (*ownIndex)[0] >= 0;
        switch (binding) {
        case kPerVertex:
            if (count < layout.vertices)
                return fail(node, formatText("%d %s for %d vertices", count, what, int32_t(layout.vertices)));
            return true;
        case kPerFace:
        case kPerPart: {
            const int64_t needed = binding == kPerFace ? layout.faces : layout.parts;
            if (count < needed)
                return fail(node, formatText("%d %s for %d faces or parts", count, what, int32_t(needed)));
            return true;
        }
        case kPerVertexIndexed: {
            const SoMFInt32& list = ownList ? *ownIndex : coordIndex;
            if (list.getNum() < layout.entries)
                return fail(node, formatText("%d %s indices beside %d coordinate indices", list.getNum(), what,
                                             int32_t(layout.entries)));
            const int32_t* index = list.getValues(0);
            const int32_t* coord = coordIndex.getValues(0);
            for (int64_t i = 0; i < layout.entries; ++i) {
                if (coord[i] < 0)
                    continue;
                if (index[i] < 0 || index[i] >= count)
                    return fail(node, formatText("%s index %d at position %d is outside the %d %s", what, index[i],
                                                 int32_t(i), count, what));
            }
            return true;
        }
        case kPerFaceIndexed:
        case kPerPartIndexed: {
            const int64_t needed = binding == kPerFaceIndexed ? layout.faces : layout.parts;
            if (needed == 0)
                return true;
            if (!ownList)
                return fail(node, formatText("%s bound per face or part by index but no %s indices given", what, what));
            if (ownIndex->getNum() < needed)
                return fail(node, formatText("%d %s indices for %d faces or parts", ownIndex->getNum(), what,
                                             int32_t(needed)));
            const int32_t* index = ownIndex->getValues(0);
            for (int64_t i = 0; i < needed; ++i)
                if (index[i] < 0 || index[i] >= count)
                    return fail(node, formatText("%s index %d at position %d is outside the %d %s", what, index[i],
                                                 int32_t(i), count, what));
            return true;
        }
        default:
            return true;  // overall: the first value, which always exists
        }
    }

    bool checkIndexedShape(SoIndexedShape* shape, const State& state)
    {
        Grouping grouping = Grouping::Points;
        if (shape->isOfType(SoIndexedFaceSet::getClassTypeId()))
            grouping = Grouping::Faces;
        else if (shape->isOfType(SoIndexedLineSet::getClassTypeId()))
            grouping = Grouping::Lines;
        else if (shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId()))
            grouping = Grouping::Strips;
        if (!checkCoordinateIndices(shape, shape->coordIndex, state.coordinates, true))
            return false;
        const Layout layout = layoutOf(shape->coordIndex, grouping);
        if (layout.vertices == 0)
            return true;
        // The older scene format means "indexed by the coordinate indices" by per-vertex.
        const bool vrml1 = shape->getNodeType() == SoNode::VRML1;
        auto bindingOf = [&](int32_t binding) { return vrml1 && binding == kPerVertex ? kPerVertexIndexed : binding; };
        // Normals that are not given are computed, with indices of their own.
        if (state.normals > 0 &&
            !checkBoundArray(shape, "normals", state.normals, bindingOf(state.normalBinding),
                             vrml1 ? nullptr : &shape->normalIndex, shape->coordIndex, layout))
            return false;
        if (!checkBoundArray(shape, "colours", state.colours, bindingOf(state.materialBinding),
                             vrml1 ? nullptr : &shape->materialIndex, shape->coordIndex, layout))
            return false;
        if (state.textureCoordinates > 0) {
            const int32_t binding = state.textureBinding == SoTextureCoordinateBinding::PER_VERTEX ? kPerVertex
                                                                                                  : kPerVertexIndexed;
            if (!checkBoundArray(shape, "texture coordinates", state.textureCoordinates, binding,
                                 &shape->textureCoordIndex, shape->coordIndex, layout))
                return false;
        }
        return true;
    }

    // Vertices from startIndex on: the sum of the counts, or every coordinate for a count of -1.
    bool needVertices(const SoNode* node, const State& state, int32_t start, int64_t needed)
    {
        if (needed < 0)
            return fail(node, formatText("a vertex count of %d", int32_t(std::max<int64_t>(needed, INT32_MIN))));
        if (needed == 0)
            return true;
        if (state.coordinates < 0 && int64_t(start) + needed > 1)
            return fail(node, "it has vertices but no coordinates");
        if (start < 0 || int64_t(start) + needed > std::max(state.coordinates, 1))
            return fail(node, formatText("vertices %d to %d are outside the %d coordinates", start,
                                         int32_t(std::min<int64_t>(int64_t(start) + needed - 1, INT32_MAX)),
                                         state.coordinates));
        return true;
    }

    bool checkNonIndexedShape(SoNonIndexedShape* shape, const State& state)
    {
        const int32_t start = shape->startIndex.getValue();
        int64_t needed = 0;
        if (const SoMFInt32* counts = indexField(shape, "numVertices")) {
            // A face or strip of fewer than 3 vertices makes the scene library read outside its
            // arrays (a face set) or loop without end (a strip set).
            const bool facesOrStrips = shape->isOfType(SoFaceSet::getClassTypeId()) ||
                                       shape->isOfType(SoTriangleStripSet::getClassTypeId());
            const int n = counts->getNum();
            if (n == 1 && (*counts)[0] == -1) {
                // One count of -1: one face, strip or line of the rest of the coordinates, when
                // there are more than one.
                if (state.coordinates > 1) {
                    const int64_t rest = int64_t(state.coordinates) - start;
                    if (rest < 0)
                        return needVertices(shape, state, start, rest);
                    if (facesOrStrips && rest < 3)
                        return fail(shape, formatText("a face or strip of %d vertices", int32_t(rest)));
                    needed = rest;
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    const int32_t count = (*counts)[i];
                    if (count < 0)
                        return needVertices(shape, state, start, count);
                    if (facesOrStrips && count < 3)
                        return fail(shape, formatText("a face or strip of %d vertices", count));
                    needed += count;
                }
            }
        } else if (SoField* field = shape->getField("numPoints")) {
            if (field->isOfType(SoSFInt32::getClassTypeId())) {
                const int32_t count = static_cast<SoSFInt32*>(field)->getValue();
                needed = count == -1 ? std::max<int64_t>(0, state.coordinates - int64_t(start)) : count;
            }
        } else if (shape->isOfType(SoQuadMesh::getClassTypeId())) {
            auto* mesh = static_cast<SoQuadMesh*>(shape);
            const int32_t columns = mesh->verticesPerColumn.getValue();
            const int32_t rows = mesh->verticesPerRow.getValue();
            if (columns < 0 || rows < 0)
                return needVertices(shape, state, start, -1);
            needed = int64_t(columns) * int64_t(rows);
        }
        return needVertices(shape, state, start, needed);
    }

    // A field naming one node of the expected kind, or none; another kind is a fault.
    bool vrmlPart(SoNode* node, const char* fieldName, SoType expected, SoNode*& part)
    {
        part = nullptr;
        SoField* field = node->getField(fieldName);
        if (!field || !field->isOfType(SoSFNode::getClassTypeId()))
            return true;
        part = static_cast<SoSFNode*>(field)->getValue();
        if (part && !part->isOfType(expected))
            return fail(node, std::string("its ") + fieldName + " is a " + describeNode(part));
        return true;
    }

    static bool flag(SoNode* node, const char* name, bool fallback)
    {
        SoField* field = node->getField(name);
        return field && field->isOfType(SoSFBool::getClassTypeId()) ? static_cast<SoSFBool*>(field)->getValue()
                                                                     : fallback;
    }

    // The second scene format keeps its arrays in the shape's own fields.
    bool checkVrmlGeometry(SoNode* node)
    {
        SoNode *coord = nullptr, *normal = nullptr, *color = nullptr, *texCoord = nullptr;
        if (!vrmlPart(node, "coord", SoVRMLCoordinate::getClassTypeId(), coord) ||
            !vrmlPart(node, "normal", SoVRMLNormal::getClassTypeId(), normal) ||
            !vrmlPart(node, "color", SoVRMLColor::getClassTypeId(), color) ||
            !vrmlPart(node, "texCoord", SoVRMLTextureCoordinate::getClassTypeId(), texCoord))
            return false;
        const int32_t coordinates = coord ? static_cast<SoVRMLCoordinate*>(coord)->point.getNum() : -1;
        const SoMFInt32* coordIndex = indexField(node, "coordIndex");
        if (!coordIndex) {
            // A point set: every coordinate is a point, coloured one by one.
            if (node->getField("coord") && color && coordinates > 0 &&
                static_cast<SoVRMLColor*>(color)->color.getNum() < coordinates)
                return fail(node, formatText("%d colours for %d points", static_cast<SoVRMLColor*>(color)->color.getNum(),
                                             coordinates));
            return true;
        }
        if (!checkCoordinateIndices(node, *coordIndex, coordinates, true))
            return false;
        const bool lines = node->isOfType(SoVRMLIndexedLineSet::getClassTypeId());
        const Layout layout = layoutOf(*coordIndex, lines ? Grouping::Lines : Grouping::Faces);
        if (layout.vertices == 0)
            return true;
        auto perFace = [&](const SoMFInt32* ownIndex) {
            return ownIndex && ownIndex->getNum() > 0 ? kPerFaceIndexed : kPerFace;
        };
        if (color) {
            const SoMFInt32* colorIndex = indexField(node, "colorIndex");
            const int32_t binding = flag(node, "colorPerVertex", true) ? kPerVertexIndexed : perFace(colorIndex);
            if (!checkBoundArray(node, "colours", static_cast<SoVRMLColor*>(color)->color.getNum(), binding, colorIndex,
                                 *coordIndex, layout))
                return false;
        }
        if (normal) {
            const int32_t count = static_cast<SoVRMLNormal*>(normal)->vector.getNum();
            const SoMFInt32* normalIndex = indexField(node, "normalIndex");
            const int32_t binding = flag(node, "normalPerVertex", true) ? kPerVertexIndexed : perFace(normalIndex);
            if (count > 0 && !checkBoundArray(node, "normals", count, binding, normalIndex, *coordIndex, layout))
                return false;
        }
        if (texCoord) {
            const int32_t count = static_cast<SoVRMLTextureCoordinate*>(texCoord)->point.getNum();
            if (count > 0 && !checkBoundArray(node, "texture coordinates", count, kPerVertexIndexed,
                                              indexField(node, "texCoordIndex"), *coordIndex, layout))
                return false;
        }
        return true;
    }

    std::string problem_;
    std::set<SoNode*> onPath_;
    std::map<std::pair<SoNode*, State>, State> done_;
};

// The scene library (4.0) reads a number of a text scene into a fixed buffer on the stack, 512
// bytes for an integer: a longer run of digits overruns it. Such runs are refused before it
// reads. Texts in quotes and comments are read safely and are skipped.
constexpr size_t kMaxNumberLength = 500;
// Packed scenes are unpacked here, up to this size, so that the text can be looked at.
constexpr size_t kMaxUnpackedScene = size_t(1) << 30;

// The characters of a number as the scene reader takes it (hexadecimal digits, x, point and signs),
// looked up per byte: every scene read passes here once per byte.
struct NumberCharacters {
    bool is[256];
    constexpr NumberCharacters() : is()
    {
        for (int c = 0; c < 256; ++c)
            is[c] = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 'x' ||
                    c == 'X' || c == '.' || c == '+' || c == '-';
    }
};
constexpr NumberCharacters kNumberCharacters;

bool numbersFit(const char* bytes, size_t size, std::string* fault)
{
    size_t run = 0;
    bool quoted = false;
    bool comment = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (comment) {
            comment = c != '\n' && c != '\r';
            continue;
        }
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"' || c == '#') {
            quoted = c == '"';
            comment = c == '#';
            run = 0;
            continue;
        }
        run = kNumberCharacters.is[static_cast<unsigned char>(c)] ? run + 1 : 0;
        if (run > kMaxNumberLength) {
            *fault = formatText("a number of more than %d characters at byte %d", int32_t(kMaxNumberLength),
                                int32_t(std::min<size_t>(i, INT32_MAX)));
            return false;
        }
    }
    return true;
}

// Draggers and manipulators in text scenes. A read error inside a dragger made of other draggers
// (a drag point, a light's dragger, a transform box, a tab box, a centre ball, a jack) makes the
// scene library use a part it never made. No scene this program reads needs an interactive
// handle, so a text scene's draggers are left out before the library reads it: each dragger node
// (its DEF name with it) becomes blanks, line breaks kept. The library's own manipulators are
// nodes of their base class with a dragger made in code: each is read as that class (a trackball
// as a transform, a light's manipulator as the light), the name padded to the same length. So
// the text keeps its length and its lines; what is left out is written to the debug log.

struct SceneWord {
    size_t begin = 0, end = 0;
};

bool isWordCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && u != 0x7f && c != '{' && c != '}' && c != '[' && c != ']' && c != '(' && c != ')' &&
           c != '|' && c != ',' && c != '"' && c != '#';
}

// The type a word names when it names a dragger (true) or one of the library's manipulators
// (false, with the class it is read as); badType otherwise.
SoType handleType(const std::string& word, bool& dragger, std::string& readAs)
{
    const SoType type = SoType::fromName(SbName(word.c_str()));
    if (type == SoType::badType())
        return type;
    if (type.isDerivedFrom(SoDragger::getClassTypeId())) {
        dragger = true;
        return type;
    }
    for (SoType manip : {SoTransformManip::getClassTypeId(), SoDirectionalLightManip::getClassTypeId(),
                         SoPointLightManip::getClassTypeId(), SoSpotLightManip::getClassTypeId(),
                         SoClipPlaneManip::getClassTypeId()}) {
        if (type.isDerivedFrom(manip)) {
            dragger = false;
            readAs = manip.getParent().getName().getString();
            return type;
        }
    }
    return SoType::badType();
}

// The offset just past the '}' that closes the brace at open, quoted texts and comments passed
// over; 0 when the text ends first.
size_t closingBrace(const char* bytes, size_t size, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < size; ++i) {
        const char c = bytes[i];
        if (c == '#') {
            while (i < size && bytes[i] != '\n' && bytes[i] != '\r')
                ++i;
        } else if (c == '"') {
            for (++i; i < size && bytes[i] != '"'; ++i)
                if (bytes[i] == '\\')
                    ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return 0;
}

// The text scene with its draggers left out and its manipulators read as their base classes, in
// edited (left empty when there is none), the classes of the draggers left out in leftOut. False,
// with the fault, for a dragger that never ends.
bool leaveOutHandles(const char* bytes, size_t size, std::vector<char>& edited, std::string& leftOut, std::string* fault)
{
    edited.clear();
    leftOut.clear();
    SceneWord words[3];  // the last three words before the current byte, newest first
    int wordCount = 0;
    auto word = [&](const SceneWord& w) { return std::string(bytes + w.begin, w.end - w.begin); };
    for (size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c == '#') {
            while (i + 1 < size && bytes[i + 1] != '\n' && bytes[i + 1] != '\r')
                ++i;
            continue;
        }
        if (c == '"') {
            for (++i; i < size && bytes[i] != '"'; ++i)
                if (bytes[i] == '\\')
                    ++i;
            wordCount = 0;  // a text is no type's name
            continue;
        }
        if (isWordCharacter(c)) {
            SceneWord w{i, i};
            while (w.end < size && isWordCharacter(bytes[w.end]))
                ++w.end;
            words[2] = words[1];
            words[1] = words[0];
            words[0] = w;
            wordCount = std::min(wordCount + 1, 3);
            i = w.end - 1;
            continue;
        }
        if (c != '{') {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                wordCount = 0;
            continue;
        }
        // A node begins: its type is the word before the brace.
        if (wordCount == 0)
            continue;
        const std::string name = word(words[0]);
        bool dragger = false;
        std::string readAs;
        if (handleType(name, dragger, readAs) == SoType::badType()) {
            wordCount = 0;
            continue;
        }
        if (edited.empty())
            edited.assign(bytes, bytes + size);
        if (!dragger) {
            if (readAs.size() > name.size()) {
                *fault = formatText("a manipulator %s at byte %d", name, int32_t(std::min<size_t>(words[0].begin, INT32_MAX)));
                return false;
            }
            std::copy(readAs.begin(), readAs.end(), edited.begin() + long(words[0].begin));
            std::fill(edited.begin() + long(words[0].begin + readAs.size()), edited.begin() + long(words[0].end), ' ');
            logDebugLine(formatText("A %s of a scene is read as a %s", name, readAs));
            wordCount = 0;
            continue;
        }
        size_t begin = words[0].begin;
        if (wordCount >= 3 && word(words[2]) == "DEF")
            begin = words[2].begin;
        const size_t end = closingBrace(bytes, size, i);
        if (end == 0) {
            *fault = formatText("a %s that does not end, at byte %d", name, int32_t(std::min<size_t>(begin, INT32_MAX)));
            return false;
        }
        for (size_t k = begin; k < end; ++k)
            if (edited[k] != '\n' && edited[k] != '\r')
                edited[k] = ' ';
        logDebugLine(formatText("A %s of a scene is left out", name));
        if (leftOut.find(name) == std::string::npos)
            leftOut += (leftOut.empty() ? "" : ", ") + name;
        wordCount = 0;
        i = end - 1;
    }
    return true;
}

bool unpack(const unsigned char* bytes, size_t size, std::vector<char>& out)
{
    z_stream stream {};
    if (inflateInit2(&stream, 15 + 32) != Z_OK)  // gzip or zlib header
        return false;
    stream.next_in = const_cast<unsigned char*>(bytes);
    stream.avail_in = static_cast<uInt>(std::min<size_t>(size, UINT32_MAX));
    std::vector<char> chunk(1 << 16);
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<unsigned char*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&stream, Z_NO_FLUSH);
        const size_t got = chunk.size() - stream.avail_out;
        if (out.size() + got > kMaxUnpackedScene) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk.data(), chunk.data() + got);
        if (rc == Z_BUF_ERROR && stream.avail_in == 0)
            break;  // cut short
        if (rc == Z_BUF_ERROR)
            rc = Z_OK;
    }
    inflateEnd(&stream);
    return rc == Z_STREAM_END;
}

// The bytes the scene library may be given: a packed scene unpacked, a binary scene scanned
// (length cut to the scene the library will read), a text scene looked at.
bool prepare(const void* bytes, size_t size, SceneScanExtent extent, std::vector<char>& unpacked,
             std::vector<char>& edited, const char*& data, size_t& length, SceneFault& fault,
             std::vector<SceneWordRun>& runs)
{
    data = static_cast<const char*>(bytes);
    length = size;
    if (!bytes || size == 0) {
        fault = {SceneFault::Unreadable, ""};
        return false;
    }
    auto packed = [](const char* p, size_t n) {
        return n >= 2 && static_cast<unsigned char>(p[0]) == 0x1f && static_cast<unsigned char>(p[1]) == 0x8b;
    };
    if (packed(data, length)) {
        if (!unpack(reinterpret_cast<const unsigned char*>(data), length, unpacked)) {
            fault = {SceneFault::Unreadable, ""};
            return false;
        }
        data = unpacked.data();
        length = unpacked.size();
        // The scene library unpacks what it is given once more: a scene packed twice would
        // reach it unchecked.
        if (packed(data, length)) {
            fault = {SceneFault::Refused, "a scene packed twice"};
            return false;
        }
    }
    if (isBinaryScene(data, length)) {
        SceneScan scan = scanBinaryScene(data, length, extent);
        if (!scan.ok) {
            fault = {SceneFault::Refused, scan.fault};
            return false;
        }
        length = scan.end;
        runs = std::move(scan.wordRuns);
        return true;
    }
    std::string detail;
    std::string leftOut;
    if (!numbersFit(data, length, &detail) || !leaveOutHandles(data, length, edited, leftOut, &detail)) {
        fault = {SceneFault::Refused, detail, ""};
        return false;
    }
    fault.leftOut = leftOut;
    if (!edited.empty())
        data = edited.data();
    return true;
}

// The scene library's reads, with a failed allocation (a count it trusted) taken as a damaged
// scene.
constexpr const char* kOutOfMemory = "it needs more memory than there is";

SoSeparator* readAllGuarded(SoInput& in, SceneFault& fault)
{
    SceneReadScope reading;
    try {
        return SoDB::readAll(&in);
    } catch (const std::bad_alloc&) {
        fault = {SceneFault::Refused, kOutOfMemory};
        return nullptr;
    }
}

SoNode* readNodeGuarded(SoInput& in, SceneFault& fault)
{
    SoNode* node = nullptr;
    SceneReadScope reading;
    try {
        if (!SoDB::read(&in, node))
            node = nullptr;
    } catch (const std::bad_alloc&) {
        fault = {SceneFault::Refused, kOutOfMemory};
        node = nullptr;
    }
    return node;
}

// Names of files in a scene. The scene library opens the file a texture, a picture or an included
// scene names while it reads the node, and it finds that file by opening each place it may be in
// turn: a pipe there waits for a writer for ever, a device may never end. The nodes that do so are
// read by the classes below instead: they read the fields, leave out a name that leads to
// anything but a regular file (with a read error that names it), and then load as the library
// would. A name set on such a node later is checked the same way.

// A read error while a scene is read; a warning when a name is set on a node later.
void reportLeftOut(SoInput* in, const std::string& name)
{
    std::string text = languageText("ErSceneFileNotRegular");
    if (formatMatches(text, {format_detail::ArgClass::Text}))
        text = formatText(text, name);
    else
        text += "\n" + name;
    if (in)
        SoReadError::post(in, "%s", text.c_str());
    else
        SoDebugError::postWarning("Scene", "%s", text.c_str());
}

// True when the names of the field the library opens lead to regular files or to none; otherwise
// the field is emptied (and left at its default, so it is not written) with a read error.
bool keepNames(SoInput* in, SoSFString& field, bool pictures, int)
{
    const std::string name = field.getValue().getString();
    if (name.empty() || nonRegularSceneFile(name, pictures).empty())
        return true;
    reportLeftOut(in, name);
    field.setValue("");
    field.setDefault(TRUE);
    return false;
}

// Only the first `opened` names of a list are opened by the node.
bool keepNames(SoInput* in, SoMFString& field, bool pictures, int opened)
{
    for (int i = 0; i < std::min(field.getNum(), opened); ++i) {
        const std::string name = field[i].getString();
        if (!name.empty() && !nonRegularSceneFile(name, pictures).empty()) {
            reportLeftOut(in, name);
            field.setNum(0);
            field.setDefault(TRUE);
            return false;
        }
    }
    return true;
}

std::string firstName(const SoSFString& field)
{
    return field.getValue().getString();
}

std::string firstName(const SoMFString& field)
{
    return field.getNum() > 0 ? field[0].getString() : std::string();
}

// A node of the library's class Node whose field `names` holds the files it opens while read.
// The fields are read as the library reads them (none of these classes' parents reads more than
// the fields), with the field of names kept from telling the node it changed; the names are
// checked; then the node loads through its own watch on that field (an included scene through the
// same input, so that its names are shared as before).
template <class Node, class Names, Names Node::*names, bool pictures, int opened>
class NameCheckedNode : public Node {
public:
    static void* create() { return new NameCheckedNode; }

protected:
    SbBool readInstance(SoInput* in, unsigned short flags) override
    {
        Names& field = this->*names;
        const SbBool notify = field.enableNotify(FALSE);
        const SbBool ok = this->SoNode::readInstance(in, flags);
        const bool kept = ok && keepNames(in, field, pictures, opened);
        field.enableNotify(notify);
        if constexpr (std::is_same<Node, SoFile>::value) {
            return ok && (!kept || this->readNamedFile(in));
        } else {
            this->setReadStatus(ok);
            if (ok && kept && !field.isDefault()) {
                field.touch();
                if (!this->getReadStatus())
                    SoReadError::post(in, "Could not read the file '%s'", firstName(field).c_str());
            }
            return ok;
        }
    }

    // A name set later (by the program, or copied with the node) is checked before the node's own
    // watch on the field loads it: the node hears of the change first.
    void notify(SoNotList* list) override
    {
        Names& field = this->*names;
        if (list && list->getLastField() == &field) {
            const SbBool notify = field.enableNotify(FALSE);
            keepNames(nullptr, field, pictures, opened);
            field.enableNotify(notify);
        }
        Node::notify(list);
    }
};

using CheckedTexture2 = NameCheckedNode<SoTexture2, SoSFString, &SoTexture2::filename, true, 1>;
using CheckedImage = NameCheckedNode<SoImage, SoSFString, &SoImage::filename, true, 1>;
using CheckedTexture3 = NameCheckedNode<SoTexture3, SoMFString, &SoTexture3::filenames, true, INT_MAX>;
using CheckedCubeMap = NameCheckedNode<SoTextureCubeMap, SoMFString, &SoTextureCubeMap::filenames, true, 6>;
using CheckedImageTexture = NameCheckedNode<SoVRMLImageTexture, SoMFString, &SoVRMLImageTexture::url, true, 1>;
using CheckedFile = NameCheckedNode<SoFile, SoSFString, &SoFile::name, false, 1>;

}  // namespace

namespace {

std::mutex& pictureSinkLock()
{
    static std::mutex lock;
    return lock;
}

RefusedPictureSink& pictureSink()
{
    static RefusedPictureSink sink;
    return sink;
}

}  // namespace

void setRefusedPictureSink(RefusedPictureSink sink)
{
    std::lock_guard<std::mutex> guard(pictureSinkLock());
    pictureSink() = std::move(sink);
}

void notePictureRefused(const std::string& file)
{
    logDebugLine(pictureRefusedMessage({file}));
    RefusedPictureSink sink;
    {
        std::lock_guard<std::mutex> guard(pictureSinkLock());
        sink = pictureSink();
    }
    if (sink)
        sink(file);
}

std::string pictureRefusedMessage(const std::vector<std::string>& files)
{
    const std::string text = languageText("ErPictureRefused");
    const bool withName = formatMatches(text, {format_detail::ArgClass::Text});
    std::string message;
    for (const std::string& file : files) {
        if (!message.empty())
            message += "\n";
        message += withName ? formatText(text, file) : text + "\n" + file;
    }
    return message;
}

void checkSceneFileNames()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SoType::overrideType(SoTexture2::getClassTypeId(), &CheckedTexture2::create);
        SoType::overrideType(SoImage::getClassTypeId(), &CheckedImage::create);
        SoType::overrideType(SoTexture3::getClassTypeId(), &CheckedTexture3::create);
        SoType::overrideType(SoTextureCubeMap::getClassTypeId(), &CheckedCubeMap::create);
        SoType::overrideType(SoVRMLImageTexture::getClassTypeId(), &CheckedImageTexture::create);
        SoType::overrideType(SoFile::getClassTypeId(), &CheckedFile::create);
    });
}

namespace {

// Reads with the input that takes long fields in one piece where the scan found some (or that
// tells the read's progress, when asked). A read that went out of step with the scan is discarded
// and done again with the library's plain input. textUsed: the bytes the plain input took.
template <class Read>
auto readWithRuns(const char* data, size_t length, const std::vector<SceneWordRun>& runs, SceneFault& fault,
                  size_t* textUsed, Read read, const SceneReadProgress& progress = {})
    -> decltype(read(std::declval<SoInput&>(), fault))
{
    checkSceneFileNames();
    if (!runs.empty() || progress) {
        WordRunInput in(data, length, runs);
        if (progress)
            in.setProgress(progress);
        auto* result = read(in, fault);
        if (!in.outOfStep())
            return result;
        if (result) {
            result->ref();
            result->unref();
        }
        fault = SceneFault();
    }
    SoInput in;
    in.setBuffer(data, length);
    auto* result = read(in, fault);
    if (textUsed)
        *textUsed = in.getNumBytesRead();
    return result;
}

// Checks a scene just read (null: nothing could be read). True with the scene referenced once;
// false with a refused scene destroyed and the fault set (unless the read set it already).
bool keptIfValid(SoNode* scene, SceneFault& fault)
{
    if (!scene) {
        if (fault.kind == SceneFault::None)
            fault = {SceneFault::Unreadable, ""};
        return false;
    }
    scene->ref();
    std::string detail;
    if (!sceneIndicesValid(scene, &detail)) {
        scene->unref();
        fault = {SceneFault::Refused, detail};
        return false;
    }
    return true;
}

// Reads a whole scene from bytes that prepare accepted.
SoSeparator* readAllChecked(const void* bytes, size_t size, SceneFault& fault)
{
    fault = SceneFault();
    std::vector<char> unpacked;
    const char* data = nullptr;
    size_t length = 0;
    std::vector<SceneWordRun> runs;
    std::vector<char> edited;
    if (!prepare(bytes, size, SceneScanExtent::Whole, unpacked, edited, data, length, fault, runs))
        return nullptr;
    const std::string leftOut = fault.leftOut;
    SoSeparator* root = readWithRuns(data, length, runs, fault, nullptr, readAllGuarded);
    fault.leftOut = leftOut;
    if (!keptIfValid(root, fault))
        return nullptr;
    root->unrefNoDelete();
    return root;
}

void give(const SceneFault& fault, std::string* problem)
{
    if (problem)
        *problem = sceneFaultMessage(fault);
}

}  // namespace

std::string nonRegularSceneFile(const std::string& name, bool pictureFolders)
{
    const SbStringList& folders = SoInput::getDirectories();
    auto inFolder = [](std::string folder, const std::string& file) {
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\' && folder.back() != ':')
            folder += '/';
        return folder + file;
    };
    // The places in the order the library tries them; it takes the first it can open.
    std::vector<std::string> places {name};
    if (pictureFolders) {
        // The whole name in each folder when it has a path, then its last part in each folder and
        // in the folders for pictures below it.
        const size_t unixSlash = name.find_last_of('/');
        size_t dosSlash = name.find_last_of('\\');
        bool withPath = true;
        if (dosSlash == std::string::npos) {
            dosSlash = name.find_last_of(':');
            withPath = dosSlash == std::string::npos;
        }
        size_t last = unixSlash;
        if (dosSlash != std::string::npos && (last == std::string::npos || dosSlash > last))
            last = dosSlash;
        if (last != std::string::npos && withPath)
            for (int i = 0; i < folders.getLength(); ++i)
                places.push_back(inFolder(folders[i]->getString(), name));
        const std::string base = last == std::string::npos ? name : name.substr(last + 1);
        static const char* const kPictureFolders[] = {"texture", "textures", "images", "pics", "pictures"};
        for (int i = 0; i < folders.getLength(); ++i) {
            places.push_back(inFolder(folders[i]->getString(), base));
            for (const char* sub : kPictureFolders)
                places.push_back(inFolder(folders[i]->getString(), std::string(sub) + "/" + base));
        }
    } else {
        // An included scene: the whole name in each folder; folders themselves are passed by.
        for (int i = 0; i < folders.getLength(); ++i) {
            std::string folder = folders[i]->getString();
            if (!folder.empty() && folder.back() != '/' && folder.back() != '\\' && name[0] != '/' && name[0] != '\\')
                folder += '/';
            places.push_back(folder + name);
        }
    }
    for (const std::string& place : places) {
        struct stat info {};
        // Where the library's open would fail it goes on to the next place; access and stat do
        // not open, so they do not wait on a pipe.
        if (place.empty() || ::stat(place.c_str(), &info) != 0 || ::access(place.c_str(), R_OK) != 0)
            continue;
        if (!pictureFolders && S_ISDIR(info.st_mode))
            continue;
        return S_ISREG(info.st_mode) ? std::string() : place;
    }
    return std::string();
}

bool sceneIndicesValid(SoNode* root, std::string* problem)
{
    SceneChecker checker;
    if (checker.check(root))
        return true;
    if (problem)
        *problem = checker.problem();
    return false;
}

std::string sceneRefusedMessage(const std::string& fault)
{
    std::string text = languageText("ErSceneRefused");
    if (formatMatches(text, {format_detail::ArgClass::Text}))
        return formatText(text, fault);
    return text + "\n" + fault;
}

std::string sceneUnreadableMessage()
{
    return languageText("ErSceneUnreadable");
}

std::string sceneFaultMessage(const SceneFault& fault, const std::string& path)
{
    if (path.empty())
        return fault.kind == SceneFault::Refused ? sceneRefusedMessage(fault.detail) : sceneUnreadableMessage();
    if (fault.kind == SceneFault::Refused) {
        std::string text = languageText("ErSceneFileRefused");
        if (formatMatches(text, {format_detail::ArgClass::Text, format_detail::ArgClass::Text}))
            return formatText(text, path, fault.detail);
        return text + "\n" + path + "\n" + fault.detail;
    }
    std::string text = languageText("ErSceneFileUnreadable");
    if (formatMatches(text, {format_detail::ArgClass::Text}))
        return formatText(text, path);
    return text + "\n" + path;
}

std::string sceneDraggersLeftOutMessage(const std::string& path, const std::string& leftOut)
{
    std::string text = languageText("WrSceneDraggersLeftOut");
    if (formatMatches(text, {format_detail::ArgClass::Text, format_detail::ArgClass::Text}))
        return formatText(text, path, leftOut);
    return text + "\n" + path + "\n" + leftOut;
}

SoSeparator* readCheckedScene(const void* bytes, size_t size, SceneFault& fault)
{
    return readAllChecked(bytes, size, fault);
}

SoSeparator* readCheckedScene(const void* bytes, size_t size, std::string* problem)
{
    SceneFault fault;
    SoSeparator* root = readAllChecked(bytes, size, fault);
    if (!root)
        give(fault, problem);
    return root;
}

SoSeparator* readCheckedSceneFile(const std::string& path, SceneFault& fault)
{
    fault = SceneFault();
    // Only a regular file is opened: opening a pipe waits for a writer, a device may never end.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        fault = {SceneFault::Unreadable, ""};
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes;
    if (file) {
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        file.seekg(0, std::ios::beg);
        if (size > 0 && static_cast<uint64_t>(size) <= kMaxUnpackedScene) {
            bytes.resize(static_cast<size_t>(size));
            if (!file.read(bytes.data(), size))
                bytes.clear();
        }
    }
    if (bytes.empty()) {
        fault = {SceneFault::Unreadable, ""};
        return nullptr;
    }
    // Names of textures and other files in the scene are looked for beside it first.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    SoInput::addDirectoryFirst(folder.c_str());
    SoSeparator* root = readAllChecked(bytes.data(), bytes.size(), fault);
    SoInput::removeDirectory(folder.c_str());
    return root;
}

SoSeparator* readCheckedSceneFile(const std::string& path, std::string* problem)
{
    SceneFault fault;
    SoSeparator* root = readCheckedSceneFile(path, fault);
    if (!root)
        give(fault, problem);
    return root;
}

bool readCheckedNode(const void* bytes, size_t size, SoNode*& node, size_t* used, SceneFault& fault)
{
    node = nullptr;
    fault = SceneFault();
    if (used)
        *used = 0;
    std::vector<char> unpacked;
    const char* data = nullptr;
    size_t length = 0;
    std::vector<SceneWordRun> runs;
    std::vector<char> edited;
    if (!prepare(bytes, size, SceneScanExtent::FirstNode, unpacked, edited, data, length, fault, runs))
        return false;
    const bool binary = isBinaryScene(data, length);
    size_t textUsed = 0;
    const std::string leftOut = fault.leftOut;
    SoNode* read = readWithRuns(data, length, runs, fault, &textUsed, readNodeGuarded);
    fault.leftOut = leftOut;
    if (!keptIfValid(read, fault))
        return false;
    // A binary scene takes the bytes its scan found; a text scene what the reader took.
    if (used)
        *used = !unpacked.empty() ? size : binary ? length : textUsed;
    node = read;
    return true;
}

bool readScannedNode(const void* bytes, size_t size, const SceneScan& scan, SoNode*& node, SceneFault& fault,
                     const SceneReadProgress& progress)
{
    if (!bytes || !scan.ok || scan.end != size || !isBinaryScene(bytes, size))
        return readCheckedNode(bytes, size, node, nullptr, fault);
    node = nullptr;
    fault = SceneFault();
    SoNode* read = readWithRuns(static_cast<const char*>(bytes), size, scan.wordRuns, fault, nullptr, readNodeGuarded,
                                progress);
    if (!keptIfValid(read, fault))
        return false;
    node = read;
    return true;
}

bool readCheckedNode(const void* bytes, size_t size, SoNode*& node, size_t* used, std::string* problem)
{
    SceneFault fault;
    const bool ok = readCheckedNode(bytes, size, node, used, fault);
    if (!ok)
        give(fault, problem);
    return ok;
}
