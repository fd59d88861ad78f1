#pragma once
// Angle, rotation and table helpers shared by the model, the calculation data and the kits.
// Matrices are in the scene graph's row-vector form (p' = p M). The one Euler convention is
// R(alpha, beta, gamma) = Rx(alpha) * Ry(beta) * Rz(gamma).
#include <Inventor/SbLinear.h>

// A 3x3 matrix, stored row by row.
struct Matrix3 {
    float m[3][3];

    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }
    static Matrix3 identity() { return Matrix3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }
};

// Pi and two pi as the single-precision values the helpers use.
constexpr float kPiF = 3.1415927f;
constexpr float kTwoPiF = 6.2831855f;

// The angle moved by whole turns into [ref - pi, ref + pi]; 0 for |a| above 1e20.
float wrapAngle(float a, float ref);

// The elementary rotations: about x rows (1,0,0), (0,c,s), (0,-s,c); about y (c,0,-s), (0,1,0),
// (s,0,c); about z (c,s,0), (-s,c,0), (0,0,1).
Matrix3 rotationMatrix3X(float theta);
Matrix3 rotationMatrix3Y(float theta);
Matrix3 rotationMatrix3Z(float theta);

// A * B.
Matrix3 multiplyMatrix3(const Matrix3& a, const Matrix3& b);
// (A * B) * C.
Matrix3 multiplyMatrix3Triple(const Matrix3& a, const Matrix3& b, const Matrix3& c);

// The upper-left 3x3 of a scene-graph matrix.
Matrix3 matrix3FromSbMatrix(const SbMatrix& matrix);
// R(alpha, beta, gamma) in the upper-left 3x3, the rest of the identity.
SbMatrix sbMatrixFromEulerAngles(float alpha, float beta, float gamma);

// Angles with R(alpha, beta, gamma) = M for a rotation M; beta within [-pi/2, pi/2]. Within 1e-4
// of the gimbal lock (cos beta) gamma is 0 and alpha takes the whole turn about the free axis.
void eulerAnglesFromMatrix3(const Matrix3& matrix, float& alpha, float& beta, float& gamma);
// The same for the rotation's matrix; the results in the order gamma, beta, alpha.
void eulerAnglesFromSbRotation(const SbRotation& rotation, float& gamma, float& beta, float& alpha);

// The angles of R(alpha2, beta2, gamma2) * R(alpha1, beta1, gamma1)^-1, each wrapped about 0.
void relativeEulerAngles(float alpha1, float beta1, float gamma1, float alpha2, float beta2, float gamma2,
                         float& alpha, float& beta, float& gamma);

// (a - b)^2 + (c - d)^2 + (e - f)^2 + (g - h)^2.
double sumSquaredDifferences(double a, double b, double c, double d, double e, double f, double g, double h);

// When any axis component is below -0.57, the axis and the angle change sign.
void canonicalizeAxisAngle(float axis[3], float& angle);
void canonicalizeAxisAngle(SbVec3f& axis, float& angle);

// Piecewise-linear lookup over n points with ascending xs. At or above the last x: the last y,
// slope 0. At or below the first x: the line through the origin and the first point (or the
// first y with slope 0 when the first x is 0). n <= 0: 0, slope untouched. slope may be null.
float interpolateTable(int n, const float* xs, const float* ys, float x, float* slope);
double interpolateTable(int n, const double* xs, const double* ys, double x, double* slope);

// Lookup in a table of rows of three values (element (i, j) at 3 i + j), with one key per row
// and per column (rowCount keys, columnCount keys; at most 3 columns). Linear between rows and
// columns, bilinear inside; values beyond the keys are clamped to the edge rows and columns.
float interpolateTable2D(const float* table, const float* rowKeys, const float* columnKeys, int rowCount,
                         int columnCount, float rowValue, float columnValue);
