/*
 * Builds a simple mesh from a vehicle's outer dimensions, fits roll, pitch and height of a body to
 * the gaps under its wheels, and tests a ray against one triangle. The mesh builder places the
 * right-hand points by vehicle type, picks the matching triangle table, then mirrors the points to
 * the left side. The three jobs share no state and can be called in any order. Heights grow
 * downward, so a point above the centre of gravity has a negative z.
 */
#include "model/VehicleBodyShape.h"

#include "model/VehicleNode.h"

#include <cmath>
#include <cstring>

namespace {

// Proportions of one body type. For cars, vans and trucks a and g scale the front x, d and e the
// rear x, f and h the side y of the roof points, while c and i are fractions of the height b.
// Trailers use h alone, for the width at the front supports.
struct ShapeFactors {
    float a, b, c, d, e, f, g, h, i;
};
// Heights b are in inches (negative is above the CG); unused factors are 0.
const ShapeFactors kFactors[7] = {
    {0.33f, -15, 0.75f, 0.6f, 0.5f, 0.8f, 0.13f, 0.8f, 0.9f},
    {0.3f, -19, 0.75f, 0.27f, 0.25f, 0.9f, 0.15f, 0.9f, 1.0f},
    {0.3f, -19, 0.75f, 1.0f, 0.9f, 0.85f, 0.15f, 0.85f, 0},
    {0.8f, -19, 0.8f, 1.0f, 0.9f, 0.85f, 0.5f, 0.85f, 0},
    {0.3f, -20, 0.8f, 0.15f, 0.1f, 0.95f, 0.2f, 0.95f, 0},
    {0, 0, 0, 0, 0, 0, 0, 0.75f, 0},
    {0, 0, 0, 0, 0, 0, 0, 0.95f, 0},
};

// Indices in these tables depend on the point numbering in buildGenericBodyShape: right-hand point
// p has its left twin at n + p. Here n is 10, so edge 0 to 10 joins the two front bottom corners.
// The van table assumes n = 8, the truck 11, the trailer 10 and the box 4; changing n for a type
// means renumbering its table.
const int32_t kCarTriangles[36][3] = {
    {0, 3, 2}, {2, 1, 0}, {1, 2, 5}, {5, 4, 1}, {2, 7, 6}, {6, 5, 2}, {4, 5, 9}, {9, 8, 4}, {18, 8, 9},
    {9, 19, 18}, {15, 14, 18}, {18, 19, 15}, {12, 11, 14}, {14, 15, 12}, {12, 15, 16}, {16, 17, 12}, {12, 13, 10},
    {10, 11, 12}, {10, 13, 3}, {3, 0, 10}, {3, 13, 12}, {12, 2, 3}, {12, 17, 7}, {7, 2, 12}, {17, 16, 6},
    {6, 7, 17}, {6, 16, 15}, {15, 5, 6}, {5, 15, 19}, {19, 9, 5}, {0, 1, 11}, {11, 10, 0}, {1, 4, 14},
    {14, 11, 1}, {4, 8, 18}, {18, 14, 4}};
const int32_t kVanTriangles[28][3] = {
    {0, 3, 2}, {2, 1, 0}, {1, 2, 5}, {5, 4, 1}, {2, 7, 6}, {6, 5, 2}, {12, 4, 5}, {5, 13, 12}, {12, 13, 10},
    {10, 9, 12}, {13, 14, 15}, {15, 10, 13}, {9, 10, 11}, {11, 8, 9}, {8, 11, 3}, {3, 0, 8}, {3, 11, 10},
    {10, 2, 3}, {2, 10, 15}, {15, 7, 2}, {7, 15, 14}, {14, 6, 7}, {6, 14, 13}, {13, 5, 6}, {0, 1, 9},
    {9, 8, 0}, {1, 4, 12}, {12, 9, 1}};
const int32_t kTruckTriangles[40][3] = {
    {0, 3, 2}, {2, 1, 0}, {1, 2, 5}, {5, 10, 1}, {2, 7, 6}, {6, 5, 2}, {4, 10, 9}, {9, 8, 4}, {19, 8, 9},
    {9, 20, 19}, {15, 19, 20}, {20, 21, 15}, {13, 12, 15}, {15, 21, 13}, {13, 16, 17}, {17, 18, 13}, {13, 14, 11},
    {11, 12, 13}, {11, 14, 3}, {3, 0, 11}, {3, 14, 13}, {13, 2, 3}, {13, 18, 7}, {7, 2, 13}, {18, 17, 6},
    {6, 7, 18}, {6, 17, 16}, {16, 5, 6}, {5, 16, 21}, {21, 10, 5}, {10, 21, 20}, {20, 9, 10}, {0, 1, 12},
    {12, 11, 0}, {1, 4, 15}, {15, 12, 1}, {4, 8, 19}, {19, 15, 4}, {1, 10, 4}, {21, 16, 13}};
const int32_t kTrailerTriangles[24][3] = {
    {0, 3, 2}, {2, 1, 0}, {3, 4, 2}, {3, 0, 5}, {5, 4, 3}, {0, 1, 5}, {0, 3, 14}, {14, 15, 0},
    {3, 12, 14}, {3, 0, 11}, {11, 12, 3}, {0, 15, 11}, {6, 9, 8}, {8, 7, 6}, {8, 18, 17}, {17, 7, 8},
    {17, 18, 19}, {19, 16, 17}, {16, 19, 9}, {9, 6, 16}, {19, 18, 8}, {8, 9, 19}, {6, 7, 17}, {17, 16, 6}};
const int32_t kBoxTriangles[12][3] = {{0, 3, 2}, {2, 1, 0}, {1, 2, 6}, {6, 5, 1}, {5, 6, 7}, {7, 4, 5},
                                      {4, 7, 3}, {3, 0, 4}, {3, 7, 6}, {6, 2, 3}, {0, 1, 5}, {5, 4, 0}};

template <size_t N>
void setTriangles(GenericBodyShape& shape, const int32_t (&list)[N][3])
{
    // N comes from the array type, so count and copied bytes cannot disagree. The truck table has
    // 40 rows, which fills kMaxTriangles exactly.
    shape.triangleCount = static_cast<int32_t>(N);
    std::memcpy(shape.triangles, list, sizeof list);
}

void setPoint(GenericBodyShape& shape, int k, float x, float y, float z)
{
    shape.points[k][0] = x;
    shape.points[k][1] = y;
    shape.points[k][2] = z;
}

}  // namespace

int buildGenericBodyShape(const VehicleNode& vehicle, GenericBodyShape& shape)
{
    // Types outside the range return before the shape is touched.
    const int type = vehicle.info.description.Type;
    if (type < 0 || type > 8)
        return 1;
    // changeCG shifts all six extents, so the points are relative to the moved origin. The hitch
    // point below is used without that shift.
    const float xF = vehicle.cgToFront.length + vehicle.changeCG[0];
    const float xR = vehicle.cgToRear.length + vehicle.changeCG[0];
    const float yR = vehicle.cgToRightSide.distance + vehicle.changeCG[1];
    const float yL = vehicle.cgToLeftSide.distance + vehicle.changeCG[1];
    const float zT = vehicle.cgToTop.distance + vehicle.changeCG[2];
    const float zB = vehicle.cgToBottom.distance + vehicle.changeCG[2];
    const float* hitch = vehicle.connection.frontPoint;
    // A type 5 trailer whose front edge is level with or ahead of its hitch leaves no room for a
    // drawbar and is drawn as a box. Types 7 and 8 always land here too, which keeps later
    // indexing inside the seven rows of kFactors.
    const bool box = type == 7 || type == 8 || (type == 5 && xF >= hitch[0]);

    int n = 0;
    float mirroredY[12];
    if (box) {
        n = 4;
        setPoint(shape, 0, xF, yR, zB);
        setPoint(shape, 1, xR, yR, zB);
        setPoint(shape, 2, xR, yR, zT);
        setPoint(shape, 3, xF, yR, zT);
        for (int k = 0; k < n; ++k)
            mirroredY[k] = yL;
        setTriangles(shape, kBoxTriangles);
    } else if (type == 5 || type == 6) {
        const float h = kFactors[type].h;
        const float Hx = hitch[0], Hy = hitch[1], Hz = hitch[2];
        n = 10;
        // Points 0 to 5 form the drawbar, running from the hitch to a 5 by 5 inch section at the
        // trailer front; 6 to 9 are the body side. With yR = 48 and type 5, h is 0.75, so the
        // section spans y = 36 down to 31.
        setPoint(shape, 0, Hx, Hy, Hz + 2.5f);
        setPoint(shape, 1, xF, h * yR, zB);
        setPoint(shape, 2, xF, h * yR, zB - 5);
        setPoint(shape, 3, Hx, Hy, Hz - 2.5f);
        setPoint(shape, 4, xF, h * yR - 5, zB - 5);
        setPoint(shape, 5, xF, h * yR - 5, zB);
        setPoint(shape, 6, xF, yR, zB);
        setPoint(shape, 7, xR, yR, zB);
        setPoint(shape, 8, xR, yR, zT);
        setPoint(shape, 9, xF, yR, zT);
        // The inward step changes sign on the left: with yL = -48 the section runs from -36 to
        // -31. Hitch points keep Hy, so left and right copies coincide there.
        const float ys[10] = {Hy, h * yL, h * yL, Hy, h * yL + 5, h * yL + 5, yL, yL, yL, yL};
        std::memcpy(mirroredY, ys, sizeof ys);
        setTriangles(shape, kTrailerTriangles);
    } else {
        const ShapeFactors& k = kFactors[type];
        // The count must cover each point set below and match the table chosen at the end: 10 for
        // types 0 and 1, 11 for type 4, 8 for types 2 and 3.
        n = (type == 0 || type == 1) ? 10 : type == 4 ? 11 : 8;
        setPoint(shape, 0, xF, yR, zB);
        setPoint(shape, 1, k.a * xF, yR, zB);
        setPoint(shape, 2, k.a * xF, yR, k.b);
        // The front edge sits lower than the point behind it: for type 0, b is -15 and c is 0.75,
        // giving -11.25.
        setPoint(shape, 3, xF, yR, k.c * k.b);
        setPoint(shape, 4, k.d * xR, yR, zB);
        setPoint(shape, 5, k.d * xR, yR, k.b);
        setPoint(shape, 6, k.e * xR, k.f * yR, zT);
        setPoint(shape, 7, k.g * xF, k.h * yR, zT);
        if (type == 0 || type == 1) {
            setPoint(shape, 8, xR, yR, zB);
            setPoint(shape, 9, xR, yR, k.i * k.b);
        } else if (type == 4) {
            // A truck without a fixed eye at the rear has its rear points raised.
            const float zK = vehicle.connection.rearType == 6 ? 0.0f : 1.25f * zT;
            // Replaces the point 6 set above, so the truck's rear roof edge stands at d * xR
            // instead of e * xR.
            setPoint(shape, 6, k.d * xR, k.f * yR, zT);
            setPoint(shape, 8, xR, yR, zB);
            setPoint(shape, 9, xR, yR, zK);
            setPoint(shape, 10, k.d * xR, yR, zK);
        }
        for (int p = 0; p < n; ++p)
            mirroredY[p] = yL;
        // Only the roof points 6 and 7 are narrowed, matching their right-hand twins.
        mirroredY[6] = k.f * yL;
        mirroredY[7] = k.h * yL;
        if (type == 0 || type == 1)
            setTriangles(shape, kCarTriangles);
        else if (type == 4)
            setTriangles(shape, kTruckTriangles);
        else
            setTriangles(shape, kVanTriangles);
    }
    // Copies x and z of each right-hand point and takes y from mirroredY. Writing starts at n, so
    // no source point is overwritten.
    for (int p = 0; p < n; ++p)
        setPoint(shape, n + p, shape.points[p][0], mirroredY[p], shape.points[p][2]);
    shape.pointCount = 2 * n;
    return 0;
}

int computeVehicleAttitude(int mode, float referenceHeight, const float referencePoint[3], int n, const float* G,
                           const float* R, const float* X, const float* Y, const float* W, float& height, float& roll,
                           float& pitch)
{
    height = roll = pitch = 0;
    // Out-of-range counts are clamped, not rejected, so even n = 0 reads the first pair and each
    // array needs at least two values.
    if (n < 1)
        n = 1;
    if (n > 3)
        n = 3;
    float delta[3], track[3], xm[3], gm[3];
    float sumDelta = 0, sumTrack = 0, sumX = 0, sumG = 0;
    for (int k = 0; k < n; ++k) {
        const int r = 2 * k, l = 2 * k + 1;
        // The height the body origin must have for this wheel to touch its ground: ground 0, wheel
        // height 10 and radius 13 give -23.
        const float d = G[r] - W[r] - R[r];
        const float e = G[l] - W[l] - R[l];
        delta[k] = d - e;
        track[k] = Y[r] - Y[l];
        xm[k] = 0.5f * (X[r] + X[l]);
        gm[k] = 0.5f * (d + e);
        sumDelta += delta[k];
        sumTrack += track[k];
        sumX += xm[k];
        sumG += gm[k];
    }
    if (mode == 0) {
        // The left-right difference of those heights over the track is the roll slope of an axle.
        const float r0 = std::atan2(delta[0], track[0]);
        if (n == 1) {
            roll = r0;
            pitch = 0;
            height = gm[0];
        } else {
            float xRear, gRear, r1;
            if (n == 2) {
                xRear = xm[1];
                gRear = gm[1];
                r1 = std::atan2(delta[1], track[1]);
            } else {
                // Axles two and three are merged into one rear support at their mean x and mean
                // height.
                xRear = 0.5f * (xm[1] + xm[2]);
                gRear = 0.5f * (gm[1] + gm[2]);
                r1 = std::atan2(delta[1] + delta[2], track[1] + track[2]);
            }
            roll = 0.5f * (r0 + r1);
            const float y = gRear - gm[0];
            const float run = xm[0] - xRear;
            pitch = std::atan2(y, run);
            // Axles at one x give no pitch lever: the mean gap is the height.
            height = run != 0 ? y * xRear / run + gRear : 0.5f * (gm[0] + gRear);
        }
    } else {
        // Dividing the sums, rather than averaging angles, lets axles with a wider track count for
        // more.
        roll = std::atan2(sumDelta, sumTrack);
        const float gMean = sumG / n;
        const float xMean = sumX / n;
        // The reference point takes the place of the front axle: its height less its own z offset
        // is the origin height it asks for, and the mean of all axles acts as the rear support.
        const float y = gMean - (referenceHeight - referencePoint[2]);
        const float run = referencePoint[0] - xMean;
        pitch = std::atan2(y, run);
        height = run != 0 ? y * xMean / run + gMean : gMean;
    }
    if (std::fabs(pitch) > 0.34906586f || std::fabs(roll) > 0.34906586f)
        return -5411;
    if (std::fabs(height) > 100000)
        return -5412;
    return 0;
}

namespace {
float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

// Returns 0 without writing hit on a miss. D must have unit length, because the projections below
// remove the component along D only then.
int intersectTriangleLine(const Vector3 C[3], const Vector3& P, const Vector3& D, Vector3& hit)
{
    Vector3 w[3], u[3];
    float s[3];
    for (int k = 0; k < 3; ++k) {
        w[k] = C[k].minus(P);
        s[k] = dot(w[k], D);
    }
    // All three corners lie behind the start of the ray.
    if (s[0] < 0 && s[1] < 0 && s[2] < 0)
        return 0;
    for (int k = 0; k < 3; ++k)
        u[k] = Vector3(w[k].x - s[k] * D.x, w[k].y - s[k] * D.y, w[k].z - s[k] * D.z);
    const float g = dot(u[0], u[1]), h = dot(u[0], u[2]), l = dot(u[1], u[2]);
    // Cheap rejection seen along the ray: if it passes inside, the angles between the corner
    // directions add up to 360 degrees with none above 180, so at least two are 90 or more. Two
    // angles of 80 would leave 200, which is outside. Survivors still need the exact test below.
    if (!((g > 0 && h <= 0 && l <= 0) || (g <= 0 && (h <= 0 || l <= 0))))
        return 0;

    const Vector3 e1 = C[1].minus(C[0]);
    const Vector3 e2 = C[2].minus(C[1]);
    Vector3 N = e1.cross(e2);
    // Corners on one line have no cross product to normalize, so an edge that has length supplies
    // the normal, or the z axis if all corners coincide.
    if (dot(N, N) == 0) {
        if (dot(e1, e1) > 0)
            N = e1.perpendicular();
        else if (dot(e2, e2) > 0)
            N = e2.perpendicular();
        else
            N = Vector3(0, 0, 1);
    }
    N.normalize();

    const float m = dot(D, N);
    // The ray runs parallel to the plane, and the division below would blow up.
    if (std::fabs(m) < 1e-8f)
        return 0;
    const float t = (dot(N, C[0]) - dot(N, P)) / m;
    if (t < 0)
        return 0;
    const Vector3 E(P.x + t * D.x, P.y + t * D.y, P.z + t * D.z);
    for (int i = 0; i < 3; ++i) {
        const Vector3& a = C[i];
        const Vector3 q = N.cross(C[(i + 1) % 3].minus(a));
        // The hit must lie on the same side of each edge as the opposite corner, whatever the
        // winding. A zero product, on an edge, counts as a hit.
        if (dot(q, C[(i + 2) % 3].minus(a)) * dot(q, E.minus(a)) < 0)
            return 0;
    }
    hit = E;
    return 1;
}
