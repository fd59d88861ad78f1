#pragma once
// The typical weight and stature of children by age: the 1st and the 99th percentile of the CDC
// 2000 growth charts (the lower of boys and girls and the higher), per half year of 2 to 18
// years. The table (ChildGrowthRanges.cpp) is written by resources-src/body-data/derive-body-data.py.

struct ChildGrowthRow {
    int months;
    float weightLow, weightHigh;    // lb
    float statureLow, statureHigh;  // in
};

constexpr int kChildGrowthRowCount = 33;
extern const ChildGrowthRow kChildGrowthRows[kChildGrowthRowCount];

// The ranges at an age in months, straight between the table's ages (its first and last row
// outside them).
ChildGrowthRow childGrowthAt(double months);
