#include "platform/camerarig/virtual_camera.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {
uint64_t g_stamp = 0;

// The part of `delta` made up in dt when 99% is made up in `time` seconds.
float Damp(float delta, float time, float dt) {
    if (time <= 0.f) return delta;
    if (dt <= 0.f) return 0.f;
    constexpr float kLogResidual = -4.605170186f;  // ln(0.01)
    return delta * (1.f - std::exp(kLogResidual * dt / time));
}
}  // namespace

void VirtualCamera::OnEnable() {
    stamp_ = ++g_stamp;
    hasPrevious_ = false;
    enabled_.Add(this);
}

void VirtualCamera::OnDisable() { enabled_.Remove(this); }

const CameraPose& VirtualCamera::UpdatePose() {
    if (poseFrame_ == Time::frameCount) return pose_;
    poseFrame_ = Time::frameCount;
    Transform* self = transform();

    if (Transform* f = follow.get()) {
        Vector3 target = f->position() + followOffset;
        if (!hasPrevious_) {
            body_ = target;
        } else {
            Vector3 d = target - body_;
            float dt = Time::deltaTime;
            body_ += Vector3(Damp(d.x, damping.x, dt), Damp(d.y, damping.y, dt), Damp(d.z, damping.z, dt));
        }
        // The object itself shows where the body is, like any other placed object.
        self->SetPosition(body_);
    } else {
        body_ = self->position();
    }
    hasPrevious_ = true;

    Quaternion rot = self->rotation();
    if (Transform* l = lookAt.get()) {
        Vector3 dir = l->position() - body_;
        if (glm::dot(dir, dir) > 1e-10f) rot = math::LookRotation(dir);
        self->SetRotation(rot);
    }

    Vector3 pos = body_;
    // Every extension adds its shift (one per behaviour that moves the camera: aspect, race framing).
    for (const auto& c : gameObject()->components())
        if (auto* ext = dynamic_cast<const CameraOffset*>(c.get()); ext && ext->enabled()) pos += rot * ext->offset;

    pose_.position = pos;
    pose_.rotation = rot;
    pose_.fieldOfView = fieldOfView;
    return pose_;
}

}  // namespace jd
