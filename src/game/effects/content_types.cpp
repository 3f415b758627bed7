// The effects room's types as content sees them: their fields, events and methods by name.
// Kept out of the component sources so that the registry's header compiles only here.
#include "platform/content/registry.hpp"
#include "game/effects/particle_manager.hpp"
#include "game/effects/sound_manager.hpp"

namespace jd {

JD_REGISTER_STRUCT(ParticleClass) {
    t.Field("Type", &ParticleClass::Type);
    t.Field("Particle", &ParticleClass::Particle);
}
JD_REGISTER_COMPONENT(ParticleManager) {
    t.Field("particleData", &ParticleManager::particleData);
}

JD_REGISTER_ENUM(ParticleType, {{"Poof", 0}, {"Hit", 1}, {"Splat", 2}});

JD_REGISTER_STRUCT(SoundClass) {
    t.Field("Type", &SoundClass::Type);
    t.Field("clip", &SoundClass::clip);
}
JD_REGISTER_COMPONENT(SoundManager) {
    t.Field("soundData", &SoundManager::soundData);
    t.Field("OneShotSound", &SoundManager::OneShotSound);
    t.Field("BgSound", &SoundManager::BgSound);
}

JD_REGISTER_ENUM(SoundType, {{"BG", 0}, {"ButtonClick", 1}, {"Win", 2}, {"Fail", 3}, {"Cut", 4}, {"Yell", 5},
                             {"Hit", 6}, {"ChestOpen", 7}, {"LiquidPick", 8}, {"ItemCollision", 9}, {"Laugh", 10},
                             {"Ahhggg", 11}, {"Ouch", 12}, {"ItemCollision2", 13}, {"FootStep", 14}, {"Fall", 15}});

}  // namespace jd
