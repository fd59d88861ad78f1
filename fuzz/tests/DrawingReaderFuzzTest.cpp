// The DXF reader of the drawing translator, ASCII and binary, on mutated copies of drawings the
// test writes: every mutant is either refused with a read status or translated into a scene that
// the checked scene reader takes (and whose shapes the scene library can walk), and nothing
// hangs. The modeller text of regions and solids is mutated on its own too.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "foundation/SceneValidation.h"
#include "platform/drawing/AcisText.h"
#include "platform/drawing/DxfReader.h"
#include "platform/drawing/DxfWriter.h"
#include "translator/ConsoleLog.h"
#include "translator/DrawingWalk.h"
#include "translator/DwgBridge.h"
#include "translator/SceneTextWriter.h"
#include "translator/TranslationDriver.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace fuzz;

// A drawing with one of every kind the translator draws, blocks and tables included.
std::string sampleDrawing(drawing::DxfWriter::Form form)
{
    // The same chain of calls gives the ASCII and both binary forms. Calls append group codes in
    // file order, so the order here is the order the reader meets them in.
    drawing::DxfWriter dxf(form);
    dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1015").text(9, "$DWGCODEPAGE").text(3, "ANSI_1252").endSection();
    dxf.section("TABLES");
    // The linetype has two elements, a dash of 1 and a gap of 0.5, written negative. The layer
    // Kerb takes this linetype, so entities on Kerb reach a pattern through their layer.
    dxf.text(0, "TABLE").text(2, "LTYPE").text(0, "LTYPE").text(2, "DASH").integer(73, 2).real(49, 1).real(49, -0.5).text(0, "ENDTAB");
    dxf.text(0, "TABLE").text(2, "LAYER");
    dxf.text(0, "LAYER").text(2, "0").integer(70, 0).integer(62, 7).text(6, "Continuous");
    dxf.text(0, "LAYER").text(2, "Kerb").integer(70, 0).integer(62, 3).text(6, "DASH");
    dxf.text(0, "ENDTAB");
    dxf.text(0, "TABLE").text(2, "BLOCK_RECORD");
    for (const char* name : {"*Model_Space", "*Paper_Space", "Tree"})
        dxf.text(0, "BLOCK_RECORD").text(2, name);
    dxf.text(0, "ENDTAB").endSection();
    dxf.section("BLOCKS");
    // The block Tree inserts itself one unit to the right, besides its arc. Following the insert
    // blindly would go on for ever, so the translation has to end the recursion itself.
    dxf.text(0, "BLOCK").text(8, "0").text(2, "Tree").integer(70, 0).point(10, 0, 0, 0);
    dxf.entity("ARC", "0").point(10, 0, 0, 0).real(40, 0.5).real(50, 10).real(51, 60);
    dxf.entity("INSERT", "0").text(2, "Tree").point(10, 1, 0, 0);
    dxf.text(0, "ENDBLK");
    dxf.endSection();
    dxf.section("ENTITIES");
    dxf.entity("LINE", "Kerb").point(10, 0, 0, 0).point(11, 4, 3, 0);
    dxf.entity("INSERT", "0").text(2, "Tree").point(10, 5, 5, 0).real(41, 2).real(42, 2).real(43, 1).real(50, 30);
    dxf.entity("ELLIPSE", "0").point(10, 0, 0, 0).point(11, 2, 0, 0).real(40, 0.5).real(41, 0).real(42, 3);
    // The bulge (42) belongs to the vertex written before it, so the side from (0,0) to (3,0) is
    // an arc. A bulge is the tangent of a quarter of the arc's angle, so 0.5 is about 106 degrees.
    // Flag 1 closes the outline back to the first vertex.
    dxf.entity("LWPOLYLINE", "Kerb").integer(90, 3).integer(70, 1).real(10, 0).real(20, 0).real(42, 0.5).real(10, 3).real(20, 0).real(10, 3).real(20, 2);
    // Flag 8 makes this a 3-D polyline and 32 marks its vertices as such. The vertices are
    // entities of their own that belong to the polyline up to SEQEND, so a mutant that loses
    // SEQEND lets the list run into what follows.
    dxf.entity("POLYLINE", "0").integer(66, 1).integer(70, 8).point(10, 0, 0, 0);
    dxf.entity("VERTEX", "0").point(10, 1, 1, 1).integer(70, 32);
    dxf.entity("VERTEX", "0").point(10, 2, 1, 1).integer(70, 32);
    dxf.text(0, "SEQEND");
    dxf.entity("3DFACE", "0").integer(62, 1).point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 1, 1, 1).point(13, 0, 1, 1);
    // A SOLID stores its third and fourth corners crosswise: these four make the unit square only
    // when taken in the order 1, 2, 4, 3.
    dxf.entity("SOLID", "0").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 0, 1, 0).point(13, 1, 1, 0);
    dxf.entity("POINT", "0").point(10, 3, 3, 3);
    // The counts must agree: 3 control points of degree 2 need 3 + 2 + 1 = 6 knots. The knots 0 0
    // 0 1 1 1 make the curve start and end on its outer control points.
    dxf.entity("SPLINE", "0").integer(70, 8).integer(71, 2).integer(72, 6).integer(73, 3).real(40, 0).real(40, 0).real(40, 0)
        .real(40, 1).real(40, 1).real(40, 1).point(10, 0, 0, 0).point(10, 1, 2, 0).point(10, 2, 0, 0);
    dxf.entity("RAY", "0").point(10, 0, 0, 0).point(11, 1, 0, 0);
    // The image covers 10 by 10 pixels of 0.1 units, so 1 by 1 in the drawing. Its file name is
    // not here: 340 gives the handle AB, which is met only later, at the IMAGEDEF in the OBJECTS
    // section.
    dxf.entity("IMAGE", "0").point(10, 0, 0, 0).point(11, 0.1, 0, 0).point(12, 0, 0.1, 0).real(13, 10).real(23, 10).text(340, "AB");
    dxf.endSection();
    dxf.section("OBJECTS").text(0, "IMAGEDEF").text(5, "AB").text(1, "photo.png").endSection();
    dxf.endOfFile();
    return dxf.bytes();
}

// One square face of a solid in the modeller's text (version 4.00).
const char* const kSquareBody =
    "400 0 1 0\n@7 unknown 12 ACIS 4.0 NT 24 Thu Dec 17 08:00:00 2026\n1 9.9999999999999995e-07 1e-10\n"
    "body $-1 $-1 $-1 $-1 #\nface $-1 $-1 $2 $-1 $-1 $20 forward single #\nloop $-1 $-1 $3 $1 #\n"
    "coedge $-1 $4 $6 $-1 $7 forward $2 $-1 #\ncoedge $-1 $5 $3 $-1 $8 forward $2 $-1 #\n"
    "coedge $-1 $6 $4 $-1 $9 forward $2 $-1 #\ncoedge $-1 $3 $5 $-1 $10 forward $2 $-1 #\n"
    "edge $-1 $11 $12 $3 $19 forward #\nedge $-1 $12 $13 $4 $19 forward #\nedge $-1 $13 $14 $5 $19 forward #\n"
    "edge $-1 $14 $11 $6 $19 forward #\nvertex $-1 $7 $15 #\nvertex $-1 $8 $16 #\nvertex $-1 $9 $17 #\n"
    "vertex $-1 $10 $18 #\npoint $-1 0 0 0 #\npoint $-1 4 0 0 #\npoint $-1 4 4 0 #\npoint $-1 0 4 0 #\n"
    "straight-curve $-1 0 0 0 1 0 0 I I #\nplane-surface $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\n"
    "End-of-ACIS-data\n";

// A drawing of texts, leaders, multilines, meshes, hatches and a solid.
std::string familiesDrawing(drawing::DxfWriter::Form form)
{
    drawing::DxfWriter dxf(form);
    dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1015").text(9, "$INSUNITS").integer(70, 6).endSection();
    dxf.section("TABLES");
    dxf.text(0, "TABLE").text(2, "STYLE").text(0, "STYLE").text(2, "Standard").integer(70, 0).real(40, 0).text(3, "arial.ttf");
    dxf.text(0, "ENDTAB").text(0, "TABLE").text(2, "DIMSTYLE");
    // A dimension style has its own handle under 105, not 5. Its 341 names the block record 1F,
    // called _Dot, so the leader below finds its arrowhead in three steps: style name, handle,
    // block name.
    dxf.text(0, "DIMSTYLE").text(105, "2A").text(2, "Standard").text(341, "1F");
    dxf.text(0, "ENDTAB").text(0, "TABLE").text(2, "BLOCK_RECORD");
    dxf.text(0, "BLOCK_RECORD").text(5, "1D").text(2, "*Model_Space");
    dxf.text(0, "BLOCK_RECORD").text(5, "1F").text(2, "_Dot");
    dxf.text(0, "ENDTAB").endSection();
    dxf.section("BLOCKS");
    dxf.text(0, "BLOCK").text(8, "0").text(2, "_Dot").integer(70, 0).point(10, 0, 0, 0);
    dxf.entity("CIRCLE", "0").point(10, 0, 0, 0).real(40, 0.25);
    dxf.text(0, "ENDBLK").endSection();
    dxf.section("ENTITIES");
    dxf.entity("TEXT", "0").point(10, 1, 1, 0).real(40, 2.5).real(50, 30).text(1, "Elm Street").text(7, "Standard");
    // Long MTEXT comes in pieces, code 3 for the earlier ones and code 1 for the last, and has to
    // be joined before its format codes are read. The \P inside "\Pline" is a paragraph break
    // followed by "line", and \S1^2; is a stacked 1 over 2.
    dxf.entity("MTEXT", "0").point(10, 0, 10, 0).real(40, 1).real(41, 6).integer(71, 5).text(3, "{\\fArial|b1;Kerb}\\Pline ")
        .text(1, "\\S1^2; and more words here");
    dxf.entity("LEADER", "0").text(3, "Standard").integer(71, 1).integer(72, 1).integer(76, 3).point(10, 0, 0, 0).point(10, 2, 2, 0)
        .point(10, 5, 2, 0);
    // The counts announce 3 vertices (72) and 2 style elements (73). The loop below must write
    // just as many, since the reader can tell the repeated groups apart only by these counts and
    // their order.
    dxf.entity("MLINE", "0").text(2, "STANDARD").real(40, 1).integer(70, 0).integer(71, 1).integer(72, 3).integer(73, 2).point(10, 0, 0, 0);
    // Each row holds a position, the direction of the next segment and the miter direction, two
    // numbers each. The path runs to (10,0) and straight back, and the miter at the turn has zero
    // length, so nothing may divide by it.
    const double vertices[3][6] = {{0, 0, 1, 0, 0, 1}, {10, 0, -1, 0, 0, 0}, {0, 0, -1, 0, 0, 1}};
    for (const auto& v : vertices) {
        dxf.point(11, v[0], v[1], 0).point(12, v[2], v[3], 0).point(13, v[4], v[5], 0);
        // For each of the two elements at a vertex come 2 parameters, its offset of 0.5 or -0.5
        // and a line start at 0, then no fill parameters.
        for (double d : {0.5, -0.5})
            dxf.integer(74, 2).real(41, d).real(41, 0).integer(75, 0);
    }
    // Flag 64 makes this a polyface mesh of 4 vertices and 2 faces. Positions carry 128 + 64 =
    // 192, faces carry 128 alone, so the flag decides how a VERTEX is read.
    dxf.entity("POLYLINE", "0").integer(66, 1).integer(70, 64).integer(71, 4).integer(72, 2).point(10, 0, 0, 0);
    for (auto [x, y] : {std::pair {0, 0}, std::pair {1, 0}, std::pair {1, 1}, std::pair {0, 1}})
        dxf.entity("VERTEX", "0").point(10, x, y, 0).integer(70, 192);
    // Face corners count from 1, not 0, and a minus sign hides the edge that starts there: -4 is
    // vertex 4 with its edge unseen. An index must be made positive and lowered by one before it
    // is used.
    dxf.entity("VERTEX", "0").point(10, 0, 0, 0).integer(70, 128).integer(71, 1).integer(72, 2).integer(73, 3).integer(74, -4);
    dxf.entity("VERTEX", "0").point(10, 0, 0, 0).integer(70, 128).integer(71, 1).integer(72, 3).integer(73, 4);
    dxf.text(0, "SEQEND");
    // Flag 16 makes this a 2 by 2 grid mesh. Its vertices come row by row, so the 4 below must
    // equal 71 times 72.
    dxf.entity("POLYLINE", "0").integer(66, 1).integer(70, 16).integer(71, 2).integer(72, 2).point(10, 0, 0, 0);
    for (auto [x, y] : {std::pair {0, 0}, std::pair {1, 0}, std::pair {0, 1}, std::pair {1, 1}})
        dxf.entity("VERTEX", "0").point(10, x, y, 1).integer(70, 64);
    dxf.text(0, "SEQEND");
    dxf.entity("MESH", "0").text(100, "AcDbSubDMesh").integer(71, 2).integer(72, 0).integer(91, 2).integer(92, 4);
    for (auto [x, y] : {std::pair {0, 0}, std::pair {4, 0}, std::pair {4, 4}, std::pair {0, 4}})
        dxf.point(10, x, y, 0);
    // The meaning of 90 depends on its place. 93 gives the length of the face list, 5 entries: the
    // corner count 4 and the indices 0 to 3, counted from 0 here. After the empty edge and crease
    // lists, the last 90 is the count of overrides.
    dxf.integer(93, 5).integer(90, 4).integer(90, 0).integer(90, 1).integer(90, 2).integer(90, 3).integer(94, 0).integer(95, 0).integer(90, 0);
    // Two hatches with the same boundaries, one filled and one with pattern lines, so both ways of
    // drawing meet straight, circular and elliptic edges.
    for (bool solid : {true, false}) {
        dxf.entity("HATCH", "0").text(100, "AcDbHatch").point(10, 0, 0, 0).point(210, 0, 0, 1).text(2, solid ? "SOLID" : "ANSI31")
            .integer(70, solid ? 1 : 0).integer(71, 0).integer(91, 2);
        dxf.integer(92, 1).integer(93, 4);
        // The first corner is repeated at the end, so that edge k can run from corner k to corner
        // k + 1 and the fourth edge closes the square at (0,0).
        const double corners[5][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
        for (int k = 0; k < 4; ++k)
            dxf.integer(72, 1).real(10, corners[k][0]).real(20, corners[k][1]).real(11, corners[k + 1][0]).real(21, corners[k + 1][1]);
        dxf.integer(97, 0);
        // The second path lies inside the square: a full circle of radius 1 about (2,2), then half
        // an ellipse with the major axis (1,0) and the ratio 0.5. Code 40 is a radius in the first
        // edge and a ratio in the second, so the edge type in 72 has to be read first.
        dxf.integer(92, 1).integer(93, 2).integer(72, 2).real(10, 2).real(20, 2).real(40, 1).real(50, 0).real(51, 360).integer(73, 1);
        dxf.integer(72, 3).real(10, 2).real(20, 2).real(11, 1).real(21, 0).real(40, 0.5).real(50, 0).real(51, 180).integer(73, 1);
        dxf.integer(97, 0).integer(75, 0).integer(76, 1);
        // Only an unfilled hatch has pattern data: one line family (78) at 45 degrees, with 2 dash
        // lengths (79), a dash of 0.25 and a gap of 0.1.
        if (!solid)
            dxf.real(52, 0).real(41, 1).integer(77, 0).integer(78, 1).real(53, 45).real(43, 0).real(44, 0).real(45, -0.5).real(46, 0.5)
                .integer(79, 2).real(49, 0.25).real(49, -0.1);
        dxf.integer(98, 0);
    }
    dxf.entity("3DSOLID", "0").text(100, "AcDbModelerGeometry").integer(70, 1);
    const std::string body = kSquareBody;
    // The search relies on a newline at the end of each line, the last one included. Without it,
    // find would give npos, from would wrap round to 0 and the loop would start again.
    for (size_t from = 0; from < body.size();) {
        const size_t end = body.find('\n', from);
        std::string line;
        for (char c : body.substr(from, end - from)) {
            // DXF stores modeller text with each character c but the space written as 159 - c: 'b'
            // (98) becomes '=' (61). An 'A' (65) becomes '^' (94), which starts an escape in DXF
            // text, so a space must follow to make it stand for itself.
            line += c == ' ' ? ' ' : static_cast<char>(159 - static_cast<unsigned char>(c));
            if (c == 'A')
                line += ' ';
        }
        dxf.text(1, line);
        from = end + 1;
    }
    dxf.endSection();
    // The MLINE finds this style by its name. The two elements at 0.5 and -0.5 match the two
    // offsets written at each of its vertices, and colour 256 means the colour of the layer.
    dxf.section("OBJECTS").text(0, "MLINESTYLE").text(5, "30").text(2, "STANDARD").integer(70, 2 | 16 | 1024).integer(71, 2)
        .real(49, 0.5).integer(62, 256).text(6, "BYLAYER").real(49, -0.5).integer(62, 256).text(6, "BYLAYER").endSection();
    dxf.endOfFile();
    return dxf.bytes();
}

// A drawing laid out as libredwg's DXF writer writes the DWG bridge's output: its comment line,
// the R2000 header, classes, tables with handles and owners, subclass markers, the objects.
std::string bridgeDrawing(drawing::DxfWriter::Form form)
{
    drawing::DxfWriter dxf(form);
    // Group 999 is a comment and stands before the first section, so the reader has to pass over
    // it to find the header.
    dxf.text(999, "LibreDWG 0.13.3.7825");
    dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1015").text(9, "$HANDSEED").text(5, "2F").text(9, "$INSUNITS")
        .integer(70, 4).text(9, "$MEASUREMENT").integer(70, 1).endSection();
    dxf.section("CLASSES").text(0, "CLASS").text(1, "MLINESTYLE").text(2, "AcDbMlineStyle").text(3, "ObjectDBX Classes")
        .integer(90, 0).integer(280, 0).integer(281, 0).endSection();
    dxf.section("TABLES");
    dxf.text(0, "TABLE").text(2, "LAYER").text(5, "2").text(330, "0").text(100, "AcDbSymbolTable").integer(70, 1);
    dxf.text(0, "LAYER").text(5, "10").text(330, "2").text(100, "AcDbSymbolTableRecord").text(100, "AcDbLayerTableRecord")
        .text(2, "0").integer(70, 0).integer(62, 7).text(6, "CONTINUOUS");
    dxf.text(0, "ENDTAB");
    dxf.text(0, "TABLE").text(2, "BLOCK_RECORD").text(5, "1").text(330, "0").text(100, "AcDbSymbolTable").integer(70, 1);
    dxf.text(0, "BLOCK_RECORD").text(5, "1F").text(330, "1").text(100, "AcDbSymbolTableRecord").text(100, "AcDbBlockTableRecord")
        .text(2, "*Model_Space");
    dxf.text(0, "ENDTAB").endSection();
    dxf.section("BLOCKS");
    dxf.text(0, "BLOCK").text(5, "20").text(330, "1F").text(100, "AcDbEntity").text(8, "0").text(100, "AcDbBlockBegin")
        .text(2, "*Model_Space").integer(70, 0).point(10, 0, 0, 0).text(3, "*Model_Space");
    dxf.text(0, "ENDBLK").text(5, "21").text(330, "1F").text(100, "AcDbEntity").text(8, "0").text(100, "AcDbBlockEnd");
    dxf.endSection();
    dxf.section("ENTITIES");
    dxf.text(0, "LINE").text(5, "22").text(330, "1F").text(100, "AcDbEntity").text(8, "0").text(100, "AcDbLine")
        .point(10, 0, 0, 0).point(11, 100000, 0, 0);
    dxf.text(0, "LWPOLYLINE").text(5, "23").text(330, "1F").text(100, "AcDbEntity").text(8, "0").text(100, "AcDbPolyline")
        .integer(90, 3).integer(70, 1).real(10, 0).real(20, 0).real(10, 5000).real(20, 0).real(42, 0.4).real(10, 5000).real(20, 3000);
    // Path type 7 is 1 + 2 + 4 and the 2 makes the boundary a polyline: here 72 says whether
    // bulges follow, 73 that it is closed, and 93 counts vertices instead of edges. The first 330
    // is the hatch's owner, while the one after 97 names the polyline 23 as the boundary's source.
    dxf.text(0, "HATCH").text(5, "24").text(330, "1F").text(100, "AcDbEntity").text(8, "0").text(100, "AcDbHatch")
        .point(10, 0, 0, 0).point(210, 0, 0, 1).text(2, "SOLID").integer(70, 1).integer(71, 1).integer(91, 1).integer(92, 7)
        .integer(72, 0).integer(73, 1).integer(93, 4).real(10, 0).real(20, 0).real(10, 9).real(20, 0).real(10, 9).real(20, 9)
        .real(10, 0).real(20, 9).integer(97, 1).text(330, "23").integer(75, 0).integer(76, 1).integer(98, 0);
    dxf.text(0, "MTEXT").text(5, "25").text(330, "1F").text(100, "AcDbEntity").text(8, "0").text(100, "AcDbMText")
        .point(10, 1, 1, 0).real(40, 250).real(41, 2000).integer(71, 1).text(1, "Elm\\PStreet").point(11, 1, 0, 0);
    dxf.endSection();
    // The dictionary names the style's handle 26 before the style itself appears, so handles can
    // be resolved only once the objects are read.
    dxf.section("OBJECTS").text(0, "DICTIONARY").text(5, "C").text(330, "0").text(100, "AcDbDictionary").integer(281, 1)
        .text(3, "ACAD_MLINESTYLE").text(350, "26");
    dxf.text(0, "MLINESTYLE").text(5, "26").text(330, "C").text(100, "AcDbMlineStyle").text(2, "Standard").integer(70, 0)
        .integer(71, 2).real(49, 0.5).integer(62, 256).text(6, "BYLAYER").real(49, -0.5).integer(62, 256).text(6, "BYLAYER");
    dxf.endSection();
    dxf.endOfFile();
    return dxf.bytes();
}

// Walks the face, line and point sets of a scene as the viewer and picking do (their primitives
// generated). Texts and NURBS are passed over: their glyphs and tessellation need the display.
void walkShapes(SoNode* root)
{
    SoCallbackAction action;
    // isOfType also takes derived classes. PRUNE skips a shape before its primitives are asked
    // for, which is what keeps texts and NURBS out of the walk.
    action.addPreCallback(
        SoShape::getClassTypeId(),
        [](void*, SoCallbackAction*, const SoNode* node) {
            const bool plain = node->isOfType(SoFaceSet::getClassTypeId()) || node->isOfType(SoLineSet::getClassTypeId()) ||
                               node->isOfType(SoPointSet::getClassTypeId());
            return plain ? SoCallbackAction::CONTINUE : SoCallbackAction::PRUNE;
        },
        nullptr);
    int primitives = 0;
    // Coin generates a shape's primitives in this action only if a primitive callback is
    // registered for its type. Without this one the shapes would be passed without reading their
    // coordinates and indices. The walk is the check, not the number counted.
    action.addTriangleCallback(SoShape::getClassTypeId(),
                               [](void* n, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
                                  const SoPrimitiveVertex*) { ++*static_cast<int*>(n); },
                               &primitives);
    action.apply(root);
}

// Answers true at once when the reader reports a corrupt drawing, so no mutant waits for a person
// and the outcome rests on the bytes alone.
struct Quiet : drawing::ReaderHost {
    bool corruptDrawingFound() override { return true; }
};

// Keeps the scene's text in memory, despite its name. The text is appended and not cleared, so
// each drawing needs an object of its own.
class NoOutput : public translator::LayerOutput {
public:
    void write(const translator::scene::Separator& root) override
    {
        // Returning true tells the writer that the data was taken. finish must come before the
        // text is used, since the writer may still hold the end of it.
        translator::SceneTextWriter writer([this](const char* data, size_t size) {
            text.append(data, size);
            return true;
        });
        writer.write(root);
        writer.finish();
    }
    std::string text;
};

// Sends each mutant of one sample through reading, translation, reading back and the walk of its
// shapes. A mutant may stop at a read status or an incomplete translation, but a translation
// reported complete must give a scene that reads back.
void checkMutants(drawing::DxfWriter::Form form, uint64_t seed, std::string (*sample)(drawing::DxfWriter::Form) = sampleDrawing)
{
    SoDB::init();
    QuietCoinErrors quiet;
    const std::string good = sample(form);
    MutationPlan plan;
    plan.seed = seed;
    // The ASCII form gets 200 insertions and the binary forms none. The kinds of damage not set
    // here keep the plan's defaults.
    plan.insertions = form == drawing::DxfWriter::Form::Ascii ? 200 : 0;
    int refused = 0;
    int translated = 0;
    forEachMutant(Bytes(good.begin(), good.end()), plan, [&](const Mutant& m) {
        const auto start = std::chrono::steady_clock::now();
        drawing::Drawing d;
        Quiet host;
        const drawing::ReadReport report = drawing::readDxf(m.bytes.data(), m.bytes.size(), d, &host);
        if (report.status != drawing::ReadStatus::Ok) {
            ++refused;
            return;
        }
        std::FILE* sink = std::fopen("/dev/null", "w");
        bool complete = false;
        NoOutput output;
        {
            // The log flushes its stream when it ends: it ends before the stream is closed.
            translator::ConsoleLog log(sink);
            complete = translator::translateDrawing(d, log, output);
        }
        std::fclose(sink);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Checked before the result is looked at, so an incomplete translation has to keep the
        // limit too. EXPECT lets the rest of the mutant's checks run.
        EXPECT_LT(seconds, 20.0) << m.what;
        // An incomplete translation counts as a refusal, and whatever text it wrote is not read.
        if (!complete) {
            ++refused;
            return;
        }
        ++translated;
        // The output holds the nodes without a file header, and the scene reader needs this line
        // to take the text as Inventor ASCII.
        const std::string scene = "#Inventor V2.1 ascii\n\n" + output.text;
        std::string problem;
        SoSeparator* root = readCheckedScene(scene.data(), scene.size(), &problem);
        // A failed ASSERT returns from this lambda alone, not from the test, so the message has to
        // say which mutant failed.
        ASSERT_NE(root, nullptr) << m.what << ": " << problem;
        root->ref();
        walkShapes(root);
        root->unref();
    });
    // Both ends must be reached. If the sample itself became unreadable, each mutant would be
    // refused and the checks above would pass without having run.
    EXPECT_GT(translated, 0);
    EXPECT_GT(refused, 0);
}

TEST(DrawingReaderFuzz, AsciiMutantsGiveASceneOrARefusal)
{
    checkMutants(drawing::DxfWriter::Form::Ascii, 54);
}

TEST(DrawingReaderFuzz, BinaryMutantsGiveASceneOrARefusal)
{
    checkMutants(drawing::DxfWriter::Form::Binary, 55);
    checkMutants(drawing::DxfWriter::Form::BinaryR12, 56);
}

TEST(DrawingReaderFuzz, MutantsOfTextsMeshesHatchesAndSolidsGiveASceneOrARefusal)
{
    checkMutants(drawing::DxfWriter::Form::Ascii, 57, familiesDrawing);
    checkMutants(drawing::DxfWriter::Form::Binary, 58, familiesDrawing);
}

// A hatch of one arc edge, circular or elliptic, counter-clockwise or not, at start and end angles
// from the ordinary to the absurd (a start of 1e20 degrees never ended: adding turns to the end
// never passed it): each is read and translated, and its scene reads back.
TEST(DrawingReaderFuzz, HatchArcsAtAnyAnglesEnd)
{
    SoDB::init();
    QuietCoinErrors quiet;
    // The angles stay text, so the reader parses them as a file would give them. Near 1e20
    // neighbouring doubles are 16384 apart, so adding 360 changes nothing, while at 4.5e15 they
    // are 0.5 apart and it still counts.
    const char* const angles[] = {"0", "90", "-720", "1e6", "4.5e15", "1e20", "-1e20", "1e300", "-1.7e308", "1e-300"};
    int translated = 0;
    for (int type : {2, 3})
        for (int ccw : {1, 0})
            for (const char* start : angles)
                for (const char* end : {"0", "45", "1e20"}) {
                    SCOPED_TRACE(std::string("type ") + std::to_string(type) + " ccw " + std::to_string(ccw) + " from " +
                                 start + " to " + end);
                    std::string text = "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n"
                                       "210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n1\n72\n" +
                                       std::to_string(type) + "\n10\n5\n20\n5\n";
                    // The two edge types differ only here: a circle gives its radius 2, an ellipse
                    // the end of its major axis (2,0) from the centre and the ratio 0.5.
                    text += type == 2 ? "40\n2\n" : "11\n2\n21\n0\n40\n0.5\n";
                    text += std::string("50\n") + start + "\n51\n" + end + "\n73\n" + std::to_string(ccw) +
                            "\n97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
                    drawing::Drawing d;
                    Quiet host;
                    // A refusal is allowed and just not counted. The total at the end keeps
                    // refusals from becoming the rule.
                    if (drawing::readDxf(text.data(), text.size(), d, &host).status != drawing::ReadStatus::Ok)
                        continue;
                    std::FILE* sink = std::fopen("/dev/null", "w");
                    NoOutput output;
                    bool complete = false;
                    {
                        translator::ConsoleLog log(sink);
                        complete = translator::translateDrawing(d, log, output);
                    }
                    std::fclose(sink);
                    if (!complete)
                        continue;
                    ++translated;
                    const std::string scene = "#Inventor V2.1 ascii\n\n" + output.text;
                    std::string problem;
                    SoSeparator* root = readCheckedScene(scene.data(), scene.size(), &problem);
                    ASSERT_NE(root, nullptr) << problem;
                    root->ref();
                    root->unref();
                }
    // There are 2 x 2 x 10 x 3 = 120 combinations, so at most 19 of them may be refused or left
    // incomplete.
    EXPECT_GT(translated, 100);
}

// The first bytes of damaged drawings: whenever they are taken for no drawing, the whole read
// refuses the drawing as no DXF too (the early refusal never turns a drawing away).
TEST(DrawingReaderFuzz, DamagedFirstBytesTakenForNoDrawingAreNoDrawing)
{
    const std::string good = sampleDrawing(drawing::DxfWriter::Form::Ascii);
    MutationPlan plan;
    plan.seed = 119;
    plan.truncations = 100;
    plan.flips = 200;
    plan.words = 0;
    plan.insertions = 200;
    plan.hotSpots = {0, 1, 2, 3, 4};
    int noDrawing = 0;
    forEachMutant(Bytes(good.begin(), good.end()), plan, [&](const Mutant& m) {
        // The early check sees at most the first 65536 bytes. Only mutants it rejects are followed
        // up, because letting one pass promises nothing about the full read.
        if (m.bytes.empty() || !drawing::headShowsNoDrawing(m.bytes.data(), std::min<size_t>(m.bytes.size(), 1 << 16)))
            return;
        ++noDrawing;
        drawing::Drawing d;
        Quiet host;
        EXPECT_EQ(drawing::readDxf(m.bytes.data(), m.bytes.size(), d, &host).status, drawing::ReadStatus::NotDxf) << m.what;
    });
    EXPECT_GT(noDrawing, 0);
}

// Checks the shape of the lists that readModelerText returns, on the plain text rather than the
// form stored in a DXF. Code that walks these lists relies on the same rules.
TEST(DrawingReaderFuzz, MutatedModelerTextIsReadWithinItsRecords)
{
    const std::string good = kSquareBody;
    MutationPlan plan;
    plan.seed = 59;
    plan.insertions = 300;
    int read = 0;
    forEachMutant(Bytes(good.begin(), good.end()), plan, [&](const Mutant& m) {
        drawing::ModelerData body;
        const std::string text(m.bytes.begin(), m.bytes.end());
        if (!drawing::readModelerText(text, body))
            return;
        ++read;
        // The list holds a corner count followed by that many vertex indices: 4, 0, 1, 2, 3 is one
        // square and moves p from 0 to 5. The count must be positive and its indices must fit in
        // the list before any is read.
        for (size_t p = 0; p < body.faceList.size();) {
            const int32_t n = body.faceList[p];
            ASSERT_GT(n, 0) << m.what;
            ASSERT_LE(p + 1 + static_cast<size_t>(n), body.faceList.size()) << m.what;
            // The cast turns a negative index into a huge number, so this one comparison refuses
            // indices below 0 as well as those past the end.
            for (int32_t k = 1; k <= n; ++k)
                ASSERT_LT(static_cast<size_t>(body.faceList[p + static_cast<size_t>(k)]), body.faceVertices.size()) << m.what;
            p += 1 + static_cast<size_t>(n);
        }
        // Straight edges are stored as pairs of entries, so an odd size would leave an edge
        // without its end.
        EXPECT_EQ(body.straightEdges.size() % 2, 0u) << m.what;
    });
    EXPECT_GT(read, 0);
}

TEST(DrawingReaderFuzz, MutantsOfTheBridgesDxfGiveASceneOrARefusal)
{
    checkMutants(drawing::DxfWriter::Form::Ascii, 60, bridgeDrawing);
}

TEST(DrawingReaderFuzz, TheBridgesStatusIsANumberOrNothing)
{
    // Mutants of status texts: a status comes back only for plain decimal text of 10 digits at
    // most, and a DXF counts only for the statuses below 128.
    MutationPlan plan;
    plan.seed = 61;
    plan.insertions = 100;
    // 127 and 128 lie on either side of the limit for a usable DXF, and 2147483647 is the largest
    // status an int holds, so small damage crosses both borders.
    for (const std::string good : {"0", "4", "127", "128", "2147483647"}) {
        forEachMutant(Bytes(good.begin(), good.end()), plan, [&](const Mutant& m) {
            const std::string text(m.bytes.begin(), m.bytes.end());
            const int status = translator::parseBridgeStatus(text);
            // Ten digits give at most 9999999999, which fits in 64 bits, so stoll below cannot
            // overflow. Signs and spaces count as no number, and leading zeros are allowed.
            bool digits = !text.empty() && text.size() <= 10;
            for (char c : text)
                digits = digits && c >= '0' && c <= '9';
            if (!digits) {
                EXPECT_EQ(status, -1) << m.what;
                return;
            }
            // Ten digits can still be too many for an int: 2147483648 has to give -1, not a
            // wrapped value.
            EXPECT_EQ(status, std::stoll(text) > 2147483647 ? -1 : static_cast<int>(std::stoll(text))) << m.what;
            const auto outcome = translator::bridgeOutcome(status, true);
            EXPECT_EQ(outcome == translator::DwgBridgeRun::Outcome::Failed, status < 0 || status >= 128) << m.what;
        });
    }
}

}  // namespace
