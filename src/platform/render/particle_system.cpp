/*
 * Simulates particles on the CPU: Play starts emission with a burst, and Update ages and moves the
 * live particles, emits new ones and notices when the effect is over. Three flags carry the state:
 * emitting_ while new particles are due, playing_ until the last one has died, and stopPending_
 * from then, or from an explicit stop, until the stop action has run. Random numbers come from a
 * generator seeded with the object's name, so equal names and equal calls give equal effects.
 */
#include "platform/render/particle_system.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/math/math.hpp"

namespace jd {

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

// Seeds itself on the first draw and then carries on through later plays. The top 24 bits fit a
// float exactly, so the result is at least 0 and stays below 1.
float ParticleSystem::Next01() {
    if (!seeded_) {
        // FNV-1a (64-bit) of the name.
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : name()) {
            h ^= c;
            h *= 1099511628211ull;
        }
        rng_ = h;
        seeded_ = true;
    }
    // splitmix64
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(z >> 40) / float(1ull << 24);
}

void ParticleSystem::TraceAction(const char* action) const {
    if (Trace::Enabled()) TraceEvent("particles").Field("path", gameObject()->path()).Field("action", action);
}

void ParticleSystem::Emit(int count) {
    Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rot = t->rotation();
    const Vector3 s = t->lossyScale();
    // Size, speed and spawn offset share one factor, the largest absolute axis scale, so a scale
    // of (1, -3, 2) gives 3 and mirroring never makes it negative.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const float cosMax = std::cos(math::Clamp(shapeAngle, 0.f, 180.f) * math::Deg2Rad);
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // Drawing the cosine evenly, and not the angle, spreads directions evenly over the cone
        // instead of crowding its axis. With shapeAngle 60, cosMax is 0.5, and a draw of 0.5 gives
        // 0.75, about 41 degrees off the axis.
        float cosT = 1.f - Next01() * (1.f - cosMax);
        float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
        float phi = 2.f * math::kPi * Next01();
        Vector3 dir = rot * Vector3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
        Vector3 offset(0.f);
        if (shapeRadius > 0.f) {
            Vector3 r(Next01() * 2.f - 1.f, Next01() * 2.f - 1.f, Next01() * 2.f - 1.f);
            offset = r * shapeRadius * scale;
        }
        particles_.push_back({origin + offset, dir * startSpeed * scale, startColor, startSize * scale, 0.f,
                              std::max(startLifetime, 0.f)});
    }
}

void ParticleSystem::PlaySelf() {
    // A system whose emission has ended can be played again while old particles are still alive;
    // they stay. One that is still emitting is left alone.
    if (!isActiveAndEnabled() || emitting_) return;
    playing_ = emitting_ = true;
    // Cancels the stop action of an earlier stop, which could otherwise disable or destroy the
    // object in the middle of the new run.
    stopPending_ = false;
    time_ = 0.f;
    emitCarry_ = 0.f;
    TraceAction("play");
    Emit(burstCount);
}

void ParticleSystem::StopSelf(bool clear) {
    // Comes before the playing test so that particles left over from an earlier stop can still be
    // cleared. The stop action does not run here but in Update, once the list is empty.
    if (clear) particles_.clear();
    if (!playing_) return;
    playing_ = emitting_ = false;
    stopPending_ = true;
    TraceAction("stop");
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return PlaySelf();
    std::vector<ParticleSystem*> all;
    gameObject()->GetComponentsInChildren(all);
    for (auto* ps : all) ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    if (!withChildren) return StopSelf(clear);
    std::vector<ParticleSystem*> all;
    gameObject()->GetComponentsInChildren(all, true);
    for (auto* ps : all) ps->StopSelf(clear);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (playing_) TraceAction("stop");
    // Dropping stopPending_ means that disabling the component does not trigger the stop action.
    playing_ = emitting_ = stopPending_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    // Age and move what is there, then emit.
    const Vector3 g(0.f, -kGravity * gravityModifier * dt, 0.f);
    // Velocity changes before position, so gravity already counts in the frame it is applied.
    // Particles emitted further down are first aged in the next Update.
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity += g;
        p.position += p.velocity * dt;
        return false;
    });

    if (emitting_) {
        const float before = time_;
        time_ += dt;
        float emitFor = dt;
        bool newCycle = false;
        // Frame times summed in float fall a hair short of round durations.
        if (time_ >= duration - 1e-4f) {
            if (loop && duration > 0.f) {
                // Keeps the overshoot so that loops do not drift: with duration 1, a time of 1.01
                // continues at 0.01. A time just short of the end counts as the end and restarts
                // at 0.
                time_ = time_ >= duration ? std::fmod(time_, duration) : 0.f;
                newCycle = true;
            } else {
                // The last frame emits only for the time that was left: with duration 1 and 0.99
                // already played, that is 0.01 however long the frame.
                emitFor = std::max(duration - before, 0.f);
                time_ = duration;
                emitting_ = false;
            }
        }
        // The fraction is carried over, or low rates would never emit. At 10 per second and 0.016
        // s frames each adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += emissionRate * emitFor;
        const int n = int(emitCarry_);
        emitCarry_ -= float(n);
        Emit(n);
        if (newCycle) Emit(burstCount);
    }

    // The natural end: emission is over and the last particle has died. It sets the same flag as
    // StopSelf, so both ways of stopping share the stop action below.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        stopPending_ = true;
        TraceAction("stop");
    }
    if (stopPending_ && !playing_ && particles_.empty()) {
        // Cleared before the action so that it runs once per stop.
        stopPending_ = false;
        switch (stopAction) {
            case ParticleSystemStopAction::None: break;
            case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
            case ParticleSystemStopAction::Destroy: Destroy(gameObject()); break;
        }
    }
}

}  // namespace jd
