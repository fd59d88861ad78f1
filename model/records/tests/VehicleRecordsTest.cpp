/*
 * Checks that new vehicle records have exactly the bytes their layout tables give, and that
 * copying, table lookup and file transfer keep their rules. Golden builds an expected image from
 * offsets and values, and expectImage compares it with a record byte by byte; tireGolden and
 * brakesGolden fill nested parts, so the same tables serve a tire alone and a tire in a wheel.
 * Transfer tests write to a CBinFile in memory and open the bytes in another for reading. Where a
 * test writes an older stream by hand, the order of its calls is the stored format.
 */
#include "model/records/VeChassis.h"
#include "model/records/VeContact.h"
#include "model/records/VeInfo.h"
#include "foundation/Rotation.h"
#include "model/records/VeTireInfo.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An expected record image, built from the layout tables: zero bytes with values placed at
// their offsets.
class Golden {
public:
    explicit Golden(size_t size) : bytes_(size, 0) {}
    // at() throws when the offset lies past the end of the image. Returning the object lets the
    // placements be chained.
    Golden& f(size_t offset, float v)
    {
        std::memcpy(&bytes_.at(offset), &v, 4);
        return *this;
    }
    // Places consecutive floats: fs(8, {a, b}) sets bytes 8 to 11 and 12 to 15.
    Golden& fs(size_t offset, std::initializer_list<float> vs)
    {
        for (float v : vs) {
            f(offset, v);
            offset += 4;
        }
        return *this;
    }
    Golden& i(size_t offset, int32_t v)
    {
        std::memcpy(&bytes_.at(offset), &v, 4);
        return *this;
    }
    // The terminator is not copied; it comes from the zero bytes the image starts with, so the
    // text must not be placed over earlier values.
    Golden& s(size_t offset, const char* text)
    {
        std::memcpy(&bytes_.at(offset), text, std::strlen(text));
        return *this;
    }
    // A material takes 80 bytes: a 32-byte name field and twelve floats. Records that contain one
    // rely on this size for their next offset.
    Golden& material(size_t offset)
    {
        s(offset, "Default Vehicle Material");
        return fs(offset + 32, {0.0f, 982.8f, -18.0f, -3.4f, 0.55f, 0.5f, 1580.0f, 2.5f, 740.0f, 4.0f, -999.9f, -999.9f});
    }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    std::vector<char> bytes_;
};

// Sizes are compared first, so the loop cannot run past the expected bytes. Every byte counts,
// including unused ones and the sign of a zero, and the first difference ends the check.
template <typename R>
void expectImage(const R& record, const Golden& golden)
{
    ASSERT_EQ(sizeof(R), golden.bytes().size());
    const char* image = reinterpret_cast<const char*>(&record);
    for (size_t k = 0; k < sizeof(R); ++k)
        ASSERT_EQ(image[k], golden.bytes()[k]) << "first difference at byte " << k;
}

// Adds a tire's defaults at the given base to an image passed and returned by value. The caller
// must take the result, since its own image is not changed.
Golden tireGolden(size_t base, Golden g)
{
    // Physical data
    g.fs(base + 200 + 40, {250, 0.01f, 0.001f, 942});
    // Friction data
    size_t fr = base + 272;
    // Both counts are 1 although three loads and three speeds are filled in: the spare slots have
    // defaults too.
    g.i(fr, 1).fs(fr + 4, {100, 200, 300}).i(fr + 16, 1).fs(fr + 20, {0, 20, 40}).f(fr + 32, 1.0f);
    // Three loads by three speeds make nine entries of 20 bytes, which end at base + 488, where
    // the first lateral force table begins.
    for (int e = 0; e < 9; ++e)
        g.fs(fr + 36 + 20 * e, {0.95f, 0.95f, 0.7f, 0.15f, 5000});
    // Lateral force tables
    const float speeds[2][3] = {{0, 20, 40}, {0, 50, 100}};
    const float force[2] = {100, 10}, stiffness[2] = {8594.37f, 0};
    for (int t = 0; t < 2; ++t) {
        // A table is 36 bytes of header and nine curves of 80 bytes, 756 in all, so the second
        // starts at 488 + 756 = 1244 and ends at 2000.
        size_t fy = base + (t == 0 ? 488 : 1244);
        g.i(fy, 1).fs(fy + 4, {100, 200, 300}).i(fy + 16, 1).fs(fy + 20, {speeds[t][0], speeds[t][1], speeds[t][2]});
        g.f(fy + 32, 1.0f);
        for (int c = 0; c < 9; ++c) {
            size_t curve = fy + 36 + 80 * c;
            g.i(curve, 9);
            // All nine points hold the same pair. With the count in front they take 4 + 72 bytes,
            // which puts the stiffness at 76.
            for (int p = 0; p < 9; ++p)
                g.fs(curve + 4 + 8 * p, {0.017453f, force[t]});
            g.f(curve + 76, stiffness[t]);
        }
    }
    size_t ro = base + 2000;
    g.i(ro, 1).fs(ro + 4, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}).i(ro + 28, 1).fs(ro + 32, {0, 2, 4, 6, 8, 10});
    g.f(ro + 56, 1.0f);
    // 72 floats from ro + 60 end at base + 2348, the full size of a tire record.
    for (int e = 0; e < 72; ++e)
        g.f(ro + 60 + 4 * e, 1.0f);
    return g;
}

// Offsets are relative to the start of the brake record. Whatever is not placed stays zero and is
// checked as zero, such as bytes 12 to 363.
Golden brakesGolden(size_t base, Golden g)
{
    g.fs(base, {10, 10, 0.5f});
    g.i(base + 364, 1).f(base + 372, 1.0f).i(base + 376, 1);
    g.fs(base + 380, {0.5f, 4.0f, 70.4f, 6.2831855f, -174.53291f, 52.359875f, 0.05f, 0.15f, 0.05f, 5000, 500, 0.05f,
                      10000});
    g.i(base + 444, 3).fs(base + 448, {0, 2.0f, 2.5f}).fs(base + 472, {1.0f, 0.9f});
    return g;
}

}  // namespace

TEST(VehicleRecordImages, DefaultHeaderMatchesLayoutTable)
{
    Golden g(592);
    g.s(32 + 128, "NONE").s(32 + 190, "Default String");
    g.i(564, 2).i(568, 1).i(572, 1).i(576, 2).fs(580, {1, 0, 0});
    expectImage(VeInfo(), g);
}

TEST(VehicleRecordImages, DefaultBodyRecordsMatchLayoutTables)
{
    expectImage(CGToFront(), Golden(12).fs(0, {90, 9, 255}));
    expectImage(CGToRear(), Golden(12).fs(0, {-165, 9, 255}));
    expectImage(CGToRightSide(), Golden(8).fs(0, {33.2f, 66.4f}));
    expectImage(CGToLeftSide(), Golden(8).fs(0, {-33.2f, 66.4f}));
    expectImage(CGToTop(), Golden(8).fs(0, {-35, 58}));
    expectImage(CGToBottom(), Golden(8).fs(0, {23, 58}));
    expectImage(VeCrushStiffness(), Golden(52).fs(0, {335, 56.7f, 100}));
    expectImage(VeInertialData(), Golden(24).fs(0, {4870, 12.603f, 2000, 3000, 40000, 0}));
    expectImage(VeTorsionData(), Golden(8).fs(0, {0, 687549376.0f}));
    // The sixteen floats from byte 20 fill the record to its end at 84; bytes 0 to 3 and 16 to 19
    // must be zero.
    expectImage(VeConnection(), Golden(84)
                                    .fs(4, {100, 150, 200})
                                    .fs(20, {100, 150, 200, 10, 0.3f, 0, 0.34906584f, 1.5707964f, 0, 1000000,
                                             68754936, 99999.898f, 687549.375f, 0, 1000000, 12000000}));
    expectImage(VeDrag(), Golden(292).i(4, 1).f(8, 0.4f).f(24, 1500));
    expectImage(VeSteadyStateHandling(), Golden(56).fs(40, {-1, 0.55f, 1000, 1000}));
    // Nothing is placed because a new record of this type is all zero bytes.
    expectImage(VeCdcExtent(), Golden(160));
}

TEST(VehicleRecordImages, DefaultTireMatchesLayoutTable)
{
    expectImage(VeTireInfo(), tireGolden(0, Golden(2348)));
}

TEST(VehicleRecordImages, DefaultWheelMatchesLayoutTable)
{
    Golden g(3380);
    g.fs(0, {1, 1, -1});
    // The suspension starts at 12, and the offsets below are relative to it up to the tire at 504.
    size_t s = 12;
    g.i(s, 1).fs(s + 4, {3.0f, 0.55f});
    g.fs(s + 12, {2500, 15000, 0, 2, 0, 0.5f, 0.5f}).fs(s + 40, {200, 10, 10});
    for (int k = 0; k < 8; ++k)
        g.f(s + 56 + 4 * k, k % 4 == 3 ? 0.5f : 4.0f);  // each stop: 4, 4, 4 and an energy ratio of 0.5
    g.f(s + 88 + 32, 300);
    for (int k = 0; k < 2; ++k)
        g.fs(s + 88 + 40 + 12 * k, {0.6108652f, 687549376.0f, 0.5f});
    g.i(s + 152 + 4, 15);
    // Fifteen rows of 12 bytes fill this table and end at s + 340, where the count of the next one
    // stands. Row 2, for example, holds 20, 10 and 4.
    for (int r = 0; r < 15; ++r)
        g.fs(s + 152 + 8 + 12 * r, {10.0f * r, 5.0f * r, 2.0f * r});
    g.i(s + 340, 15);
    // These rows have two floats, so fifteen of them end at s + 464.
    for (int r = 0; r < 15; ++r)
        g.fs(s + 340 + 4 + 8 * r, {static_cast<float>(r), 2.5f * r});
    g.f(s + 464 + 8, 1);
    g.i(496, 1).f(500, 12);
    // The tire takes 2348 bytes from 504, which puts the brakes at 2852; their 528 bytes complete
    // the 3380 of the wheel.
    g = tireGolden(504, g);
    g = brakesGolden(2852, g);
    expectImage(VeWheelInfo(), g);
}

TEST(VehicleRecordImages, DefaultChassisRecordsMatchLayoutTables)
{
    Golden bs(248);
    for (int k = 0; k < 4; ++k)
        bs.fs(20 + 40 * k, {10, 1, 1, 1, 8, 50, 55});
    bs.i(188, 2).f(192, 4.0f).i(196, 2).fs(200, {0.05f, 0.05f, 10, 70.4f, 0.35f, 0.95f}).i(236, 1);
    expectImage(VeBrakeSystem(), bs);

    Golden st(184);
    // Three axles of 60 bytes follow the first four bytes and fill the record to 184.
    for (int a = 0; a < 3; ++a) {
        size_t o = 4 + 60 * a;
        st.i(o, 1).f(o + 4, 1.0f).f(o + 32, 50).f(o + 48, 0.075f);
    }
    // Only the third axle, starting at byte 124, has this value; the first two keep zero there.
    st.f(4 + 120 + 12, -0.2121f);
    expectImage(VeSteeringSystem(), st);

    Golden ess(52);
    ess.fs(12, {176, 0.08726646f, 1.7453293f, 1.7453293f, 1.7453293f, 240, 20, 0.28647891f, 85.943672f, -999.9f});
    expectImage(VeESS(), ess);

    VeDrivetrain dt;
    EXPECT_EQ(dt.engine.table[0].tableLen, 8);
    // Row 7 is the last of the eight: speed 13 + 7 = 20 and power 1000 + 700 = 1700.
    EXPECT_FLOAT_EQ(dt.engine.table[0].rows[7][0], 20);
    EXPECT_FLOAT_EQ(dt.engine.table[0].rows[7][1], 1700);
    EXPECT_FLOAT_EQ(dt.engine.table[0].rows[0][2], 1000.0f / 13);  // the power over the speed
    EXPECT_FLOAT_EQ(dt.engine.table[1].rows[0][1], 2000);
    EXPECT_FLOAT_EQ(dt.engine.table[1].rows[0][2], 0);  // no speed, no torque
    // Row 8 lies behind the table length and must be zero.
    EXPECT_FLOAT_EQ(dt.engine.table[0].rows[8][0], 0);
    EXPECT_FLOAT_EQ(dt.engine.idleSpeed, 83.7758f);
    EXPECT_EQ(dt.transmission.Type, 12);
    EXPECT_FLOAT_EQ(dt.transmission.table[10][13], 1.3f);
    EXPECT_EQ(dt.transmission.trailing, 1);
    EXPECT_FLOAT_EQ(dt.differential.table[2][2], 0.22f);
    EXPECT_EQ(dt.differential.trailing, 1);
    EXPECT_FLOAT_EQ(dt.inertia, 6.5f);
}

TEST(VehicleRecordImages, DefaultRestraintsAndLightsMatchLayoutTables)
{
    Golden cs(3812);
    cs.i(0, 2);
    // All 25 surfaces get a material, though the count is 2. They are 152 bytes each after a
    // 12-byte header, with the material in the last 80.
    for (int k = 0; k < 25; ++k)
        cs.material(12 + 152 * k + 72);
    cs.s(12, "Dashboard").s(12 + 152, "Door").i(12 + 152 + 32, 1);
    // The same point is repeated three times, from byte 36 of the surface up to its material at
    // 72.
    for (int c = 0; c < 3; ++c) {
        cs.fs(12 + 36 + 12 * c, {200, 30, -100});
        cs.fs(12 + 152 + 36 + 12 * c, {-20, 40, -50});
    }
    expectImage(VeContactSurfaces(), cs);

    Golden bag(124);
    bag.fs(4, {100, -40, -50, 0.05f, 25, 10, 0.05f, 12000, 0.5f, 10, 0.5f, 25, 20});
    for (int k = 0; k < 9; ++k)
        bag.f(56 + 4 * k, 0.5f);
    bag.s(92, "Empty List");
    expectImage(VeAirbag(), bag);

    Golden light(360);
    light.fs(284, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0.2f, 0, 1.0f}).f(352, 0.1745329f);
    expectImage(VeLight(), light);

    VeBeltRestraints belts;
    EXPECT_EQ(belts.count, 2);
    // Belt 8 is the last of nine and lies beyond the count of 2, which shows that unused entries
    // are set up as well.
    EXPECT_EQ(belts.belts[8].numParts, 1);
    EXPECT_EQ(belts.belts[8].parts[1].inUse, 0);
    EXPECT_FLOAT_EQ(belts.belts[8].parts[1].anchors[1].point[2], -50);
    EXPECT_STREQ(belts.belts[8].parts[1].anchors[1].material.name, "Default Vehicle Material");
}

TEST(VehicleRecordImages, DefaultDrivetrainAndBeltsMatchLayoutTables)
{
    Golden dt(1164);
    for (int c = 0; c < 2; ++c) {
        // A curve has room for fifteen rows: 4 + 15 * 12 = 184 bytes. Two of them from byte 36 end
        // at 404, where the idle speed stands.
        size_t curve = 36 + 184 * c;
        dt.i(curve, 8);
        // Rows of engine speed, power and torque (the power over the speed, none at speed 0).
        for (int r = 0; r < 8; ++r) {
            float speed = c == 0 ? 13.0f + r : static_cast<float>(r);
            float power = (c == 0 ? 1000.0f : 2000.0f) + 100.0f * r;
            // For the first curve row 2 gives speed 15, power 1200 and torque 1200 / 15 = 80. The
            // test for 0 keeps the first row of the second curve from dividing by zero.
            dt.fs(curve + 4 + 12 * r, {speed, power, speed != 0 ? power / speed : 0.0f});
        }
    }
    dt.f(404, 83.7758f);
    dt.i(408, 12);
    // The values are products because images are compared by bytes and a decimal literal can round
    // differently: as floats, 0.1f * 9 and 0.9f are not the same.
    for (int r = 0; r < 11; ++r)
        for (int k = 0; k < 14; ++k)
            dt.f(412 + 56 * r + 4 * k, 0.1f * k);
    dt.i(408 + 620, 1);
    dt.i(1064, 1);
    for (int r = 0; r < 3; ++r)
        dt.fs(1068 + 12 * r, {0.02f, 0.12f, 0.22f});
    dt.i(1104, 1);
    dt.f(1108, 6.5f);
    // The drivetrain ends with a nested record at 1112 that holds the same ten values as a
    // separate VeESS.
    dt.fs(1112 + 12, {176, 0.08726646f, 1.7453293f, 1.7453293f, 1.7453293f, 240, 20, 0.28647891f, 85.943672f, -999.9f});
    expectImage(VeDrivetrain(), dt);

    Golden belts(3424);
    belts.i(0, 2);
    for (int b = 0; b < 9; ++b) {
        // Sizes build up from the inside: an anchor is 12 + 80 = 92 bytes, a part 4 + 2 * 92 =
        // 188, and a belt 4 + 2 * 188 = 380.
        size_t belt = 4 + 380 * b;
        belts.i(belt, 1);
        for (int p = 0; p < 2; ++p)
            for (int a = 0; a < 2; ++a) {
                // The last anchor of belt 1, with b, p and a all 1, starts at 384 + 4 + 188 + 4 +
                // 92 = 672. The first word of each part is left zero.
                size_t anchor = belt + 4 + 188 * p + 4 + 92 * a;
                belts.fs(anchor, {100, 30, -50}).material(anchor + 12);
            }
    }
    expectImage(VeBeltRestraints(), belts);

    const VeAirbags bags;
    const VeAirbag bag;
    EXPECT_EQ(bags.count, 1);
    // Every airbag in the array, not just the one counted, must equal a separately built one.
    for (const VeAirbag& each : bags.airbags)
        EXPECT_EQ(std::memcmp(&each, &bag, sizeof bag), 0);
}

TEST(VehicleRecordCopies, TextsAreCutToThirtyCharacters)
{
    VeDescription source;
    std::memset(source.Make, 'M', 31);  // no terminator
    std::memset(source.oldWheel, 'W', 31);
    VeDescription copy;
    copy = source;
    EXPECT_EQ(std::strlen(copy.Make), 30u);
    EXPECT_EQ(std::strlen(copy.oldWheel), 30u);

    VeTireInfo tire;
    // As with the descriptions above, 31 characters leave no terminator, so the copy must stop at
    // 30 and add one.
    std::memset(tire.name, 'T', 31);
    tire.dual = 1;
    tire.tireSpacing = 7;
    tire.physical.mass = 3;
    VeTireInfo target;
    // Both fields start out different from the source, so the checks can tell a field that was
    // left alone from one that was copied. Assigning a tire keeps the target's dual and
    // tireSpacing but takes the physical data.
    target.dual = 0;
    target.tireSpacing = 2;
    target = tire;
    EXPECT_EQ(std::strlen(target.name), 30u);
    EXPECT_EQ(target.dual, 0);
    EXPECT_FLOAT_EQ(target.tireSpacing, 2);
    EXPECT_FLOAT_EQ(target.physical.mass, 3);
}

TEST(VehicleRecordCopies, TireDescriptionsMatchOnTheirKey)
{
    VeTireDescription a;
    std::strcpy(a.manufacturer, "Acme");
    std::strcpy(a.model, "Grip");
    std::strcpy(a.sizeDesignation, "P215/65R15");
    VeTireDescription b = a;
    // The database name and spare text may differ without affecting the match.
    std::strcpy(b.databaseName, "other");
    std::strcpy(b.spareText, "x");
    EXPECT_TRUE(a.matches(b));
    // The comparison distinguishes upper and lower case.
    std::strcpy(b.model, "grip");
    EXPECT_FALSE(a.matches(b));
    // Restores equality first, so the category is the only difference tested.
    b = a;
    b.category = 1;
    EXPECT_FALSE(a.matches(b));
}

TEST(VehicleRecordCopies, ConnectionDefaultsForOldRecords)
{
    VeConnection c;
    // Must be set before the call, because the first articulation limit depends on it: 0 for type
    // 6 and 0.5235988 for type 1, as checked at the end.
    c.rearType = 6;
    c.setOldRecordDefaults(10.0f, 5000.0f, 386.4f);
    EXPECT_FLOAT_EQ(c.maxArticulation[0], 0);
    EXPECT_FLOAT_EQ(c.maxArticulation[1], 0.34906584f);
    EXPECT_FLOAT_EQ(c.maxArticulation[2], 1.5707964f);
    // The first argument times the third: 10 * 386.4 = 3864.
    EXPECT_FLOAT_EQ(c.linearStiffness, 3864.0f);
    EXPECT_FLOAT_EQ(c.angularStiffness, 5000.0f);
    // With a stiffness of 3864 the root is of 38640, about 196.57, and half of it is about 98.28.
    EXPECT_NEAR(c.linearDamping, 0.5f * std::sqrt(3864.0f * 3864.0f / 386.4f), 0.01f);
    EXPECT_FLOAT_EQ(c.angularDamping, 120);
    EXPECT_FLOAT_EQ(c.reserved, -9999.9f);
    VeConnection other;
    other.rearType = 1;
    other.setOldRecordDefaults(10.0f, 5000.0f, 386.4f);
    EXPECT_FLOAT_EQ(other.maxArticulation[0], 0.5235988f);
}

TEST(VehicleRecordCopies, GeometryKeepsOwnedArrays)
{
    VeGeometry g;
    const float positions[6] = {1, 2, 3, 4, 5, 6};
    const int32_t faces[3] = {0, 1, 1};
    const int32_t flags[2] = {1, 0};
    g.BindTo = 4;
    // Positions are three floats per vertex, so vertex 1 is 4, 5, 6. BindTo is set beforehand to
    // show that setting a mesh leaves it alone.
    g.setMesh(2, 1, positions, faces, flags);
    EXPECT_EQ(g.NumVerts, 2);
    EXPECT_FLOAT_EQ(g.vertices[1].position2[2], 6);
    EXPECT_EQ(g.vertices[0].flag, 1);
    EXPECT_STREQ(g.vertices[0].material.name, "Default Vehicle Material");
    EXPECT_EQ(g.BindTo, 4);
    VeGeometry copy = g;
    EXPECT_EQ(copy.faces, g.faces);
    VeGeometryImage image = g.image();
    // The image carries the counts but zero in place of the two arrays, so no memory address ends
    // up in it.
    EXPECT_EQ(image.verticesSlot, 0u);
    EXPECT_EQ(image.facesSlot, 0u);
    EXPECT_EQ(image.NumFaces, 1);
}

TEST(VehicleRecordTransfer, SubRecordsRoundTripByteIdentical)
{
    VeWheelInfo wheel;
    // Values that differ from the defaults show that the read really sets them; a new wheel
    // already holds the defaults.
    wheel.brake.proportioningOn = 1;
    wheel.brake.data[1].var[28] = 3;
    std::strcpy(wheel.wheelImage, "wheel.bmp");
    std::strcpy(wheel.tire.description.sizeDesignation, "P215/65R15");
    CBinFile out;
    out.openMemory();
    ASSERT_TRUE(wheel.transfer(out, kTransferWrite));
    CBinFile in;
    in.openMemory(out.memory());
    VeWheelInfo read;
    // The old text is longer than the stored one, so the read must also end the new text. The last
    // byte is spared to keep the array terminated.
    std::memset(read.wheelImage, 'x', sizeof read.wheelImage - 1);
    ASSERT_TRUE(read.transfer(in, kTransferRead));
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_STREQ(read.wheelImage, "wheel.bmp");
    CBinFile again;
    again.openMemory();
    ASSERT_TRUE(read.transfer(again, kTransferWrite));
    // A second write compares everything that is stored at once, including fields without a check
    // of their own.
    EXPECT_EQ(again.memory(), out.memory());
}

TEST(VehicleRecordTransfer, BooleansReadAsZeroOrOne)
{
    struct Case {
        int32_t stored;
        int32_t expected;
    } cases[] = {{5, 1}, {0, 0}, {-1, 1}, {1, 1}};
    for (const Case& c : cases) {
        VeBrakes brakes;
        brakes.antilockOn = c.stored;
        brakes.proportioningOn = c.stored;
        CBinFile out;
        out.openMemory();
        // Write the raw word past the writer's normalisation: patch the stored bytes.
        ASSERT_TRUE(brakes.transfer(out, kTransferWrite));
        std::vector<char> bytes = out.memory();
        // These parts add up to byte 366: version, seven words, two blocks of 29 designer values,
        // and the tables before the flag. antilockOn comes three words later, at 378.
        size_t at = 2 + 7 * 4 + 58 * 4 + 4 + 48 + 4 + 48;  // proportioningOn
        std::memcpy(&bytes[at], &c.stored, 4);
        std::memcpy(&bytes[at + 12], &c.stored, 4);  // antilockOn
        CBinFile in;
        in.openMemory(bytes);
        VeBrakes read;
        ASSERT_TRUE(read.transfer(in, kTransferRead));
        EXPECT_EQ(read.proportioningOn, c.expected);
        EXPECT_EQ(read.antilockOn, c.expected);
    }
}

namespace {

// Writes a record and reads it back into a default one.
template <typename R>
void roundTrip(R& record, R& read)
{
    // The target is supplied by the caller, so it can hold other values before the read. A failed
    // ASSERT leaves this function only; the calling test goes on.
    CBinFile out;
    out.openMemory();
    ASSERT_TRUE(record.transfer(out, kTransferWrite));
    CBinFile in;
    in.openMemory(out.memory());
    ASSERT_TRUE(read.transfer(in, kTransferRead));
    EXPECT_EQ(in.bytesLeft(), 0);
}

}  // namespace

TEST(VehicleRecordTransfer, BooleansAreWrittenFromTheirFirstByte)
{
    // Older raw images can carry stray bytes after a boolean's first byte; only that byte counts.
    const int32_t strayFalse = static_cast<int32_t>(0xCCCCCC00u);
    // On a little-endian machine the bytes are 01 CD CD CD, so the first one says true. The false
    // word above begins with 00 but is not zero as a whole, and testing the full word would read
    // it as true.
    const int32_t strayTrue = static_cast<int32_t>(0xCDCDCD01u);
    struct Case {
        const char* what;
        // Picks one boolean out of five records, so one loop body can serve all cases. The lambdas
        // capture nothing and therefore convert to this plain function pointer.
        int32_t& (*word)(VeWheelInfo&, VeDrag&, VeBeltRestraints&, VeAirbags&, VeSteeringSystem&);
    } cases[] = {
        {"proportioningOn", [](VeWheelInfo& w, VeDrag&, VeBeltRestraints&, VeAirbags&, VeSteeringSystem&) -> int32_t& {
             return w.brake.proportioningOn;
         }},
        {"antilockOn", [](VeWheelInfo& w, VeDrag&, VeBeltRestraints&, VeAirbags&, VeSteeringSystem&) -> int32_t& {
             return w.brake.antilockOn;
         }},
        {"tire dual", [](VeWheelInfo& w, VeDrag&, VeBeltRestraints&, VeAirbags&, VeSteeringSystem&) -> int32_t& {
             return w.tire.dual;
         }},
        {"drag isUsed", [](VeWheelInfo&, VeDrag& d, VeBeltRestraints&, VeAirbags&, VeSteeringSystem&) -> int32_t& {
             return d.sets[3].isUsed;
         }},
        {"belt part inUse", [](VeWheelInfo&, VeDrag&, VeBeltRestraints& b, VeAirbags&, VeSteeringSystem&) -> int32_t& {
             return b.belts[4].parts[1].inUse;
         }},
        {"airbag inUse", [](VeWheelInfo&, VeDrag&, VeBeltRestraints&, VeAirbags& a, VeSteeringSystem&) -> int32_t& {
             return a.airbags[2].inUse;
         }},
        {"isSteerable", [](VeWheelInfo&, VeDrag&, VeBeltRestraints&, VeAirbags&, VeSteeringSystem& s) -> int32_t& {
             return s.axles[1].isSteerable;
         }},
    };
    for (const Case& c : cases)
        for (int32_t stored : {strayFalse, strayTrue}) {
            SCOPED_TRACE(c.what);
            // New records for each value keep a flag set in one case from leaking into the next.
            VeWheelInfo wheel, wheelRead;
            VeDrag drag, dragRead;
            VeBeltRestraints belts, beltsRead;
            VeAirbags bags, bagsRead;
            VeSteeringSystem steering, steeringRead;
            c.word(wheel, drag, belts, bags, steering) = stored;
            // The record read into starts with the opposite value, so the read must set it.
            const int32_t expected = stored == strayTrue ? 1 : 0;
            c.word(wheelRead, dragRead, beltsRead, bagsRead, steeringRead) = 1 - expected;
            roundTrip(wheel, wheelRead);
            roundTrip(drag, dragRead);
            roundTrip(belts, beltsRead);
            roundTrip(bags, bagsRead);
            roundTrip(steering, steeringRead);
            EXPECT_EQ(c.word(wheelRead, dragRead, beltsRead, bagsRead, steeringRead), expected);
        }
}

TEST(VehicleRecordTransfer, OlderBrakeVersionsKeepTheLastDesignerValue)
{
    // Version 1 of the brake record: 28 designer values per block.
    CBinFile out;
    out.openMemory();
    int16_t version = 1;
    out.transferValue(version, kTransferWrite);
    // The numbers follow the stored order, with 56 for the two blocks of 28. All words are 7.0f,
    // even those the record holds as integers, since the checks concern the designer values and
    // the total length.
    std::vector<float> words(7 + 56 + 1 + 12 + 1 + 12 + 5 + 12 + 3 + 1 + 12, 7.0f);
    for (float& w : words)
        out.transferValue(w, kTransferWrite);
    CBinFile in;
    in.openMemory(out.memory());
    VeBrakes b;
    // Set before the read: version 1 has no 29th value, so whatever the record holds there must
    // survive.
    b.data[0].var[28] = 15.6f;
    b.data[1].var[28] = 2;
    ASSERT_TRUE(b.transfer(in, kTransferRead));
    // Nothing left over shows that 28 values per block were consumed; taking 29 would have run out
    // of data.
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_FLOAT_EQ(b.data[0].var[27], 7);
    EXPECT_FLOAT_EQ(b.data[0].var[28], 15.6f);
    EXPECT_FLOAT_EQ(b.data[1].var[28], 2);

    // Version 1 of the brake system has no system flags.
    CBinFile sysOut;
    sysOut.openMemory();
    sysOut.transferValue(version, kTransferWrite);
    // 58 zero words make up the older record. As nothing but zeros is stored, the 1 found in the
    // last flag can only be the constructor's default.
    for (int k = 0; k < 1 + 40 + 1 + 16; ++k) {
        int32_t w = 0;
        sysOut.transferValue(w, kTransferWrite);
    }
    CBinFile sysIn;
    sysIn.openMemory(sysOut.memory());
    VeBrakeSystem system;
    ASSERT_TRUE(system.transfer(sysIn, kTransferRead));
    EXPECT_EQ(system.systemFlags[0], 0);
    EXPECT_EQ(system.systemFlags[3], 1);
}

TEST(VehicleRecordTransfer, CountsBeyondTheirTablesAreDamage)
{
    struct Case {
        const char* what;
        // The damage goes into the record, not into the bytes, so no offsets are needed. Most
        // counts are one above their limit: 16 for 15 rows, 4 for 3 loads, 10 for 9 points, 7 for
        // 6 slip angles.
        void (*damage)(VeWheelInfo&);
    } cases[] = {
        {"camber rows", [](VeWheelInfo& w) { w.suspension.camber.tableLength = 16; }},
        {"anti-pitch rows", [](VeWheelInfo& w) { w.suspension.antiPitch.tableLength = -1; }},
        {"friction loads", [](VeWheelInfo& w) { w.tire.friction.numLoads = 4; }},
        {"slip speeds", [](VeWheelInfo& w) { w.tire.fyVsSlip.numSpeeds = 1000000; }},
        {"camber curve points", [](VeWheelInfo& w) { w.tire.fyVsCamber.curves[2][2].numPoints = 10; }},
        {"roll-off slips", [](VeWheelInfo& w) { w.tire.rollOff.numSlipAngles = 7; }},
    };
    for (const Case& c : cases) {
        VeWheelInfo wheel;
        c.damage(wheel);
        CBinFile out;
        out.openMemory();
        // Writing accepts such a count; it is the read that must refuse it.
        ASSERT_TRUE(wheel.transfer(out, kTransferWrite));
        CBinFile in;
        in.openMemory(out.memory());
        VeWheelInfo read;
        EXPECT_FALSE(read.transfer(in, kTransferRead)) << c.what;
    }
}

TEST(VehicleLightList, UniqueNamesAndClaims)
{
    VeLightList list;
    list.ownerId = 7;
    VeLight light;
    std::strcpy(light.nodeName, "HeadLeft");
    // A name is the owner's id followed by a four-digit number, and the first free number is used:
    // 7 and 0000, then 0001.
    EXPECT_EQ(list.add(light), "70000");
    EXPECT_EQ(list.add(light), "70001");
    // Only proposes a name; the list still has two entries afterwards, and the one pushed below
    // becomes the third.
    EXPECT_EQ(list.makeUniqueName(), "70002");
    // The letter makes the later search for 7000a show that case is ignored.
    std::strcpy(list.entries[1].name, "7000A");
    VeLight other;
    list.entries.push_back(other);
    std::strcpy(list.entries[2].name, "70001");
    list.entries[0].inUse = 1;
    EXPECT_EQ(list.contains("7000a"), 1);
    EXPECT_EQ(list.findUsedIndex("70000"), 0);
    EXPECT_EQ(list.findUsedIndex("70001"), -1);  // not in use
    // Finding by name ignores the in-use flag, while findUsedIndex above requires it.
    EXPECT_NE(list.findByName("70001"), nullptr);

    list.clearUsedFlags();
    list.entries[0].inUse = 1;
    // The first entry matches but is in use: the second is claimed.
    VeLight* claimed = list.claimByNodeName("headleft");
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(claimed, &list.entries[1]);
    // Claiming marked the second entry as used, so no free entry with this node name is left.
    EXPECT_EQ(list.claimByNodeName("HeadLeft"), nullptr);
}

TEST(VehicleLightList, PrefixCompactAndCopy)
{
    VeLightList list;
    list.entries.resize(3);
    std::strcpy(list.entries[0].name, "120003");
    std::strcpy(list.entries[1].name, "0004");
    std::strcpy(list.entries[2].name, "99990012");
    list.ownerId = 5;
    // The last four characters are kept and whatever precedes them is replaced by the owner's id:
    // 99990012 becomes 50012. A name of just four characters has no prefix to replace and stays as
    // it is.
    list.prefixNamesWithId();
    EXPECT_STREQ(list.entries[0].name, "50003");
    EXPECT_STREQ(list.entries[1].name, "0004");
    EXPECT_STREQ(list.entries[2].name, "50012");

    VeLightList copy;
    copy.ownerId = 9;
    list.changeStamp = 4;
    // Assignment copies the entries and the change stamp but leaves the target's owner id as it
    // was.
    copy = list;
    EXPECT_EQ(copy.ownerId, 9);
    EXPECT_EQ(copy.changeStamp, 4);
    EXPECT_EQ(copy.count(), 3);

    list.entries[1].inUse = 1;
    // Keeps the entries marked as in use and drops the others, so the flags must be set before
    // this call.
    list.compact();
    ASSERT_EQ(list.count(), 1);
    EXPECT_STREQ(list.entries[0].name, "0004");
    list.clearUsedFlags();
    list.compact();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.entries.capacity() == 0 || list.entries.empty(), true);
}

TEST(VehicleLightList, OlderVersionsAndDamagedCounts)
{
    // A version 3 list has no fourth header word; changeStamp keeps 0.
    CBinFile out;
    out.openMemory();
    int16_t version = 3;
    int32_t ownerId = 4, count = 1, value1 = 8;
    // The calls below follow the stored order: version, owner id, count, one more word, and then
    // the light's own fields.
    out.transferValue(version, kTransferWrite);
    out.transferValue(ownerId, kTransferWrite);
    out.transferValue(count, kTransferWrite);
    out.transferValue(value1, kTransferWrite);
    VeLight light;
    std::strcpy(light.name, "40000");
    std::strcpy(light.nodeName, "Tail");
    int32_t inUse = 1;
    out.transferValue(inUse, kTransferWrite);
    // The last-but-one argument is the size of the text field with its terminator: 31 for a
    // 30-character name.
    out.transferString(light.name, 31, kTransferWrite);
    out.transferString(light.nodeName, 121, kTransferWrite);
    out.transferString(light.description, 121, kTransferWrite);
    int32_t type = 5;
    out.transferValue(type, kTransferWrite);
    for (int k = 0; k < 19; ++k) {
        float f = 0.5f;
        out.transferValue(f, kTransferWrite);
    }
    CBinFile in;
    in.openMemory(out.memory());
    VeLightList list;
    ASSERT_TRUE(list.transfer(in, kTransferRead));
    EXPECT_EQ(list.changeStamp, 0);
    // The header word after the count ends up in current.
    EXPECT_EQ(list.current, 8);
    ASSERT_EQ(list.count(), 1);
    EXPECT_STREQ(list.entries[0].nodeName, "Tail");
    EXPECT_EQ(list.entries[0].lightType, 5);

    // Counts that cannot be in the file are refused before anything is allocated.
    for (int32_t bad : {-1, 2, 1 << 30}) {
        std::vector<char> bytes = out.memory();
        // The count follows the two-byte version and the four-byte owner id. One light is stored,
        // so even a count of 2 is too many.
        std::memcpy(&bytes[6], &bad, 4);
        CBinFile damaged;
        damaged.openMemory(bytes);
        VeLightList target;
        EXPECT_FALSE(target.transfer(damaged, kTransferRead)) << bad;
    }
}

TEST(VehicleTableLookup, CamberAndTireTablesLookUpAsTheVehicleCodeExpects)
{
    const float xs[2] = {0, 10}, ys[2] = {5, 15};
    // Starts at 9 so that the 0 expected below must have been written by the call.
    float slope = 9;
    EXPECT_FLOAT_EQ(interpolateTable(2, xs, ys, -3, &slope), 5);
    EXPECT_FLOAT_EQ(slope, 0);
    const float xs2[2] = {2, 10}, ys2[2] = {4, 20};
    // Below the first key the result runs in a line from the origin to the first point: 4 / 2
    // gives slope 2, and x = 1 gives 2. With a first key of 0, as above, the first value is
    // returned with slope 0.
    EXPECT_FLOAT_EQ(interpolateTable(2, xs2, ys2, 1, &slope), 2);
    EXPECT_FLOAT_EQ(slope, 2);
    // Halfway from 2 to 10 lies halfway from 4 to 20.
    EXPECT_FLOAT_EQ(interpolateTable(2, xs2, ys2, 6, &slope), 12);

    const float table[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float rows[3] = {0, 10, 20}, cols[3] = {0, 1, 2};
    EXPECT_FLOAT_EQ(interpolateTable2D(table, rows, cols, 1, 3, 50, 0), 1);  // one row key
    // Halfway between rows and between columns gives the mean of 1, 2, 4 and 5.
    EXPECT_FLOAT_EQ(interpolateTable2D(table, rows, cols, 3, 3, 5, 0.5f), 3);
    // Both keys lie past the table and are held at its edge, which gives the last entry.
    EXPECT_FLOAT_EQ(interpolateTable2D(table, rows, cols, 3, 3, 100, 100), 9);
    // The column is held at the last one while the row is still interpolated: halfway between 6
    // and 9.
    EXPECT_FLOAT_EQ(interpolateTable2D(table, rows, cols, 3, 3, 15, 100), 7.5f);
}
