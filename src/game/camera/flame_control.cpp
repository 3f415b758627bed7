/*
 * Gathers the particle systems under its object once in Start, then lets a repeating timer flip
 * them all together through one shared flag.
 */
#include "game/camera/flame_control.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/particle_system.hpp"

namespace jd {

namespace {
constexpr float kFirstAfter = 1.f;
constexpr float kEvery = 2.f;
}  // namespace

void FlameControl::Start() {
    std::vector<ParticleSystem*> found;
    gameObject()->GetComponentsInChildren<ParticleSystem>(found, true);
    for (ParticleSystem* p : found) effects_.emplace_back(p);
    InvokeRepeating(&FlameControl::TurnOnOffFire, kFirstAfter, kEvery);
}

void FlameControl::TurnOnOffFire() {
    // The flag starts false, so the first call, at 1 s, plays the effects and the second, at 3 s,
    // stops them.
    isOn_ = !isOn_;
    for (auto& e : effects_)
        if (ParticleSystem* p = e.get()) {
            if (isOn_)
                p->Play();
            else
                p->Stop();
        }
}

}  // namespace jd
