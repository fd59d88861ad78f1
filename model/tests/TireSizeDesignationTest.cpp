// Tire size designations read into the basic dimensions of a tire.
#include "model/TireSizeDesignation.h"

#include "platform/tests/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TireSizeDesignation, TableOfDesignations)
{
    struct Case {
        const char* text;
        int category;
        int32_t result;
        float width, rim, unloaded, tread, depth, pressure;
    } cases[] = {
        {"P215/65R15", 0, 0, 215 / 25.4f, 7.5f, 0.65f * 215 / 25.4f + 7.5f, 0.8f * 215 / 25.4f, 0.34f, 36},
        {"p215/65r15", 1, 0, 215 / 25.4f, 7.5f, 0.65f * 215 / 25.4f + 7.5f, 0.8f * 215 / 25.4f, 0.5f, 50},
        {"215/65R15", 2, 0, 215 / 25.4f, 7.5f, 0.65f * 215 / 25.4f + 7.5f, 0.9f * 215 / 25.4f, 0.75f, 110},
        {"31x10.50R15LT", 0, 0, 10.5f, 7.5f, 15.5f, 8.4f, 0.5f, 50},
        {"11R22.5", 0, 0, 11, 11.25f, 0.88f * 11 + 11.25f, 9.9f, 0.75f, 110},
        {"11.00R22.5", 0, 0, 11, 11.25f, 22.25f, 9.9f, 0.75f, 110},
        {"10R22", 0, 0, 10, 11, 21, 9, 0.75f, 110},
        {"7.50-15", 3, 0, 7.5f, 7.5f, 15, 6.75f, 0.75f, 110},
        {"7.00-15LT", 1, 0, 7, 7.5f, 14.5f, 5.6f, 0.5f, 50},
        {"7.00-15LT", 2, 0, 7, 7.5f, 14.5f, 6.3f, 0.75f, 110},
        {"7.00-15LT", 3, 0, 7, 7.5f, 14.5f, 6.3f, 0.34f, 36},
        {"235R15", 0, 0, 235 / 25.4f, 7.5f, 0.82f * 235 / 25.4f + 7.5f, 0.9f * 235 / 25.4f, 0.75f, 110},
        {"10.500-20", 0, 0, 10.5f, 10, 20.5f, 9.45f, 0.75f, 110},
        {"P215 65R15", 0, -5501, 8.78f, 8.0f, 14.59f, 7.5f, 0.375f, 32},
        {"LT", 0, -5503, 8.78f, 8.0f, 14.59f, 7.5f, 0.375f, 32},
        {"", 0, -5501, 8.78f, 8.0f, 14.59f, 7.5f, 0.375f, 32},
        {"P215/65R15/1", 0, -5501, 8.78f, 8.0f, 14.59f, 7.5f, 0.375f, 32},
        {"1-2-3-4-5-6-7-8-9-10", 0, -5501, 8.78f, 8.0f, 14.59f, 7.5f, 0.375f, 32},
        {"31X0R15LT", 0, -5501, 8.78f, 8.0f, 14.59f, 7.5f, 0.375f, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TireSizeValues v;
        EXPECT_EQ(parseTireSizeDesignation(c.text, c.category, v), c.result);
        EXPECT_NEAR(v.sectionWidth, c.width, 1e-4);
        EXPECT_NEAR(v.rimRadius, c.rim, 1e-4);
        EXPECT_NEAR(v.unloadedRadius, c.unloaded, 1e-4);
        EXPECT_NEAR(v.treadWidth, c.tread, 1e-4);
        EXPECT_NEAR(v.treadDepth, c.depth, 1e-6);
        EXPECT_NEAR(v.pressure, c.pressure, 1e-6);
    }
    float w, r, u, t, d, p;
    EXPECT_EQ(parseTireSizeDesignation(nullptr, 0, w, r, u, t, d, p), -5501);
    EXPECT_FLOAT_EQ(u, 14.59f);
}

TEST(TireSizeDesignation, CallersTextIsLeftAsItWas)
{
    char text[] = "p215/65r15";
    TireSizeValues v;
    EXPECT_EQ(parseTireSizeDesignation(text, 0, v), 0);
    EXPECT_STREQ(text, "p215/65r15");
}

TEST(TireSizeDesignation, DesignationsInCommonUseGiveTheirPublishedDiameters)
{
    // Overall diameters (inches) as the makers' tables give them. Metric and flotation sizes
    // carry their height in the designation; the inch-width truck radials on tubeless rims are
    // 88 % as high as they are wide, other numeric sizes about as high as wide.
    struct Case {
        const char* text;
        int category;
        float diameter;
        float tolerance;  // relative
    } cases[] = {
        {"P215/65R15", 0, 26.0f, 0.01f},
        {"205/55R16 91V", 0, 24.9f, 0.01f},
        {"195/65R15 91H", 0, 25.0f, 0.01f},
        {"P225/60R16 97S", 0, 26.6f, 0.01f},
        {"245/40R18XL", 0, 25.7f, 0.01f},
        {"245/40R18 97Y XL", 0, 25.7f, 0.01f},
        {"225/45ZR17 94W", 0, 25.0f, 0.01f},
        {"225/45R17 94W RF", 0, 25.0f, 0.01f},
        {"LT265/75R16 123/120Q", 1, 31.6f, 0.01f},
        {"LT245/75R16 120/116S", 1, 30.5f, 0.01f},
        {"245/75R16LT", 1, 30.5f, 0.01f},
        {"ST225/75R15", 1, 28.3f, 0.01f},
        {"ST205/75D15", 1, 27.1f, 0.01f},
        {"T125/70D17", 0, 23.9f, 0.01f},
        {"275/80R22.5 144/141L", 2, 39.8f, 0.01f},
        {"295/75R22.5", 2, 40.0f, 0.01f},
        {"195R14", 0, 26.6f, 0.01f},
        {"31x10.50R15LT", 1, 31.0f, 0.01f},
        {"33x12.50R15", 1, 33.0f, 0.01f},
        {"33X12.50R15LT 108Q", 1, 33.0f, 0.01f},
        {"35x12.50R20LT 121Q", 1, 35.0f, 0.01f},
        {"7.50-16", 1, 31.3f, 0.02f},
        {"7.50-16LT", 1, 31.3f, 0.02f},
        {"7.00-15LT", 1, 29.4f, 0.02f},
        {"11R22.5", 2, 41.3f, 0.02f},
        {"11R22.5 146/143L", 2, 41.3f, 0.02f},
        {"11R24.5", 2, 43.3f, 0.02f},
        // Blanks between the width, the construction letter and the rim, as sizes are often written.
        {"185/60 R 14", 0, 22.7f, 0.01f},
        {"185/60 R14 82H", 0, 22.7f, 0.01f},
        {"P215/65 R15", 0, 26.0f, 0.01f},
        {"225/45 ZR 17 94W", 0, 25.0f, 0.01f},
        {"LT245/75 R 16 120/116S", 1, 30.5f, 0.01f},
        {"31x10.50 R 15LT", 1, 31.0f, 0.01f},
        {"7.50 - 16", 1, 31.3f, 0.02f},
        {"11 R 22.5", 2, 41.3f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TireSizeValues v;
        ASSERT_EQ(parseTireSizeDesignation(c.text, c.category, v), 0);
        EXPECT_NEAR(2 * v.unloadedRadius, c.diameter, c.tolerance * c.diameter);
        EXPECT_GT(v.unloadedRadius, v.rimRadius);
        EXPECT_GT(v.sectionWidth, 0);
        EXPECT_GT(v.treadWidth, 0);
        EXPECT_LT(v.treadWidth, v.sectionWidth);
    }
}

TEST(TireSizeDesignation, TextsThatAreNoDesignationAreRefused)
{
    struct Case {
        const char* text;
        int32_t result;
    } cases[] = {
        {"15", -5503},           {"LT", -5503},          {"P215", -5503},         {"P215/65R", -5503},
        {"33X12.50R", -5503},    {"7.50-", -5503},       {"0/0R0", -5501},        {"P215 65R15", -5501},
        {"215/65R15 XX", -5501}, {"215/65R15 91I", -5501}, {"215/05R15", -5501},  {"215/65R99", -5501},
        {"215/65R15/1", -5501},  {"31X0R15LT", -5501},   {"15X33R15", -5501},     {"205/55R1691V", -5501},
        {"ABC", -5501},          {"   ", -5501},         {"000/00R00", -5501},    {"7.50-16 LT", -5501},
        {"1-2-3-4-5-6-7-8-9-10", -5501},
        // Blanks only around the construction letter: a size cut short there is incomplete.
        {"185/60 R", -5503},     {"185/60 ", -5503},     {"185 /60 R 14", -5501}, {"185/ 60 R 14", -5501},
        {"185/60 R 1 4", -5501}, {"185/60 R R 14", -5501},
    };
    for (const Case& c : cases) {
        TireSizeValues v;
        EXPECT_EQ(parseTireSizeDesignation(c.text, 0, v), c.result) << c.text;
        EXPECT_FLOAT_EQ(v.unloadedRadius, 14.59f) << c.text;
    }
}

TEST(TireSizeDesignation, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    CommaDecimalLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no decimal-comma locale can be built here";
    TireSizeValues v;
    ASSERT_EQ(parseTireSizeDesignation("11R22.5", 2, v), 0);
    EXPECT_FLOAT_EQ(v.rimRadius, 11.25f);
    EXPECT_FLOAT_EQ(v.unloadedRadius, 0.88f * 11 + 11.25f);
    ASSERT_EQ(parseTireSizeDesignation("31x10.50R15LT", 1, v), 0);
    EXPECT_FLOAT_EQ(v.sectionWidth, 10.5f);
    EXPECT_FLOAT_EQ(v.unloadedRadius, 15.5f);
}
