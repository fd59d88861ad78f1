/*
 * Holds the vector operations that need the maths library; squares are summed in double before the
 * length is cut to float.
 */
#include "model/records/Vector3.h"

#include <cmath>

float Vector3::length() const
{
    return static_cast<float>(std::sqrt(lengthSquared()));
}

void Vector3::normalize()
{
    float l = length();
    if (l == 0.0f) {
        *this = initUnitX();
        return;
    }
    x /= l;
    y /= l;
    z /= l;
}

Vector3 Vector3::perpendicular() const
{
    // Choosing the axis this way gives a non-zero result for every non-zero vector: (0, 0, 1)
    // gives (-1, 0, 0).
    return std::fabs(y) > std::fabs(x) ? cross(Vector3(1.0f, 0.0f, 0.0f)) : cross(Vector3(0.0f, 1.0f, 0.0f));
}
