#pragma once
// Physics types and scene queries. Bullet runs underneath (physics_world.cpp); nothing here includes it.
#include <cstdint>
#include <vector>

#include "platform/math/math.hpp"

namespace jd {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };


struct ContactPoint {
    Vector3 point{0.f};
    // Points away from the other collider, towards the one receiving the callback.
    Vector3 normal{0.f};
    // Negative while the shapes overlap.
    float separation = 0.f;
};

// What OnCollisionEnter/Stay/Exit receive. Every pointer names the OTHER side of the contact and is
// valid for the duration of the callback only; keep a Ref to hold on to it.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // null when the other collider is static
    Transform* transform = nullptr;  // the other rigid body's transform, else the other collider's
    std::vector<ContactPoint> contacts;  // empty on exit
    // This side's velocity minus the other's, as they were just before the step that made the contact.
    Vector3 relativeVelocity{0.f};
};

struct RaycastHit {
    Vector3 point{0.f};
    Vector3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

// Queries and settings of the running engine's physics world (installed on first use).
struct Physics {
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr uint32_t IgnoreRaycastLayer = 2;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Layers 0..31. Pairs of ignored layers never touch and raise no callbacks.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Closest hit along the ray within maxDistance. Rays starting inside a shape do not hit it.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = 1e5f,
                        RaycastHit* hit = nullptr, uint32_t layerMask = DefaultRaycastLayers,
                        bool hitTriggers = true);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                        float maxDistance = 1e5f, uint32_t layerMask = DefaultRaycastLayers) {
        return Raycast(origin, direction, maxDistance, hit, layerMask);
    }
    // Every enabled collider touching or inside the sphere, each once, in a stable order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                uint32_t layerMask = AllLayers, bool hitTriggers = true);
    // Pushes transforms written by game code to the bodies now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace jd
