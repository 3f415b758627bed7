#pragma once
// Spawns the game's one-off particle effects by type: one live instance per table entry, made on first
// use and reused, switched off duration + 2 s after it starts. Nothing spawns on devices of 2 GB or
// less. Survives scene loads; a later copy removes itself.
#include <functional>
#include <vector>

#include "game/effects/particle_type.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/math/math.hpp"

namespace jd {

class ParticleSystem;

struct ParticleClass {
    ParticleType Type = ParticleType::Poof;
    TemplateRef Particle;          // the effect; has a particle emitter on itself or a child
    Ref<GameObject> particleHolder;  // the live instance, none until the first spawn
};

class ParticleManager : public Component {
public:
    JD_COMPONENT(ParticleManager)

    static inline Ref<ParticleManager> Instance;

    std::vector<ParticleClass> particleData;

    void Awake() override;
    void OnDestroy() override;

    // Zero Pos, rot (Euler degrees) or size leave that property of the instance unchanged. Returns the
    // instance, or null (low-memory device, no table entry, no usable template).
    GameObject* spawnParticles(ParticleType type, Vector3 Pos, Vector3 rot, Vector3 size, Transform* parent,
                               bool loop, bool canSpawnMultiple);
    // The form every game caller uses: at Pos, nothing else changed, not looping, one instance.
    GameObject* spawnParticles(ParticleType type, Vector3 Pos) {
        return spawnParticles(type, Pos, Vector3(0.f), Vector3(0.f), nullptr, false, false);
    }
    // Places and starts an emitter the caller owns (the foot splats).
    void PlayParticles(ParticleSystem* particle, Vector3 Pos, Vector3 rot, Vector3 size, Transform* parent);
    void StopParticle(ParticleType type);
    // Waits t seconds of game time, then runs Callback.
    Routine Delay(std::function<void()> Callback, float t);

    // Added to the emitter's duration before a non-looping effect is switched off.
    static constexpr float kLingerSeconds = 2.f;

private:
    void getInstance();
};

}  // namespace jd
