// The DXF reader: the same drawing as ASCII (LF and CR LF) and binary (R12 and later codes), code
// pages and escapes, class names, angles, tables completed, block records in file order,
// images, helices, and damaged files recovered or refused.
#include "platform/drawing/DxfReader.h"
#include "platform/drawing/DxfTokenizer.h"
#include "platform/drawing/DxfWriter.h"
#include "platform/drawing/TextEncoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include <cmath>

namespace {

using namespace drawing;

struct CountingHost : ReaderHost {
    int notices = 0;
    bool answer = true;
    bool corruptDrawingFound() override
    {
        ++notices;
        return answer;
    }
};

void sampleDrawing(DxfWriter& dxf, const std::string& version = "AC1009")
{
    dxf.section("HEADER").text(9, "$ACADVER").text(1, version).text(9, "$DWGCODEPAGE").text(3, "ANSI_1252").endSection();
    dxf.section("TABLES");
    dxf.text(0, "TABLE").text(2, "LTYPE");
    dxf.text(0, "LTYPE").text(2, "DASHED").integer(73, 2).real(49, 0.5).real(49, -0.25);
    dxf.text(0, "ENDTAB");
    dxf.text(0, "TABLE").text(2, "LAYER");
    dxf.text(0, "LAYER").text(2, "Walls").integer(70, 0).integer(62, -3).text(6, "DASHED");
    dxf.text(0, "LAYER").text(2, "Frozen").integer(70, 1).integer(62, 5).text(6, "Continuous");
    dxf.text(0, "ENDTAB").endSection();
    dxf.section("BLOCKS");
    dxf.text(0, "BLOCK").text(8, "0").text(2, "Tree").integer(70, 0).point(10, 1, 2, 0);
    dxf.entity("CIRCLE", "0").point(10, 0, 0, 0).real(40, 1);
    dxf.text(0, "ENDBLK").text(8, "0");
    dxf.endSection();
    dxf.section("ENTITIES");
    dxf.entity("LINE", "Walls").integer(62, 1).point(10, 0, 0, 0).point(11, 10, 0, 0);
    dxf.entity("ARC", "Walls").point(10, 0, 0, 0).real(40, 2).real(50, 450).real(51, -90);
    dxf.entity("ARC", "Walls").point(10, 0, 0, 0).real(40, 2).real(50, 0).real(51, 360);
    dxf.entity("INSERT", "Undeclared").text(2, "Tree").point(10, 5, 5, 0).real(50, 90);
    dxf.entity("INSERT", "0").text(2, "Tree").point(10, 5, 5, 0).integer(70, 2).integer(71, 3);
    dxf.entity("LWPOLYLINE", "0").integer(90, 2).integer(70, 1).real(10, 0).real(20, 0).real(42, 1).real(10, 1).real(20, 0);
    for (int flags : {0, 8, 16, 64}) {
        dxf.entity("POLYLINE", "0").integer(66, 1).integer(70, flags).point(10, 0, 0, 0);
        dxf.entity("VERTEX", "0").point(10, 1, 1, 1);
        dxf.text(0, "SEQEND");
    }
    dxf.entity("3DFACE", "0").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 1, 1, 0);
    dxf.entity("TEXT", "0").real(40, 1).text(1, "Stra\xdf" "e \\U+00C4");
    dxf.endSection().endOfFile();
}

void expectSample(const Drawing& d, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(d.layers.size(), 4u);
    EXPECT_EQ(d.layers[0].name, "0") << "layer 0 is there even when the table lacks it";
    EXPECT_EQ(d.layers[1].name, "Walls");
    EXPECT_TRUE(d.layers[1].off);
    EXPECT_EQ(d.layers[1].colorIndex, 3);
    EXPECT_EQ(d.linetypes[static_cast<size_t>(d.layers[1].linetype)].dashes, (std::vector<double> {0.5, -0.25}));
    EXPECT_TRUE(d.layers[2].frozen);
    EXPECT_EQ(d.layers[3].name, "Undeclared") << "a layer an entity names without a table entry";
    ASSERT_GE(d.blocks.size(), 3u);
    EXPECT_EQ(d.blocks[0].name, "*Model_Space");
    EXPECT_EQ(d.blocks[1].name, "*Paper_Space");
    EXPECT_EQ(d.blocks[2].name, "Tree");
    EXPECT_EQ(d.blocks[2].basePoint.y, 2.0);
    const std::deque<Entity>& e = d.blocks[0].entities;
    std::vector<std::string> classes;
    for (const Entity& entity : e)
        classes.push_back(entity.className);
    EXPECT_EQ(classes, (std::vector<std::string> {"AcDbLine", "AcDbArc", "AcDbArc", "AcDbBlockReference", "AcDbMInsertBlock",
                                                  "AcDbPolyline", "AcDb2dPolyline", "AcDb3dPolyline", "AcDbPolygonMesh",
                                                  "AcDbPolyFaceMesh", "AcDbFace", "AcDbText"}));
    const auto& arc = std::get<ArcData>(e[1].data);
    EXPECT_NEAR(arc.startAngle, M_PI / 2, 1e-12) << "450 degrees";
    EXPECT_NEAR(arc.endAngle, 1.5 * M_PI, 1e-12) << "-90 degrees";
    const auto& whole = std::get<ArcData>(e[2].data);
    EXPECT_NEAR(whole.endAngle - whole.startAngle, 2 * M_PI, 1e-12) << "0 to 360 stays a whole turn";
    const auto& insert = std::get<InsertData>(e[3].data);
    EXPECT_EQ(insert.block, 2);
    EXPECT_NEAR(insert.rotation, M_PI / 2, 1e-12);
    EXPECT_EQ(e[3].layer, 3);
    EXPECT_EQ(std::get<PolylineData>(e[7].data).vertices.size(), 1u);
    const auto& face = std::get<FaceData>(e[10].data);
    EXPECT_EQ(face.corners[3].x, 1.0) << "three corners: the third repeated";
    EXPECT_EQ(e[0].colorIndex, 1);
    EXPECT_EQ(e[1].colorIndex, 256);
}

TEST(DxfReader, TheSameDrawingReadsAlikeInEveryForm)
{
    struct Form {
        const char* what;
        DxfWriter::Form form;
        const char* lineEnd;
    };
    for (const Form& f : {Form {"ASCII", DxfWriter::Form::Ascii, "\n"}, Form {"ASCII CR LF", DxfWriter::Form::Ascii, "\r\n"},
                          Form {"binary", DxfWriter::Form::Binary, "\n"}, Form {"binary R12", DxfWriter::Form::BinaryR12, "\n"}}) {
        DxfWriter dxf(f.form);
        dxf.setLineEnd(f.lineEnd);
        sampleDrawing(dxf);
        Drawing d;
        CountingHost host;
        const ReadReport report = readDxf(dxf.bytes().data(), dxf.bytes().size(), d, &host);
        ASSERT_EQ(report.status, ReadStatus::Ok) << f.what;
        EXPECT_FALSE(report.recovered) << f.what;
        EXPECT_EQ(host.notices, 0) << f.what;
        expectSample(d, f.what);
    }
}

TEST(DxfReader, GroupCodesWithBlanksAndNumbersWithFractionsAreRead)
{
    const std::string text = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 62\n  1.0\n 10\n 1.5 \n 20\n+2\n 11\n3\n 21\n4\n  0\nENDSEC\n  0\nEOF\n";
    Drawing d;
    ASSERT_EQ(readDxf(text.data(), text.size(), d).status, ReadStatus::Ok);
    const Entity& line = d.blocks[0].entities.at(0);
    EXPECT_EQ(line.colorIndex, 1);
    EXPECT_EQ(std::get<LineData>(line.data).start.x, 1.5);
    EXPECT_EQ(std::get<LineData>(line.data).start.y, 2.0);
}

TEST(TextDecoder, CodePagesUtf8AndEscapes)
{
    TextDecoder decoder;
    EXPECT_EQ(decoder.decode("Stra\xdf" "e"), "Stra\xc3\x9f" "e") << "Windows-1252 by default";
    decoder.setCodePage("ANSI_1251");
    EXPECT_EQ(decoder.decode("\xc4\xee\xec"), "\xd0\x94\xd0\xbe\xd0\xbc") << "Cyrillic";
    decoder.setCodePage("ANSI_1252");
    EXPECT_EQ(decoder.decode("A\\U+00C4B\\U+20ACC\\U+zz"), "A\xc3\x84" "B\xe2\x82\xac" "C\\U+zz");
    decoder.setUtf8(true);
    EXPECT_EQ(decoder.decode("\xc3\x84\xff"), "\xc3\x84\xef\xbf\xbd") << "invalid UTF-8 replaced";
}

TEST(DxfReader, R2007DrawingsAreUtf8AndImagesFindTheirDefinitionsAndHelicesKeepBothParts)
{
    DxfWriter dxf;
    dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1021").endSection();
    dxf.section("ENTITIES");
    dxf.entity("LINE", "Stra\xc3\x9f" "e").point(10, 0, 0, 0).point(11, 1, 0, 0);
    dxf.entity("IMAGE", "0").point(10, 1, 2, 0).point(11, 0.5, 0, 0).point(12, 0, 0.25, 0).real(13, 200).real(23, 100).text(340, "2F");
    dxf.entity("HELIX", "0").text(100, "AcDbSpline").integer(71, 3).real(40, 0).real(40, 1).point(10, 5, 5, 5)
        .text(100, "AcDbHelix").point(10, 1, 2, 3).real(40, 7);
    dxf.endSection();
    dxf.section("OBJECTS").text(0, "IMAGEDEF").text(5, "2F").text(1, "C:\\pics\\site.jpg").endSection().endOfFile();
    Drawing d;
    ASSERT_EQ(readDxf(dxf.bytes().data(), dxf.bytes().size(), d).status, ReadStatus::Ok);
    EXPECT_EQ(d.layers.back().name, "Stra\xc3\x9f" "e");
    const auto& image = std::get<ImageData>(d.blocks[0].entities.at(1).data);
    EXPECT_EQ(image.fileName, "C:\\pics\\site.jpg");
    EXPECT_EQ(image.farCorner().x, 101.0);
    EXPECT_EQ(image.farCorner().y, 27.0);
    const auto& helix = std::get<HelixData>(d.blocks[0].entities.at(2).data);
    EXPECT_EQ(helix.spline.controlPoints.size(), 1u);
    EXPECT_EQ(helix.spline.knots, (std::vector<double> {0, 1}));
    EXPECT_EQ(helix.axisBase.z, 3.0);
    EXPECT_EQ(helix.radius, 7.0);
}

TEST(DxfReader, DamagedDrawingsAreRecoveredWithTheHostsConsentOrRefused)
{
    DxfWriter dxf;
    sampleDrawing(dxf);
    const std::string& good = dxf.bytes();
    struct Case {
        const char* what;
        std::string bytes;
        bool hostTakesIt;
        ReadStatus status;
        int notices;
    };
    std::string badValue = good;
    const size_t line = badValue.find("LINE\n");
    badValue.replace(badValue.find(" 10\n0\n", line), 6, " 10\nxx\n");
    const Case cases[] = {
        {"cut off in the entities", good.substr(0, good.size() * 3 / 4), true, ReadStatus::Ok, 1},
        {"cut off, the host declines", good.substr(0, good.size() * 3 / 4), false, ReadStatus::Damaged, 1},
        {"a value that is no number", badValue, true, ReadStatus::Ok, 1},
        {"no DXF at all", "hello\nworld\n", true, ReadStatus::NotDxf, 0},
        {"empty", "", true, ReadStatus::NotDxf, 0},
        {"a binary sentinel and nothing else", std::string(DxfTokenizer::binarySentinel(), DxfTokenizer::kSentinelSize), true,
         ReadStatus::NotDxf, 0},
    };
    for (const Case& c : cases) {
        Drawing d;
        CountingHost host;
        host.answer = c.hostTakesIt;
        const ReadReport report = readDxf(c.bytes.data(), c.bytes.size(), d, &host);
        EXPECT_EQ(report.status, c.status) << c.what;
        EXPECT_EQ(host.notices, c.notices) << c.what;
    }
    Drawing d;
    const ReadReport report = readDxf(badValue.data(), badValue.size(), d);
    EXPECT_EQ(report.entitiesLeftOut, 1) << "the line with the damaged value";
    EXPECT_EQ(d.blocks[0].entities.size(), 11u);
    EXPECT_EQ(readDxfFile("/no/such/file.dxf", d).status, ReadStatus::CannotOpen);
}

// The bytes this process has read so far (the kernel's count of its reads).
uint64_t bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// What cannot be a drawing is told by its first bytes, as the whole read would tell it after
// reading everything: a first line that is no group code, or none that ends. A file of gigabytes
// of zeros named .dxf took 45 s and 10 GB before it was refused; now its first 64 KB do.
TEST(DxfReader, WhatCannotBeADrawingIsRefusedByItsFirstBytes)
{
    DxfWriter dxf;
    sampleDrawing(dxf);
    const std::string good = dxf.bytes();
    const struct {
        const char* what;
        std::string head;
        bool noDrawing;
    } cases[] = {
        {"a drawing", good, false},
        {"a drawing with a byte-order mark and a comment", "\xEF\xBB\xBF" "999\nmade by hand\n" + good, false},
        {"a code line with blanks and a carriage return", "  0\r\nSECTION\r\n", false},
        {"a stray group first", "  5\n1F\n  0\nSECTION\n", false},
        {"the binary form", std::string(DxfTokenizer::binarySentinel(), DxfTokenizer::kSentinelSize) + std::string(40, '\0'),
         false},
        {"zeros", std::string(4096, '\0'), true},
        {"zeros, then a drawing", std::string(100, '\0') + "\n" + good, true},
        {"a text", "hello\nworld\n", true},
        {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", true},
        {"one line", "0", true},
        {"a blank first line", "\n  0\nSECTION\n", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(headShowsNoDrawing(c.head.data(), c.head.size()), c.noDrawing) << c.what;
        if (c.noDrawing) {
            Drawing d;
            EXPECT_EQ(readDxf(c.head.data(), c.head.size(), d).status, ReadStatus::NotDxf) << c.what << ": the whole read agrees";
        }
    }

    // A sparse file of 256 MB of zeros: refused after its first 64 KB.
    char name[] = "/tmp/veldra-zeros-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(256) << 20), 0);
    ::close(fd);
    const uint64_t before = bytesReadSoFar();
    Drawing d;
    EXPECT_EQ(readDxfFile(name, d).status, ReadStatus::NotDxf);
    EXPECT_LT(bytesReadSoFar() - before, uint64_t(1) << 20);
    ::unlink(name);
    // A drawing is read whole as before.
    char drawingName[] = "/tmp/veldra-drawing-XXXXXX";
    const int out = ::mkstemp(drawingName);
    ASSERT_GE(out, 0);
    ASSERT_EQ(::write(out, good.data(), good.size()), ssize_t(good.size()));
    ::close(out);
    EXPECT_EQ(readDxfFile(drawingName, d).status, ReadStatus::Ok);
    Drawing inMemory;
    ASSERT_EQ(readDxf(good.data(), good.size(), inMemory).status, ReadStatus::Ok);
    EXPECT_EQ(d.blocks[0].entities.size(), inMemory.blocks[0].entities.size());
    ::unlink(drawingName);
}

TEST(DxfReader, LightWeightPolylineSegments)
{
    LwPolylineData polyline;
    polyline.vertices = {{0, 0, 1.0}, {2, 0, -1.0}, {2, 0, 0}, {4, 0, 0}};
    const Vec3 up {0, 0, 1};
    const PolylineSegment ccw = lwSegment(polyline, up, 0);
    ASSERT_EQ(ccw.type, SegmentType::Arc);
    EXPECT_NEAR(ccw.center.x, 1.0, 1e-12);
    EXPECT_NEAR(ccw.center.y, 0.0, 1e-12);
    EXPECT_NEAR(ccw.radius, 1.0, 1e-12);
    EXPECT_NEAR(ccw.startAngle, M_PI, 1e-12);
    EXPECT_NEAR(ccw.endAngle, 2 * M_PI, 1e-12) << "counter-clockwise from (0,0) below to (2,0)";
    EXPECT_EQ(lwSegment(polyline, up, 1).type, SegmentType::Coincident);
    EXPECT_EQ(lwSegment(polyline, up, 2).type, SegmentType::Line);
    EXPECT_EQ(lwSegment(polyline, up, 3).type, SegmentType::Empty) << "the end of an open polyline";
    const PolylineSegment mirrored = lwSegment(polyline, {0, 0, -1}, 2);
    EXPECT_EQ(mirrored.start.x, -2.0) << "a polyline seen from below has its x mirrored";
}

}  // namespace
