#pragma once
// Colliders: shape, centre and trigger flag. A collider belongs to the nearest Rigidbody on its object
// or an ancestor; without one it is static. Sizes follow the transform's lossy scale.
#include "platform/core/component.hpp"
#include "platform/physics/physics.hpp"

namespace jd {

class PhysicsWorld;
namespace physics_detail {
struct WorldImpl;
struct ColliderRec;
}  // namespace physics_detail

// The shape in the collider's own units (before scale).
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 size{1.f};     // box
    float radius = 0.5f;   // sphere, capsule
    float height = 2.f;    // capsule, end to end
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0.f};

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape, from the current transform.
    Bounds bounds() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() final;
    void OnDisable() final;
    ~Collider() override;

private:
    friend struct physics_detail::WorldImpl;
    physics_detail::WorldImpl* world_ = nullptr;
    physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1.f};
    std::string_view TypeName() const override { return "BoxCollider"; }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.size = size;
        return s;
    }
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    std::string_view TypeName() const override { return "SphereCollider"; }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.radius = radius;
        return s;
    }
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;
    std::string_view TypeName() const override { return "CapsuleCollider"; }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace jd
