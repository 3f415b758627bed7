#include "platform/camerarig/camera_brain.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera.hpp"

namespace jd {

namespace {
float EaseInOut(float t) {
    t = math::Clamp01(t);
    return t * t * (3.f - 2.f * t);
}
}  // namespace

VirtualCamera* CameraBrain::Choose() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : VirtualCamera::Enabled()) {
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationStamp() > best->activationStamp()))
            best = c;
    }
    return best;
}

float CameraBrain::blendProgress() const {
    if (!blending_ || duration_ <= 0.f) return 1.f;
    return math::Clamp01(elapsed_ / duration_);
}

CameraPose CameraBrain::Current() const {
    CameraPose p;
    p.position = transform()->position();
    p.rotation = transform()->rotation();
    if (auto* cam = GetComponent<Camera>()) p.fieldOfView = cam->fieldOfView;
    return p;
}

void CameraBrain::Apply(const CameraPose& p) {
    transform()->SetPositionAndRotation(p.position, p.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = p.fieldOfView;
}

void CameraBrain::LateUpdate() {
    // Standby cameras keep tracking too, so one that goes live is not damping in from a stale place.
    for (VirtualCamera* c : VirtualCamera::Enabled()) c->UpdatePose();
    VirtualCamera* next = Choose();
    if (!next) {
        // Nothing to show: the main camera stays where it is; the next live camera cuts in.
        live_.reset();
        hasLive_ = false;
        blending_ = false;
        return;
    }
    if (next != live_.get() || !hasLive_) {
        if (hasLive_ && defaultBlend > 0.f) {
            from_ = Current();  // mid-blend too: the new blend starts from what is on screen
            elapsed_ = 0.f;
            duration_ = defaultBlend;
            blending_ = true;
        } else {
            blending_ = false;
        }
        live_ = next;
        hasLive_ = true;
    } else if (blending_) {
        elapsed_ += Time::deltaTime;
        if (elapsed_ >= duration_ - 1e-4f) blending_ = false;
    }

    const CameraPose& to = next->UpdatePose();
    if (!blending_) {
        Apply(to);
        return;
    }
    float t = EaseInOut(elapsed_ / duration_);
    CameraPose p;
    p.position = from_.position + (to.position - from_.position) * t;
    p.rotation = math::Slerp(from_.rotation, to.rotation, t);
    p.fieldOfView = from_.fieldOfView + (to.fieldOfView - from_.fieldOfView) * t;
    Apply(p);
}

}  // namespace jd
