#include "game/level_objects/level_timing.hpp"

#include <algorithm>
#include <limits>

#include "game/level_objects/bridge_player_movement.hpp"
#include "game/level_objects/level_gates.hpp"
#include "game/level_objects/speed_slow.hpp"
#include "game/level_objects/speed_up_player.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

namespace {

constexpr float kStep = 0.2f;        // world units per step of the walk along the track
constexpr float kSizeStep = 0.05f;   // sizes tried within a window

// A stretch of track that changes the blob's speed bounds.
struct SpeedZone {
    enum class Kind { Boost, Slow, Reset, Rod } kind;
    float zMin, zMax;
};

void Extent(const GameObject* o, float& lo, float& hi) {
    std::vector<Collider*> cols;
    o->GetComponentsInChildren<Collider>(cols, true);
    lo = std::numeric_limits<float>::max();
    hi = std::numeric_limits<float>::lowest();
    for (const Collider* c : cols) {
        lo = std::min(lo, c->bounds().min().z);
        hi = std::max(hi, c->bounds().max().z);
    }
}

template <class T>
void Collect(GameObject* level, SpeedZone::Kind kind, std::vector<SpeedZone>& out) {
    std::vector<T*> all;
    level->GetComponentsInChildren<T>(all, true);
    for (T* c : all) {
        SpeedZone z{kind, 0.f, 0.f};
        Extent(c->gameObject(), z.zMin, z.zMax);
        if (z.zMin <= z.zMax) out.push_back(z);
    }
}

std::vector<SpeedZone> SpeedZones(GameObject* level) {
    std::vector<SpeedZone> out;
    Collect<SpeedUpPlayer>(level, SpeedZone::Kind::Boost, out);
    Collect<SpeedSlow>(level, SpeedZone::Kind::Slow, out);
    Collect<BridgePlayerMovement>(level, SpeedZone::Kind::Rod, out);
    std::vector<Transform*> all;
    level->GetComponentsInChildren<Transform>(all, true);
    for (Transform* t : all)
        if (t->gameObject()->CompareTag("Reset")) {
            SpeedZone z{SpeedZone::Kind::Reset, 0.f, 0.f};
            Extent(t->gameObject(), z.zMin, z.zMax);
            if (z.zMin <= z.zMax) out.push_back(z);
        }
    return out;
}

// The blob's speed bounds as it runs along the track at one size, the way the zones write them.
class SpeedWalk {
public:
    // Walks from `start` (where the runner starts) at slider value `size`.
    SpeedWalk(const std::vector<SpeedZone>& zones, float start, float size) : zones_(zones), size_(size), z_(start) {}

    // Seconds from `from` to `to`; the walk goes on from where the last call ended (never backwards).
    float Run(float from, float to) {
        float seconds = 0.f;
        for (; z_ < to; z_ += kStep) {
            Update();
            if (z_ >= from) seconds += kStep / Speed();
        }
        return seconds;
    }

private:
    float Speed() const { return bounds_.y + (bounds_.x - bounds_.y) * size_; }

    void Update() {
        if (boostLeft_ > 0.f) {
            boostLeft_ -= kStep / Speed();
            if (boostLeft_ <= 0.f) bounds_ = PlayerMovement::kNormalSpeed;
        }
        for (const SpeedZone& z : zones_) {
            const bool in = z_ >= z.zMin && z_ <= z.zMax;
            switch (z.kind) {
            case SpeedZone::Kind::Boost:
                if (in && z_ - kStep < z.zMin) {
                    bounds_ = PlayerMovement::kBoostSpeed;
                    boostLeft_ = SpeedUpPlayer::kBoostSeconds;
                }
                break;
            case SpeedZone::Kind::Slow:
                if (in) bounds_ = PlayerMovement::kSlowSpeed;
                break;
            case SpeedZone::Kind::Rod:
                if (in) bounds_ = PlayerMovement::kRodSpeed;
                if (z_ > z.zMax && z_ - kStep <= z.zMax) bounds_ = PlayerMovement::kNormalSpeed;
                break;
            case SpeedZone::Kind::Reset:
                if (z_ > z.zMax && z_ - kStep <= z.zMax) bounds_ = PlayerMovement::kAfterResetSpeed;
                break;
            }
        }
    }

    const std::vector<SpeedZone>& zones_;
    float size_;
    float z_;
    Vector2 bounds_ = PlayerMovement::kNormalSpeed;
    float boostLeft_ = 0.f;
};

std::vector<float> SizesIn(const SizeWindow& w) {
    std::vector<float> out;
    for (float s = w.lo; s < w.hi; s += kSizeStep) out.push_back(s);
    out.push_back(w.hi);
    return out;
}

}  // namespace

std::vector<DecisionTime> DecisionTimes(GameObject* level, const Vector3& start) {
    std::vector<DecisionTime> out;
    if (!level) return out;
    LevelGates gates;
    gates.Scan(level, start.x);
    const float startZ = start.z;
    const std::vector<SpeedZone> zones = SpeedZones(level);

    // What the blob last had to pass: the run's start, then each stretch of hazards one size gets past.
    std::string piece = "the start";
    SizeWindow passed;         // the sizes that got past it
    float passedEnd = startZ;  // where its last hazard ends (the start: where the blob stands)
    bool atStart = true;
    for (const LevelGate& g : gates.all()) {
        SizeWindow w;
        if (!g.Window(w)) continue;
        const SizeWindow both = passed.Intersect(w);
        if (!both.Empty() && !atStart) {  // the same size answers this one too
            passed = both;
            passedEnd = std::max(passedEnd, g.zMax);
            continue;
        }
        DecisionTime d{piece, g.piece, g.zMin, std::numeric_limits<float>::max()};
        for (float sA : SizesIn(atStart ? SizeWindow{} : passed)) {
            const float rA = LevelGates::RadiusAt(sA), rB = LevelGates::RadiusAt(w.hi);
            // Readable once the blob's back is past what came before and its front within reading distance.
            const float from = std::max(atStart ? startZ : passedEnd + rA, g.zMin - rA - kReadingDistance);
            const float to = g.zMin - rB;  // its front, at the size that passes, touches the hazard
            SpeedWalk walk(zones, startZ, sA);
            d.seconds = std::min(d.seconds, to <= from ? 0.f : walk.Run(from, to));
        }
        out.push_back(d);
        piece = g.piece;
        passed = w;
        passedEnd = g.zMax;
        atStart = false;
    }
    return out;
}

}  // namespace jd
