#include "platform/camerarig/virtual_camera.hpp"

#include <algorithm>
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

// Where along from + t * dir (t in 0..1) the segment first enters `box`; 1 when it never does.
float SegmentEntry(const Bounds& box, const Vector3& from, const Vector3& dir) {
    float enter = 0.f, leave = 1.f;
    const Vector3 lo = box.min(), hi = box.max();
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(dir[a]) < 1e-8f) {
            if (from[a] < lo[a] || from[a] > hi[a]) return 1.f;
            continue;
        }
        float t0 = (lo[a] - from[a]) / dir[a], t1 = (hi[a] - from[a]) / dir[a];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return 1.f;
    }
    return enter;
}
}  // namespace

Bounds CameraObstacle::WorldBounds() const {
    Bounds all;
    if (!MeshBounds(*gameObject(), all)) all.center = transform()->position();
    return all;
}

void CameraObstacle::SetSeeThrough(float amount) {
    amount = math::Clamp01(amount);
    if (amount == seeThrough_) return;
    if (placed_.empty()) {
        std::vector<Renderer*> renderers;
        gameObject()->GetComponentsInChildren<Renderer>(renderers, true);
        for (Renderer* r : renderers) placed_.emplace_back(r, r->material()->transparency);
    }
    seeThrough_ = amount;
    constexpr float kMost = 0.75f;  // a hint of the piece stays, so it does not seem to vanish
    for (auto& [ref, placed] : placed_)
        if (Renderer* r = ref.get())
            r->material()->transparency = amount > 0.f ? 1.f - (1.f - placed) * (1.f - kMost * amount) : placed;
}

void CameraObstacle::OnDisable() {
    SetSeeThrough(0.f);
    enabled_.Remove(this);
}

Vector3 CameraCollider::Resolve(const Vector3& target, const Vector3& wanted, float dt) {
    const Vector3 line = wanted - target;
    float allowed = 1.f;
    const float fade = fadeTime > 0.f ? dt / fadeTime : 1.f;
    // A piece's parts lie within a few units of its own place: the far ones are passed over unmeasured.
    constexpr float kReach = 10.f;
    const float near = glm::length(line) + kReach + margin;
    for (CameraObstacle* o : CameraObstacle::Enabled()) {
        float entry = 1.f;
        if (glm::distance(o->transform()->position(), target) < near) {
            Bounds box = o->WorldBounds();
            box.extents += Vector3(margin);
            // A target inside the box cannot be seen from anywhere near; moving in would not help.
            if (!box.Contains(target)) entry = SegmentEntry(box, target, line);
        }
        if (!keepPose) allowed = std::min(allowed, entry);
        const float goal = keepPose && entry < 1.f ? 1.f : 0.f;
        const float now = o->seeThrough();
        if (now != goal) o->SetSeeThrough(goal > now ? std::min(goal, now + fade) : std::max(goal, now - fade));
    }
    share_ = std::min(allowed, share_ + Damp(1.f - share_, releaseTime, dt));
    return target + line * share_;
}

void CameraCollider::OnDisable() {
    for (CameraObstacle* o : CameraObstacle::Enabled()) o->SetSeeThrough(0.f);
    share_ = 1.f;
}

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
    CameraCollider* collider = nullptr;
    for (const auto& c : gameObject()->components()) {
        if (auto* ext = detail::CastComponent<CameraOffset>(c.get()); ext && ext->enabled()) pos += rot * ext->offset;
        if (auto* col = detail::CastComponent<CameraCollider>(c.get()); col && col->enabled()) collider = col;
    }
    wanted_ = pos;
    // Clearing the sight comes last, so it holds for the shifted pose too.
    if (Transform* f = follow.get(); f && collider)
        pos = collider->Resolve(f->position() + Vector3(0.f, collider->targetHeight, 0.f), pos, Time::deltaTime);

    pose_.position = pos;
    pose_.rotation = rot;
    pose_.fieldOfView = fieldOfView;
    return pose_;
}

}  // namespace jd
