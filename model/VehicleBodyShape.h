#pragma once
// Geometric helpers of the vehicle model: the generic body shape drawn for a vehicle without
// body geometry, the attitude fit of a body over its wheels, and a ray-triangle intersection.
#include "model/records/Vector3.h"

#include <cstdint>

class VehicleNode;

struct GenericBodyShape {
    static constexpr int kMaxPoints = 24;
    static constexpr int kMaxTriangles = 40;
    int32_t pointCount = 0;
    float points[kMaxPoints][3] = {};
    int32_t triangleCount = 0;
    int32_t triangles[kMaxTriangles][3] = {};
};

// 0 with the shape of the vehicle's type filled; 1 for a type outside 0 to 8 (nothing filled).
int buildGenericBodyShape(const VehicleNode& vehicle, GenericBodyShape& shape);

// Roll, pitch and height of a body from n (1 to 3) pairs of wheels (right value first in each
// pair of the five arrays of 2n values: ground height, radius, x, y, wheel height).
// Mode 0 fits front against rear; mode 1 fits against the reference height and point.
// Returns -5411 when pitch or roll exceeds 20 degrees, else -5412 when the height exceeds
// 100000, else 0; the outputs are set in every case.
int computeVehicleAttitude(int mode, float referenceHeight, const float referencePoint[3], int n, const float* G,
                           const float* R, const float* X, const float* Y, const float* W, float& height, float& roll,
                           float& pitch);

// 1 and the hit point when the ray P + t D (t >= 0) meets the triangle, else 0.
int intersectTriangleLine(const Vector3 triangle[3], const Vector3& P, const Vector3& D, Vector3& hit);
