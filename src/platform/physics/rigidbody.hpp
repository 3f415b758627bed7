#pragma once
// A simulated body. Its colliders are those on its object and on children without a body of their own.
// Settings are plain fields, picked up before each physics step; velocity and forces act through calls.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/physics/physics.hpp"

namespace jd {

namespace physics_detail {
struct WorldImpl;
struct BodyRec;
}  // namespace physics_detail

struct RigidbodyConstraints {
    enum : uint32_t {
        None = 0,
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

class Rigidbody final : public Component {
public:
    float mass = 1.f;
    float drag = 0.f;          // linear: v *= 1 / (1 + drag * dt) per step
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Kinematic bodies follow their transform (or MovePosition) and push dynamic ones; may switch any time.
    bool isKinematic = false;
    uint32_t constraints = RigidbodyConstraints::None;  // RigidbodyConstraints bits
    // Mass-normalised kinetic energy (0.5 v^2) below which a body resting for a while falls asleep;
    // 0 keeps it awake.
    float sleepThreshold = 0.005f;
    // Sliding friction of the body's surfaces; a contact uses the product of both sides' values
    // (static colliders count 0.5). 0: the body slides freely (runners whose speed the game writes).
    float friction = 0.5f;
    // Swept collision: a fast body whose step is longer than its own thickness stops at what it would
    // pass through (a tiny runner at a door) instead of being found deep inside it.
    bool continuous = false;

    std::string_view TypeName() const override { return "Rigidbody"; }

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);

    // Applied at the next physics step: Force (N) and Acceleration over the step, Impulse (N s) and
    // VelocityChange at once. Kinematic bodies ignore them.
    void AddForce(const Vector3& v, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& v, ForceMode mode = ForceMode::Force);

    // Moves the body to the pose at the next step; a kinematic body gets the velocity of that move, so
    // it pushes what it meets.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);
    Vector3 position() const;
    Quaternion rotation() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() final;
    void OnDisable() final;
    ~Rigidbody() override;

private:
    friend struct physics_detail::WorldImpl;
    physics_detail::WorldImpl* world_ = nullptr;
    physics_detail::BodyRec* rec_ = nullptr;
    // Kept while the body is not in a world, handed over when it joins one.
    Vector3 velocity_{0.f};
    Vector3 angularVelocity_{0.f};
    // Accumulated until the next step.
    Vector3 force_{0.f}, acceleration_{0.f}, impulse_{0.f}, velocityChange_{0.f};
    Vector3 torque_{0.f}, angularAcceleration_{0.f}, torqueImpulse_{0.f}, angularVelocityChange_{0.f};
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_{0.f};
    Quaternion moveRotation_{1, 0, 0, 0};
};

}  // namespace jd
