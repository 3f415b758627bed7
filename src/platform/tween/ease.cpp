/*
 * Turns linear progress into eased progress, either by a closed formula chosen by enum value or by
 * a keyframed curve. One name table serves the text conversions in both directions. Curves reach
 * Evaluate with their keys already in time order: the constructors sort them and AddKey inserts at
 * the sorted position, and the binary searches depend on that order.
 */
#include "platform/tween/ease.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/math.hpp"

namespace jd {

namespace {
// One more than the overshoot, so the cubic and square terms of InBack differ by exactly 1 at t =
// 1. At t = 0.5 it gives about -0.088, the dip below zero.
constexpr float kBack3 = kBackOvershoot + 1.f;

// Indexed by the enum's numeric value, so the order must match the enumerators of Ease.
constexpr std::string_view kNames[] = {"Linear",  "InSine",    "OutSine", "InOutSine", "InQuad",   "OutQuad",
                                       "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InBack", "OutBack"};
}  // namespace

float EaseValue(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * math::kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * math::kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(math::kPi * t) - 1.f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.f * t * t;
            // u falls from 1 to 0 over the second half, mirroring the first: t = 0.75 gives u =
            // 0.5 and 0.875.
            float u = -2.f * t + 2.f;
            return 1.f - u * u * 0.5f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            float u = -2.f * t + 2.f;
            return 1.f - u * u * u * 0.5f;
        }
        case Ease::InBack: return kBack3 * t * t * t - kBackOvershoot * t * t;
        case Ease::OutBack: {
            float u = t - 1.f;
            return 1.f + kBack3 * u * u * u + kBackOvershoot * u * u;
        }
    }
    return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return Ease(i);
    return std::nullopt;
}

std::string_view EaseName(Ease e) {
    size_t i = size_t(e);
    return i < std::size(kNames) ? kNames[i] : std::string_view("?");
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order; unlike AddKey, this path keeps
    // duplicates.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below; the single key holds v0 and v1 is dropped.
    if (t0 == t1) return AnimationCurve{{t0, v0, 0.f, 0.f}};
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{{t0, v0, 0.f, slope}, {t1, v1, slope, 0.f}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{{t0, v0, 0.f, 0.f}};
    return AnimationCurve{{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}};
}

int AnimationCurve::AddKey(const Keyframe& k) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time,
                               [](const Keyframe& a, float t) { return a.time < t; });
    // lower_bound yields the first key not earlier than k, so checking this one finds any
    // duplicate.
    if (it != keys_.end() && it->time == k.time) return -1;
    it = keys_.insert(it, k);
    return int(it - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // Strictly between the end keys, hi has a predecessor. Among keys at exactly t, the last
    // becomes a.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.f) return b.value;
    // Without this, infinity times a zero weight would give NaN at the segment's start.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, hence the dt factor below. EaseInOut(0, 0, 2, 10) at t
    // = 0.5 has s = 0.25, h01 = 0.15625 and result 1.5625.
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace jd
