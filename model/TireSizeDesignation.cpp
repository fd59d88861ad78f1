#include "model/TireSizeDesignation.h"

#include "foundation/PlainNumbers.h"
#include "model/UnitFactors.h"

#include <cctype>
#include <cmath>
#include <regex>
#include <string>

// The forms read, by their number in the value table:
//   1  numeric bias or inch-width radial: "7.50-16", "11R22.5"; metric width without an
//      aspect ratio: "195R14"
//   3  numeric light truck: "7.00-15LT"
//   4  metric without a letter code: "215/65R15", "245/40ZR18", "275/80R22.5"
//   6  flotation, with or without LT: "31X10.50R15LT", "33X12.50R15"
//   7  metric with a letter code (P, LT, ST, T): "P215/65R15", "LT245/75R16", "ST225/75D15";
//      a metric size with LT after the rim ("245/75R16LT") is read as LT metric
// Each may be followed by its service description after a blank: load index (single or
// dual), speed symbol, and the marks XL and RF, which may also follow the size directly.
// Blanks may stand between the width (with its aspect ratio), the construction letter and
// the rim, as sizes are often written: "185/60 R 14", "11 R 22.5".

namespace {

const char* const kLoadAndSpeed = R"((?:\d{2,3}(?:/\d{2,3})?(?:A[1-8]|[B-HJ-NP-WYZ])?))";
const char* const kMarks = R"((?:XL|RF)*)";

std::string serviceDescription()
{
    return std::string(kMarks) + R"((?:\s+(?:)" + kLoadAndSpeed + kMarks + R"(|(?:XL|RF)+))*\s*$)";
}

const std::regex& metricForm()
{
    static const std::regex form(R"(^(P|LT|ST|T)?(\d{3})/(\d{2}) *(ZR|R|D|B|-) *(\d{1,2}(?:\.\d+)?)(LT)?)" +
                                 serviceDescription());
    return form;
}

const std::regex& flotationForm()
{
    static const std::regex form(R"(^(\d{2}(?:\.\d+)?)X(\d{1,2}(?:\.\d+)?) *(R|D|B|-) *(\d{1,2}(?:\.\d+)?)(LT)?)" +
                                 serviceDescription());
    return form;
}

const std::regex& numericForm()
{
    static const std::regex form(R"(^(\d{1,2}(?:\.\d+)?|\d{3}) *(R|D|B|-) *(\d{1,2}(?:\.\d+)?)(LT)?)" +
                                 serviceDescription());
    return form;
}

// A designation that stops short: the beginning of one of the forms above, with nothing after.
bool isIncomplete(const std::string& text)
{
    static const std::regex metric(R"(^(?:P|LT|ST|T)?(?:[1-9]\d{0,2}(?:/(?:[1-9]\d?(?: *(?:ZR?|R|D|B|-))?)?)?)?$)");
    static const std::regex flotation(R"(^[1-9]\d(?:\.\d*)?X(?:\d{1,2}(?:\.\d*)?(?: *(?:R|D|B|-))?)?$)");
    static const std::regex numeric(R"(^\d{1,2}(?:\.\d*)?(?: *(?:R|D|B|-))?$)");
    return std::regex_match(text, metric) || std::regex_match(text, flotation) || std::regex_match(text, numeric);
}

float number(const std::ssub_match& match)
{
    return static_cast<float>(plainAtof(match.str().c_str()));
}

bool within(float value, float low, float high) { return value >= low && value <= high; }

// Tread width factor, tread depth and pressure of the forms that depend on the category.
void categoryValues(int32_t category, float& treadFactor, float& depth, float& pressure)
{
    treadFactor = 0.8f;
    depth = 0.34f;
    pressure = 36;
    if (category == 2) {
        treadFactor = 0.9f;
        depth = 0.75f;
        pressure = 110;
    } else if (category == 1) {
        depth = 0.5f;
        pressure = 50;
    } else if (category == 3) {
        treadFactor = 0.9f;
    }
}

// Rims from the smallest trailer and spare wheels to the largest truck and off-road ones.
constexpr float kSmallestRim = 4, kLargestRim = 32;

}  // namespace

int32_t parseTireSizeDesignation(const char* text, int32_t category, TireSizeValues& values)
{
    values = TireSizeValues();
    if (!text)
        return -5501;
    std::string designation(text);
    for (char& c : designation)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t first = designation.find_first_not_of(" \t");
    if (first == std::string::npos)
        return -5501;
    designation = designation.substr(first, designation.find_last_not_of(" \t") - first + 1);

    float w = 0, r = 0, k = 1.0f;
    float treadFactor = 0.9f, depth = 0.75f, pressure = 110;
    std::smatch m;
    if (std::regex_match(designation, m, metricForm())) {
        // Section width in millimetres, aspect ratio in percent, rim diameter in inches.
        const float widthMm = number(m[2]), aspect = number(m[3]);
        r = number(m[5]);
        if (!within(widthMm, 100, 999) || !within(aspect, 20, 99) || !within(r, kSmallestRim, kLargestRim))
            return -5501;
        w = widthMm / kMillimetresPerInch;
        k = aspect / 100;
        if (m[1].matched || m[6].matched)
            categoryValues(category, treadFactor, depth, pressure);
    } else if (std::regex_match(designation, m, flotationForm())) {
        // Overall diameter, section width and rim diameter, all in inches.
        const float diameter = number(m[1]);
        w = number(m[2]);
        r = number(m[4]);
        if (!within(w, 2, 30) || !within(r, kSmallestRim, kLargestRim) || !(diameter > r + w / 2))
            return -5501;
        k = (diameter - r) / (2 * w);
        treadFactor = 0.8f;
        depth = 0.5f;
        pressure = 50;
    } else if (std::regex_match(designation, m, numericForm())) {
        w = number(m[1]);
        r = number(m[3]);
        if (!within(r, kSmallestRim, kLargestRim))
            return -5501;
        if (m[1].length() == 3) {
            // A metric width without an aspect ratio: the 82 series of the older metric sizes.
            if (!within(w, 100, 999))
                return -5501;
            w /= kMillimetresPerInch;
            k = 0.82f;
        } else if (!within(w, 2, 30)) {
            return -5501;
        } else if (m[2].str() == "R" && m[1].str().find('.') == std::string::npos &&
                   std::fmod(r, 1.0f) == 0.5f) {
            // A whole-inch width on a tubeless rim (17.5, 19.5, 22.5, 24.5): the standard-profile
            // truck radials ("11R22.5"), whose section is 88 % as high as it is wide.
            k = 0.88f;
        }
        // Other numeric sizes are about as high as they are wide, with or without LT.
        if (m[4].matched)
            categoryValues(category, treadFactor, depth, pressure);
    } else {
        return isIncomplete(designation) ? -5503 : -5501;
    }
    values.sectionWidth = w;
    values.rimRadius = r / 2;
    values.unloadedRadius = k * w + r / 2;
    values.treadWidth = treadFactor * w;
    values.treadDepth = depth;
    values.pressure = pressure;
    return 0;
}

int32_t parseTireSizeDesignation(const char* text, int32_t category, float& sectionWidth, float& rimRadius,
                                 float& unloadedRadius, float& treadWidth, float& treadDepth, float& pressure)
{
    TireSizeValues values;
    int32_t result = parseTireSizeDesignation(text, category, values);
    sectionWidth = values.sectionWidth;
    rimRadius = values.rimRadius;
    unloadedRadius = values.unloadedRadius;
    treadWidth = values.treadWidth;
    treadDepth = values.treadDepth;
    pressure = values.pressure;
    return result;
}
