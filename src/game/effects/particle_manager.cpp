/*
 * Looks up a table row by effect type, makes or reuses the instance held in that row, places it
 * and starts its emitter. A looping effect is left running for StopParticle to switch off; any
 * other gets a Delay routine that deactivates it later. Deactivated instances stay in their row,
 * so the next spawn of that type can simply move and restart them. PlayParticles skips the table
 * and works on an emitter handed in by the caller.
 */
#include "game/effects/particle_manager.hpp"

#include "game/game/game_data.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/render/particle_system.hpp"

namespace jd {

namespace {
constexpr bool IsZero(const Vector3& v) { return v.x == 0.f && v.y == 0.f && v.z == 0.f; }

// The parent comes first, so that the position, angles and local scale written after it hold under
// the new parent. A vector is skipped only when all three parts are zero: (0, 0, 5) is written
// whole, setting x and y to 0, while (0, 0, 0) changes nothing.
void Place(Transform* t, const Vector3& pos, const Vector3& rot, const Vector3& size, Transform* parent) {
    if (parent) t->SetParent(parent, true);
    if (!IsZero(pos)) t->SetPosition(pos);
    if (!IsZero(rot)) t->SetEulerAngles(rot);
    if (!IsZero(size)) t->SetLocalScale(size);
}
}  // namespace

void ParticleManager::getInstance() {
    if (Instance) {
        // The copy in a reloaded scene goes; the first manager keeps its live effects.
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void ParticleManager::Awake() { getInstance(); }

// Only the registered manager clears Instance; a duplicate on its way out leaves the survivor's
// registration alone.
void ParticleManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

GameObject* ParticleManager::spawnParticles(ParticleType type, Vector3 Pos, Vector3 rot, Vector3 size,
                                            Transform* parent, bool loop, bool canSpawnMultiple) {
    if (GameData::Ram() <= 2.0f) return nullptr;
    // The table size stands for "not found"; the first matching row wins.
    size_t index = particleData.size();
    for (size_t i = 0; i < particleData.size(); ++i)
        if (particleData[i].Type == type) {
            index = i;
            break;
        }
    if (index == particleData.size()) return nullptr;
    ParticleClass& entry = particleData[index];
    if (canSpawnMultiple) entry.particleHolder.reset();
    if (!entry.particleHolder) {
        std::shared_ptr<const Template> tpl = entry.Particle.empty() ? nullptr : Resources::Load(entry.Particle.path);
        if (!tpl) {
            Log::Error(Str("ParticleManager: no effect template for ", ParticleTypeName(type), "; nothing is shown"));
            return nullptr;
        }
        entry.particleHolder = Instantiate(tpl, transform());
        if (!entry.particleHolder) return nullptr;
    }
    GameObject* instance = entry.particleHolder.get();
    Place(instance->transform(), Pos, rot, size, parent);
    instance->SetActive(true);
    ParticleSystem* emitter = instance->GetComponentInChildren<ParticleSystem>(true);
    if (emitter) {
        emitter->loop = loop;
        emitter->Play();
    }
    Vector3 at = instance->transform()->position();
    TraceEvent("particle").Field("effect", ParticleTypeName(type)).Field("x", at.x).Field("y", at.y).Field("z", at.z);
    if (!loop) {
        // With a 1.5 s emitter the wait is 3.5 s; with no emitter it is 2 s.
        float wait = (emitter ? emitter->duration : 0.f) + kLingerSeconds;
        // The row is captured by index and its holder read when the wait ends, so no reference
        // into the vector is kept meanwhile.
        StartRoutine(Delay(
            [this, index] {
                if (index < particleData.size())
                    if (GameObject* live = particleData[index].particleHolder.get()) live->SetActive(false);
            },
            wait));
    }
    return instance;
}

void ParticleManager::PlayParticles(ParticleSystem* particle, Vector3 Pos, Vector3 rot, Vector3 size,
                                    Transform* parent) {
    if (!particle) return;
    Place(particle->transform(), Pos, rot, size, parent);
    particle->gameObject()->SetActive(true);
    particle->Play();
}

void ParticleManager::StopParticle(ParticleType type) {
    for (ParticleClass& entry : particleData)
        if (entry.Type == type)
            if (GameObject* live = entry.particleHolder.get()) live->SetActive(false);
}

Routine ParticleManager::Delay(std::function<void()> Callback, float t) {
    co_await Seconds{t};
    if (Callback) Callback();
}

}  // namespace jd
