/*
 * Turns an effect type into its fixed text name for log and trace lines.
 */
#include "game/effects/particle_type.hpp"

namespace jd {

std::string_view ParticleTypeName(ParticleType t) {
    switch (t) {
        case ParticleType::Poof: return "Poof";
        case ParticleType::Hit: return "Hit";
        case ParticleType::Splat: return "Splat";
    }
    return "?";
}

}  // namespace jd
