#pragma once
// What a hazard asks of the blob's size: the slider values that get past it without being held, cut
// or beaten. The autoplay bot and the level checks read levels through this instead of knowing them.
#include <algorithm>

namespace jd {

// "Bigger than" for a slider that moves in small steps.
inline constexpr float kAboveThreshold = 0.01f;

struct SizeWindow {
    float lo = 0.f;  // the slider must be at least this
    float hi = 1.f;  // and at most this
    bool Empty() const { return lo > hi; }
    SizeWindow Intersect(const SizeWindow& o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }
};

class SizeGate {
public:
    virtual ~SizeGate() = default;
    // False when the hazard does not care about the size (or is spent); otherwise the passing window.
    virtual bool PassingSizes(SizeWindow& out) const = 0;
    // Widens the stretch of track the hazard holds the blob on, beyond its own colliders (a fight that
    // goes on past the zone that starts it). Nothing by default.
    virtual void Reach(float& zMin, float& zMax) const {}
};

}  // namespace jd
