#pragma once
// Private to the physics module: the Bullet side of PhysicsWorld. Only this module's sources include it.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace jd::physics_detail {

inline btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 Jd(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion Jd(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

struct BodyRec;
struct ColliderRec;
struct WorldImpl;

// The colliders on one transform. The transform reports to it when it or an ancestor changes, and it
// queues just these colliders: no search through the object's components on every move.
struct TransformWatch final : TransformWatcher {
    WorldImpl* world = nullptr;
    Ref<Transform> transform;
    std::vector<ColliderRec*> colliders;
    void TransformChanged(Transform& t) override;
};

// Bullet's own swept collision skips bodies whose shape is a compound, and a runner's collider sits on a
// child of its body, which makes one. This world sweeps a sphere through the step of every body with a
// motion threshold, centred on its shape's bounds, and stops it at the first solid surface it moves into.
class SweptWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Puts these objects, all in the world, in this order in its lists, in the slots they hold there.
    void Reorder(const std::vector<btCollisionObject*>& objects);

protected:
    void integrateTransforms(btScalar timeStep) override;

private:
    struct Start {
        btRigidBody* body;
        btTransform from;
    };
    std::vector<Start> starts_;
};

// One Bullet collision object: a rigid body with the solid colliders it owns, a static collider, or a
// trigger collider riding on a body (triggers cannot share a Bullet object with solid shapes).
enum class EntryKind : uint8_t { Body, Static, AttachedTrigger };

struct Entry {
    EntryKind kind = EntryKind::Static;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;                   // what the object uses
    std::vector<std::unique_ptr<btCollisionShape>> children;   // compound children
    std::vector<ColliderRec*> shapeRecs;                       // compound child index -> collider
    const GameObject* layerObject = nullptr;  // whose layer the entry collides on
    BodyRec* body = nullptr;        // Body: its own; AttachedTrigger: the one it rides on
    ColliderRec* collider = nullptr;  // Static and AttachedTrigger: the one collider
    bool trigger = false;
    bool kinematic = false;  // Body: its body's kind, kept here so a pair's rules need no look at BodyRec
    bool shapeless = false;
    bool inWorld = false;
    bool arriving = false;  // waiting in WorldImpl::arrivals for the end of this sync
    uint64_t movedStep = 0;  // static: the step in which game code last moved it
    std::vector<btBroadphaseProxy*> partners;  // the other side of each of its broad-phase pairs
};

struct ColliderRec {
    Collider* collider = nullptr;
    uint32_t serial = 0;    // new for every registration: a re-enabled collider starts fresh pairs
    size_t index = 0;       // in WorldImpl::colliders
    Entry* entry = nullptr;
    BodyRec* owner = nullptr;
    bool placedTrigger = false;
    bool dirty = true;      // needs (re)placement
    size_t queued = kNotQueued;  // slot in WorldImpl::dirtyColliders
    static constexpr size_t kNotQueued = ~size_t(0);
    TransformWatch* watch = nullptr;  // of the collider's own transform
    bool reportedBadShape = false;
    ColliderShape shape;
    Vector3 center{0.f};
    bool trigger = false;
    uint64_t version = 0;
    // As a child of a body: placement relative to the body and the scale baked into the shape.
    Vector3 relPos{0.f};
    Quaternion relRot{1, 0, 0, 0};
    Vector3 scale{1.f};
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    size_t index = 0;
    std::unique_ptr<Entry> entry;
    btRigidBody* body = nullptr;
    std::vector<ColliderRec*> solids;
    std::vector<ColliderRec*> triggers;
    bool shapeDirty = true;
    // Settings as applied to Bullet.
    float mass = -1.f, drag = -1.f, angularDrag = -1.f, sleepThreshold = -1.f, dampingDt = -1.f;
    float friction = -1.f;
    int continuous = -1;  // as last applied: 0 off, 1 on
    bool useGravity = true, kinematic = false;
    uint32_t constraints = ~0u;
    float reportedMass = 0.f;
    bool massReported = false;
    uint64_t version = 0;
    bool movedByCall = false;
    Vector3 preVelocity{0.f};
    btVector3 linearFactor{1, 1, 1};
    btVector3 angularFactor{1, 1, 1};
};

// Touching collider pair of one step. `a` has the lower serial; normals point from b towards a.
struct Pair {
    uint64_t key = 0;
    Ref<Collider> a, b;
    bool trigger = false;
    bool resting = false;  // neither side moved this step
    Vector3 velA{0.f}, velB{0.f};
    std::vector<ContactPoint> contacts;
};

// Open-addressing map from pair key to index, reused every step without allocating.
class PairTable {
public:
    void Clear(size_t expected);
    uint32_t Find(uint64_t key) const;  // kNone when absent
    void Insert(uint64_t key, uint32_t index);
    static constexpr uint32_t kNone = ~0u;

private:
    size_t Slot(uint64_t key) const;
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> values_;
    size_t count_ = 0;
    size_t mask_ = 0;
};

enum EventType { kEnter = 0, kStay = 1, kExit = 2 };

class Dispatcher;
class BroadphaseFilter;
class PairCache;

struct WorldImpl final {
    explicit WorldImpl(Engine& e);
    ~WorldImpl();

    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<PairCache> pairCache;  // the broad phase's; outlives it
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<BroadphaseFilter> filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<SweptWorld> world;

    Vector3 gravity{0.f, -9.81f, 0.f};
    uint32_t ignoreMatrix[32] = {};  // bit b of row a: layers a and b ignore each other
    bool anyLayerIgnored = false;    // some bit of it is set: only then are a pair's layers looked up
    uint32_t nextSerial = 0;
    uint64_t stepIndex = 0;  // the step being prepared or run
    bool aabbsStale = false;
    bool inStep = false;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    // Colliders whose transform, settings, body or registration changed since the last sync: the
    // only ones a step looks at. The rest, however many, cost nothing.
    std::vector<ColliderRec*> dirtyColliders;
    std::vector<ColliderRec*> syncing;
    // Entries placed during a sync enter the broad phase together at its end: a level's worth of them
    // goes in scrambled, because the broad phase's tree grows one deep branch from content laid out in
    // track order, and every later insert and query walks it.
    std::vector<Entry*> arrivals;
    std::vector<Entry*> inOrder;  // a scrambled batch of arrivals as it came
    bool syncingNow = false;
    // What the transforms of our colliders report to; each forgets its transform when we are gone.
    std::vector<std::unique_ptr<TransformWatch>> watches;

    void QueueCollider(ColliderRec* rec);
    void Unqueue(ColliderRec* rec);
    void Watch(ColliderRec* rec, Transform* t);
    void Unwatch(ColliderRec* rec);

    // Contacts: this step's pairs and the previous step's.
    std::vector<Pair> pairs[2];
    size_t pairCount[2] = {0, 0};
    PairTable tables[2];
    int cur = 0;

    // Registration (component enable/disable).
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);

    // The fixed step.
    void Sync();  // structure, settings, transforms -> Bullet
    void Step();
    void Contacts();
    void PrepareQuery();

    // Rules.
    bool Pairable(const Entry* a, const Entry* b) const;  // could ever touch (broadphase)
    bool Allowed(const Entry* a, const Entry* b) const;   // may touch now
    bool Active(const Entry* e) const;
    int LayerOf(const Entry* e) const;
    bool LayersIgnored(int a, int b) const;
    ColliderRec* ColliderAt(const Entry* e, int childIndex) const;
    static Entry* EntryOf(const btCollisionObject* o) { return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr; }

    // Helpers.
    void SyncCollider(ColliderRec* rec);
    void SyncBody(BodyRec* b);
    void Place(ColliderRec* rec, BodyRec* owner, bool trigger);
    void Detach(ColliderRec* rec);
    void RebuildBody(BodyRec* b);
    void ApplySettings(BodyRec* b);
    void ApplyGravity(BodyRec* b);
    void ApplySweep(BodyRec* b);
    void WakeBodiesOn(Entry* e);
    void SetEntryPose(Entry* e, const ColliderRec* rec);
    std::unique_ptr<btCollisionShape> MakeShape(ColliderRec* rec, const Vector3& lossyScale);
    void AddToWorld(Entry* e);
    void Insert(Entry* e);
    void InsertArrivals();
    void RemoveFromWorld(Entry* e);
    void UpdateAabb(Entry* e);
    BodyRec* OwnerOf(const Collider* c) const;
    void Deliver(Collider* self, const Ref<Collider>& other, int type, bool trigger, const Pair* pair, bool selfIsA);
    struct Event {
        int type;
        const Pair* pair;
    };
    std::vector<Event> events;
    std::vector<Ref<Component>> scratch;
    Collision scratchCollision;
};

}  // namespace jd::physics_detail
