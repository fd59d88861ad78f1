#include "model/TireSizeDesignation.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kSlots = 9;
constexpr int kTokenChars = 4;

enum class Kind { Number, Letter };

Kind kindOf(char c) { return (std::isdigit(static_cast<unsigned char>(c)) || c == '.') ? Kind::Number : Kind::Letter; }

bool allowed(char c) { return c == '-' || c == '.' || c == '/' || std::isalnum(static_cast<unsigned char>(c)); }

}  // namespace

int32_t parseTireSizeDesignation(const char* text, int32_t category, TireSizeValues& values)
{
    values = TireSizeValues();
    if (!text || !*text)
        return -5501;
    std::string designation(text);
    for (char& c : designation)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    std::string slots[kSlots];
    const Kind leading = kindOf(designation[0]);
    int count = leading == Kind::Number ? 0 : 1;
    int slot = -1;
    int tokenLength = 0;
    Kind current = leading;
    for (size_t pos = 0; pos < designation.size(); ++pos) {
        const char c = designation[pos];
        if (!allowed(c))
            return -5501;
        const Kind kind = kindOf(c);
        if (pos == 0 || kind != current) {
            ++count;
            current = kind;
            tokenLength = 0;
            if (kind == leading && ++slot >= kSlots)
                return -5501;
        }
        if (tokenLength >= kTokenChars)
            continue;
        ++tokenLength;
        if (kind == Kind::Number && slot >= 0)
            slots[slot] += c;
    }
    float N[kSlots];
    for (int i = 0; i < kSlots; ++i)
        N[i] = static_cast<float>(std::atof(slots[i].c_str()));

    int form = count;
    if (leading == Kind::Number) {
        if (count == 3)
            form = 1;
        else if (count == 4)
            form = 3;
        else if (count == 5)
            form = 4;
        if (form == 1 && N[0] > 50)
            N[0] /= 25.4f;
    } else {
        if (count == 5)
            form = 2;
        else if (count == 6)
            form = 5;
    }
    if (form == 2 || form == 5)
        return -5503;
    if (form < 1 || form > 7)
        return -5501;

    // Tread, depth, pressure and the aspect factor of the forms that depend on the category.
    float treadFactor = 0.8f, depth = 0.34f, pressure = 36, aspect = 0.78f;
    if (category == 2) {
        treadFactor = 0.9f;
        depth = 0.75f;
        pressure = 110;
        aspect = 1.0f;
    } else if (category == 1) {
        depth = 0.5f;
        pressure = 50;
    } else if (category == 3) {
        treadFactor = 0.9f;
    }
    float w = 0, r = 0, k = 1.0f;
    switch (form) {
    case 1:
        w = N[0];
        r = N[1];
        treadFactor = 0.9f;
        depth = 0.75f;
        pressure = 110;
        break;
    case 3:
        w = N[0];
        r = N[1];
        k = aspect;
        break;
    case 4:
        w = N[0] / 25.4f;
        r = N[2];
        k = N[1] / 100;
        treadFactor = 0.9f;
        depth = 0.75f;
        pressure = 110;
        break;
    case 6:
        // The flotation form gives the overall diameter: its width must not be 0.
        if (N[1] == 0)
            return -5501;
        w = N[1];
        r = N[2];
        k = (N[0] - N[2]) / (2 * N[1]);
        treadFactor = 0.8f;
        depth = 0.5f;
        pressure = 50;
        break;
    case 7:
        w = N[0] / 25.4f;
        r = N[2];
        k = N[1] / 100;
        break;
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
