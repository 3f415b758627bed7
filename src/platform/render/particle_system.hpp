#pragma once
// Particle emitter with a small CPU simulation of billboards. Its randomness comes from a generator
// of its own, seeded from the object's name, so drawing effects never consumes the game's random
// numbers and the same effect looks the same on every run.
//
// Play() starts emitting (unless it is emitting already); a non-looping system emits for `duration`
// seconds of game time and is done once its last particle has died: it stops, is traced, and applies
// `stopAction`. Stop() ends emission at once; the stop action follows when the particles are gone.
// Deactivating the object stops and clears the system; re-activating plays it again if playOnAwake.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/render/material.hpp"

namespace jd {

enum class ParticleSystemStopAction { None, Disable, Destroy };

class ParticleSystem final : public Component {
public:
    std::string_view TypeName() const override { return "ParticleSystem"; }

    float duration = 5.f;
    bool loop = true;
    bool playOnAwake = true;
    Color startColor = Color::White();
    float startSize = 1.f;
    float startSpeed = 5.f;
    float startLifetime = 5.f;
    float emissionRate = 10.f;  // particles per second while emitting
    int burstCount = 0;         // particles at the start of each cycle
    int maxParticles = 1000;
    float gravityModifier = 0.f;
    // Emission cone around the object's forward, half-angle in degrees (180: every direction), from
    // points within `shapeRadius` of the object.
    float shapeAngle = 25.f;
    float shapeRadius = 0.f;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    std::shared_ptr<Material> material;  // optional; the backend tints it with each particle's colour

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear() { particles_.clear(); }
    // From Play until Stop, or for a non-looping system until its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlaySelf();
    void StopSelf(bool clear);
    void Emit(int count);
    float Next01();
    void TraceAction(const char* action) const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool stopPending_ = false;  // the stop action waits for the last particle
    float time_ = 0.f;
    float emitCarry_ = 0.f;
    uint64_t rng_ = 0;
    bool seeded_ = false;
};

}  // namespace jd
