// Planar faces and points: 3-D faces (gathered per layer into one face set), two-dimensional
// solids and traces (one four-corner face each), points (one point each) and raster images (a
// textured rectangle in a separator of its own).
#include "platform/PathMapping.h"
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"


#include <filesystem>

namespace translator {

namespace {

namespace fs = std::filesystem;

void quadFace(Translation& t, const Vec3f (&corners)[4])
{
    auto* property = new scene::VertexProperty;
    // Solids and traces store their corners in zig-zag order.
    const Vec3f ordered[4] = {corners[0], corners[1], corners[3], corners[2]};
    property->vertex.setValues(0, 4, ordered);
    auto* face = new scene::FaceSet;
    face->vertexProperty = property;
    face->numVertices.setValue(4);
    t.append(face);
}

// The image's file as a path here: a stored Windows path mapped, a relative one taken from the
// drawing's folder, and a file that moved with the drawing found beside it. Empty when there is
// no such file.
std::string imageFile(const Translation& t, const std::string& stored)
{
    if (stored.empty())
        return std::string();
    const std::string mapped = platform::mapWindowsPath(stored);
    std::error_code error;
    std::vector<fs::path> candidates;
    const fs::path path(mapped);
    if (path.is_absolute())
        candidates.push_back(path);
    else if (!t.drawingFolder.empty())
        candidates.push_back(fs::path(t.drawingFolder) / path);
    if (!t.drawingFolder.empty() && path.has_filename())
        candidates.push_back(fs::path(t.drawingFolder) / path.filename());
    for (const fs::path& candidate : candidates)
        if (fs::is_regular_file(candidate, error))
            return fs::absolute(candidate, error).lexically_normal().string();
    return std::string();
}

}  // namespace

void drawFace(Translation& t, const drawing::Entity& entity)
{
    const auto* face = std::get_if<drawing::FaceData>(&entity.data);
    if (!face || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    if (t.frozenLayerSeen) {
        t.frozenLayerSeen = false;
        return;
    }
    for (const drawing::Vec3& corner : face->corners)
        t.layerFaces.push_back(t.rotationOffset(corner));
}

void drawPoint(Translation& t, const drawing::Entity& entity)
{
    const auto* point = std::get_if<drawing::PointData>(&entity.data);
    if (!point || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING POINT STARTED...");
    auto* property = new scene::VertexProperty;
    property->vertex.setValue(t.offsetOnly(point->position));
    auto* set = new scene::PointSet;
    set->vertexProperty = property;
    t.append(set);
    t.logLine("PROCESSING POINT SUCCESS...");
}

void drawSolid(Translation& t, const drawing::Entity& entity)
{
    const auto* face = std::get_if<drawing::FaceData>(&entity.data);
    if (!face)
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING SOLID STARTED...");
    Vec3f corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = t.offsetOnly(face->corners[k]);
    quadFace(t, corners);
    t.logLine("PROCESSING SOLID SUCCESS...");
}

void drawTrace(Translation& t, const drawing::Entity& entity)
{
    const auto* face = std::get_if<drawing::FaceData>(&entity.data);
    if (!face)
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING TRACE STARTED...");
    Vec3f corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = t.plain(face->corners[k]);
    quadFace(t, corners);
    t.logLine("PROCESSING TRACE SUCCESS...");
}

void drawImage(Translation& t, const drawing::Entity& entity)
{
    const auto* image = std::get_if<drawing::ImageData>(&entity.data);
    if (!image)
        return;
    t.logLine("PROCESSING IMAGE STARTED...");
    // The image keeps its texture to itself: a separator of its own.
    auto* separator = new scene::Separator;
    const std::string file = imageFile(t, image->fileName);
    if (!file.empty()) {
        auto* texture = new scene::Texture2;
        // The scene reader loads the picture; the translator only names it.
        texture->filename = file;
        separator->addChild(texture);
    }
    const drawing::Vec3 o = image->origin;
    const drawing::Vec3 p = image->farCorner();
    t.imageCorners.clear();
    t.imageCorners.push_back(t.plain({o.x, o.y, o.z}));
    t.imageCorners.push_back(t.plain({p.x, o.y, o.z}));
    t.imageCorners.push_back(t.plain({p.x, p.y, o.z}));
    t.imageCorners.push_back(t.plain({o.x, p.y, o.z}));
    // flushImageQuads
    const int n = static_cast<int>(t.imageCorners.size());
    if (n / 4 >= 1) {
        auto* coordinates = new scene::Coordinate3;
        coordinates->point.setValues(0, n, t.imageCorners.data());
        separator->addChild(coordinates);
        auto* texCoords = new scene::TextureCoordinate2;
        const Vec2f corners[4] = {Vec2f(0, 0), Vec2f(1, 0), Vec2f(1, 1), Vec2f(0, 1)};
        texCoords->point.setValues(0, 4, corners);
        separator->addChild(texCoords);
        auto* normalBinding = new scene::NormalBinding;
        normalBinding->value = scene::NormalBinding::OVERALL;
        separator->addChild(normalBinding);
        auto* textureBinding = new scene::TextureCoordinateBinding;
        textureBinding->value = scene::TextureCoordinateBinding::PER_VERTEX;
        separator->addChild(textureBinding);
        auto* faces = new scene::FaceSet;
        faces->numVertices.setNum(n / 4);
        for (int k = 0; k < n / 4; ++k)
            faces->numVertices.set1Value(k, 4);
        separator->addChild(faces);
    }
    t.imageCorners.clear();
    t.append(separator);
    t.logLine("PROCESSING IMAGE SUCCESS...");
}

}  // namespace translator
