#pragma once
// The program's own vector of three floats, for positions, directions, colours and per-axis
// values inside the records. Its 12-byte image (x, y, z) is stored in files and sent to the
// calculation methods as it lies in memory.
#include <cstddef>
#include <cstdint>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static Vector3 clear() { return Vector3(); }
    static Vector3 initUnitX() { return Vector3(1.0f, 0.0f, 0.0f); }
    void set(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }

    // 0 gives x, 1 gives y, any other index z.
    float& operator[](int32_t index) { return index == 0 ? x : index == 1 ? y : z; }
    const float& operator[](int32_t index) const { return index == 0 ? x : index == 1 ? y : z; }

    Vector3 scaled(float s) const { return Vector3(x * s, y * s, z * s); }
    Vector3 plus(const Vector3& b) const { return Vector3(x + b.x, y + b.y, z + b.z); }
    Vector3 minus(const Vector3& b) const { return Vector3(x - b.x, y - b.y, z - b.z); }
    Vector3& operator-=(const Vector3& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3 cross(const Vector3& b) const { return Vector3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x); }
    long double dot(const Vector3& b) const
    {
        return static_cast<long double>(x) * b.x + static_cast<long double>(y) * b.y + static_cast<long double>(z) * b.z;
    }
    double lengthSquared() const
    {
        return static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
    }
    float length() const;
    float distanceTo(const Vector3& b) const { return minus(b).length(); }
    // Unit length; a zero vector becomes (1, 0, 0).
    void normalize();
    // This vector crossed with the X axis when |y| > |x|, otherwise with the Y axis; not normalised.
    Vector3 perpendicular() const;
};

static_assert(sizeof(Vector3) == 12, "Vector3 is a 12-byte image");
static_assert(offsetof(Vector3, y) == 4 && offsetof(Vector3, z) == 8, "Vector3 layout");
