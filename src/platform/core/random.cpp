/*
 * Draws all values from one 64-bit state that each draw advances, so results depend on the order
 * of calls as well as on the seed.
 */
#include "platform/core/random.hpp"

namespace jd {

namespace {
uint64_t g_state = 0x853c49e6748fea9bULL;
}

void Random::InitState(uint64_t seed) {
    g_state = seed * 0x9E3779B97F4A7C15ULL + 0x853c49e6748fea9bULL;
    NextU64();
}

uint64_t Random::NextU64() {  // splitmix64: small, fast, identical on every platform
    uint64_t z = (g_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, because the difference can exceed int: -2000000000 to 2000000000 spans
    // 4000000000.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    return int(int64_t(lo) + int64_t(NextU64() % span));
}

// The top 24 bits give 0 to 16777215; dividing by 16777215 makes both 0 and 1 reachable.
float Random::value() { return float(NextU64() >> 40) / float((1ULL << 24) - 1); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace jd
