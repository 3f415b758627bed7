/*
 * Forwards calls on a body to its Bullet counterpart while rec_ is set, and otherwise falls back
 * on the component's own fields or its transform. Velocity writes reach Bullet at once, whereas
 * forces, torques and move targets only collect in members until the next physics step. Both
 * pointers are only read here; WorldImpl, a friend, has access to set them.
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/core/engine.hpp"
#include "platform/physics/world_impl.hpp"

namespace jd {

using physics_detail::Bt;
using physics_detail::Jd;

void Rigidbody::OnEnable() {
    if (!world_) PhysicsWorld::Install(Engine::Get()).impl().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

Rigidbody::~Rigidbody() {
    // Covers destruction while still registered, so the world does not keep a pointer to a dead
    // component.
    if (world_) world_->RemoveBody(this);
}

Vector3 Rigidbody::velocity() const { return rec_ ? Jd(rec_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!rec_) {
        velocity_ = v;
        return;
    }
    if (rec_->kinematic) return;  // a kinematic body's velocity is its motion
    // The product is per component: (3, 4, 0) with factor (1, 0, 1) gives (3, 0, 0), so a zero
    // factor holds its axis still.
    rec_->body->setLinearVelocity(Bt(v) * rec_->linearFactor);
    rec_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return rec_ ? Jd(rec_->body->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!rec_) {
        angularVelocity_ = w;
        return;
    }
    if (rec_->kinematic) return;
    rec_->body->setAngularVelocity(Bt(w) * rec_->angularFactor);
    rec_->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& v, ForceMode mode) {
    switch (mode) {
        // Calls add up per mode: two forces of (0, 1, 0) leave (0, 2, 0).
        case ForceMode::Force: force_ += v; break;
        case ForceMode::Acceleration: acceleration_ += v; break;
        case ForceMode::Impulse: impulse_ += v; break;
        case ForceMode::VelocityChange: velocityChange_ += v; break;
    }
}

void Rigidbody::AddTorque(const Vector3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += v; break;
        case ForceMode::Acceleration: angularAcceleration_ += v; break;
        case ForceMode::Impulse: torqueImpulse_ += v; break;
        case ForceMode::VelocityChange: angularVelocityChange_ += v; break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    // Overwrites, so the last target before a step wins.
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    moveRotation_ = glm::normalize(q);
    hasMoveRotation_ = true;
}

Vector3 Rigidbody::position() const {
    return rec_ ? Jd(rec_->body->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return rec_ ? Jd(rec_->body->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::Sleep() {
    if (!rec_ || rec_->kinematic) return;
    rec_->body->setLinearVelocity(btVector3(0, 0, 0));
    rec_->body->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet ignores this request while the state is DISABLE_DEACTIVATION; such a body only loses
    // its velocity.
    rec_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (rec_ && !rec_->kinematic) rec_->body->activate(true);
}

bool Rigidbody::IsSleeping() const { return rec_ && rec_->body->getActivationState() == ISLAND_SLEEPING; }

}  // namespace jd
