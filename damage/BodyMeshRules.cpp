#include "damage/BodyMeshRules.h"

#include "calc/records/VehicleCalcRecords.h"

#include <cmath>
#include <cstring>

namespace bodymesh {

MeshRegions MeshRegions::from(const CaAdvancedMeshOptions& options)
{
    MeshRegions r;
    r.superOn = options.superTess.on != 0;
    r.superX = options.superTess.centerX;
    r.superY = options.superTess.centerY;
    r.superRadius = options.superTess.radius;
    r.superSide = options.superTess.fifth;
    r.cullOn = options.cull.on != 0;
    r.cullX = options.cull.centerX;
    r.cullY = options.cull.centerY;
    r.cullRadius = options.cull.radius;
    return r;
}

float edgeLength(const SbVec3f& a, const SbVec3f& b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float distanceToSegmentXY(float x, float y, const SbVec3f& a, const SbVec3f& b)
{
    const float ex = b[0] - a[0], ey = b[1] - a[1];
    const float squared = ex * ex + ey * ey;
    float px = a[0], py = a[1];
    if (squared > 0.0f) {
        float s = ((x - a[0]) * ex + (y - a[1]) * ey) / squared;
        s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
        px = a[0] + s * ex;
        py = a[1] + s * ey;
    }
    const float dx = x - px, dy = y - py;
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

float distanceXY(float x, float y, const SbVec3f& p)
{
    const float dx = p[0] - x, dy = p[1] - y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

TriangleMeasure measureTriangle(const SbVec3f& v0, const SbVec3f& v1, const SbVec3f& v2, float limit,
                                const MeshRegions& regions)
{
    TriangleMeasure m;
    const SbVec3f* v[3] = {&v0, &v1, &v2};
    for (int k = 0; k < 3; ++k) {
        m.length[k] = edgeLength(*v[k], *v[(k + 1) % 3]);
        m.limit[k] = limit;
        if (regions.superOn &&
            distanceToSegmentXY(regions.superX, regions.superY, *v[k], *v[(k + 1) % 3]) < regions.superRadius)
            m.limit[k] = regions.superSide;
    }
    if (regions.cullOn) {
        m.culled = true;
        for (const SbVec3f* p : v)
            if (!(distanceXY(regions.cullX, regions.cullY, *p) > regions.cullRadius))
                m.culled = false;
    }
    return m;
}

Corner midpoint(const Corner& a, const Corner& b)
{
    Corner m;
    for (int i = 0; i < 3; ++i)
        m.p[i] = (b.p[i] - a.p[i]) * 0.5f + a.p[i];
    SbVec3f n = a.n + b.n;
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0.0f)
        n /= length;
    m.n = n;
    for (int i = 0; i < 2; ++i)
        m.t[i] = (a.t[i] + b.t[i]) * 0.5f;
    return m;
}

OneEdgeForm oneEdgeForm(int k, const float L[3])
{
    const float L0 = L[0], L1 = L[1], L2 = L[2];
    auto above = [](float a, float b, float c) { return a > b && b > c; };
    switch (k) {
    case 0:
        if (above(L0, L1, L2) || L0 == L1)
            return OneEdgeForm::A;
        if (above(L0, L2, L1) || L0 == L2)
            return OneEdgeForm::B;
        return L1 > L2 ? OneEdgeForm::A : OneEdgeForm::B;
    case 1:
        if (above(L1, L0, L2))
            return OneEdgeForm::B;
        if (above(L1, L2, L0) || L1 == L2)
            return OneEdgeForm::A;
        return L0 > L2 ? OneEdgeForm::A : OneEdgeForm::B;
    default:
        if (above(L2, L1, L0))
            return OneEdgeForm::B;
        if (above(L2, L0, L1) || L2 == L0)
            return OneEdgeForm::A;
        return L0 > L1 ? OneEdgeForm::A : OneEdgeForm::B;
    }
}

int chosenOfTwo(int k1, int k2, const float L[3])
{
    if (L[k1] > L[k2])
        return k1;
    if (L[k2] > L[k1])
        return k2;
    // Equal: the edge that ends where the other one starts ends at the shared vertex.
    return (k1 + 1) % 3 == k2 ? k1 : k2;
}

std::vector<Triangle> splitTriangle(const Triangle& t, const TriangleMeasure& m)
{
    const int count = m.longEdges();
    const Corner* V = t.c;
    if (count == 1) {
        int k = 0;
        while (!m.edgeLong(k))
            ++k;
        const Corner& P = V[k];
        const Corner& Q = V[(k + 1) % 3];
        const Corner& R = V[(k + 2) % 3];
        const Corner M = midpoint(P, Q);
        if (oneEdgeForm(k, m.length) == OneEdgeForm::A)
            return {Triangle{{P, M, R}}, Triangle{{M, Q, R}}};
        return {Triangle{{R, M, Q}}, Triangle{{R, P, M}}};
    }
    if (count == 2) {
        int k1 = -1, k2 = -1;
        for (int k = 0; k < 3; ++k)
            if (m.edgeLong(k))
                (k1 < 0 ? k1 : k2) = k;
        const int chosen = chosenOfTwo(k1, k2, m.length);
        const int other = chosen == k1 ? k2 : k1;
        const Corner& P = V[chosen];
        const Corner& Q = V[(chosen + 1) % 3];
        const Corner& R = V[(chosen + 2) % 3];
        const Corner M = midpoint(P, Q);
        if (other == (chosen + 1) % 3) {
            const Corner N = midpoint(Q, R);
            return {Triangle{{P, M, R}}, Triangle{{R, M, N}}, Triangle{{N, M, Q}}};
        }
        const Corner N = midpoint(R, P);
        return {Triangle{{R, M, Q}}, Triangle{{N, M, R}}, Triangle{{P, M, N}}};
    }
    if (count == 3) {
        const Corner M01 = midpoint(V[0], V[1]);
        const Corner M12 = midpoint(V[1], V[2]);
        const Corner M20 = midpoint(V[2], V[0]);
        return {Triangle{{V[0], M01, M20}}, Triangle{{V[1], M12, M01}}, Triangle{{M01, M12, M20}},
                Triangle{{V[2], M20, M12}}};
    }
    return {};
}

void tessellateShape(ShapeMesh& shape, float limit, const MeshRegions& regions, bool texCoordsFollow,
                     const std::function<void(int)>& splitEdges)
{
    const size_t triangles = shape.coords.size() / 3;
    const bool withNormals = shape.normals.size() >= triangles * 3;
    const bool withTex = texCoordsFollow && shape.texCoords.size() >= triangles * 3;
    // The list as a queue: the triangles passed so far stay in order at its front, a long one
    // leaves it and its pieces join the end. Examining the queue in order is the scan that
    // starts again at the first triangle after every split.
    std::vector<Triangle> queue(triangles);
    for (size_t t = 0; t < triangles; ++t)
        for (int c = 0; c < 3; ++c) {
            Corner& corner = queue[t].c[c];
            corner.p = shape.coords[3 * t + size_t(c)];
            corner.n = withNormals ? shape.normals[3 * t + size_t(c)] : SbVec3f(0, 0, 0);
            corner.t = withTex ? shape.texCoords[3 * t + size_t(c)] : SbVec2f(0, 0);
        }
    std::vector<size_t> kept;
    kept.reserve(triangles);
    bool anySplit = false;
    for (size_t i = 0; i < queue.size(); ++i) {
        const Triangle current = queue[i];
        const TriangleMeasure m = measureTriangle(current.c[0].p, current.c[1].p, current.c[2].p, limit, regions);
        const int count = m.longEdges();
        if (count == 0) {
            kept.push_back(i);
            continue;
        }
        anySplit = true;
        for (const Triangle& piece : splitTriangle(current, m))
            queue.push_back(piece);
        if (splitEdges)
            splitEdges(count);
    }
    if (!anySplit)
        return;
    const size_t n = kept.size() * 3;
    shape.coords.resize(n);
    if (withNormals || !shape.normals.empty())
        shape.normals.resize(n);
    if (withTex)
        shape.texCoords.resize(n);
    for (size_t k = 0; k < kept.size(); ++k)
        for (int c = 0; c < 3; ++c) {
            const Corner& corner = queue[kept[k]].c[c];
            shape.coords[3 * k + size_t(c)] = corner.p;
            if (withNormals || !shape.normals.empty())
                shape.normals[3 * k + size_t(c)] = corner.n;
            if (withTex)
                shape.texCoords[3 * k + size_t(c)] = corner.t;
        }
}

bool usableSideLimit(float limit)
{
    return limit > 0.0f && std::isfinite(limit);
}

int32_t estimateSplits(const std::vector<const std::vector<SbVec3f>*>& shapeCoords, float limit)
{
    if (!usableSideLimit(limit))
        return 0;
    const double squaredLimit = double(limit) * double(limit);
    int64_t n = 0;
    for (const std::vector<SbVec3f>* coords : shapeCoords) {
        const size_t triangles = coords ? coords->size() / 3 : 0;
        for (size_t t = 0; t < triangles; ++t) {
            const SbVec3f* v = &(*coords)[3 * t];
            const float L[3] = {edgeLength(v[0], v[1]), edgeLength(v[1], v[2]), edgeLength(v[2], v[0])};
            if (L[0] < limit && L[1] < limit && L[2] < limit)
                continue;
            const float longest = std::max(L[0], std::max(L[1], L[2]));
            const double ratio = double(longest) * double(longest) / squaredLimit;
            if (std::isfinite(ratio))
                n += int64_t(std::min(ratio, 1e12));
        }
    }
    if (n > 0)
        n += int64_t(double(n) * 0.35);
    return int32_t(std::min<int64_t>(n, INT32_MAX));
}

namespace {

// Exact positions as hash keys: the bits of the three floats, -0 counted as 0 (they compare
// equal); a position holding a NaN equals nothing and is never looked up.
struct PositionKey {
    uint32_t bits[3];
    bool operator==(const PositionKey& o) const
    {
        return bits[0] == o.bits[0] && bits[1] == o.bits[1] && bits[2] == o.bits[2];
    }
};

PositionKey keyOf(const SbVec3f& p)
{
    PositionKey key;
    for (int i = 0; i < 3; ++i) {
        const float v = p[i] == 0.0f ? 0.0f : p[i];
        std::memcpy(&key.bits[i], &v, 4);
    }
    return key;
}

uint64_t hashOf(const PositionKey& k)
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint32_t b : k.bits) {
        h ^= b;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    return h;
}

// Open addressing with linear probing: slot values are unique-vertex indices, -1 free.
class PositionTable {
public:
    explicit PositionTable(size_t expected)
    {
        size_t size = 16;
        while (size < expected * 2)
            size *= 2;
        slots_.assign(size, -1);
        mask_ = size - 1;
    }
    // The index stored for the key, or the new index given when the key is new.
    int32_t findOrAdd(const PositionKey& key, int32_t newIndex, const std::vector<PositionKey>& keys)
    {
        size_t at = size_t(hashOf(key)) & mask_;
        for (;;) {
            const int32_t slot = slots_[at];
            if (slot < 0) {
                slots_[at] = newIndex;
                return newIndex;
            }
            if (keys[size_t(slot)] == key)
                return slot;
            at = (at + 1) & mask_;
        }
    }

private:
    std::vector<int32_t> slots_;
    size_t mask_ = 0;
};

}  // namespace

WeldedMesh weldVertices(const std::vector<const std::vector<SbVec3f>*>& shapeCoords)
{
    WeldedMesh out;
    size_t corners = 0;
    for (const std::vector<SbVec3f>* coords : shapeCoords)
        corners += coords ? coords->size() : 0;
    out.cornerUnique.reserve(corners);
    out.cornerShape.reserve(corners);
    out.cornerIndex.reserve(corners);
    out.faces.reserve(corners / 3 * 3);
    std::vector<PositionKey> keys;  // parallel to uniqueVertices
    PositionTable table(corners);
    for (size_t s = 0; s < shapeCoords.size(); ++s) {
        if (!shapeCoords[s])
            continue;
        const std::vector<SbVec3f>& coords = *shapeCoords[s];
        for (size_t i = 0; i < coords.size(); ++i) {
            const SbVec3f& p = coords[i];
            const int32_t next = int32_t(out.uniqueVertices.size());
            int32_t unique = next;
            if (!(std::isnan(p[0]) || std::isnan(p[1]) || std::isnan(p[2]))) {
                const PositionKey key = keyOf(p);
                keys.push_back(key);
                unique = table.findOrAdd(key, next, keys);
                if (unique != next)
                    keys.pop_back();
            } else {
                keys.push_back(PositionKey{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}});
            }
            if (unique == next)
                out.uniqueVertices.push_back(p);
            out.cornerUnique.push_back(unique);
            out.cornerShape.push_back(int32_t(s));
            out.cornerIndex.push_back(int32_t(i));
            if (out.cornerUnique.size() % 3 == 0)
                out.faces.insert(out.faces.end(), out.cornerUnique.end() - 3, out.cornerUnique.end());
        }
    }
    return out;
}

std::vector<int32_t> cullingFlags(const std::vector<SbVec3f>& vertices, const MeshRegions& regions)
{
    std::vector<int32_t> flags(vertices.size(), 0);
    if (!regions.cullOn)
        return flags;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float dx = vertices[i][0] - regions.cullX, dy = vertices[i][1] - regions.cullY;
        const float d = std::sqrt(dx * dx + dy * dy);
        flags[i] = regions.cullRadius > d ? 0 : 1;
    }
    return flags;
}

void CornersOfVertex::build(const std::vector<int32_t>& cornerUnique, int32_t vertexCount)
{
    first.assign(size_t(std::max(vertexCount, 0)) + 1, 0);
    for (int32_t u : cornerUnique)
        if (u >= 0 && u < vertexCount)
            ++first[size_t(u) + 1];
    for (size_t i = 1; i < first.size(); ++i)
        first[i] += first[i - 1];
    corners.assign(size_t(first.back()), 0);
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (size_t k = 0; k < cornerUnique.size(); ++k) {
        const int32_t u = cornerUnique[k];
        if (u >= 0 && u < vertexCount)
            corners[size_t(fill[size_t(u)]++)] = int32_t(k);
    }
}

int32_t deformedVertexId(float value, int32_t vertexCount)
{
    const double v = value;
    if (!(v > -1.0 && v < double(vertexCount)))
        return -1;
    return int32_t(v);
}

bool deformedVertexMoved(float flag)
{
    return flag >= 1.0f || flag <= -1.0f;
}

}  // namespace bodymesh
