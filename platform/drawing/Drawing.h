#pragma once
// A drawing as the DXF reader gives it: the tables (layers, linetypes, text styles, block records
// in file order) and the entities of every block record, each with the class name a drawing
// database gives its kind ("AcDbLine", "AcDbPolyline", "AcDb3dPolyline" ...), its common
// properties and the data of its family.
//
// Coordinates are in the world system: what a file stores in an entity's own (object) system is
// turned into world coordinates by the reader, and the entity keeps its extrusion as `normal`.
// Angles are radians; arc angles lie in 0 .. 2 pi. Texts are UTF-8. Indices (layer, linetype,
// block) always name an existing element or are -1 where the entity names none.
#include <cstdint>
#include <deque>
#include <string>
#include <variant>
#include <vector>

namespace drawing {

// A full turn in radians: the drawing model keeps every angle in radians, arcs within 0 to this.
inline constexpr double kTwoPi = 6.283185307179586476925;

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

bool isFinite(const Vec3& v);

struct Layer {
    std::string name;
    int16_t colorIndex = 7;  // 1..255, positive (a file's negative colour is `off`)
    bool off = false;
    bool frozen = false;
    bool locked = false;
    bool plottable = true;
    bool hidden = false;  // DXF stores no such state: always false here
    int linetype = -1;    // index into Drawing::linetypes, -1 when the layer names none
    int16_t lineweight = -3;
};

struct Linetype {
    std::string name;
    std::string description;
    // Signed lengths: above 0 a dash, 0 a dot, below 0 a gap.
    std::vector<double> dashes;
};

struct TextStyle {
    std::string name;
    std::string fontFile;
    std::string bigFontFile;
    std::string typeface;  // of a TrueType font (its extended data), else empty
    double height = 0.0;
    double widthFactor = 1.0;
    double obliqueAngle = 0.0;  // radians
    int flags = 0;
};

// ---- Entity families --------------------------------------------------------------------------

struct LineData {
    Vec3 start, end;
};

struct PointData {
    Vec3 position;
};

// Circles and arcs: the centre in world coordinates, the angles in the entity's own plane.
struct CircleData {
    Vec3 center;
    double radius = 0.0;
};

struct ArcData {
    Vec3 center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

struct EllipseData {
    Vec3 center;
    Vec3 majorAxis;  // from the centre to the end of the major axis
    double ratio = 1.0;
    // The parameters of x = a cos t, y = b sin t where the ellipse starts and ends.
    double startParam = 0.0;
    double endParam = 0.0;
};

// 3-D faces, two-dimensional solids and traces: four corners as stored (a triangle repeats its
// third corner).
struct FaceData {
    Vec3 corners[4];
    int invisibleEdges = 0;
};

struct LwVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

// A light-weight polyline: vertices in its own plane at its elevation.
struct LwPolylineData {
    std::vector<LwVertex> vertices;
    bool closed = false;
    double elevation = 0.0;
    double constantWidth = 0.0;
};

struct PolylineVertex {
    Vec3 position;  // world coordinates
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    int flags = 0;
    int faceIndex[4] = {0, 0, 0, 0};  // polyface face records: 1-based, negative for a hidden edge
};

// The classic polyline with its vertices; its class name tells the kind (2-D, 3-D, polygon mesh,
// polyface mesh).
struct PolylineData {
    int flags = 0;
    int curveType = 0;  // 0 none, 5 quadratic, 6 cubic B-spline, 8 Bezier
    int meshM = 0;
    int meshN = 0;
    int meshMDensity = 0;  // polygon meshes: the grid of a smoothed surface
    int meshNDensity = 0;
    double elevation = 0.0;
    std::vector<PolylineVertex> vertices;

    bool closed() const { return (flags & 1) != 0; }
    // Spline-fit or curve-fit: the drawn form is a curve, not the straight vertex chain.
    bool splineFit() const { return (flags & 4) != 0; }
    bool curveFit() const { return (flags & 2) != 0; }
};

// Vertex flags of a classic polyline.
constexpr int kVertexCurveFitExtra = 1;
constexpr int kVertexSplineFit = 8;
constexpr int kVertexSplineFrame = 16;
constexpr int kVertex3dPolyline = 32;
constexpr int kVertexPolygonMesh = 64;
constexpr int kVertexPolyfaceMesh = 128;

struct InsertData {
    std::string blockName;
    int block = -1;  // index into Drawing::blocks
    Vec3 position;   // world coordinates
    Vec3 scale{1.0, 1.0, 1.0};
    double rotation = 0.0;
    int columns = 1;
    int rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
};

// Rays and construction lines.
struct RayData {
    Vec3 base;
    Vec3 direction;  // unit length
};

struct SplineData {
    int flags = 0;  // 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear
    int degree = 3;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<Vec3> controlPoints;
    std::vector<Vec3> fitPoints;

    bool rational() const { return (flags & 4) != 0; }
};

struct HelixData {
    SplineData spline;
    Vec3 axisBase;
    Vec3 startPoint;
    Vec3 axis;
    double radius = 0.0;
    double turns = 0.0;
    double turnHeight = 0.0;
    bool counterClockwise = true;
};

// A raster image: its corner, the vectors of one pixel along its sides, its size in pixels and
// the file its definition names.
struct ImageData {
    Vec3 origin;
    Vec3 u;
    Vec3 v;
    double width = 0.0;
    double height = 0.0;
    std::string fileName;  // as stored in the image definition; empty when none was found
    // The clip boundary in pixels (x right, y down from the top-left corner, pixel centres at
    // whole numbers; z unused): two corners of a rectangle or a polygon's vertices. It applies
    // when `clipped`.
    std::vector<Vec3> clipBoundary;
    bool clipped = false;

    // The corner opposite the origin.
    Vec3 farCorner() const;
    // A point of the image given in pixels (as the clip boundary) in world coordinates.
    Vec3 pixelPoint(double x, double y) const;
};

// Surfaces carry modeller data that no reader here interprets; the class name tells the kind.
struct SurfaceData {
    int uIsolines = 0;
    int vIsolines = 0;
};

// Single-line text: the insertion point, height and rotation; the style names a text style.
struct TextData {
    Vec3 position;
    Vec3 alignmentPoint;
    double height = 0.0;
    double rotation = 0.0;  // radians
    double widthFactor = 1.0;
    double obliqueAngle = 0.0;  // radians
    int horizontalAlignment = 0;
    int verticalAlignment = 0;
    int style = -1;  // index into Drawing::styles
    std::string styleName;
    std::string text;
};

// Multiline text: its contents with their format codes, and the extents the text takes (read
// from the file when it stores them, else estimated from the contents).
struct MTextData {
    Vec3 location;
    double height = 0.0;
    double referenceWidth = 0.0;  // 0: no wrapping width
    int attachment = 1;           // 1 top left .. 9 bottom right
    double rotation = 0.0;        // radians
    double lineSpacingFactor = 1.0;
    double actualWidth = 0.0;
    double actualHeight = 0.0;
    int style = -1;
    std::string styleName;
    std::string contents;
};

// A leader: its vertices, whether it is drawn as a spline, and the block of its arrowhead (from
// its own dimension-style overrides or its dimension style), -1 when it has none.
struct LeaderData {
    std::vector<Vec3> vertices;
    bool splined = false;
    bool arrowhead = true;
    int dimStyle = -1;  // index into Drawing::dimStyles
    int arrowBlock = -1;
    std::string dimStyleName;
    uint64_t arrowBlockOverride = 0;  // the block record of its own arrowhead override
    // The arrowhead's size (DIMASZ) and the dimension scale (DIMSCALE): its own overrides, else
    // its dimension style's, else the defaults of the drawing's measurement (0 until resolved).
    double arrowSize = 0.0;
    double dimensionScale = 0.0;
};

// A multiline vertex: its position, the direction of the segment that starts there, the miter
// direction, and for every element of the style its parameters (the first: the distance from
// the vertex along the miter).
struct MlineVertex {
    Vec3 position;
    Vec3 direction;
    Vec3 miter;
    std::vector<std::vector<double>> parameters;
};

struct MlineData {
    int style = -1;  // index into Drawing::mlineStyles
    std::string styleName;
    uint64_t styleHandle = 0;
    double scale = 1.0;
    int justification = 0;
    int flags = 0;  // 2 closed
    Vec3 start;
    std::vector<MlineVertex> vertices;
};

// A subdivision mesh as stored: control vertices, the face list (a vertex count and that many
// vertex indices, repeated) and the subdivision level it is drawn at.
struct SubDMeshData {
    int level = 0;
    std::vector<Vec3> vertices;
    std::vector<int32_t> faceList;
};

// One edge of a hatch boundary loop, in the hatch's own plane (x and y used).
struct HatchEdge {
    enum Type { Line = 1, CircularArc = 2, EllipticArc = 3, Spline = 4 };
    int type = Line;
    Vec3 start, end;            // line
    Vec3 center;                // arcs
    double radius = 0.0;        // circular arc
    Vec3 majorAxis;             // elliptic arc: from the centre to the end of the major axis
    double ratio = 1.0;         // elliptic arc: minor to major
    double startAngle = 0.0;    // radians (parameters of an elliptic arc)
    double endAngle = 0.0;
    bool counterClockwise = true;
    SplineData spline;
};

struct HatchLoop {
    int flags = 0;  // 1 external, 2 polyline, 4 derived, 8 text box, 16 outermost
    bool polyline() const { return (flags & 2) != 0; }
    std::vector<HatchEdge> edges;  // edge loops
    std::vector<LwVertex> vertices;  // polyline loops
    bool closed = true;
    std::vector<uint64_t> sources;  // handles of associated boundary objects
};

// One line family of a hatch pattern, as the drawing stores it (angle and scale applied).
struct PatternLine {
    double angle = 0.0;  // radians
    double baseX = 0.0, baseY = 0.0;
    double offsetX = 0.0, offsetY = 0.0;
    std::vector<double> dashes;
};

struct HatchData {
    std::string pattern;
    bool solid = false;
    bool associative = false;
    bool gradient = false;
    double elevation = 0.0;
    std::vector<HatchLoop> loops;
    std::vector<PatternLine> patternLines;
};

// Regions, 3-D solids and bodies: what the modeller data holds that can be drawn without a
// modeller. Straight edges (pairs of points) and planar faces bounded by straight edges (a
// vertex count and that many indices into the face vertices, repeated); the rest is counted.
struct ModelerData {
    bool binary = false;   // the data is stored in binary form (R2013 and later): not read
    bool readable = true;  // false when the text could not be read
    std::vector<Vec3> straightEdges;
    std::vector<Vec3> faceVertices;
    std::vector<int32_t> faceList;
    int curvedEdges = 0;
    int curvedFaces = 0;
};

using EntityData = std::variant<std::monostate, LineData, PointData, CircleData, ArcData, EllipseData, FaceData,
                                LwPolylineData, PolylineData, InsertData, RayData, SplineData, HelixData, ImageData,
                                SurfaceData, TextData, MTextData, LeaderData, MlineData, SubDMeshData, HatchData,
                                ModelerData>;

struct Entity {
    // The class name a drawing database gives the entity's kind: "AcDbLine", "AcDbBlockReference",
    // "AcDbMInsertBlock" ... (a static text).
    const char* className = "";
    const char* dxfName = "";  // the DXF record name it was read from ("LINE" ...)
    int owner = -1;            // the block record holding it
    int layer = 0;             // index into Drawing::layers
    int16_t colorIndex = 256;  // 0 by block, 1..255, 256 by layer
    int linetype = -1;         // index into Drawing::linetypes (ByLayer, ByBlock, Continuous are records)
    int16_t lineweight = -1;   // hundredths of a millimetre; -1 by layer, -2 by block, -3 default
    double thickness = 0.0;
    Vec3 normal{0.0, 0.0, 1.0};
    bool paperSpace = false;
    uint64_t handle = 0;  // 0 when the file gives none
    EntityData data;
};

struct BlockRecord {
    std::string name;
    Vec3 basePoint;
    int flags = 0;  // 4 external reference
    std::string xrefPath;
    uint64_t handle = 0;  // of its block record
    // A deque: entities keep their place while the reader adds more.
    std::deque<Entity> entities;
};

struct DimStyle {
    std::string name;
    int leaderArrowBlock = -1;  // index into Drawing::blocks
    int arrowBlock = -1;
    uint64_t leaderArrowHandle = 0;  // as stored: block records by handle or by name
    uint64_t arrowHandle = 0;
    std::string arrowName;
    double arrowSize = 0.0;       // DIMASZ, 0 when the style does not give it
    double dimensionScale = 0.0;  // DIMSCALE, 0 when the style does not give it
};

struct MlineStyleElement {
    double offset = 0.0;
    int16_t colorIndex = 256;
    int linetype = -1;  // index into Drawing::linetypes
};

struct MlineStyle {
    std::string name;
    uint64_t handle = 0;
    int flags = 0;  // 2 miters, 16/256 square caps, 32/512 inner arcs, 64/1024 round caps
    std::vector<MlineStyleElement> elements;
};

struct Header {
    std::string version;  // $ACADVER, "AC1009" ...
    std::string codePage; // $DWGCODEPAGE
    int insertionUnits = 0;  // $INSUNITS: 0 none, 1 inches, 2 feet, 4 millimetres, 5 centimetres, 6 metres ...
    int measurement = -1;    // $MEASUREMENT: 0 imperial, 1 metric, -1 not given
    bool hasExtents = false;
    Vec3 extMin;
    Vec3 extMax;
};

struct Drawing {
    Header header;
    std::vector<Layer> layers;
    std::vector<Linetype> linetypes;
    std::vector<TextStyle> styles;
    std::vector<DimStyle> dimStyles;
    std::vector<MlineStyle> mlineStyles;
    // In file order: the block record table, then blocks that had no record of their own.
    std::vector<BlockRecord> blocks;
    // The box around the coordinates of the entities of the drawing (model and paper space),
    // valid when `hasEntityExtents`.
    bool hasEntityExtents = false;
    Vec3 entityMin;
    Vec3 entityMax;

    int findLayer(const std::string& name) const;
    int findLinetype(const std::string& name) const;
    int findBlock(const std::string& name) const;
    // The record of model space (-1 when the drawing has none).
    int modelSpace() const;
    // The entity with that handle (null when none has it).
    const Entity* findHandle(uint64_t handle) const;

    // Where the entities with handles are, sorted by handle (made by the reader).
    struct HandleEntry {
        uint64_t handle = 0;
        int block = -1;
        size_t entity = 0;
    };
    std::vector<HandleEntry> handles;
};

// Names compare without regard to ASCII case, as a drawing's tables do.
bool sameName(const std::string& a, const std::string& b);

// ---- Geometry of the object system ----------------------------------------------------------

// The x and y axes of the object system of an extrusion direction (the arbitrary axis rule).
void objectAxes(const Vec3& normal, Vec3& xAxis, Vec3& yAxis, Vec3& zAxis);
// A point of the object system in world coordinates.
Vec3 objectToWorld(const Vec3& normal, const Vec3& p);

// One segment of a light-weight polyline, as a drawing database reports it.
enum class SegmentType { Line, Arc, Coincident, Point, Empty };

struct PolylineSegment {
    SegmentType type = SegmentType::Empty;
    Vec3 start, end;  // Line: world coordinates
    // Arc: centre in world coordinates, radius, angles counter-clockwise about `normal` measured
    // from the x axis of the object system.
    Vec3 center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    Vec3 point;  // Point: the vertex in world coordinates
};

// Segment i of the polyline (from vertex i to the next, or back to the first when closed).
PolylineSegment lwSegment(const LwPolylineData& polyline, const Vec3& normal, size_t i);

}  // namespace drawing
