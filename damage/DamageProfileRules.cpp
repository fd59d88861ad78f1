#include "damage/DamageProfileRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>

namespace damageprofile {

namespace {

float wordFloat(int32_t word)
{
    float value = 0;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

int32_t floatWord(float value)
{
    int32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

bool isIn(char c, const char* set)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// The extent tables of the code's seventh character by damaged side.
constexpr float kFront[10] = {0, 0.0625f, 0.1875f, 0.3125f, 0.4375f, 0.5625f, 0.7355f, 0.896f, 0.996f, 1.046f};
constexpr float kSides[10] = {0, 0.0825f, 0.209f, 0.3775f, 0.6265f, 0.8755f, 1.1245f, 1.3735f, 1.6225f, 1.747f};
constexpr float kBack[10] = {0, 0.042f, 0.126f, 0.21f, 0.294f, 0.3875f, 0.5045f, 0.6785f, 0.8595f, 0.95f};
constexpr float kTop[10] = {0, 0.05f, 0.15f, 0.25f, 0.4f, 0.5f, 0.75f, 0.85f, 1.0f, 1.2f};

}  // namespace

float headFloat(const CollisionEntry& entry, int offset)
{
    return offset >= 0 && offset <= 88 && offset % 4 == 0 ? wordFloat(entry.head[offset / 4]) : 0.0f;
}

void setHeadFloat(CollisionEntry& entry, int offset, float value)
{
    if (offset >= 0 && offset <= 88 && offset % 4 == 0)
        entry.head[offset / 4] = floatWord(value);
}

float width(const CollisionEntry& entry)
{
    return wordFloat(entry.words124[0]);
}

float widthOffset(const CollisionEntry& entry)
{
    return wordFloat(entry.words124[1]);
}

int rowCount(const CollisionEntry& entry)
{
    return entry.words124[5];
}

int pointCount(const CollisionEntry& entry)
{
    return std::clamp(entry.words124[6], 1, kMaxPoints);
}

float rowLevel(const CollisionEntry& entry, int row)
{
    return wordFloat(entry.pulses[std::clamp(row, 0, kMaxRows - 1)].word);
}

void setRowLevel(CollisionEntry& entry, int row, float level)
{
    entry.pulses[std::clamp(row, 0, kMaxRows - 1)].word = floatWord(level);
}

std::string codeText(const CollisionEntry& entry)
{
    const void* end = std::memchr(entry.text, 0, sizeof entry.text);
    return std::string(entry.text, end ? static_cast<const char*>(end) - entry.text : sizeof entry.text);
}

SbVec3f crushDirection(int side)
{
    switch (side) {
    case Front: return SbVec3f(-1, 0, 0);
    case Right: return SbVec3f(0, -1, 0);
    case Back: return SbVec3f(1, 0, 0);
    case Left: return SbVec3f(0, 1, 0);
    case Top: return SbVec3f(0, 0, 1);
    case Underside: return SbVec3f(0, 0, -1);
    default: return SbVec3f(0, 0, 0);
    }
}

SbVec3f widthAxis(int side)
{
    if (side == Front || side == Back)
        return SbVec3f(0, 1, 0);
    return side >= Right && side <= Underside ? SbVec3f(1, 0, 0) : SbVec3f(0, 0, 0);
}

SbVec3f heightAxis(int side)
{
    if (side >= Front && side <= Left)
        return SbVec3f(0, 0, 1);
    return side == Top || side == Underside ? SbVec3f(0, 1, 0) : SbVec3f(0, 0, 0);
}

std::optional<ProfileGeometry> computeProfileGeometry(const CollisionEntry& entry, int row, const SbVec3f& cornerA,
                                                      const SbVec3f& cornerB)
{
    const int k = std::clamp(row, 0, kMaxRows - 1);
    const float level = rowLevel(entry, k);
    SbVec3f base;
    switch (entry.word112) {
    case Front: base.setValue(cornerB[0], 0, level); break;
    case Right: base.setValue(0, cornerB[1], level); break;
    case Back: base.setValue(cornerA[0], 0, level); break;
    case Left: base.setValue(0, cornerA[1], level); break;
    case Top: base.setValue(0, level, cornerB[2]); break;
    case Underside: base.setValue(0, level, cornerA[2]); break;
    default: return std::nullopt;
    }
    if (entry.words124[6] < 1)
        return std::nullopt;
    ProfileGeometry g;
    g.count = pointCount(entry);
    g.direction = crushDirection(entry.word112);
    const SbVec3f axis = widthAxis(entry.word112);
    const double w = width(entry), d = widthOffset(entry);
    if (g.count == 1) {
        // One point: at the width offset, no step.
        g.start = base + axis * float(d);
        g.step.setValue(0, 0, 0);
    } else {
        g.start = base + axis * float(d - w * 0.5);
        g.step = axis * float(w / (g.count - 1));
    }
    for (int i = 0; i < g.count; ++i) {
        g.crush[i] = entry.pulses[k].first[i];
        g.free[i] = entry.pulses[k].second[i];
    }
    return g;
}

SbVec3f computeProfileCentre(const CollisionEntry& entry, const SbVec3f& cornerA, const SbVec3f& cornerB)
{
    const std::optional<ProfileGeometry> g =
        computeProfileGeometry(entry, std::clamp(rowCount(entry) / 2, 0, kMaxRows - 1), cornerA, cornerB);
    if (!g)
        return SbVec3f(0, 0, 0);
    const int n = g->count;
    float e = 0;
    if (n % 2 == 1) {
        const int m = (n - 1) / 2;
        e = g->crush[m] + g->free[m];
    } else {
        const int m = n / 2;
        e = (g->crush[m - 1] + g->crush[m] + g->free[m - 1] + g->free[m]) / 2;
    }
    return g->start + g->step * (float(n - 1) * 0.5f) + g->direction * e;
}

std::string checkCdc(const std::string& text, const std::string& noneText)
{
    std::string code = text;
    for (char& c : code)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string none = noneText;
    for (char& c : none)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (code == none)
        return noneText;
    if (code.size() != 7)
        return "ErPhys8300";
    const bool digits = std::isdigit(static_cast<unsigned char>(code[0])) && std::isdigit(static_cast<unsigned char>(code[1]));
    const int clock = digits ? (code[0] - '0') * 10 + (code[1] - '0') : 0;
    if (clock < 1 || clock > 12)
        return "ErPhys8301";
    const char side = code[2];
    if (!isIn(side, "BFLRTUX"))
        return "ErPhys8302";
    if ((side == 'F' || side == 'B') && !isIn(code[3], "CDLRYZ"))
        return "ErPhys8304";
    if (isIn(side, "LRTU") && !isIn(code[3], "BDFPYZ"))
        return "ErPhys8305";
    if (isIn(side, "BFLR") && !isIn(code[4], "AEGHLM"))
        return "ErPhys8306";
    if (isIn(side, "TU") && !isIn(code[4], "CDLRYZ"))
        return "ErPhys8307";
    if (!isIn(code[5], "AEKNOSUW"))
        return "ErPhys8308";
    if (!std::isdigit(static_cast<unsigned char>(code[6])))
        return "ErPhys8310";
    return std::string();
}

bool profileFromCdc(CollisionEntry& entry, const std::string& code, const Extents& x, const SbVec3f& cornerA,
                    const SbVec3f& cornerB)
{
    std::string c = code.substr(0, 7);
    for (char& ch : c)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    std::memset(entry.text, 0, sizeof entry.text);
    std::memcpy(entry.text, c.data(), std::min(c.size(), sizeof entry.text - 1));
    entry.words124[5] = kMaxRows;
    entry.words124[6] = 5;
    setHeadFloat(entry, 48, 0.0f);
    setHeadFloat(entry, 52, 300000.0f);
    const char side = c.size() > 2 ? c[2] : '\0';
    entry.word112 = side == 'B' ? Back : side == 'L' ? Left : side == 'R' ? Right : side == 'T' ? Top
                  : side == 'U' ? Underside : Front;
    if (c.size() >= 2 && std::isdigit(static_cast<unsigned char>(c[0])) && std::isdigit(static_cast<unsigned char>(c[1]))) {
        double azimuth = ((c[0] - '0') * 10 + (c[1] - '0')) * 30.0 * M_PI / 180.0;
        azimuth = std::remainder(azimuth, 2 * M_PI);
        if (azimuth <= -M_PI)
            azimuth += 2 * M_PI;
        setHeadFloat(entry, 20, float(azimuth));
    }
    setHeadFloat(entry, 24, side == 'T' ? float(M_PI / 2) : side == 'U' ? float(-M_PI / 2) : 0.0f);
    const SbVec3f centre = computeProfileCentre(entry, cornerA, cornerB);
    setHeadFloat(entry, 80, centre[0]);
    setHeadFloat(entry, 84, centre[1]);
    setHeadFloat(entry, 88, centre[2]);

    // The dimensions only from a code whose every letter is of its set.
    if (c.size() != 7 || (c[0] != '0' && c[0] != '1') || !std::isdigit(static_cast<unsigned char>(c[1])) ||
        !std::isdigit(static_cast<unsigned char>(c[6])) || !isIn(c[5], "AEKNOSUW") || !isIn(side, "FRLBTU"))
        return false;
    const bool endFace = side == 'F' || side == 'B';
    const bool roof = side == 'T' || side == 'U';
    if (!isIn(c[3], endFace ? "DCZRYL" : "DPYFZB") || !isIn(c[4], roof ? "DLCRYZ" : "AEHGML"))
        return false;
    const int k = c[6] - '0';
    float depth = 0;
    switch (side) {
    case 'F': depth = kFront[k] * x.xmax; break;
    case 'R':
    case 'L': depth = kSides[k] * x.ymax; break;
    case 'B': depth = -kBack[k] * x.xmin; break;
    case 'T': depth = -kTop[k] * x.zmin; break;
    default: depth = kTop[k] * x.zmax; break;
    }
    float w = 0, o = 0;
    int pattern = 3;
    if (endFace) {
        switch (c[3]) {
        case 'D': w = x.ymax - x.ymin, o = 0, pattern = 3; break;
        case 'C': w = 0.667f * (x.ymax - x.ymin), o = 0, pattern = 1; break;
        case 'Z': w = 1.32f * x.ymax, o = 0.333f * x.ymax, pattern = 2; break;
        case 'R': w = 0.667f * x.ymax, o = 0.667f * x.ymax, pattern = 2; break;
        case 'Y': w = -1.32f * x.ymin, o = 0.333f * x.ymin, pattern = 4; break;
        default: w = -0.667f * x.ymin, o = 0.667f * x.ymin, pattern = 4; break;  // L
        }
    } else {
        switch (c[3]) {
        case 'D': w = 0.69f * x.xmax - 0.57f * x.xmin, o = 0, pattern = 3; break;
        case 'P': w = 0.37f * x.xmax - 0.57f * x.xmin, o = 0, pattern = 1; break;
        case 'Y': w = x.xmax, o = 0.5f * x.xmax, pattern = 2; break;
        case 'F': w = 0.63f * x.xmax, o = 0.69f * x.xmax, pattern = 2; break;
        case 'Z': w = -x.xmin, o = 0.5f * x.xmin, pattern = 4; break;
        default: w = -0.43f * x.xmin, o = 0.79f * x.xmin, pattern = 4; break;  // B
        }
    }
    if (c[5] == 'N')
        w = 16.0f;
    const float half = depth / 2;
    const float points[4][5] = {
        {0, depth, depth, depth, 0}, {0, half, half, half, depth}, {depth, depth, depth, depth, depth},
        {depth, half, half, half, 0}};
    float h = 0, ho = 0;
    int rows = 3;
    if (!roof) {
        const float zLow = x.zmin / 2, zHigh = x.zmax / 2;
        switch (c[4]) {
        case 'A': h = x.zmax - x.zmin, ho = (x.zmin + x.zmax) / 2, rows = 3; break;
        case 'E': h = x.zmax - zLow, ho = (zLow + x.zmax) / 2, rows = 3; break;
        case 'H': h = zHigh - x.zmin, ho = (zHigh + x.zmin) / 2, rows = 4; break;
        case 'G': h = zLow - x.zmin, ho = (zLow + x.zmin) / 2, rows = 2; break;
        case 'M': h = zHigh - zLow, ho = (zHigh + zLow) / 2, rows = 1; break;
        default: h = x.zmax - zHigh, ho = (zHigh + x.zmax) / 2, rows = 2; break;  // L
        }
    } else {
        const float yLow = 0.333f * x.ymin, yHigh = 0.333f * x.ymax;
        switch (c[4]) {
        case 'D': h = x.ymax - x.ymin, ho = (x.ymin + x.ymax) / 2, rows = 3; break;
        case 'L': h = yLow - x.ymin, ho = (yLow + x.ymin) / 2, rows = 4; break;
        case 'C': h = yHigh - yLow, ho = (yHigh + yLow) / 2, rows = 1; break;
        case 'R': h = x.ymax - yHigh, ho = (yHigh + x.ymax) / 2, rows = 2; break;
        case 'Y': h = yHigh - x.ymin, ho = (yHigh + x.ymin) / 2, rows = 2; break;
        default: h = x.ymax - yLow, ho = (yLow + x.ymax) / 2, rows = 2; break;  // Z
        }
    }
    const float weights[4][5] = {{0, 1, 1, 1, 0}, {0, 0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1, 1}, {1, 0.5f, 0.5f, 0.5f, 0}};
    entry.words124[0] = floatWord(w);
    entry.words124[1] = floatWord(o);
    entry.words124[2] = floatWord(h);
    entry.words124[3] = floatWord(ho);
    for (int r = 0; r < kMaxRows; ++r) {
        CollisionEntry::Pulse& p = entry.pulses[r];
        p.flag = 1;
        p.word = floatWord(ho - h / 2 + float(r) * h / 4);
        for (int j = 0; j < kMaxPoints; ++j) {
            p.first[j] = j < 5 ? points[pattern - 1][j] * weights[rows - 1][r] : 0.0f;
            p.second[j] = 0.0f;
        }
    }
    return true;
}

std::vector<float> resampleRow(const std::vector<float>& values, int m)
{
    const int n = int(values.size());
    std::vector<float> out(size_t(std::max(m, 0)), 0.0f);
    if (n == 0 || m <= 0)
        return out;
    if (n == 1 || m == 1) {
        std::fill(out.begin(), out.end(), values.front());
        return out;
    }
    for (int j = 0; j < m; ++j) {
        const double at = double(j) * (n - 1) / (m - 1);
        const int i = std::min(int(at), n - 2);
        const double f = at - i;
        out[size_t(j)] = float(values[size_t(i)] * (1 - f) + values[size_t(i + 1)] * f);
    }
    return out;
}

void resampleZones(CollisionEntry& entry, int m)
{
    m = std::clamp(m, 2, kMaxPoints);
    const int n = pointCount(entry);
    for (CollisionEntry::Pulse& row : entry.pulses) {
        const std::vector<float> crush = resampleRow(std::vector<float>(row.first, row.first + n), m);
        for (int j = 0; j < kMaxPoints; ++j) {
            row.first[j] = j < m ? crush[size_t(j)] : 0.0f;
            row.second[j] = 0.0f;
        }
    }
    entry.words124[6] = m;
}

SbVec3f faceOrigin(int side, const SbVec3f& minimum, const SbVec3f& maximum)
{
    switch (side) {
    case Front: return SbVec3f(maximum[0], 0, 0);
    case Right: return SbVec3f(0, maximum[1], 0);
    case Back: return SbVec3f(minimum[0], 0, 0);
    case Left: return SbVec3f(0, minimum[1], 0);
    case Top: return SbVec3f(0, 0, minimum[2]);
    case Underside: return SbVec3f(0, 0, maximum[2]);
    default: return SbVec3f(0, 0, 0);
    }
}

BoxMesh::BoxMesh(float xa, float ya, float za, float xb, float yb, float zb)
{
    for (int k = 0; k < 8; ++k)
        corners[k].setValue(k & 4 ? xb : xa, k & 2 ? yb : ya, k & 1 ? zb : za);
    const int faces[36] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 1, 5, 3, 3, 5, 7,
                           0, 4, 2, 2, 4, 6, 0, 4, 1, 1, 4, 5, 2, 6, 3, 3, 6, 7};
    std::copy(std::begin(faces), std::end(faces), triangles);
}

ProfileGrid buildProfileGrid(const CollisionEntry& entry, const SbVec3f& minimum, const SbVec3f& maximum)
{
    ProfileGrid grid;
    const int side = entry.word112;
    const int rows = std::clamp(rowCount(entry), 0, kMaxRows);
    const int n = std::clamp(entry.words124[6], 0, kMaxPoints);
    if (side < Front || side > Underside || rows < 2 || n < 2)
        return grid;
    const SbVec3f origin = faceOrigin(side, minimum, maximum);
    const SbVec3f across = widthAxis(side), up = heightAxis(side), in = crushDirection(side);
    const float w = width(entry), offset = widthOffset(entry);
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < n; ++i)
            grid.vertices.push_back(origin + up * rowLevel(entry, r) + across * (offset - w / 2 + float(i) * w / float(n - 1)) +
                                    in * (entry.pulses[r].first[i] + entry.pulses[r].second[i]));
    for (int r = 0; r + 1 < rows; ++r)
        for (int i = 0; i + 1 < n; ++i) {
            const int v = r * n + i;
            grid.triangles.insert(grid.triangles.end(), {v, v + n, v + 1, v + n + 1, v + 1, v + n});
        }
    return grid;
}

}  // namespace damageprofile
