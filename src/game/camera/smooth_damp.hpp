#pragma once
// Critically damped glide toward a target (no speed limit), the usual game "smooth damp", done per
// axis. No axis ever passes its target: a step that would cross it lands on it and that axis stops.
// (Clamping the whole vector instead lets an axis slip past when the glide arrives at an angle.)
#include <algorithm>

#include "platform/math/math.hpp"

namespace jd::camera_detail {

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.f) == (out > target) && out != target) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

inline Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                          float dt) {
    return Vector3(SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
                   SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
                   SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt));
}

}  // namespace jd::camera_detail
