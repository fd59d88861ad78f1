// The parsed float format writes what printf writes for the formats it takes, and takes no
// format that printf alone can write.
#include "foundation/FloatFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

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
    const double values[] = {0.0,     -0.0,     1.0,       -1.5,     0.5,       2.5,      0.125,   1234.5678,
                             -98.765, 1e-7,     3.4e38,    -3.4e38,  1.17e-38,  123456789.0, 0.0005, 0.00049999,
                             9.9995,  99999.5,  1e15,      std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::nan(""), 98989896.0, 0.1f};
    for (const char* format : formats) {
        const std::optional<FloatFormat> parsed = FloatFormat::parse(format);
        ASSERT_TRUE(parsed) << format;
        std::string out = "left over";
        for (double value : values) {
            parsed->format(value, out);
            EXPECT_EQ(out, printfText(format, value)) << format << " " << value;
        }
    }
}

TEST(FloatFormat, OtherFormatsAreLeftToPrintf)
{
    for (const char* format : {"plain text", "%d", "%s", "%+.2f", "% f", "%#g", "%08.3f", "%--5f", "%*.2f", "%.*f",
                               "%2$f", "%lf", "%Lf", "%a", "%f %f", "%.101f", "%1234f", "%.", "%", "50%", "%5", "%n"})
        EXPECT_FALSE(FloatFormat::parse(format)) << format;
}

}  // namespace
