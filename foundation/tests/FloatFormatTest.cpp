// The parsed float format writes what printf writes for the formats it takes, and takes no
// format that printf alone can write.
#include "foundation/FloatFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Gives the reference text. snprintf would cut a longer result silently, but the buffer has room
// to spare: -3.4e38 under %.100f takes a sign, 39 digits, a point and 100 decimals, 141
// characters.
std::string printfText(const std::string& format, double value)
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    return buffer;
}

TEST(FloatFormat, WritesWhatPrintfWrites)
{
    const char* formats[] = {"%f",     "%.3f",  "%8.3f",  "%-8.3f|", "%.0f",   "%.f",     "%12.1f", "%e",
                             "%.2e",   "%12.4E", "%g",    "%.3g",    "%10.6G", "%-12g|",  "%.0g",   "%F",
                             "x = %.2f m", "%% %5.1f %%", "%.17g", "%.100f"};
    // Ties round to even, so %.0f writes 0 for 0.5 and 2 for 2.5, and -0.0 must keep its sign.
    const double values[] = {0.0,     -0.0,     1.0,       -1.5,     0.5,       2.5,      0.125,   1234.5678,
                             -98.765, 1e-7,     3.4e38,    -3.4e38,  1.17e-38,  123456789.0, 0.0005, 0.00049999,
                             9.9995,  99999.5,  1e15,      std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::nan(""), 98989896.0, 0.1f};
    for (const char* format : formats) {
        const std::optional<FloatFormat> parsed = FloatFormat::parse(format);
        ASSERT_TRUE(parsed) << format;
        // The starting text would show up in the first comparison if format() appended to out
        // instead of replacing it.
        std::string out = "left over";
        for (double value : values) {
            parsed->format(value, out);
            EXPECT_EQ(out, printfText(format, value)) << format << " " << value;
        }
    }
}

// Values a float holds, as result windows show them, at every fixed precision up to ten:
// random bit patterns over the whole range, values on and next to every rounding half, and
// exact halves (rounded to even).
TEST(FloatFormat, FloatValuesInFixedNotationAreWhatPrintfWrites)
{
    std::vector<float> values;
    uint32_t state = 12345;
    // Unsigned arithmetic wraps modulo 2^32, so the fixed seed gives the same values on each run.
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        uint32_t bits = next();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f))
            values.push_back(f);
        // The remainder runs from 0 to 2000000, so these values lie between -1000 and 1000 in
        // steps of a thousandth.
        values.push_back(float(int32_t(next() % 2000001) - 1000000) / 1000.0f);
    }
    for (int k = 0; k < 4000; ++k) {
        // For k = 2 this is about 0.0025, midway between 0.002 and 0.003. A float seldom holds
        // such a half exactly, so its neighbours on both sides are tested too.
        const float half = (float(k) + 0.5f) / 1000.0f;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0f));
        values.push_back(std::nextafter(half, 1e9f));
        values.push_back(-half);
        values.push_back(float(k) + 0.5f);
        // Exact in binary: k = 0 and k = 1 give 0.125 and 0.375, ties at two decimals that round
        // to 0.12 and 0.38.
        values.push_back(float(k) * 0.25f + 0.125f);
    }
    for (float f : {0.0f, -0.0f, 1e-30f, -1e-30f, 1.4e-45f, 16777216.0f, 17179869184.0f, 3.4e38f, 0.5f, 1.5f, 2.5f})
        values.push_back(f);
    for (int precision = 0; precision <= 10; ++precision) {
        const std::string format = "%." + std::to_string(precision) + "f";
        const std::optional<FloatFormat> parsed = FloatFormat::parse(format);
        ASSERT_TRUE(parsed);
        std::string out;
        int wrong = 0;
        for (float f : values) {
            parsed->format(double(f), out);
            // The counter goes up on a mismatch alone, so at most five failures are reported per
            // precision.
            if (out != printfText(format, double(f)) && ++wrong <= 5)
                ADD_FAILURE() << format << " of " << printfText("%.9g", double(f)) << ": " << out;
        }
    }
}

TEST(FloatFormat, OtherFormatsAreLeftToPrintf)
{
    // The limits lie close to what is taken: %.100f passes in the first test, %.101f is refused
    // here.
    for (const char* format : {"plain text", "%d", "%s", "%+.2f", "% f", "%#g", "%08.3f", "%--5f", "%*.2f", "%.*f",
                               "%2$f", "%lf", "%Lf", "%a", "%f %f", "%.101f", "%1234f", "%.", "%", "50%", "%5", "%n"})
        EXPECT_FALSE(FloatFormat::parse(format)) << format;
}

}  // namespace
