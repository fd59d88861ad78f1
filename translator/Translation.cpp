#include "translator/Translation.h"

#include "translator/ColorTable.h"


#include <cfloat>
#include <cmath>
#include <utility>

namespace translator {

Translation::Translation(const drawing::Drawing& d, ConsoleLog& l) : drawing(d), log(l) {}

Translation::~Translation()
{
    delete layerRoot;
}

void Translation::append(scene::Node* node)
{
    layerRoot->addChild(node);
}

const LayerInfo* Translation::layerInfo(int layer) const
{
    for (const LayerInfo& info : layerList)
        if (info.layer == layer)
            return &info;
    return nullptr;
}

bool Translation::skipIfLayerOff(const drawing::Entity& entity) const
{
    if (entity.layer < 0 || static_cast<size_t>(entity.layer) >= drawing.layers.size())
        return false;
    return drawing.layers[static_cast<size_t>(entity.layer)].off;
}

void Translation::applyEntityColor(const drawing::Entity& entity)
{
    frozenLayerSeen = false;
    int c = -1;
    const int index = entity.colorIndex;
    if (index == 256) {
        const LayerInfo* info = layerInfo(entity.layer);
        if (!info)
            return;
        if (info->frozen) {
            frozenLayerSeen = true;
            return;
        }
        if (info->hidden)
            return;
        c = info->colorIndex;
    } else if (index >= 1 && index <= 255) {
        c = index;
    } else {
        return;  // by block, or no colour index
    }
    if (c == currentColorIndex || c < 0 || c > 255)
        return;
    currentColorIndex = c;
    auto* material = new scene::Material;
    const Rgb& rgb = colorTable()[static_cast<size_t>(c)];
    material->diffuseColor.setValue(rgb[0], rgb[1], rgb[2]);
    append(material);
}

float Translation::single(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        badCoordinate = true;
        return 0.0f;
    }
    return static_cast<float>(value);
}

Vec3f Translation::fullTransform(const drawing::Vec3& p)
{
    const InsertTransform& t = insertTransform;
    const auto c = static_cast<double>(std::cos(static_cast<float>(t.rotation)));
    const auto s = static_cast<double>(std::sin(static_cast<float>(t.rotation)));
    const double x = t.scale[0] * p.x;
    const double y = t.scale[1] * p.y;
    return Vec3f(single(c * x - s * y + t.offset[0]), single(c * y + s * x + t.offset[1]),
                   single(t.scale[2] * p.z + t.offset[2]));
}

Vec3f Translation::rotationOffset(const drawing::Vec3& p)
{
    const InsertTransform& t = insertTransform;
    const auto c = static_cast<double>(std::cos(static_cast<float>(t.rotation)));
    const auto s = static_cast<double>(std::sin(static_cast<float>(t.rotation)));
    return Vec3f(single(c * p.x - s * p.y + t.offset[0]), single(c * p.y + s * p.x + t.offset[1]),
                   single(p.z + t.offset[2]));
}

Vec3f Translation::offsetOnly(const drawing::Vec3& p)
{
    const InsertTransform& t = insertTransform;
    return Vec3f(single(p.x + t.offset[0]), single(p.y + t.offset[1]), single(p.z + t.offset[2]));
}

Vec3f Translation::plain(const drawing::Vec3& p)
{
    return Vec3f(single(p.x), single(p.y), single(p.z));
}

void Translation::flushSegments()
{
    const size_t n = segmentPoints.size();
    if (n == 0)
        return;
    auto* coordinates = new scene::Coordinate3;
    coordinates->point.setValues(0, static_cast<int>(n), segmentPoints.data());
    append(coordinates);
    auto* lines = new scene::LineSet;
    const int pairs = static_cast<int>(n / 2);
    lines->numVertices.setNum(pairs);
    int32_t* counts = lines->numVertices.startEditing();
    for (int k = 0; k < pairs; ++k)
        counts[k] = 2;
    lines->numVertices.finishEditing();
    append(lines);
    segmentPoints.clear();
}

void Translation::flushFaceBatch(FaceBatch& batch)
{
    auto* coordinates = new scene::Coordinate3;
    coordinates->point.setNum(0);
    coordinates->point.setValues(0, static_cast<int>(batch.vertices.size()), batch.vertices.data());
    append(coordinates);
    auto* faces = new scene::FaceSet;
    faces->numVertices.setNum(0);
    faces->numVertices.setValues(0, static_cast<int>(batch.counts.size()), batch.counts.data());
    append(faces);
    batch.vertices.clear();
}

void Translation::flushLayerFaces()
{
    auto* coordinates = new scene::Coordinate3;
    coordinates->point.setNum(0);
    coordinates->point.setValues(0, static_cast<int>(layerFaces.size()), layerFaces.data());
    append(coordinates);
    auto* faces = new scene::FaceSet;
    const int count = static_cast<int>(layerFaces.size() / 4);
    faces->numVertices.setNum(count);
    int32_t* counts = faces->numVertices.startEditing();
    for (int k = 0; k < count; ++k)
        counts[k] = 4;
    faces->numVertices.finishEditing();
    append(faces);
    layerFaces.clear();
}

const drawing::Linetype* Translation::layerLinetype(const drawing::Entity& entity) const
{
    if (entity.layer < 0 || static_cast<size_t>(entity.layer) >= drawing.layers.size())
        return nullptr;
    const int linetype = drawing.layers[static_cast<size_t>(entity.layer)].linetype;
    if (linetype < 0 || static_cast<size_t>(linetype) >= drawing.linetypes.size())
        return nullptr;
    return &drawing.linetypes[static_cast<size_t>(linetype)];
}

const drawing::Linetype* Translation::entityLinetype(const drawing::Entity& entity) const
{
    if (entity.linetype < 0 || static_cast<size_t>(entity.linetype) >= drawing.linetypes.size())
        return nullptr;
    return &drawing.linetypes[static_cast<size_t>(entity.linetype)];
}

double Translation::infiniteLineLength(const drawing::Vec3& base) const
{
    drawing::Vec3 lo, hi;
    if (drawing.header.hasExtents) {
        lo = drawing.header.extMin;
        hi = drawing.header.extMax;
    } else if (drawing.hasEntityExtents) {
        lo = drawing.entityMin;
        hi = drawing.entityMax;
    } else {
        return 1000.0;
    }
    const double dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
    const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double cx = (hi.x + lo.x) / 2 - base.x, cy = (hi.y + lo.y) / 2 - base.y, cz = (hi.z + lo.z) / 2 - base.z;
    const double length = std::sqrt(cx * cx + cy * cy + cz * cz) + diagonal;
    return std::isfinite(length) && length >= 1.0 ? length : 1.0;
}

void Translation::flushOutlineFace(int n)
{
    const size_t c = outlinePoints.size();
    // An outline of fewer than three points is no face: the scene library's face set fails on
    // one (it reads past its points when drawn or picked), so none is made.
    if (c < 3 || n < 3) {
        outlinePoints.clear();
        return;
    }
    auto* property = new scene::VertexProperty;
    property->vertex.setValues(0, static_cast<int>(c), outlinePoints.data());
    property->normalBinding = scene::VertexProperty::PER_FACE;
    outlinePoints.clear();
    auto* faces = new scene::FaceSet;
    const int count = n > 0 ? static_cast<int>(c) / n : 0;
    faces->numVertices.setNum(count);
    int32_t* sizes = faces->numVertices.startEditing();
    for (int k = 0; k < count; ++k)
        sizes[k] = n;
    faces->numVertices.finishEditing();
    faces->vertexProperty = property;
    append(faces);
}

void Translation::flushPairs(std::vector<Vec3f>& pairs)
{
    const size_t c = pairs.size();
    if (c == 0)
        return;
    auto* property = new scene::VertexProperty;
    property->vertex.setValues(0, static_cast<int>(c), pairs.data());
    pairs.clear();
    auto* lines = new scene::LineSet;
    const int count = static_cast<int>(c / 2);
    lines->numVertices.setNum(count);
    int32_t* sizes = lines->numVertices.startEditing();
    for (int k = 0; k < count; ++k)
        sizes[k] = 2;
    lines->numVertices.finishEditing();
    lines->vertexProperty = property;
    append(lines);
}

EntityGuard::EntityGuard(Translation& translation)
    : t_(translation), children_(translation.layerRoot->getNumChildren()), segments_(translation.segmentPoints.size()),
      faces_(translation.layerFaces.size()), images_(translation.imageCorners.size()),
      outline_(translation.outlinePoints.size()), leader_(translation.leaderPoints.size()),
      mline_(translation.mlinePoints.size()), miter_(translation.miterPoints.size())
{
    wasBad_ = t_.badCoordinate;
    colorIndex_ = t_.currentColorIndex;
    t_.badCoordinate = false;
}

EntityGuard::~EntityGuard()
{
    if (t_.badCoordinate) {
        while (t_.layerRoot->getNumChildren() > children_)
            t_.layerRoot->removeChild(t_.layerRoot->getNumChildren() - 1);
        if (t_.segmentPoints.size() > segments_)
            t_.segmentPoints.resize(segments_);
        if (t_.layerFaces.size() > faces_)
            t_.layerFaces.resize(faces_);
        if (t_.imageCorners.size() > images_)
            t_.imageCorners.resize(images_);
        for (auto [list, size] : {std::make_pair(&t_.outlinePoints, outline_), std::make_pair(&t_.leaderPoints, leader_),
                                  std::make_pair(&t_.mlinePoints, mline_), std::make_pair(&t_.miterPoints, miter_)})
            if (list->size() > size)
                list->resize(size);
        t_.currentColorIndex = colorIndex_;
    }
    t_.badCoordinate = wasBad_;
}

}  // namespace translator
