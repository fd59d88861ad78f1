#pragma once
// Mutated copies of files the program wrote itself: truncated, with flipped bytes, with words
// overwritten by extreme values. A fixed seed makes every run read the same inputs, so a failure
// names its input by the mutation's description.
#include "foundation/AppServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

using Bytes = std::vector<char>;

inline Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A small deterministic generator (the same numbers on every platform and library).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next()
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 33);
    }
    // 0 .. limit-1 (0 for an empty range).
    size_t below(size_t limit) { return limit == 0 ? 0 : next() % limit; }

private:
    uint64_t state_;
};

// The values that break counts, lengths, offsets and versions.
inline const std::vector<int32_t>& extremeWords()
{
    static const std::vector<int32_t> words = {-1, 0x7fffffff, static_cast<int32_t>(0x80000000u), 0,
                                               -2, 0x10000, 0x40000000, 1000000, 65535, 4097, 2049, 257};
    return words;
}

struct Mutant {
    std::string what;
    Bytes bytes;
};

struct MutationPlan {
    uint64_t seed = 1;
    size_t truncations = 300;  // every offset when the file is not longer
    size_t flips = 300;
    size_t words = 400;
    // Texts inserted at random places (for the text files): long words, huge and odd numbers,
    // quotes, line ends, format directives, a zero byte.
    size_t insertions = 0;
    // Positions where word overwrites are tried first (counts, offsets, versions of the format).
    std::vector<size_t> hotSpots;
};

// Calls visit for every mutant of the plan. Truncations cover the start of the file densely and
// the rest at an even spacing; flips and word overwrites land on hot spots and at random.
inline void forEachMutant(const Bytes& good, const MutationPlan& plan, const std::function<void(const Mutant&)>& visit)
{
    Random random(plan.seed);
    const size_t size = good.size();
    std::vector<size_t> cuts;
    if (plan.truncations == 0) {
    } else if (size <= plan.truncations) {
        for (size_t n = 0; n < size; ++n)
            cuts.push_back(n);
    } else {
        const size_t dense = std::min<size_t>(64, plan.truncations / 2);
        for (size_t n = 0; n < dense; ++n)
            cuts.push_back(n);
        const size_t rest = plan.truncations - dense;
        for (size_t k = 0; k < rest; ++k)
            cuts.push_back(dense + (size - dense) * k / rest + random.below(3));
        cuts.push_back(size - 1);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t n : cuts)
        if (n < size)
            visit({"truncated to " + std::to_string(n), Bytes(good.begin(), good.begin() + static_cast<long>(n))});
    if (size == 0)
        return;

    for (size_t k = 0; k < plan.flips; ++k) {
        Mutant m{"", good};
        const int count = 1 + static_cast<int>(random.below(3));
        for (int c = 0; c < count; ++c) {
            const size_t at = random.below(size);
            const auto mask = static_cast<char>(1 + random.below(255));
            m.bytes[at] = static_cast<char>(m.bytes[at] ^ mask);
            m.what += "byte " + std::to_string(at) + " ^= " + std::to_string(static_cast<unsigned char>(mask)) + "; ";
        }
        visit(m);
    }

    static const std::vector<std::string> inserts = {
        std::string(300, 'A'), "99999999999999999999999", "-2147483649", "1e39", "-1e39", "nan", "inf", "\"",
        "\n", "\r\n", "%s%s%s%n", "\t\t\t", std::string(1, '\0'), "-", "*", " 0x7fffffff ", "=", "}", "{", ",",
        std::string(2000, '9')};
    for (size_t k = 0; k < plan.insertions; ++k) {
        const size_t at = random.below(size + 1);
        const std::string& text = inserts[random.below(inserts.size())];
        Mutant m{"insert " + std::to_string(text.size()) + " characters \"" + text.substr(0, 12) + "\" at " +
                     std::to_string(at),
                 good};
        m.bytes.insert(m.bytes.begin() + static_cast<long>(at), text.begin(), text.end());
        visit(m);
    }

    const std::vector<int32_t>& extremes = extremeWords();
    auto overwrite = [&](size_t at, int32_t value) {
        if (size < 4)
            return;
        at = std::min(at, size - 4);
        Mutant m{"word at " + std::to_string(at) + " = " + std::to_string(value), good};
        std::memcpy(m.bytes.data() + at, &value, 4);
        visit(m);
    };
    size_t used = 0;
    for (size_t spot : plan.hotSpots) {
        for (int32_t value : {-1, 0x7fffffff, static_cast<int32_t>(0x80000000u), 1000000}) {
            if (used++ >= plan.words)
                return;
            overwrite(spot, value);
        }
    }
    for (; used < plan.words; ++used) {
        size_t at = random.below(size);
        if (random.below(2) == 0)
            at &= ~size_t(3);
        overwrite(at, extremes[random.below(extremes.size())]);
    }
}

// The gravity the vehicle readers use while a test runs.
using StandardGravity = ScopedGravity;


// Pictures the scene library's image plug-in crashed on or that no image reader of the program
// reads: the 13 damaged GIF bytes found, mutants of a sound 1 x 1 GIF (cut, flipped, words
// overwritten), and files of formats the program does not read. Each is named with its bytes.
inline std::vector<std::pair<std::string, Bytes>> refusedPictures(const std::string& damagedGif, size_t mutants)
{
    std::vector<std::pair<std::string, Bytes>> pictures;
    pictures.emplace_back("the damaged GIF", fileBytes(damagedGif));
    static const unsigned char kGif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff,
                                         0, 0, 0, '!', 0xf9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0,
                                         1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    const Bytes gif(std::begin(kGif), std::end(kGif));
    MutationPlan plan;
    plan.seed = 118;
    plan.truncations = mutants / 3;
    plan.flips = mutants / 3;
    plan.words = mutants / 3;
    plan.hotSpots = {6, 8, 10, 29, 33, 37};
    forEachMutant(gif, plan, [&](const Mutant& m) { pictures.emplace_back("GIF " + m.what, m.bytes); });
    for (const char* other : {"\x01\xda\x01\x01\x00\x03 SGI picture", "II*\x00 a TIFF header", "\x00\x00\x02\x00 TGA",
                              "GIF8", "GIF87a"})
        pictures.emplace_back(other, Bytes(other, other + std::char_traits<char>::length(other)));
    return pictures;
}

}  // namespace fuzz
