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
        t.layerFaces.push_back(t.place(corner));
}

void drawPoint(Translation& t, const drawing::Entity& entity)
{
    const auto* point = std::get_if<drawing::PointData>(&entity.data);
    if (!point || t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING POINT STARTED...");
    auto* property = new scene::VertexProperty;
    property->vertex.setValue(t.place(point->position));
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
        corners[k] = t.place(face->corners[k]);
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
        corners[k] = t.place(face->corners[k]);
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
    // The image's outline in pixels: its clip boundary when it is clipped, else its whole
    // area; each point placed in the world with its texture coordinate.
    std::vector<drawing::Vec3> outline;
    const double w = image->width, h = image->height;
    const std::vector<drawing::Vec3>& clip = image->clipBoundary;
    if (image->clipped && clip.size() == 2) {
        outline = {clip[0], {clip[1].x, clip[0].y, 0}, clip[1], {clip[0].x, clip[1].y, 0}};
    } else if (image->clipped && clip.size() >= 3) {
        outline = clip;
        if (outline.size() > 3 && outline.front().x == outline.back().x && outline.front().y == outline.back().y)
            outline.pop_back();
    } else {
        outline = {{-0.5, h - 0.5, 0}, {w - 0.5, h - 0.5, 0}, {w - 0.5, -0.5, 0}, {-0.5, -0.5, 0}};
    }
    t.imageCorners.clear();
    std::vector<Vec2f> texture;
    for (const drawing::Vec3& p : outline) {
        t.imageCorners.push_back(t.place(image->pixelPoint(p.x, p.y)));
        texture.emplace_back(w > 0.0 ? t.single((p.x + 0.5) / w) : 0.0f, h > 0.0 ? t.single((h - p.y - 0.5) / h) : 0.0f);
    }
    // flushImageQuads: one face of the outline (a clip polygon need not be convex).
    const int n = static_cast<int>(t.imageCorners.size());
    if (n >= 3) {
        auto* hints = new scene::ShapeHints;
        hints->faceType = scene::ShapeHints::UNKNOWN_FACE_TYPE;
        separator->addChild(hints);
        auto* coordinates = new scene::Coordinate3;
        coordinates->point.setValues(0, n, t.imageCorners.data());
        separator->addChild(coordinates);
        auto* texCoords = new scene::TextureCoordinate2;
        texCoords->point.setValues(0, n, texture.data());
        separator->addChild(texCoords);
        auto* normalBinding = new scene::NormalBinding;
        normalBinding->value = scene::NormalBinding::OVERALL;
        separator->addChild(normalBinding);
        auto* textureBinding = new scene::TextureCoordinateBinding;
        textureBinding->value = scene::TextureCoordinateBinding::PER_VERTEX;
        separator->addChild(textureBinding);
        auto* faces = new scene::FaceSet;
        faces->numVertices.setValue(n);
        separator->addChild(faces);
    }
    t.imageCorners.clear();
    t.append(separator);
    t.logLine("PROCESSING IMAGE SUCCESS...");
}

}  // namespace translator
