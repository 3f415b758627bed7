#pragma once
// The one stable string hash of the engine (32-bit FNV-1a): animator parameters and shader properties
// are named by it, so ids stay the same on every run and platform.
#include <cstdint>
#include <string_view>

namespace jd {

constexpr uint32_t Fnv1a32(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace jd
