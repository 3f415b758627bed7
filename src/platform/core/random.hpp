#pragma once
// The one seeded generator all game randomness comes from, so a seed reproduces a run.
#include <cstdint>

namespace jd {

struct Random {
    static void InitState(uint64_t seed);
    static uint64_t NextU64();
    // Integers: min inclusive, max exclusive (returns min when the range is empty).
    static int Range(int minInclusive, int maxExclusive);
    // Floats: both ends inclusive.
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
};

}  // namespace jd
