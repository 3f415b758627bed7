#pragma once
// One physics world per Engine. Install adds the two fixed-step systems:
//   Phase::PhysicsStep      transforms moved by game code -> bodies, one Bullet step of
//                           Time::fixedDeltaTime, simulated poses -> transforms of dynamic bodies
//   Phase::PhysicsContacts  this step's touching pairs against the previous step's: enter, stay, exit
// The engine owns the world through those systems, so it lives exactly as long as the engine.
//
// Callback rules:
// - Both sides get the call, on every enabled component of the collider's object (and of the rigid
//   body's object when that is another one), with the other side as argument.
// - A pair that ends because a collider was disabled, its object deactivated, its body removed or its
//   layers ignored raises exit on the sides still active. A pair that ends because a collider (or its
//   object) was destroyed raises nothing: there is no object left to pass.
// - Events of a step are collected first and then dispatched, each call checked against destruction,
//   so callbacks may destroy objects or disable colliders.
// - Static colliders never touch each other. Solid pairs need a dynamic body on one side; trigger pairs
//   need a body (dynamic or kinematic) on one side.
#include <cstdint>
#include <memory>

#include "platform/physics/physics.hpp"

namespace jd {

class Engine;
namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld {
public:
    // Returns the engine's world, creating it and its systems the first time.
    static PhysicsWorld& Install(Engine& engine);
    static PhysicsWorld* Find(const Engine& engine);

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit,
                 uint32_t layerMask, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool hitTriggers);
    void SyncTransforms();

    // Counters for tests and the developer overlay.
    struct Stats {
        uint64_t steps = 0;
        int bodies = 0;
        int collisionObjects = 0;
        int touchingPairs = 0;
    };
    Stats stats() const;

    physics_detail::WorldImpl& impl() { return *impl_; }

private:
    explicit PhysicsWorld(Engine& engine);
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace jd
