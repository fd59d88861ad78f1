/*
 * Interpolates linearly in tables of sorted keys, for one key or a pair of keys. The
 * one-dimensional lookup also reports the slope it used. The two-dimensional one locates the cell
 * with keyPosition, clamps outside the table, and otherwise blends along the rows twice and then
 * across the columns with between.
 */
#include "model/records/VeTableLookup.h"

float vehicleTableLookup(int n, const float* xs, const float* ys, float x, float* slope)
{
    if (n <= 0)
        return 0;
    if (x >= xs[n - 1]) {
        *slope = 0;
        return ys[n - 1];
    }
    // With a first point (10, 5), x = 4 lies on the line from the origin: slope 0.5, result 2.
    if (x <= xs[0]) {
        if (xs[0] == 0) {
            *slope = 0;
            return ys[0];
        }
        *slope = ys[0] / xs[0];
        return *slope * x;
    }
    // Starting at 1 keeps xs[i - 1] valid; the loop ends with x between xs[i - 1] and xs[i].
    int i = 1;
    while (i < n - 1 && xs[i] < x)
        ++i;
    float dx = xs[i] - xs[i - 1];
    *slope = dx != 0 ? (ys[i] - ys[i - 1]) / dx : 0.0f;
    return ys[i - 1] + (x - xs[i - 1]) * *slope;
}

namespace {
// The number of leading keys not greater than v (0 with fewer than two keys).
int keyPosition(const float* keys, int m, float v)
{
    if (m < 2)
        return 0;
    int p = 0;
    // A value equal to a key counts as past it: keys 0, 20, 40 and v = 20 give 2.
    while (p < m && keys[p] <= v)
        ++p;
    return p;
}

float between(float u, float w, float k0, float k1, float v)
{
    if (k1 == k0)
        return w;
    // For u = 10, w = 20, keys 0 and 4 and v = 1 this gives 20 - 10 x 3 / 4 = 12.5.
    return w - (w - u) * (k1 - v) / (k1 - k0);
}
}  // namespace

float vehicleTableLookup2D(const float* table, const float* rowKeys, const float* colKeys, int rowCount, int colCount,
                           float rowValue, float colValue)
{
    if (rowCount < 1 || colCount < 1)
        return 0;
    if (colCount > 3)
        colCount = 3;
    auto at = [&](int i, int j) { return table[3 * i + j]; };
    int i = keyPosition(rowKeys, rowCount, rowValue);
    int j = keyPosition(colKeys, colCount, colValue);
    int d = rowCount - 1, e = colCount - 1;
    float b = rowValue, c = colValue;
    if (i == 0 && j == 0)
        return at(0, 0);
    if (i > d && j > e)
        return at(d, e);
    if (i > 0 && j == 0)
        return i > d ? at(d, 0) : between(at(i - 1, 0), at(i, 0), rowKeys[i - 1], rowKeys[i], b);
    if (i > 0 && j > e)
        return between(at(i - 1, e), at(i, e), rowKeys[i - 1], rowKeys[i], b);
    if (j > 0 && i == 0)
        return j > e ? at(0, e) : between(at(0, j - 1), at(0, j), colKeys[j - 1], colKeys[j], c);
    if (j > 0 && i > d)
        return between(at(d, j - 1), at(d, j), colKeys[j - 1], colKeys[j], c);
    float lower = between(at(i - 1, j - 1), at(i, j - 1), rowKeys[i - 1], rowKeys[i], b);
    float upper = between(at(i - 1, j), at(i, j), rowKeys[i - 1], rowKeys[i], b);
    return between(lower, upper, colKeys[j - 1], colKeys[j], c);
}
