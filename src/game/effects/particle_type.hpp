#pragma once
// The one-off particle effects the game spawns by type.
#include <cstdint>
#include <string_view>

namespace jd {

enum class ParticleType : int32_t { Poof = 0, Hit = 1, Splat = 2 };

// "Poof", "Hit", "Splat"; "?" outside the table.
std::string_view ParticleTypeName(ParticleType t);

}  // namespace jd
