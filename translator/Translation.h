#pragma once
// The state of one translation that every entity handler shares: the current layer's root, the
// layer list, the insert transform of the block reference being drawn, the colour step, the
// point batches and their flushes, and the log.
//
// A handler is called with the translation and one entity; it appends scene nodes to `layerRoot`
// in the order it makes them, so a material, draw style or complexity node applies to the later
// shapes of the same layer root. The walk (DrawingWalk.h) makes one root per unfrozen layer and
// writes it out before the next.
#include "platform/drawing/Drawing.h"
#include "translator/ConsoleLog.h"
#include "translator/SceneGraph.h"


#include <cstdint>
#include <memory>
#include <string>
#include <vector>


namespace translator {

class SurfaceModeller;

// One layer of the drawing as the walk uses it.
struct LayerInfo {
    int layer = -1;  // index into the drawing's layers (the layer's id)
    uint16_t colorIndex = 7;
    bool frozen = false;
    bool hidden = false;
    bool off = false;
    bool locked = false;
    bool plottable = true;
    bool inUse = true;
};

// The placement of a block reference's contents in the world: an affine map (a 3x4 matrix, the
// last column the move) from the block's coordinates. References inside references multiply
// their maps, so mirrored, turned and scaled references place everything they hold, nested ones
// too, where the drawing puts it.
struct InsertTransform {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    drawing::Vec3 apply(const drawing::Vec3& p) const;
    // A direction (no move).
    drawing::Vec3 applyDirection(const drawing::Vec3& d) const;
    // This map after `inner`: a point is first placed by inner, then by this.
    InsertTransform operator*(const InsertTransform& inner) const;
    bool isIdentity() const;
    // True when the map turns the xy plane over (a mirrored reference).
    bool mirrors() const;

    // The map of a block reference: the block's base point to the reference's position, scaled,
    // turned about the reference's normal, with the copy in `column` and `row` of a multi-row
    // reference moved by the spacings along the turned axes.
    static InsertTransform ofReference(const drawing::InsertData& insert, const drawing::Vec3& normal,
                                       const drawing::Vec3& basePoint, int column = 0, int row = 0);
};

// The reusable arrays of the handlers: NURBS, meshes and solids, multiline parameters.
struct TranslatorWorkspace {
    int logEnabled = 0;
    std::vector<drawing::Vec3> controlPoints;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<double> vKnots;
    std::vector<drawing::Vec3> meshVertices;
    std::vector<int32_t> faceList;
    std::vector<double> mlineParameters;
    std::vector<int> polyfaceVertices;  // positions of the polyface mesh's vertices
};

// What regions and solids held that could not be drawn, told at the end of the translation.
struct ModelerTally {
    int binaryBodies = 0;
    int unreadableBodies = 0;
    int curvedFaces = 0;
    int curvedEdges = 0;
};

// The faces of one entity: their vertices and how many each face has.
struct FaceBatch {
    std::vector<Vec3f> vertices;
    std::vector<int32_t> counts;
    void addVertex(const Vec3f& v) { vertices.push_back(v); }
    void addCount(int32_t n) { counts.push_back(n); }
};

class Translation {
public:
    Translation(const drawing::Drawing& drawing, ConsoleLog& log);
    ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    const drawing::Drawing& drawing;
    ConsoleLog& log;
    TranslatorWorkspace workspace;
    // Converts surfaces to NURB patches; the default one converts nothing.
    const SurfaceModeller* modeller = nullptr;
    // The folder of the drawing, where relative file names of images are looked for.
    std::string drawingFolder;

    scene::Separator* layerRoot = nullptr;
    std::vector<LayerInfo> layerList;
    InsertTransform insertTransform;
    int currentColorIndex = 0;
    bool frozenLayerSeen = false;
    std::vector<Vec3f> segmentPoints;
    std::vector<Vec3f> layerFaces;
    std::vector<Vec3f> imageCorners;
    // The outline of regions and hatch faces, and the pair lists of leaders and multilines.
    std::vector<Vec3f> outlinePoints;
    std::vector<Vec3f> leaderPoints;
    std::vector<Vec3f> mlinePoints;
    std::vector<Vec3f> miterPoints;
    int lineCount = 0;
    ModelerTally modeler;

    // The block records on the current chain of references (a block never enters itself).
    std::vector<int> insertChain;
    // Entities drawn through block references so far, against kMaxInsertedEntities.
    size_t insertedEntities = 0;
    bool insertLimitReached = false;
    // Points in the scene so far, against maxScenePoints: a drawing that asks for more (a few
    // lines copied a billion times) is not translated.
    size_t scenePoints = 0;
    size_t maxScenePoints = kMaxScenePoints;
    bool sceneLimitReached = false;
    static constexpr size_t kMaxScenePoints = 40000000;
    bool stopped() const { return insertLimitReached || sceneLimitReached; }
    static constexpr size_t kMaxInsertDepth = 64;
    static constexpr size_t kMaxInsertedEntities = 2000000;

    // Set by the point maps below when a coordinate is no finite single-precision number: the
    // entity being drawn is then taken out of the scene again (see EntityGuard).
    bool badCoordinate = false;

    void append(scene::Node* node);

    // The layer-off test: true when the entity's layer is off (the handler then draws nothing).
    bool skipIfLayerOff(const drawing::Entity& entity) const;
    void applyEntityColor(const drawing::Entity& entity);
    void logLine(const char* message) { log.logLine(message); }

    // A point of the drawing where the current block reference places it (as it stands outside
    // references).
    Vec3f place(const drawing::Vec3& p);
    drawing::Vec3 placeDouble(const drawing::Vec3& p) const { return insertTransform.apply(p); }
    // A point as it stands (one placed already, or one that no reference moves).
    Vec3f plain(const drawing::Vec3& p) { return Vec3f(single(p.x), single(p.y), single(p.z)); }
    // A single-precision value of a computed coordinate (marks the entity bad when it is none).
    float single(double value);

    void flushSegments();
    void flushFaceBatch(FaceBatch& batch);
    void flushLayerFaces();
    // The whole outline as faces of n vertices each (a face set with its own vertex property,
    // normals per face); the outline is emptied. Fewer than three points make no face.
    void flushOutlineFace(int n);
    // A pair list as two-point lines (a line set with its own vertex property); emptied.
    void flushPairs(std::vector<Vec3f>& pairs);
    void flushLeaderLines() { flushPairs(leaderPoints); }
    void flushMlineLines() { flushPairs(mlinePoints); }
    void flushMiterLines() { flushPairs(miterPoints); }

    // The layer list's entry of a layer id; null when none.
    const LayerInfo* layerInfo(int layer) const;
    // The linetype of an entity's layer; null when none.
    const drawing::Linetype* layerLinetype(const drawing::Entity& entity) const;
    const drawing::Linetype* entityLinetype(const drawing::Entity& entity) const;
    // The box rays and construction lines are drawn within: the drawing's extents from its
    // header, else the box around its other entities; false when it has neither.
    bool drawingExtents(drawing::Vec3& lo, drawing::Vec3& hi) const;
};

// Takes an entity's nodes and points out of the scene again when a handler met a coordinate that
// is no finite single-precision number, so such an entity is left out whole.
class EntityGuard {
public:
    explicit EntityGuard(Translation& translation);
    ~EntityGuard();

private:
    Translation& t_;
    int children_;
    size_t segments_;
    size_t faces_;
    size_t images_;
    size_t outline_;
    size_t leader_;
    size_t mline_;
    size_t miter_;
    bool wasBad_ = false;
    int colorIndex_ = 0;
};

}  // namespace translator
