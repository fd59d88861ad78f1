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
    scenePoints += node->pointCount();
    if (scenePoints > maxScenePoints)
        sceneLimitReached = true;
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

drawing::Vec3 InsertTransform::apply(const drawing::Vec3& p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

drawing::Vec3 InsertTransform::applyDirection(const drawing::Vec3& d) const
{
    return {m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z, m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
            m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
}

InsertTransform InsertTransform::operator*(const InsertTransform& inner) const
{
    InsertTransform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double v = j == 3 ? m[i][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                v += m[i][k] * inner.m[k][j];
            r.m[i][j] = v;
        }
    }
    return r;
}

bool InsertTransform::isIdentity() const
{
    const InsertTransform one;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != one.m[i][j])
                return false;
    return true;
}

bool InsertTransform::mirrors() const
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    return det < 0.0;
}

InsertTransform InsertTransform::ofReference(const drawing::InsertData& insert, const drawing::Vec3& normal,
                                             const drawing::Vec3& base, int column, int row)
{
    drawing::Vec3 ax, ay, az;
    drawing::objectAxes(normal, ax, ay, az);
    const double c = std::cos(insert.rotation), s = std::sin(insert.rotation);
    // In the reference's own plane: scaled, moved by the copy's spacing, turned.
    const double sx = insert.scale.x, sy = insert.scale.y, sz = insert.scale.z;
    const double dx = column * insert.columnSpacing, dy = row * insert.rowSpacing;
    // Local (object system) map: p -> R (S (p - base) + d).
    double local[3][4] = {{c * sx, -s * sy, 0, 0}, {s * sx, c * sy, 0, 0}, {0, 0, sz, 0}};
    const double bx = sx * base.x, by = sy * base.y, bz = sz * base.z;
    local[0][3] = c * (dx - bx) - s * (dy - by);
    local[1][3] = s * (dx - bx) + c * (dy - by);
    local[2][3] = -bz;
    // Into the world: the object system's axes, then the reference's position (a world point).
    const double axes[3][3] = {{ax.x, ay.x, az.x}, {ax.y, ay.y, az.y}, {ax.z, ay.z, az.z}};
    InsertTransform r;
    const double position[3] = {insert.position.x, insert.position.y, insert.position.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k)
                v += axes[i][k] * local[k][j];
            r.m[i][j] = v + (j == 3 ? position[i] : 0.0);
        }
    }
    return r;
}

Vec3f Translation::place(const drawing::Vec3& p)
{
    const drawing::Vec3 q = insertTransform.apply(p);
    return Vec3f(single(q.x), single(q.y), single(q.z));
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

bool Translation::drawingExtents(drawing::Vec3& lo, drawing::Vec3& hi) const
{
    auto usable = [](const drawing::Vec3& a, const drawing::Vec3& b) {
        // A header of a drawing without entities keeps +-1e20: no extents.
        return drawing::isFinite(a) && drawing::isFinite(b) && a.x <= b.x && a.y <= b.y && std::fabs(a.x) < 1e19 &&
               std::fabs(b.x) < 1e19 && std::fabs(a.y) < 1e19 && std::fabs(b.y) < 1e19;
    };
    if (drawing.header.hasExtents && usable(drawing.header.extMin, drawing.header.extMax)) {
        lo = drawing.header.extMin;
        hi = drawing.header.extMax;
        return true;
    }
    if (drawing.hasEntityExtents && usable(drawing.entityMin, drawing.entityMax)) {
        lo = drawing.entityMin;
        hi = drawing.entityMax;
        return true;
    }
    return false;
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
