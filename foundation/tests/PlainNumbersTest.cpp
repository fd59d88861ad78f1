#include "foundation/PlainNumbers.h"

#include "platform/tests/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Every case is read the same in the "C" locale and under a decimal-comma locale.
void expectReadsAndWrites()
{
    struct Case {
        const char* text;
        double value;
        size_t used;  // characters taken
    } cases[] = {
        {"8.7", 8.7, 3},        {"  -0.125xyz", -0.125, 8}, {"22.5", 22.5, 4},  {"1,5", 1.0, 1},
        {"+3e2 ", 300.0, 4},    {"", 0.0, 0},               {"abc", 0.0, 0},    {"1e400", HUGE_VAL, 5},
        {".5", 0.5, 2},
    };
    for (const Case& c : cases) {
        char* end = nullptr;
        EXPECT_EQ(plainStrtod(c.text, &end), c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used) << c.text;
        EXPECT_EQ(plainStrtof(c.text, &end), static_cast<float>(c.value)) << c.text;
        EXPECT_EQ(plainAtof(c.text), c.value) << c.text;
    }
    EXPECT_EQ(plainAtoi(" 42,5"), 42);
    EXPECT_EQ(plainStrtol("ff", nullptr, 16), 255);
    EXPECT_EQ(plainFormat("%f|%.2f|%g|%d|%s", 0.0333, 1.5, 2.25, 7, "x"), "0.033300|1.50|2.25|7|x");
    const std::string longText = plainFormat("%.300f", 1.0);
    EXPECT_EQ(longText.size(), 302u);
    EXPECT_EQ(longText.substr(0, 4), "1.00");
}

}  // namespace

TEST(PlainNumbers, ReadAndWriteWithAPointInTheCLocale)
{
    expectReadsAndWrites();
}

TEST(PlainNumbers, ReadAndWriteWithAPointUnderADecimalCommaLocale)
{
    CommaDecimalLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no decimal-comma locale can be built here";
    // The locale is in force for the library's own conversions ...
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);
    expectReadsAndWrites();
    // ... and stays in force after ours.
    EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2,5");
}
