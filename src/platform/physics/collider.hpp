#pragma once
// Colliders: shape, centre and trigger flag. A collider belongs to the nearest Rigidbody on its object
// or an ancestor; without one it is static. Sizes follow the transform's lossy scale.
// Values are set through setters so that the physics world syncs only colliders that changed.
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
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape, from the current transform.
    Bounds bounds() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() final;
    void OnDisable() final;
    ~Collider() override;

protected:
    void ShapeChanged();  // queues this collider for the next physics step

private:
    friend struct physics_detail::WorldImpl;
    bool isTrigger_ = false;
    Vector3 center_{0.f};
    physics_detail::WorldImpl* world_ = nullptr;
    physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s) {
        size_ = s;
        ShapeChanged();
    }
    std::string_view TypeName() const override { return "BoxCollider"; }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.size = size_;
        return s;
    }

private:
    Vector3 size_{1.f};
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    std::string_view TypeName() const override { return "SphereCollider"; }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.radius = radius_;
        return s;
    }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }  // axis: 0 x, 1 y, 2 z
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    void SetHeight(float h) {
        height_ = h;
        ShapeChanged();
    }
    void SetDirection(int d) {
        direction_ = d;
        ShapeChanged();
    }
    std::string_view TypeName() const override { return "CapsuleCollider"; }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.radius = radius_;
        s.height = height_;
        s.direction = direction_;
        return s;
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace jd
