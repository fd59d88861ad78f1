#pragma once
// The entity handlers: one per row of the entity table (DrawingWalk.cpp), grouped in one source
// per family of entities. Each is called with the translation and an entity of its class and
// appends the entity's scene nodes to the current layer root.
#include "platform/drawing/Drawing.h"
#include "translator/SceneGraph.h"


#include <string>
#include <vector>

namespace translator {

class Translation;
struct FaceBatch;

using EntityHandler = void (*)(Translation&, const drawing::Entity&);

// Curves (Curves.cpp).
void drawLine(Translation& t, const drawing::Entity& entity);
void drawArc(Translation& t, const drawing::Entity& entity);
void drawCircle(Translation& t, const drawing::Entity& entity);
void drawEllipse(Translation& t, const drawing::Entity& entity);
void draw3dPolyline(Translation& t, const drawing::Entity& entity);
void draw2dPolyline(Translation& t, const drawing::Entity& entity);
void drawPolyline(Translation& t, const drawing::Entity& entity);
void drawRay(Translation& t, const drawing::Entity& entity);
void drawXline(Translation& t, const drawing::Entity& entity);
void drawSpline(Translation& t, const drawing::Entity& entity);
void drawHelix(Translation& t, const drawing::Entity& entity);

// An arc in the scene: centre (world), radius, angles (radians, counter-clockwise about the
// normal), thickness (the point size of its draw style).
struct ArcGeometry {
    drawing::Vec3 center;
    drawing::Vec3 normal{0.0, 0.0, 1.0};
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double thickness = 0.0;
};
void tessellateArc(Translation& t, const ArcGeometry& arc);
// The points strictly between a and b (world points of a polyline whose own plane has the
// normal) on the arc of the bulge (the tangent of a quarter of its included angle, positive
// counter-clockwise), at most maxStep radians apart; none for a bulge of 0.
std::vector<drawing::Vec3> bulgeArc(const drawing::Vec3& a, const drawing::Vec3& b, double bulge, const drawing::Vec3& normal,
                                    double maxStep);

// A spline as a NURBS curve when its knots fit its control points, else as its control polygon.
// Its points are placed where the block references put them.
void splineToNurbs(Translation& t, const drawing::SplineData& spline);
// The spline form of a spline-fit or curve-fit classic polyline.
drawing::SplineData polylineSpline(const drawing::PolylineData& polyline);

// Dash segments (DashSegments.cpp): the dashes of the linetype along the segment as point pairs;
// its dots go into the layer root at once.
std::vector<Vec3f> dashSegment(Translation& t, const drawing::Linetype& linetype, const Vec3f& start,
                                 const Vec3f& end);
// At most this many dashes and dots on one segment: a denser pattern draws the segment solid.
constexpr size_t kMaxDashPieces = 100000;

// Faces, solids, traces, points and raster images (Faces.cpp).
void drawFace(Translation& t, const drawing::Entity& entity);
void drawPoint(Translation& t, const drawing::Entity& entity);
void drawSolid(Translation& t, const drawing::Entity& entity);
void drawTrace(Translation& t, const drawing::Entity& entity);
void drawImage(Translation& t, const drawing::Entity& entity);

// Surfaces and generic curves (Surfaces.cpp).
void drawSurface(Translation& t, const drawing::Entity& entity);
void drawRevolvedSurface(Translation& t, const drawing::Entity& entity);
void drawExtrudedSurface(Translation& t, const drawing::Entity& entity);
void drawLoftedSurface(Translation& t, const drawing::Entity& entity);
void drawSweptSurface(Translation& t, const drawing::Entity& entity);
void drawNurbSurface(Translation& t, const drawing::Entity& entity);
void drawCurve(Translation& t, const drawing::Entity& entity);

// Regions and 3-D solids (Regions.cpp).
void drawRegion(Translation& t, const drawing::Entity& entity);
void draw3dSolid(Translation& t, const drawing::Entity& entity);
// Appends the faces of a face list (a vertex count and that many indices, repeated) to the
// batch, each vertex moved by the insert offset. Counts of 0 or less and indices outside the
// vertices leave that face out; faces of one or two corners are left out too.
void appendFaceList(Translation& t, FaceBatch& batch, const std::vector<drawing::Vec3>& vertices,
                    const std::vector<int32_t>& faceList);

// Single-line and multiline text (Texts.cpp).
void drawText(Translation& t, const drawing::Entity& entity);
void buildTextNodes(Translation& t, const drawing::Entity& entity);
void drawMText(Translation& t, const drawing::Entity& entity);
// The lines of a multiline text's contents wrapped at a width, counted in characters (UTF-8).
std::vector<std::string> wrapWords(const std::string& contents, double width);
// The paragraphs of a multiline text as it reads: its format codes taken as they are meant (\P
// and \X a new paragraph, \~ a space, \\ \{ \} the character itself, \S a stacked fraction
// as "a/b", font, height, colour and other settings and the braces of their groups left out) and
// the special characters of "%%" codes.
std::vector<std::string> mtextParagraphs(const std::string& contents);
// A single-line text as it reads: its "%%" codes (%%c diameter, %%d degree, %%p plus-minus,
// %%% percent, %%nnn a character by number; %%u and %%o underline and overline, not drawn).
std::string plainText(const std::string& text);

// Leaders and multilines (Leaders.cpp).
void drawLeader(Translation& t, const drawing::Entity& entity);
void drawLeaderBlock(Translation& t, int block);
void drawMline(Translation& t, const drawing::Entity& entity);
void makeLinetypeStyle(Translation& t, const std::string& linetypeName);
// The line pattern of a linetype name (0xFFFF for a name outside the table).
unsigned short linePatternOf(const std::string& linetypeName);

// Polygon, polyface and subdivision meshes (Meshes.cpp).
void drawPolygonMesh(Translation& t, const drawing::Entity& entity);
void drawPolyFaceMesh(Translation& t, const drawing::Entity& entity);
void drawSubDMesh(Translation& t, const drawing::Entity& entity);

// Hatches (Hatches.cpp).
void drawHatch(Translation& t, const drawing::Entity& entity);

// A spline through points (a cubic of Bezier pieces): the form of a splined leader.
drawing::SplineData splineThroughPoints(const std::vector<drawing::Vec3>& points);

// Block references (DrawingWalk.cpp).
void drawBlockReference(Translation& t, const drawing::Entity& entity);

}  // namespace translator
