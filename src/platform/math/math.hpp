/*
 * Gives the engine its vector, quaternion, colour and box types and the small inline functions
 * that blend, step and compare them. The types are plain values, and the functions keep no state:
 * SmoothDamp works through a velocity that its caller stores between steps. Angles are degrees at
 * the interface and radians only inside. GLM_FORCE_XYZW_ONLY has to stand before the first glm
 * include to take effect.
 */
#pragma once
// Engine math: glm types under game-friendly names, plus the few helpers the game needs.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <algorithm>
#include <cmath>

namespace jd {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    // Compares the floats exactly, so a blended colour may differ from a constant it looks equal
    // to.
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned box.
struct Bounds {
    Vector3 center{0.f};
    // Must not be negative: Contains and Intersects compare distances against it and would fail
    // even at the centre.
    Vector3 extents{0.f};  // half the size
    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Expects lo <= hi on each axis and does not sort them. Corners (0,0,0) and (4,2,2) give
    // centre (2,1,1) and extents (2,1,1).
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    bool Contains(const Vector3& p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // Boxes overlap when, on each axis, the centres are no further apart than the two half sizes
    // together. Touching counts: centres 3 apart with half sizes 1 and 2 still intersect.
    bool Intersects(const Bounds& o) const {
        Vector3 d = glm::abs(o.center - center);
        Vector3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    void Encapsulate(const Bounds& o) {
        // Both corners are computed before center changes, since min() and max() derive from it. A
        // default box is a point at the origin, which stays enclosed, so begin with the first real
        // box.
        Vector3 lo = glm::min(min(), o.min()), hi = glm::max(max(), o.max());
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // The box around this one after `m` (all eight corners).
    Bounds Transformed(const Matrix4& m) const;
};

namespace math {
constexpr float kPi = 3.14159265358979f;
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

// std::clamp requires lo <= hi; swapped limits are undefined behaviour.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. Descending ranges work too: from 10 to 0, the
// value 2.5 gives -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    // The last step returns target itself, so callers can test for arrival with ==.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float len = glm::length(d);
    // The zero test guards the division below when maxDelta is negative; otherwise the first test
    // already covers it.
    if (len <= maxDelta || len == 0.f) return target;
    return cur + d / len * maxDelta;
}
inline bool Approximately(float a, float b) {
    // The tolerance is 1e-6 up to magnitude 1 and grows with the values beyond it: about 0.001
    // near 1000.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Euler angles in degrees, applied Z then X then Y (the usual game-engine order).
inline Quaternion Euler(const Vector3& deg) {
    Quaternion qx = glm::angleAxis(deg.x * Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(deg.y * Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(deg.z * Deg2Rad, Vector3(0, 0, 1));
    // Products apply from right to left, so qz turns first; another order gives another rotation.
    return qy * qx * qz;
}
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
Vector3 ToEuler(const Quaternion& q);  // degrees in [0, 360)
// The constructor takes w first.
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }
inline float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps rounding from
    // making acos return NaN. Both must be unit quaternions. A quarter turn from identity has a
    // dot of 0.7071, whose acos is 45 degrees, doubled to 90.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
    return 2.f * std::acos(d) * Rad2Deg;
}
// Critically damped glide toward a target (the usual "smooth damp"), per axis. No axis ever passes its
// target: a step that would cross it lands on it and that axis stops (clamping the whole vector instead
// lets an axis slip past when the glide arrives at an angle).
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x): a smoothTime of 0.2 and dt of 0.02 give x = 0.2 and a decay of 0.819.
    // It stays between 0 and 1 for positive x, so long frames do not blow up.
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Needs the velocity from before this step, so it is computed ahead of the update.
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // The two comparisons agree when the step went past: target above current and out above
    // target, or the reverse. From 0 toward 1, an out of 1.2 becomes 1 and the velocity 0.
    if ((target - current > 0.f) == (out > target) && out != target) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

inline Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                          float dt) {
    // Each axis updates its own component of velocity, so one axis can stop while the others glide
    // on.
    return Vector3(SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
                   SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
                   SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt));
}
}  // namespace math
}  // namespace jd
