#pragma once
// Piecewise-linear table lookups used by the chassis and handling computations.

// xs ascending, n points. Below the first key the line through the origin and the first point
// (or the first value when that key is 0); above the last key the last value. The slope at x
// goes to *slope (untouched for n = 0).
float vehicleTableLookup(int n, const float* xs, const float* ys, float x, float* slope);

// A table of rows of three values (element (i, j) at 3 i + j), rowCount rows keyed by rowKeys
// and colCount (at most 3) columns keyed by colKeys; values outside the keys are clamped.
float vehicleTableLookup2D(const float* table, const float* rowKeys, const float* colKeys, int rowCount, int colCount,
                           float rowValue, float colValue);
