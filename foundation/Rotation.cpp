/*
 * Builds and decomposes rotations given as Euler angles, 3x3 matrices, SbMatrix or SbRotation, and
 * looks values up in one- and two-dimensional tables. Angles are in radians. Matrices act on row
 * vectors, so the left factor of a product turns first, and Euler angles always mean X(alpha)
 * times Y(beta) times Z(gamma). The decomposition reads individual elements of that product, so
 * the signs in the three axis matrices, the order of multiplication and the element formulas must
 * change together. No function keeps state between calls.
 */
#include "foundation/Rotation.h"

#include <cmath>

// Brings an angle into ref - pi to ref + pi, both ends included, by whole turns: with ref 0, 7
// becomes about 0.717. Magnitudes above 1e20, infinities included, give 0; NaN fails each
// comparison and comes back as NaN.
float wrapAngle(float a, float ref)
{
    if (a < -1e20f || a > 1e20f)
        return 0;
    // Far from the reference, whole turns are taken off in one step: adding 2 pi at a time
    // would take millions of steps, or never end once 2 pi is below the angle's precision.
    double offset = static_cast<double>(a) - ref;
    // remainder rounds to the nearest whole turn, so its result lies within half a turn either
    // way: an offset of 1000 loses 159 turns and leaves about 0.97.
    if (std::fabs(offset) > 100.0)
        a = static_cast<float>(ref + std::remainder(offset, static_cast<double>(kTwoPiF)));
    while (a < ref - kPiF) {
        float next = a + kTwoPiF;
        if (next == a)
            break;
        a = next;
    }
    while (a > ref + kPiF) {
        float next = a - kTwoPiF;
        if (next == a)
            break;
        a = next;
    }
    return a;
}

// The sine is positive above the diagonal because vectors are rows: a quarter turn takes (0, 1, 0)
// to (0, 0, 1).
Matrix3 rotationMatrix3X(float theta)
{
    float c = std::cos(theta), s = std::sin(theta);
    return Matrix3{{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}

Matrix3 rotationMatrix3Y(float theta)
{
    float c = std::cos(theta), s = std::sin(theta);
    return Matrix3{{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

Matrix3 rotationMatrix3Z(float theta)
{
    float c = std::cos(theta), s = std::sin(theta);
    return Matrix3{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

Matrix3 multiplyMatrix3(const Matrix3& a, const Matrix3& b)
{
    Matrix3 result {};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a.m[r][k] * b.m[k][c];
            result.m[r][c] = sum;
        }
    }
    return result;
}

Matrix3 multiplyMatrix3Triple(const Matrix3& a, const Matrix3& b, const Matrix3& c)
{
    return multiplyMatrix3(multiplyMatrix3(a, b), c);
}

// Takes only the upper left 3x3 block, so a translation is dropped; scaling would stay in the
// result.
Matrix3 matrix3FromSbMatrix(const SbMatrix& matrix)
{
    Matrix3 result {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m[r][c] = matrix[r][c];
    return result;
}

SbMatrix sbMatrixFromEulerAngles(float alpha, float beta, float gamma)
{
    Matrix3 r = multiplyMatrix3Triple(rotationMatrix3X(alpha), rotationMatrix3Y(beta), rotationMatrix3Z(gamma));
    // Starting from identity gives the fourth row and column their values, as the loop writes only
    // the rotation block.
    SbMatrix result = SbMatrix::identity();
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            result[row][c] = r.m[row][c];
    return result;
}

// In the X-Y-Z product the first row is (cos b cos g, cos b sin g, -sin b) and the last column
// below it is (sin a cos b, cos a cos b). Beta therefore comes from one element, and dividing the
// others by cos b leaves the sines and cosines of alpha and gamma. The input must be a pure
// rotation.
void eulerAnglesFromMatrix3(const Matrix3& matrix, float& alpha, float& beta, float& gamma)
{
    auto m = [&matrix](int r, int c) { return static_cast<double>(matrix.m[r][c]); };
    double sb = -m(0, 2);
    // A matrix that is not quite orthonormal may give |sin beta| a hair above 1.
    double cb = std::sqrt(std::fmax(0.0, 1 - sb * sb));
    if (std::fabs(cb) > 1e-4) {
        double p = m(1, 2) / cb, q = m(0, 0) / cb, r = m(0, 1) / cb, t = m(2, 2) / cb;
        auto residual = [&](double p, double q, double r, double t) {
            return sumSquaredDifferences(p * sb * q - r * t, m(1, 0), p * sb * r + q * t, m(1, 1),
                                         t * sb * q + r * p, m(2, 0), t * sb * r - q * p, m(2, 1));
        };
        if (residual(p, q, r, t) > residual(-p, -q, -r, -t)) {
            p = -p;
            q = -q;
            r = -r;
            t = -t;
            cb = -cb;
        }
        alpha = static_cast<float>(std::atan2(p, t));
        beta = static_cast<float>(std::atan2(sb, cb));
        gamma = static_cast<float>(std::atan2(r, q));
    } else {
        // With beta at a quarter turn, alpha and gamma turn about the same line and only their
        // difference (their sum at minus a quarter turn) is determined. Gamma is set to 0 and
        // alpha takes it all: 50, 90, 20 degrees come back as 30, 90, 0.
        alpha = static_cast<float>(std::atan2(-m(2, 1), m(1, 1)));
        beta = static_cast<float>(std::atan2(sb, 0.0));
        gamma = 0;
    }
}

// The outputs run gamma, beta, alpha, the reverse of eulerAnglesFromMatrix3.
void eulerAnglesFromSbRotation(const SbRotation& rotation, float& gamma, float& beta, float& alpha)
{
    SbMatrix matrix;
    rotation.getValue(matrix);
    eulerAnglesFromMatrix3(matrix3FromSbMatrix(matrix), alpha, beta, gamma);
}

void relativeEulerAngles(float alpha1, float beta1, float gamma1, float alpha2, float beta2, float gamma2,
                         float& alpha, float& beta, float& gamma)
{
    Matrix3 second = multiplyMatrix3Triple(rotationMatrix3X(alpha2), rotationMatrix3Y(beta2), rotationMatrix3Z(gamma2));
    // The inverse of a product reverses the factors and negates each angle. Second times this
    // inverse is the turn that, followed by the first rotation, gives the second: alphas of 30 and
    // 50 degrees alone give 20.
    Matrix3 firstInverse =
        multiplyMatrix3Triple(rotationMatrix3Z(-gamma1), rotationMatrix3Y(-beta1), rotationMatrix3X(-alpha1));
    eulerAnglesFromMatrix3(multiplyMatrix3(second, firstInverse), alpha, beta, gamma);
    alpha = wrapAngle(alpha, 0);
    beta = wrapAngle(beta, 0);
    gamma = wrapAngle(gamma, 0);
}

double sumSquaredDifferences(double a, double b, double c, double d, double e, double f, double g, double h)
{
    return (a - b) * (a - b) + (c - d) * (c - d) + (e - f) * (e - f) + (g - h) * (g - h);
}

// Negating both axis and angle describes the same rotation: (0, 0, -1) with 0.5 becomes (0, 0, 1)
// with -0.5.
void canonicalizeAxisAngle(float axis[3], float& angle)
{
    if (axis[0] < -0.57f || axis[1] < -0.57f || axis[2] < -0.57f) {
        for (int i = 0; i < 3; ++i)
            axis[i] = -axis[i];
        angle = -angle;
    }
}

void canonicalizeAxisAngle(SbVec3f& axis, float& angle)
{
    float values[3] = {axis[0], axis[1], axis[2]};
    canonicalizeAxisAngle(values, angle);
    axis.setValue(values[0], values[1], values[2]);
}

namespace {

// Beyond the last key the value is held with slope 0; below the first, it follows the line from
// the origin to the first point. With keys 10, 20 and values 5, 9, x = 4 gives 2, 15 gives 7 and
// 25 gives 9. Keys must ascend. An empty table returns 0 and leaves the slope unwritten.
template <typename T>
T interpolate1D(int n, const T* xs, const T* ys, T x, T* slope)
{
    if (n <= 0)
        return 0;
    T localSlope = 0;
    T& s = slope ? *slope : localSlope;
    if (x >= xs[n - 1]) {
        s = 0;
        return ys[n - 1];
    }
    if (x <= xs[0]) {
        // A first key of 0 has no line from the origin and would divide by zero.
        if (xs[0] == 0) {
            s = 0;
            return ys[0];
        }
        s = ys[0] / xs[0];
        return s * x;
    }
    int i = 1;
    while (i < n - 1 && xs[i] < x)
        ++i;
    // Here xs[i - 1] < x <= xs[i], so the divisor is positive even when the table repeats a key.
    s = (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]);
    return ys[i - 1] + (x - xs[i - 1]) * s;
}

// The number of leading keys not greater than the value; 0 for fewer than two keys.
int keyPosition(const float* keys, int count, float value)
{
    if (count < 2)
        return 0;
    int position = 0;
    while (position < count && keys[position] <= value)
        ++position;
    return position;
}

// Linear between u at key k0 and w at key k1.
float lerp(float u, float w, float k0, float k1, float v)
{
    return w - (w - u) * (k1 - v) / (k1 - k0);
}

}  // namespace

float interpolateTable(int n, const float* xs, const float* ys, float x, float* slope)
{
    return interpolate1D(n, xs, ys, x, slope);
}

double interpolateTable(int n, const double* xs, const double* ys, double x, double* slope)
{
    return interpolate1D(n, xs, ys, x, slope);
}

float interpolateTable2D(const float* table, const float* rowKeys, const float* columnKeys, int rowCount,
                         int columnCount, float rowValue, float columnValue)
{
    // Rows hold three values; a larger column count would read past them.
    if (columnCount > 3)
        columnCount = 3;
    if (rowCount < 1 || columnCount < 1)
        return 0;
    // The row stride is 3 even when fewer columns are in use.
    auto at = [table](int row, int column) { return table[3 * row + column]; };
    // Position 0 means before the first key, the count means at or past the last, and anything
    // between has its neighbours at i - 1 and i.
    const int i = keyPosition(rowKeys, rowCount, rowValue);
    const int j = keyPosition(columnKeys, columnCount, columnValue);
    const int d = rowCount - 1;
    const int e = columnCount - 1;
    auto betweenRows = [&](int column) {
        return lerp(at(i - 1, column), at(i, column), rowKeys[i - 1], rowKeys[i], rowValue);
    };
    auto betweenColumns = [&](float u, float w) {
        return lerp(u, w, columnKeys[j - 1], columnKeys[j], columnValue);
    };

    // Outside the keys the edge row or column is held. The order of these tests matters: later
    // branches rely on earlier ones having returned, or betweenRows and betweenColumns would read
    // past the keys.
    if (i == 0 && j == 0)
        return at(0, 0);
    if (i > d && j > e)
        return at(d, e);
    if (i > 0 && j == 0)
        return i > d ? at(d, 0) : betweenRows(0);
    if (i > 0 && j > e)
        return betweenRows(e);
    if (j > 0 && i == 0)
        return j > e ? at(0, e) : betweenColumns(at(0, j - 1), at(0, j));
    if (j > 0 && i > d)
        return betweenColumns(at(d, j - 1), at(d, j));
    return betweenColumns(betweenRows(j - 1), betweenRows(j));
}
