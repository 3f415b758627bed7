/*
 * Links a collider component to the physics world and answers questions about its body and box.
 * The world fills in world_ and rec_ when it registers the collider and clears them when it lets
 * go of it. Setters store the new value and queue the record; the shape itself is read by the
 * world at its next sync.
 */
#include "platform/physics/collider.hpp"

#include "platform/core/engine.hpp"
#include "platform/physics/world_impl.hpp"

namespace jd {

void Collider::OnEnable() {
    if (!world_) PhysicsWorld::Install(Engine::Get()).impl().AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (rec_) world_->QueueCollider(rec_);
}

Collider::~Collider() {
    if (world_) world_->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The owner was fixed when the world last placed this collider, so a change of parent shows
    // here only after the next sync.
    if (rec_) return rec_->owner ? rec_->owner->rb : nullptr;
    // Not simulated right now: the body it would join.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb->isActiveAndEnabled() ? rb : nullptr;
    return nullptr;
}

Bounds Collider::bounds() const {
    Transform* t = transform();
    Vector3 scale = t->lossyScale();
    Vector3 s = glm::abs(scale);
    Quaternion q = t->rotation();
    Bounds b;
    // The offset uses the signed scale, so a mirrored object mirrors its centre, while sizes use
    // the absolute scale.
    b.center = t->position() + q * (center_ * scale);
    ColliderShape sh = shape();
    glm::mat3 r = glm::mat3_cast(q);
    glm::mat3 ar;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ar[i][j] = std::fabs(r[i][j]);
    switch (sh.kind) {
        case ColliderShape::Kind::Box:
            // The absolute rotation matrix turns half sizes into the tightest enclosing box: half
            // size 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
            b.extents = ar * (glm::abs(sh.size) * 0.5f * s);
            break;
        case ColliderShape::Kind::Sphere:
            b.extents = Vector3(std::fabs(sh.radius) * std::max({s.x, s.y, s.z}));
            break;
        case ColliderShape::Kind::Capsule: {
            int a = std::clamp(sh.direction, 0, 2);
            float rad = std::fabs(sh.radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            // `height` includes both caps: height 2 and radius 0.5 leave a half segment of 0.5,
            // and the radius added below brings the extent to 1.
            float half = std::max(std::fabs(sh.height) * s[a] * 0.5f - rad, 0.f);
            Vector3 axis(0.f);
            axis[a] = half;
            b.extents = glm::abs(q * axis) + Vector3(rad);
            break;
        }
    }
    return b;
}

}  // namespace jd
