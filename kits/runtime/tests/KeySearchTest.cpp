// Locating a time among key times: the bisection gives what the key-by-key scan gives.
#include "kits/runtime/KeySearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The index is the key at or before t and the fraction is the way from there to the next key;
// index -1 means that no key was located.
struct SearchCase {
    const char* what;
    std::vector<float> times;
    float t;
    int index;
    float fraction;
};

TEST(KeySearch, TableOfCases)
{
    // 1.5 among {0, 1, 1, 2} starts from the later key at 1, so the fraction is (1.5 - 1) / (2 -
    // 1) = 0.5. The first key goes before the rule of the last equal one: {1, 1, 2} at 1 gives 0,
    // not 1.
    const SearchCase cases[] = {
        {"before the first key", {1, 2, 3}, 0.5f, 0, 0},
        {"at the first key", {1, 2, 3}, 1, 0, 0},
        {"between the first two", {1, 2, 3}, 1.25f, 0, 0.25f},
        {"at an inner key", {1, 2, 3}, 2, 1, 0},
        {"at the last key", {1, 2, 3}, 3, 2, 0},
        {"after the last key", {1, 2, 3}, 7, 2, 0},
        {"equal times take the last of them", {0, 1, 1, 2}, 1, 2, 0},
        {"after equal times", {0, 1, 1, 2}, 1.5f, 2, 0.5f},
        {"equal first times: the first key", {1, 1, 2}, 1, 0, 0},
        {"equal last times: the last key", {0, 2, 2}, 2, 2, 0},
        {"no keys", {}, 1, -1, 0},
        {"one key is the caller's rule", {1}, 1, -1, 0},
        {"not a number", {0, 1}, std::nanf(""), -1, 0},
    };
    for (const SearchCase& c : cases) {
        for (auto locate : {&locateKey, &locateKeyByScan}) {
            KeySpan span = locate(c.times.data(), c.times.size(), c.t);
            EXPECT_EQ(span.index, c.index) << c.what;
            EXPECT_FLOAT_EQ(span.fraction, c.fraction) << c.what;
        }
    }
}

TEST(KeySearch, BisectionAgreesWithTheScanOnRandomKeysWithRepeats)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(0, 3);
    for (int round = 0; round < 200; ++round) {
        std::vector<float> times;
        float time = -2.0f;
        // From 2 to 41 keys; fewer than two are not searched and stand in the table above.
        const int count = 2 + round % 40;
        for (int i = 0; i < count; ++i) {
            time += 0.25f * static_cast<float>(step(random)); // steps of 0 repeat a time
            times.push_back(time);
        }
        // Half the key step, so t meets the key times exactly as well as points between them, and
        // it starts before the first key and runs past the last.
        for (float t = -3.0f; t < time + 1.0f; t += 0.125f) {
            KeySpan a = locateKey(times.data(), times.size(), t);
            KeySpan b = locateKeyByScan(times.data(), times.size(), t);
            ASSERT_EQ(a.index, b.index) << "round " << round << " t " << t;
            // Exact equality, without a tolerance: both functions must arrive at the same float.
            ASSERT_EQ(a.fraction, b.fraction) << "round " << round << " t " << t;
        }
    }
}

TEST(KeySearch, KeysOutOfOrderNeverReadPastTheEnd)
{
    // Bisection needs rising times, so no particular index is expected here. The last key must
    // come with fraction 0, because a caller that blends with the next key would otherwise read
    // element 4 of 4.
    const std::vector<float> times = {0, 5, 3, 1};
    for (float t = -1; t < 7; t += 0.5f) {
        KeySpan span = locateKey(times.data(), times.size(), t);
        ASSERT_LT(span.index, 4);
        if (span.index == 3) {
            EXPECT_EQ(span.fraction, 0.0f);
        }
    }
}

} // namespace
