/*
 * Ties each particle type to its stored number for registration and to its text name for logs and
 * traces.
 */
#include "game/effects/particle_type.hpp"

#include "platform/content/registry.hpp"

namespace jd {

JD_REGISTER_ENUM(ParticleType, {{"Poof", 0}, {"Hit", 1}, {"Splat", 2}});

std::string_view ParticleTypeName(ParticleType t) {
    switch (t) {
        case ParticleType::Poof: return "Poof";
        case ParticleType::Hit: return "Hit";
        case ParticleType::Splat: return "Splat";
    }
    return "?";
}

}  // namespace jd
