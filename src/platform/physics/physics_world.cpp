#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <unordered_set>

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btPoolAllocator.h>

#include "platform/core/log.hpp"
#include "platform/physics/world_impl.hpp"

namespace jd {
namespace physics_detail {

namespace {


// Gives a pair the same key in either order: (7, 3) and (3, 7) both put 3 in the upper half and 7
// in the lower. PairTable uses key 0 for an empty slot, so a real pair must never produce it;
// AddCollider increments its counter before handing out a serial.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 WorldCenter(const Collider* c) {
    Transform* t = c->transform();
    return t->position() + t->rotation() * (c->center() * t->lossyScale());
}

}  // namespace

// ---- pair table ----

void PairTable::Clear(size_t expected) {
    // The size is a power of two, so that Slot can mask instead of divide, and at least twice the
    // expected count. For 20 pairs it goes 16, 32, 64 and stops, since 64 covers 40.
    size_t want = 16;
    while (want < expected * 2) want <<= 1;
    if (keys_.size() < want) {
        keys_.assign(want, 0);
        values_.assign(want, 0);
    } else if (count_ > 0) {
        // Only the keys are wiped. A value is read only where its key matches, so old values can't
        // be seen.
        std::fill(keys_.begin(), keys_.end(), 0);
    }
    mask_ = keys_.size() - 1;
    count_ = 0;
}

size_t PairTable::Slot(uint64_t key) const {
    // Both halves of the key must spread: many pairs share one collider.
    key ^= key >> 31;
    key *= 0x7fb5d329728ea185ull;
    key ^= key >> 27;
    key *= 0x81dadef4bc2dd44dull;
    key ^= key >> 33;
    return size_t(key) & mask_;
}

uint32_t PairTable::Find(uint64_t key) const {
    if (keys_.empty()) return kNone;
    size_t i = Slot(key);
    // Probing runs until it meets an empty slot. It ends because Insert leaves at least half the
    // slots free, and since single entries are never deleted, no gap can cut a chain short.
    while (keys_[i] != 0) {
        if (keys_[i] == key) return values_[i];
        i = (i + 1) & mask_;
    }
    return kNone;
}

void PairTable::Insert(uint64_t key, uint32_t index) {
    // Grows before the table is more than half full: 16 slots take 8 entries, and the ninth
    // doubles them to 32. The recursive calls below find enough room and don't grow again.
    if ((count_ + 1) * 2 > keys_.size()) {
        // Grow and re-insert what is there.
        std::vector<uint64_t> k = std::move(keys_);
        std::vector<uint32_t> v = std::move(values_);
        keys_.assign(std::max<size_t>(k.size() * 2, 16), 0);
        values_.assign(keys_.size(), 0);
        mask_ = keys_.size() - 1;
        count_ = 0;
        for (size_t i = 0; i < k.size(); ++i)
            if (k[i]) Insert(k[i], v[i]);
    }
    size_t i = Slot(key);
    while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & mask_;
    // Inserting a key that is already present replaces its index and leaves the count alone.
    if (keys_[i] == 0) ++count_;
    keys_[i] = key;
    values_[i] = index;
}

// ---- Bullet hooks: our pairing rules decide what Bullet looks at and what it resolves ----

class BroadphaseFilter : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(const WorldImpl& w) : w_(w) {}
    // Bullet caches the pair once this says yes, so only facts that last while both objects stay
    // in the world are tested here. Layers can change at any time; Dispatcher tests them on each
    // step instead.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Entry* a = WorldImpl::EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Entry* b = WorldImpl::EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // An object without an Entry isn't covered by our rules, so Bullet's own group and mask
        // test decides.
        if (!a || !b)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        return w_.Pairable(a, b);
    }

private:
    const WorldImpl& w_;
};

// The touching parts of a pair with a trigger side. A trigger only needs to know whether it overlaps,
// not Bullet's contact manifold (most of a step's narrow phase when bodies stream through triggers).
// Kept on the broadphase pair as Bullet keeps a manifold, so it lives and dies with the pair, and a pair
// at rest keeps its last answer.
class TriggerPair final : public btCollisionAlgorithm {
public:
    TriggerPair(btDispatcher* d, std::vector<TriggerPair*>& list, const btCollisionObject* o0,
                const btCollisionObject* o1, btScalar gap)
        : o0(o0), o1(o1), gap(gap), list_(list), slot_(list.size()) {
        m_dispatcher = d;
        list.push_back(this);
    }
    ~TriggerPair() override {
        if (slot_ + 1 != list_.size()) {
            list_[slot_] = list_.back();
            list_[slot_]->slot_ = slot_;
        }
        list_.pop_back();
    }
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                          btManifoldResult*) override {}
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

    void Test();

    const btCollisionObject* o0;
    const btCollisionObject* o1;
    btScalar gap;  // what Bullet would give the pair's manifold
    std::vector<std::pair<int, int>> touching;  // child indices, -1 where the shape is not a compound
    std::vector<std::pair<int, int>> was;       // the last test's, kept for its storage

private:
    std::vector<TriggerPair*>& list_;
    size_t slot_;
};

class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* c, const WorldImpl& w)
        : btCollisionDispatcher(c), w_(w),
          pooled_(sizeof(TriggerPair) <= size_t(c->getCollisionAlgorithmPool()->getElementSize())) {
        setNearCallback(Near);
    }
    bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
        const Entry* a = WorldImpl::EntryOf(o0);
        const Entry* b = WorldImpl::EntryOf(o1);
        if (!a || !b) return btCollisionDispatcher::needsCollision(o0, o1);
        // Both at rest: keep last step's contacts as they are.
        return (w_.Active(a) || w_.Active(b)) && w_.Allowed(a, b);
    }
    bool needsResponse(const btCollisionObject* o0, const btCollisionObject* o1) override {
        if (!btCollisionDispatcher::needsResponse(o0, o1)) return false;
        const Entry* a = WorldImpl::EntryOf(o0);
        const Entry* b = WorldImpl::EntryOf(o1);
        return !a || !b || w_.Allowed(a, b);
    }

    std::vector<TriggerPair*> triggerPairs;

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const Entry* e0 = WorldImpl::EntryOf(o0);
        const Entry* e1 = WorldImpl::EntryOf(o1);
        if (!e0 || !e1 || !(e0->trigger || e1->trigger)) {
            defaultNearCallback(pair, dispatcher, info);
            return;
        }
        // An entry is a trigger for its whole life, so this pair's algorithm is always ours.
        auto& self = static_cast<Dispatcher&>(dispatcher);
        if (!self.needsCollision(o0, o1)) return;
        if (!pair.m_algorithm) {
            // The manifold's gap, as btCollisionDispatcher::getNewManifold chooses it.
            btScalar gap = gContactBreakingThreshold;
            if (self.getDispatcherFlags() & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
                gap = std::min(o0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                               o1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
            // The pool frees what it did not hand out with btAlignedFree.
            void* mem = self.pooled_ ? self.allocateCollisionAlgorithm(int(sizeof(TriggerPair)))
                                     : btAlignedAlloc(sizeof(TriggerPair), 16);
            pair.m_algorithm = new (mem) TriggerPair(&self, self.triggerPairs, o0, o1, gap);
        }
        static_cast<TriggerPair*>(pair.m_algorithm)->Test();
    }

    const WorldImpl& w_;
    const bool pooled_;
};

// Bullet's own cache finds the pairs of a proxy that leaves by walking every pair it holds, twice per
// collider removed, so unloading a scene of thousands of colliders took quadratic time. This one keeps
// each entry's partners, and a collider that leaves visits only its own pairs. Should a pair ever join
// whose object is not one of ours, it falls back to Bullet's walk for good.
class PairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
        if (getNumOverlappingPairs() != before) {
            Entry* e0 = EntryOf(p0);
            Entry* e1 = EntryOf(p1);
            if (e0 && e1) {
                e0->partners.push_back(p1);
                e1->partners.push_back(p0);
            } else {
                untracked_ = true;
            }
        }
        return pair;
    }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher* d) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(p0, p1, d);
        if (getNumOverlappingPairs() != before) {
            Forget(EntryOf(p0), p1);
            Forget(EntryOf(p1), p0);
        }
        return info;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher* d) override {
        Entry* e = EntryOf(p);
        if (untracked_ || !e) {
            btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(p, d);
            return;
        }
        while (!e->partners.empty()) removeOverlappingPair(p, e->partners.back(), d);
    }
    void cleanProxyFromPairs(btBroadphaseProxy* p, btDispatcher* d) override {
        Entry* e = EntryOf(p);
        if (untracked_ || !e) {
            btHashedOverlappingPairCache::cleanProxyFromPairs(p, d);
            return;
        }
        for (btBroadphaseProxy* q : e->partners)
            if (btBroadphasePair* pair = findPair(p, q)) cleanOverlappingPair(*pair, d);
    }

private:
    static Entry* EntryOf(const btBroadphaseProxy* p) {
        return WorldImpl::EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    static void Forget(Entry* e, const btBroadphaseProxy* partner) {
        if (!e) return;
        auto& v = e->partners;
        // The newest pairs go last and tend to go first.
        for (size_t i = v.size(); i-- > 0;)
            if (v[i] == partner) {
                v[i] = v.back();
                v.pop_back();
                return;
            }
    }
    bool untracked_ = false;
};

// Every box in the broad phase is padded by the contact margin (`updateSingleAabb` does that on each
// move); a proxy born unpadded gets re-inserted and queried again by its first update.
class Broadphase : public btDbvtBroadphase {
public:
    using btDbvtBroadphase::btDbvtBroadphase;
    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType, void* user, int group,
                                   int mask, btDispatcher* dispatcher) override {
        const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        return btDbvtBroadphase::createProxy(lo - pad, hi + pad, shapeType, user, group, mask, dispatcher);
    }
    // A moving object's box in the tree is stretched ahead of it by where its body goes in the next few
    // steps (Bullet's velocity prediction, which stretches by a multiple of the box's half size, set per
    // call). Without it a body moving a few centimetres a step left its box in the tree nearly every step,
    // and each time it was taken out, put back and queried against both trees: with thousands of moving
    // bodies the largest cost of a step, growing faster than their number. Bodies at rest are not
    // stretched, so resting neighbours gain no pairs. Pairs may come a few steps early; contacts are the
    // narrow phase's and do not change.
    void setAabb(btBroadphaseProxy* p, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) override {
        m_prediction = 0;
        const Entry* e = WorldImpl::EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        if (e && e->body && e->body->body) {
            const btVector3 half = (hi - lo) * btScalar(0.5);
            const btScalar size = half[half.maxAxis()];
            const btScalar reach = e->body->body->getLinearVelocity().length() * Time::fixedDeltaTime * kLookahead;
            if (size > 0) m_prediction = std::min(reach / size, kMostStretch);
        }
        btDbvtBroadphase::setAabb(p, lo, hi, dispatcher);
    }

    // A batch is placed with no pairs looked for (in a scrambled order, for the tree's balance), then each
    // proxy looks for its pairs here in the order the batch came: the pair list, which every step walks,
    // then holds neighbours next to each other, as the content has them.
    void PlaceQuietly(bool on) { m_deferedcollide = on; }
    void FindPairs(btBroadphaseProxy* p) {
        struct Finder final : btDbvt::ICollide {
            btDbvtBroadphase* tree = nullptr;
            btDbvtProxy* self = nullptr;
            void Process(const btDbvtNode* n) override {
                auto* other = static_cast<btDbvtProxy*>(n->data);
                if (other == self) return;
                tree->m_paircache->addOverlappingPair(self, other);
                ++tree->m_newpairs;
            }
        } finder;
        finder.tree = this;
        finder.self = static_cast<btDbvtProxy*>(p);
        const btDbvtVolume box = finder.self->leaf->volume;
        m_sets[0].collideTV(m_sets[0].m_root, box, finder);
        m_sets[1].collideTV(m_sets[1].m_root, box, finder);
    }

private:
    static constexpr btScalar kLookahead = 4;  // steps
    static constexpr btScalar kMostStretch = 2;  // half sizes: a fast thin body is not stretched across a level
};

// ---- trigger overlap: exact and cheap, no contact points ----

namespace {

// Separation of two boxes along their 15 axes: the largest is a lower bound of their distance, and
// <= 0 means they overlap. Stops as soon as one exceeds `enough`.
btScalar BoxBoxSeparation(const btBoxShape* A, const btTransform& xa, const btBoxShape* B, const btTransform& xb,
                          btScalar enough) {
    const btVector3 a = A->getHalfExtentsWithMargin(), b = B->getHalfExtentsWithMargin();
    const btMatrix3x3& ra = xa.getBasis();
    const btMatrix3x3 R = ra.transposeTimes(xb.getBasis());  // R[i][j] = Ai . Bj
    const btVector3 t = ra.transpose() * (xb.getOrigin() - xa.getOrigin());
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[i][j] = std::fabs(R[i][j]) + btScalar(1e-6);
    btScalar sep = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        sep = std::max(sep, std::fabs(t[i]) - (a[i] + b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2]));
        if (sep > enough) return sep;
    }
    for (int j = 0; j < 3; ++j) {
        btScalar d = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        sep = std::max(sep, std::fabs(d) - (a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j] + b[j]));
        if (sep > enough) return sep;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const btScalar len2 = 1 - R[i][j] * R[i][j];  // |Ai x Bj|^2
            if (len2 < btScalar(1e-6)) continue;       // parallel: the face axes cover it
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            btScalar r = a[i1] * absR[i2][j] + a[i2] * absR[i1][j] + b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            btScalar d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            sep = std::max(sep, (std::fabs(d) - r) / std::sqrt(len2));
            if (sep > enough) return sep;
        }
    }
    return sep;
}

// Distance between two convex shapes (negative or zero when they overlap), through GJK on their cores:
// a sphere's centre, a capsule's segment, a box's sharp corners; their radii are added back after.
btScalar ConvexDistance(const btConvexShape* a, const btTransform& xa, const btConvexShape* b, const btTransform& xb) {
    btVector3 corners[2][8];
    btConvexPointCloudShape boxes[2];
    const btConvexShape* shapes[2] = {a, b};
    btScalar radius[2];
    for (int k = 0; k < 2; ++k) {
        if (shapes[k]->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btVector3 h = static_cast<const btBoxShape*>(shapes[k])->getHalfExtentsWithMargin();
            for (int c = 0; c < 8; ++c)
                corners[k][c] = btVector3(c & 1 ? h.x() : -h.x(), c & 2 ? h.y() : -h.y(), c & 4 ? h.z() : -h.z());
            boxes[k].setPoints(corners[k], 8, false);
            shapes[k] = &boxes[k];
            radius[k] = 0;
        } else {
            radius[k] = shapes[k]->getMarginNonVirtual();  // all of a sphere's or capsule's radius
        }
    }
    btGjkEpaSolver2::sResults r;
    // Not separated: the cores overlap (or GJK gave up with them in contact).
    if (!btGjkEpaSolver2::Distance(shapes[0], xa, shapes[1], xb, xb.getOrigin() - xa.getOrigin(), r)) return 0;
    return r.distance - radius[0] - radius[1];
}

// Whether two shapes touch, as Bullet's own narrow phase would have it: within the manifold's gap, but
// two boxes or two spheres only start touching once they overlap (Bullet makes their points only then and
// keeps them while they stay within the gap).
bool Touching(const btCollisionShape* a, const btTransform& xa, const btCollisionShape* b, const btTransform& xb,
              btScalar gap, bool wasTouching) {
    const btTransform* pa = &xa;
    const btTransform* pb = &xb;
    if (a->getShapeType() > b->getShapeType()) {
        std::swap(a, b);
        std::swap(pa, pb);
    }
    const int ta = a->getShapeType(), tb = b->getShapeType();
    if (ta == tb && (ta == SPHERE_SHAPE_PROXYTYPE || ta == BOX_SHAPE_PROXYTYPE) && !wasTouching) gap = 0;
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
        btScalar r = static_cast<const btSphereShape*>(a)->getRadius() + static_cast<const btSphereShape*>(b)->getRadius();
        return (pb->getOrigin() - pa->getOrigin()).length() - r <= gap;
    }
    if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
        btVector3 h = static_cast<const btBoxShape*>(a)->getHalfExtentsWithMargin();
        btVector3 p = pa->invXform(pb->getOrigin());
        btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
        return (p - q).length() - static_cast<const btSphereShape*>(b)->getRadius() <= gap;
    }
    if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) {
        btScalar sep = BoxBoxSeparation(static_cast<const btBoxShape*>(a), *pa, static_cast<const btBoxShape*>(b), *pb, gap);
        if (sep > gap) return false;
        if (sep <= 0) return true;
        // Within the gap along some axis: near an edge the true distance can be larger.
    }
    if (!a->isConvex() || !b->isConvex()) return false;
    return ConvexDistance(static_cast<const btConvexShape*>(a), *pa, static_cast<const btConvexShape*>(b), *pb) <= gap;
}

// Calls f(shape, world transform, child index) for the object's shape, or for each compound child
// whose box reaches [lo, hi].
template <class F>
void ForEachPart(const btCollisionObject* o, const btVector3& lo, const btVector3& hi, F&& f) {
    const btCollisionShape* s = o->getCollisionShape();
    const btTransform& xf = o->getWorldTransform();
    if (!s->isCompound()) {
        f(s, xf, -1);
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btTransform cx = xf * compound->getChildTransform(i);
        btVector3 cl, ch;
        compound->getChildShape(i)->getAabb(cx, cl, ch);
        if (TestAabbAgainstAabb2(cl, ch, lo, hi)) f(compound->getChildShape(i), cx, i);
    }
}

}  // namespace

void TriggerPair::Test() {
    was.swap(touching);
    touching.clear();
    const btVector3 pad(gap, gap, gap);
    const btBroadphaseProxy* p0 = o0->getBroadphaseHandle();
    const btBroadphaseProxy* p1 = o1->getBroadphaseHandle();
    ForEachPart(o0, p1->m_aabbMin - pad, p1->m_aabbMax + pad,
                [&](const btCollisionShape* s0, const btTransform& x0, int i0) {
                    ForEachPart(o1, p0->m_aabbMin - pad, p0->m_aabbMax + pad,
                                [&](const btCollisionShape* s1, const btTransform& x1, int i1) {
                                    const bool before = std::find(was.begin(), was.end(), std::pair(i0, i1)) != was.end();
                                    if (Touching(s0, x0, s1, x1, gap, before)) touching.emplace_back(i0, i1);
                                });
                });
}

// ---- swept bodies ----

namespace {
// The first surface a sweep moves into: solid, static or kinematic, not the body itself, a pair the world
// lets touch, and met head on (sliding along the ground or moving away does not count).
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(btRigidBody* me, const btVector3& from, const btVector3& to, btOverlappingPairCache* pairs,
                  btDispatcher* dispatcher)
        : ClosestConvexResultCallback(from, to), me_(me), move_(to - from), pairs_(pairs), dispatcher_(dispatcher) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // What a push would move out of the way is left to the contacts.
        if (other == me_ || !other->isStaticOrKinematicObject() || !ClosestConvexResultCallback::needsCollision(proxy))
            return false;
        if (btOverlapFilterCallback* f = pairs_->getOverlapFilterCallback())
            if (!f->needBroadphaseCollision(me_->getBroadphaseHandle(), proxy)) return false;
        return dispatcher_->needsCollision(me_, other) && dispatcher_->needsResponse(me_, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (!r.m_hitCollisionObject->hasContactResponse()) return 1.f;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(move_) >= 0.f) return 1.f;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    btRigidBody* me_;
    btVector3 move_;
    btOverlappingPairCache* pairs_;
    btDispatcher* dispatcher_;
};
}  // namespace

void SweptWorld::Reorder(const std::vector<btCollisionObject*>& objects) {
    // The slots these objects hold, in the list's order, get them in the given order.
    std::vector<int> slots;
    slots.reserve(objects.size());
    for (btCollisionObject* o : objects) slots.push_back(o->getWorldArrayIndex());
    std::sort(slots.begin(), slots.end());
    for (size_t i = 0; i < objects.size(); ++i) {
        m_collisionObjects[slots[i]] = objects[i];
        objects[i]->setWorldArrayIndex(slots[i]);
    }
    // The same for the moving bodies' own list (removal finds them by search, not by slot).
    std::vector<btRigidBody*> bodies;
    for (btCollisionObject* o : objects)
        if (btRigidBody* b = btRigidBody::upcast(o); b && !b->isStaticObject()) bodies.push_back(b);
    if (bodies.empty()) return;
    const std::unordered_set<btRigidBody*> moved(bodies.begin(), bodies.end());
    std::vector<int> at;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (moved.count(m_nonStaticRigidBodies[i])) at.push_back(i);
    for (size_t i = 0; i < at.size() && i < bodies.size(); ++i) m_nonStaticRigidBodies[at[i]] = bodies[i];
}

void SweptWorld::integrateTransforms(btScalar timeStep) {
    starts_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (b->getCcdMotionThreshold() > 0.f && b->isActive() && !b->isStaticOrKinematicObject())
            starts_.push_back({b, b->getWorldTransform()});
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (const Start& s : starts_) {
        btRigidBody* b = s.body;
        btTransform to = b->getWorldTransform();
        btVector3 lo, hi;
        b->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 mid = (lo + hi) * 0.5f;
        const btTransform a(s.from.getBasis(), s.from(mid)), z(to.getBasis(), to(mid));
        if ((z.getOrigin() - a.getOrigin()).length2() <= b->getCcdSquareMotionThreshold()) continue;
        SweepCallback hit(b, a.getOrigin(), z.getOrigin(), getBroadphase()->getOverlappingPairCache(), getDispatcher());
        hit.m_collisionFilterGroup = b->getBroadphaseHandle()->m_collisionFilterGroup;
        hit.m_collisionFilterMask = b->getBroadphaseHandle()->m_collisionFilterMask;
        btSphereShape sphere(b->getCcdSweptSphereRadius());
        convexSweepTest(&sphere, a, z, hit, getDispatchInfo().m_allowedCcdPenetration);
        if (!hit.hasHit() || !(hit.m_closestHitFraction < 1.f)) continue;
        b->setHitFraction(hit.m_closestHitFraction);
        to.setOrigin(s.from.getOrigin().lerp(to.getOrigin(), hit.m_closestHitFraction));
        b->setWorldTransform(to);
        b->setInterpolationWorldTransform(to);
        if (b->getMotionState()) b->getMotionState()->setWorldTransform(to);
    }
}

// ---- world ----

WorldImpl::WorldImpl(Engine& e) : engine(e) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
    pairCache = std::make_unique<PairCache>();
    broadphase = std::make_unique<Broadphase>(pairCache.get());
    filter = std::make_unique<BroadphaseFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<SweptWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(Bt(gravity));
    // Static objects keep their boxes until we move them; only moving bodies are refreshed each step.
    world->setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
    // The engine destroys its objects before its systems (which own us), so normally nothing is left.
    // Whatever is left forgets this world rather than pointing into it.
    for (const auto& w : watches)
        if (Transform* t = w->transform.get(); t && t->watcher() == w.get()) t->SetWatcher(nullptr);
    for (auto& b : bodies) {
        RemoveFromWorld(b->entry.get());
        b->rb->world_ = nullptr;
        b->rb->rec_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->entry && c->entry->kind != EntryKind::Body) RemoveFromWorld(c->entry);
        c->collider->world_ = nullptr;
        c->collider->rec_ = nullptr;
    }
    for (auto& c : colliders)
        if (c->entry && c->entry->kind != EntryKind::Body) delete c->entry;
    colliders.clear();
    bodies.clear();
    world.reset();
}

void WorldImpl::AddToWorld(Entry* e) {
    if (e->inWorld || e->arriving) return;
    if (!syncingNow) {
        Insert(e);
        return;
    }
    e->arriving = true;
    arrivals.push_back(e);
}

void WorldImpl::Insert(Entry* e) {
    const int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
    if (e->kind == EntryKind::Body) {
        auto* body = static_cast<btRigidBody*>(e->object.get());
        world->addRigidBody(body, group, mask);
        if (e->body->kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
        e->inWorld = true;
        world->updateSingleAabb(body);  // a moving body's box also covers where it is heading
    } else {
        world->addCollisionObject(e->object.get(), group, mask);
        e->inWorld = true;
    }
}

void WorldImpl::InsertArrivals() {
    // A handful arrive in their own order and look for their pairs as they come. A batch goes into the
    // tree in a fixed scrambled order (so runs stay repeatable) without looking; then each looks for its
    // pairs and takes its place in the world's list in the order the batch came. Only the tree needs the
    // scramble: every step walks the list and the pairs in their order, and neighbours in the content
    // (which comes in the order it is laid out) then reach the same parts of the tree and of memory.
    constexpr size_t kScrambleFrom = 64;
    if (arrivals.size() < kScrambleFrom) {
        for (Entry* e : arrivals) {
            e->arriving = false;
            Insert(e);
        }
        arrivals.clear();
        return;
    }
    inOrder.assign(arrivals.begin(), arrivals.end());
    uint64_t state = 0x9e3779b97f4a7c15ull;
    for (size_t i = arrivals.size() - 1; i > 0; --i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(arrivals[i], arrivals[size_t(state >> 33) % (i + 1)]);
    }
    auto* tree = static_cast<Broadphase*>(broadphase.get());
    tree->PlaceQuietly(true);
    for (Entry* e : arrivals) {
        e->arriving = false;
        Insert(e);
    }
    arrivals.clear();
    tree->PlaceQuietly(false);
    std::vector<btCollisionObject*> objects;
    objects.reserve(inOrder.size());
    for (Entry* e : inOrder) {
        tree->FindPairs(e->object->getBroadphaseHandle());
        objects.push_back(e->object.get());
    }
    world->Reorder(objects);
    inOrder.clear();
}

void WorldImpl::RemoveFromWorld(Entry* e) {
    if (!e) return;
    if (e->arriving) {
        std::erase(arrivals, e);
        e->arriving = false;
    }
    if (!e->inWorld) return;
    world->removeCollisionObject(e->object.get());
    e->inWorld = false;
}

void WorldImpl::UpdateAabb(Entry* e) {
    if (e->inWorld) world->updateSingleAabb(e->object.get());
}

// ---- rules ----

bool WorldImpl::Pairable(const Entry* a, const Entry* b) const {
    if (a->shapeless || b->shapeless) return false;
    if (!a->body && !b->body) return false;  // static against static never touch
    return a->body != b->body;                // nor does a body with its own riders
}

int WorldImpl::LayerOf(const Entry* e) const {
    return e->layerObject->layer;
}

bool WorldImpl::LayersIgnored(int a, int b) const {
    // A layer outside 0..31 counts as not ignored, and returning here also keeps the index and the
    // shift below in range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignoreMatrix[a] >> b) & 1u;
}

// Asked for every pair in every step: it reads the entries and what Bullet already has at hand, not the
// objects and body records behind them, which a large scene no longer keeps in the caches.
bool WorldImpl::Allowed(const Entry* a, const Entry* b) const {
    if (!Pairable(a, b)) return false;
    if (anyLayerIgnored && LayersIgnored(LayerOf(a), LayerOf(b))) return false;
    if (a->trigger || b->trigger) return true;
    // Solid contacts need something that the solver moves (a solid entry with a body is that body's own).
    return (a->body && !a->kinematic) || (b->body && !b->kinematic);
}

bool WorldImpl::Active(const Entry* e) const {
    if (e->kind == EntryKind::Body) return e->object->isActive();
    if (e->body) return e->body->body->isActive();
    return e->movedStep == stepIndex;
}

ColliderRec* WorldImpl::ColliderAt(const Entry* e, int childIndex) const {
    if (e->kind != EntryKind::Body) return e->collider;
    if (e->shapeRecs.empty()) return nullptr;
    // Child indices follow the order in which RebuildBody filled shapeRecs. A body with one
    // centred shape has no compound, and Bullet may then report -1; record 0 is the right one
    // there.
    size_t i = (childIndex >= 0 && size_t(childIndex) < e->shapeRecs.size()) ? size_t(childIndex) : 0;
    return e->shapeRecs[i];  // null once it left the body, until the next rebuild
}

BodyRec* WorldImpl::OwnerOf(const Collider* c) const {
    // The nearest Rigidbody settles the matter. If it isn't registered with this world the
    // collider becomes static; a body further up doesn't take it over.
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>())
            return (rb->world_ == this) ? rb->rec_ : nullptr;
    }
    return nullptr;
}

// ---- what changed since the last sync ----

void WorldImpl::QueueCollider(ColliderRec* rec) {
    // `queued` holds the record's position in dirtyColliders. That makes a second request free of
    // charge and lets Unqueue remove the record without a search.
    if (rec->queued != ColliderRec::kNotQueued) return;
    rec->queued = dirtyColliders.size();
    dirtyColliders.push_back(rec);
}

void WorldImpl::Unqueue(ColliderRec* rec) {
    size_t i = rec->queued;
    if (i == ColliderRec::kNotQueued) return;
    // The last record fills the gap and learns its new position: taking A out of [A, B, C] leaves
    // [C, B] with C at 0.
    if (i + 1 != dirtyColliders.size()) {
        dirtyColliders[i] = dirtyColliders.back();
        dirtyColliders[i]->queued = i;
    }
    dirtyColliders.pop_back();
    rec->queued = ColliderRec::kNotQueued;
}

void WorldImpl::Watch(ColliderRec* rec, Transform* t) {
    // Only when a collider registers, never per move.
    auto* w = dynamic_cast<TransformWatch*>(t->watcher());
    if (!w || w->world != this) {
        // Forget the watches of transforms that are gone once they outnumber the live colliders.
        if (watches.size() > 2 * colliders.size() + 64)
            std::erase_if(watches, [](const auto& x) { return !x->transform && x->colliders.empty(); });
        auto own = std::make_unique<TransformWatch>();
        own->world = this;
        own->transform = Ref<Transform>(t);
        w = own.get();
        watches.push_back(std::move(own));
        t->SetWatcher(w);
    }
    w->colliders.push_back(rec);
    rec->watch = w;
}

void WorldImpl::Unwatch(ColliderRec* rec) {
    if (!rec->watch) return;
    std::erase(rec->watch->colliders, rec);
    rec->watch = nullptr;
}

void TransformWatch::TransformChanged(Transform&) {
    // Moved, re-parented or scaled (itself or an ancestor): its colliders sync at the next step.
    for (ColliderRec* rec : colliders) world->QueueCollider(rec);
}

// ---- registration ----

void WorldImpl::AddCollider(Collider* c) {
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = c;
    rec->serial = ++nextSerial;
    rec->index = colliders.size();
    c->world_ = this;
    c->rec_ = rec.get();
    Watch(rec.get(), c->transform());
    QueueCollider(rec.get());
    colliders.push_back(std::move(rec));
}

void WorldImpl::RemoveCollider(Collider* c) {
    ColliderRec* rec = c->rec_;
    if (!rec) return;
    Unqueue(rec);
    Unwatch(rec);
    Detach(rec);
    size_t i = rec->index;
    if (i + 1 != colliders.size()) {
        std::swap(colliders[i], colliders.back());
        colliders[i]->index = i;
    }
    colliders.pop_back();
    c->world_ = nullptr;
    c->rec_ = nullptr;
}

void WorldImpl::AddBody(Rigidbody* rb) {
    auto b = std::make_unique<BodyRec>();
    b->rb = rb;
    b->index = bodies.size();
    b->entry = std::make_unique<Entry>();
    b->entry->kind = EntryKind::Body;
    b->entry->body = b.get();
    b->entry->layerObject = rb->gameObject();
    b->entry->shapeless = true;
    // Bullet needs some shape from the start, so a tiny sphere stands in. With `shapeless` set,
    // Pairable keeps it from touching anything; RebuildBody supplies the real shape and adds the
    // body to the world.
    b->entry->shape = std::make_unique<btSphereShape>(0.01f);
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b->entry->shape.get(), btVector3(1, 1, 1));
    auto* body = new btRigidBody(info);
    b->entry->object.reset(body);
    body->setUserPointer(b->entry.get());
    // Without this flag Bullet would overwrite the gravity of a body with the world's when it is
    // added or when world gravity is set. ApplyGravity sets it per body, so that useGravity works.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Transform* t = rb->transform();
    btTransform xf(Bt(t->rotation()), Bt(t->position()));
    body->setWorldTransform(xf);
    body->setInterpolationWorldTransform(xf);
    body->setLinearVelocity(Bt(rb->velocity_));
    body->setAngularVelocity(Bt(rb->angularVelocity_));
    b->body = body;
    rb->world_ = this;
    rb->rec_ = b.get();
    // Colliders below now belong to this body (unless a nearer one claims them).
    std::vector<Collider*> below;
    rb->gameObject()->GetComponentsInChildren<Collider>(below, true);
    for (Collider* c : below)
        if (c->rec_ && c->world_ == this) {
            // The forced flag is needed because gaining a body changes neither the collider's
            // values nor its transform version, and SyncCollider would return early.
            c->rec_->dirty = true;
            QueueCollider(c->rec_);
        }
    bodies.push_back(std::move(b));
}

void WorldImpl::RemoveBody(Rigidbody* rb) {
    BodyRec* b = rb->rec_;
    if (!b) return;
    // Velocities go back into the component, where AddBody picks them up if the body is enabled
    // again.
    rb->velocity_ = Jd(b->body->getLinearVelocity());
    rb->angularVelocity_ = Jd(b->body->getAngularVelocity());
    // A copy, because Detach erases from these very lists. The riders are then queued as dirty, so
    // that the next sync places them as static or under another body.
    auto riders = b->solids;
    riders.insert(riders.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderRec* c : riders) {
        Detach(c);
        c->dirty = true;
        QueueCollider(c);
    }
    RemoveFromWorld(b->entry.get());
    size_t i = b->index;
    if (i + 1 != bodies.size()) {
        std::swap(bodies[i], bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();  // frees b
    rb->world_ = nullptr;
    rb->rec_ = nullptr;
}

// ---- placement of colliders ----

void WorldImpl::Detach(ColliderRec* rec) {
    Entry* e = rec->entry;
    if (!e) return;
    if (e->kind == EntryKind::Body) {
        auto& s = e->body->solids;
        s.erase(std::remove(s.begin(), s.end(), rec), s.end());
        // The slot is nulled rather than erased, so Bullet's child indices still match until the
        // rebuild: dropping B from [A, B, C] gives [A, null, C], and child 2 is still C.
        std::replace(e->shapeRecs.begin(), e->shapeRecs.end(), rec, static_cast<ColliderRec*>(nullptr));
        e->body->shapeDirty = true;
    } else {
        if (e->kind == EntryKind::AttachedTrigger) {
            auto& t = e->body->triggers;
            t.erase(std::remove(t.begin(), t.end(), rec), t.end());
        }
        // The entry owns both the Bullet object and its shape, so it must leave the world before
        // it is deleted.
        RemoveFromWorld(e);
        delete e;
    }
    rec->entry = nullptr;
    rec->owner = nullptr;
}

void WorldImpl::Place(ColliderRec* rec, BodyRec* owner, bool trigger) {
    rec->owner = owner;
    rec->placedTrigger = trigger;
    if (owner && !trigger) {
        owner->solids.push_back(rec);
        rec->entry = owner->entry.get();
        owner->shapeDirty = true;
        return;
    }
    auto* e = new Entry();
    e->kind = owner ? EntryKind::AttachedTrigger : EntryKind::Static;
    e->body = owner;
    e->collider = rec;
    e->layerObject = rec->collider->gameObject();
    e->trigger = trigger;
    rec->entry = e;
    if (owner) owner->triggers.push_back(rec);
    Transform* t = rec->collider->transform();
    rec->scale = t->lossyScale();
    e->shape = MakeShape(rec, rec->scale);
    e->object = std::make_unique<btCollisionObject>();
    e->object->setCollisionShape(e->shape.get());
    e->object->setUserPointer(e);
    int flags = e->object->getCollisionFlags();
    flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e->object->setCollisionFlags(flags);
    // Not simulated: we refresh its box ourselves when it moves.
    e->object->forceActivationState(ISLAND_SLEEPING);
    SetEntryPose(e, rec);
    AddToWorld(e);
}

void WorldImpl::SetEntryPose(Entry* e, const ColliderRec* rec) {
    Transform* t = rec->collider->transform();
    btTransform xf(Bt(t->rotation()), Bt(WorldCenter(rec->collider)));
    e->object->setWorldTransform(xf);
    e->object->setInterpolationWorldTransform(xf);
    e->movedStep = inStep ? stepIndex : stepIndex + 1;  // a query between steps syncs for the next one
    UpdateAabb(e);
}

std::unique_ptr<btCollisionShape> WorldImpl::MakeShape(ColliderRec* rec, const Vector3& lossyScale) {
    ColliderShape s = rec->shape;
    Vector3 sc = glm::abs(lossyScale);
    // Only non-finite numbers and an unknown axis are rejected. Negative sizes are made positive
    // and zero sizes are raised to kMin further down.
    bool bad = !Finite(sc) || !Finite(s.size) || !std::isfinite(s.radius) || !std::isfinite(s.height) ||
               s.direction < 0 || s.direction > 2;
    if (bad) {
        if (!rec->reportedBadShape)
            Log::Error(Str("physics: ", rec->collider->TypeName(), " on '", rec->collider->gameObject()->path(),
                           "' has an invalid size, radius, height, direction or scale; using a unit shape"));
        // Kept on the record, so a bad collider is logged once per registration instead of at each
        // rebuild. The fallback keeps the kind but takes ColliderShape's default dimensions.
        rec->reportedBadShape = true;
        s = ColliderShape{s.kind};
        if (!Finite(sc)) sc = Vector3(1.f);
    }
    constexpr float kMin = 1e-4f;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vector3 he = glm::max(glm::abs(s.size) * 0.5f * sc, Vector3(kMin));
            auto box = std::make_unique<btBoxShape>(Bt(he));
            // Bullet's rounded margin lies inside the box; keep it small for small boxes.
            box->setMargin(std::min(0.04f, 0.25f * std::min({he.x, he.y, he.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(std::fabs(s.radius) * std::max({sc.x, sc.y, sc.z}), kMin));
        case ColliderShape::Kind::Capsule: {
            int a = s.direction;
            // The radius follows the larger scale of the two axes across the capsule: for axis 1
            // the indices are 2 and 0, that is z and x.
            float across = std::max(sc[(a + 1) % 3], sc[(a + 2) % 3]);
            float r = std::max(std::fabs(s.radius) * across, kMin);
            // Bullet wants the length between the cap centres, while `height` runs end to end:
            // height 2 with radius 0.5 gives 1. When the caps use up the whole height this is 0
            // and the capsule becomes a sphere.
            float cyl = std::max(std::fabs(s.height) * sc[a] - 2.f * r, 0.f);
            if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

void WorldImpl::SyncCollider(ColliderRec* rec) {
    Collider* c = rec->collider;
    Transform* t = c->transform();
    ColliderShape s = c->shape();
    bool paramsChanged = !(s == rec->shape) || c->isTrigger() != rec->trigger || c->center() != rec->center;
    uint64_t v = t->version();
    if (!rec->dirty && !paramsChanged && v == rec->version) return;
    rec->shape = s;
    rec->trigger = c->isTrigger();
    rec->center = c->center();
    rec->version = v;
    BodyRec* owner = OwnerOf(c);
    if (rec->dirty || !rec->entry || owner != rec->owner || c->isTrigger() != rec->placedTrigger) {
        rec->dirty = false;
        Detach(rec);
        Place(rec, owner, c->isTrigger());
        return;
    }
    Entry* e = rec->entry;
    if (e->kind == EntryKind::Body) {
        // Moved, scaled or reshaped inside its body: rebuild the body's shape if anything differs.
        Transform* bt = e->body->rb->transform();
        Quaternion inv = glm::inverse(bt->rotation());
        Vector3 relPos = inv * (WorldCenter(c) - bt->position());
        Quaternion relRot = inv * t->rotation();
        Vector3 scale = t->lossyScale();
        if (paramsChanged || glm::distance(relPos, rec->relPos) > 1e-5f || math::Angle(relRot, rec->relRot) > 1e-3f ||
            glm::distance(scale, rec->scale) > 1e-6f)
            e->body->shapeDirty = true;
        return;
    }
    if (e->kind == EntryKind::Static && !e->trigger) WakeBodiesOn(e);
    Vector3 scale = t->lossyScale();
    if (paramsChanged || scale != rec->scale) {
        rec->scale = scale;
        RemoveFromWorld(e);
        e->shape = MakeShape(rec, scale);
        e->object->setCollisionShape(e->shape.get());
        SetEntryPose(e, rec);
        AddToWorld(e);
        return;
    }
    SetEntryPose(e, rec);
}

void WorldImpl::WakeBodiesOn(Entry* e) {
    // Bodies asleep on a static collider that game code moves must notice it has gone.
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Sleeping dynamic bodies only; static and kinematic objects have no sleep to be woken
            // from here.
            if (o->getActivationState() == ISLAND_SLEEPING && !o->isStaticOrKinematicObject()) o->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    e->object->getCollisionShape()->getAabb(e->object->getWorldTransform(), lo, hi);
    // The margin catches bodies that rest a little above the surface, whose boxes may not quite
    // reach the collider's.
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase->aabbTest(lo - pad, hi + pad, waker);
}

void WorldImpl::ApplyGravity(BodyRec* b) {
    // Kinematic bodies and those with useGravity off get zero. Setting it body by body is
    // necessary because AddBody turned Bullet's world gravity off for them.
    b->body->setGravity(b->useGravity && !b->kinematic ? Bt(gravity) : btVector3(0, 0, 0));
}

void WorldImpl::ApplySettings(BodyRec* b) {
    Rigidbody* rb = b->rb;
    float mass = rb->mass;
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        bool same = b->massReported && (b->reportedMass == mass || (std::isnan(mass) && std::isnan(b->reportedMass)));
        if (!same)
            Log::Error(Str("physics: Rigidbody on '", rb->gameObject()->path(), "' has mass ", mass,
                           "; a mass must be positive, using 1"));
        b->massReported = true;
        b->reportedMass = mass;
        mass = 1.f;
    } else {
        b->massReported = false;
    }
    if (mass != b->mass || rb->isKinematic != b->kinematic) {
        b->mass = mass;
        b->kinematic = b->entry->kinematic = rb->isKinematic;
        b->shapeDirty = true;  // mass properties and the body kind are set while rebuilding
    }
    float dt = Time::fixedDeltaTime;
    if (rb->drag != b->drag || rb->angularDrag != b->angularDrag || dt != b->dampingDt) {
        b->drag = rb->drag;
        b->angularDrag = rb->angularDrag;
        b->dampingDt = dt;
        // Bullet damps by (1 - d)^dt; choose d so that a step scales velocity by 1 / (1 + drag * dt).
        auto convert = [dt](float drag) {
            if (!(drag > 0.f) || !(dt > 0.f)) return 0.f;
            return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
        };
        b->body->setDamping(convert(rb->drag), convert(rb->angularDrag));
    }
    if (rb->useGravity != b->useGravity) {
        b->useGravity = rb->useGravity;
        ApplyGravity(b);
    }
    if (rb->friction != b->friction) {
        b->friction = rb->friction;
        b->body->setFriction(std::max(rb->friction, 0.f));
    }
    if (rb->constraints != b->constraints) {
        b->constraints = rb->constraints;
        uint32_t k = rb->constraints;
        b->linearFactor = btVector3(k & RigidbodyConstraints::FreezePositionX ? 0.f : 1.f,
                                    k & RigidbodyConstraints::FreezePositionY ? 0.f : 1.f,
                                    k & RigidbodyConstraints::FreezePositionZ ? 0.f : 1.f);
        b->angularFactor = btVector3(k & RigidbodyConstraints::FreezeRotationX ? 0.f : 1.f,
                                     k & RigidbodyConstraints::FreezeRotationY ? 0.f : 1.f,
                                     k & RigidbodyConstraints::FreezeRotationZ ? 0.f : 1.f);
        b->body->setLinearFactor(b->linearFactor);
        b->body->setAngularFactor(b->angularFactor);
        b->body->setLinearVelocity(b->body->getLinearVelocity() * b->linearFactor);
        b->body->setAngularVelocity(b->body->getAngularVelocity() * b->angularFactor);
    }
    if (int(rb->continuous) != b->continuous) {
        b->continuous = rb->continuous;
        ApplySweep(b);
    }
    if (rb->sleepThreshold != b->sleepThreshold) {
        b->sleepThreshold = rb->sleepThreshold;
        float v = rb->sleepThreshold > 0.f ? std::sqrt(2.f * rb->sleepThreshold) : 0.f;
        b->body->setSleepingThresholds(v, v);
        if (v == 0.f && !b->kinematic) b->body->activate(true);
    }
}

// Bullet sweeps a sphere through each step that moves the body further than the threshold and stops it
// at the first solid surface it meets; the sphere is a little smaller than the body's thinnest half, so
// the ground it slides on is never in its way.
void WorldImpl::ApplySweep(BodyRec* b) {
    const Entry* e = b->entry.get();
    if (b->continuous != 1 || !e || !e->shape || e->shapeless) {
        b->body->setCcdMotionThreshold(0.f);
        return;
    }
    btVector3 lo, hi;
    e->shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float thinnest = std::min({half.x(), half.y(), half.z()});
    b->body->setCcdSweptSphereRadius(0.9f * thinnest);
    b->body->setCcdMotionThreshold(0.5f * thinnest);
}

void WorldImpl::RebuildBody(BodyRec* b) {
    Entry* e = b->entry.get();
    RemoveFromWorld(e);
    Transform* bt = b->rb->transform();
    Quaternion inv = glm::inverse(bt->rotation());
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::vector<btTransform> locals;
    e->shapeRecs.clear();
    for (ColliderRec* rec : b->solids) {
        Transform* t = rec->collider->transform();
        rec->relPos = inv * (WorldCenter(rec->collider) - bt->position());
        rec->relRot = inv * t->rotation();
        rec->scale = t->lossyScale();
        rec->version = t->version();
        children.push_back(MakeShape(rec, rec->scale));
        locals.emplace_back(Bt(rec->relRot), Bt(rec->relPos));
        e->shapeRecs.push_back(rec);
    }
    std::unique_ptr<btCollisionShape> top;
    e->children.clear();
    e->shapeless = children.empty();
    if (children.empty()) {
        top = std::make_unique<btSphereShape>(0.01f);
    } else if (children.size() == 1 && glm::length(b->solids[0]->relPos) < 1e-6f &&
               math::Angle(b->solids[0]->relRot, math::Identity()) < 1e-3f) {
        top = std::move(children[0]);  // one centred shape needs no compound
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, int(children.size()));
        for (size_t i = 0; i < children.size(); ++i) compound->addChildShape(locals[i], children[i].get());
        top = std::move(compound);
        e->children = std::move(children);
    }
    btRigidBody* body = b->body;
    body->setCollisionShape(top.get());
    e->shape = std::move(top);  // the old shape goes only now that Bullet no longer points at it

    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b->kinematic) {
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0.f, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (!e->shapeless) e->shape->calculateLocalInertia(b->mass, inertia);
        body->setMassProps(b->mass, inertia);
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0.f);
    }
    body->updateInertiaTensor();
    ApplyGravity(b);
    ApplySweep(b);
    btTransform xf(Bt(bt->rotation()), Bt(bt->position()));
    body->setWorldTransform(xf);
    body->setInterpolationWorldTransform(xf);
    b->version = bt->version();
    b->shapeDirty = false;
    AddToWorld(e);
}

void WorldImpl::SyncBody(BodyRec* b) {
    ApplySettings(b);
    Rigidbody* rb = b->rb;
    Transform* t = rb->transform();
    btRigidBody* body = b->body;
    if (b->shapeDirty) {
        RebuildBody(b);
    } else if (t->version() != b->version) {
        // Game code moved it: teleport (a kinematic body gets the velocity of that move from Bullet).
        btTransform xf(Bt(t->rotation()), Bt(t->position()));
        body->setWorldTransform(xf);
        if (!b->kinematic) {
            body->setInterpolationWorldTransform(xf);
            body->activate(true);
        }
        UpdateAabb(b->entry.get());
        b->version = t->version();
    }
    if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
        btTransform xf = body->getWorldTransform();
        if (rb->hasMovePosition_) xf.setOrigin(Bt(rb->movePosition_));
        if (rb->hasMoveRotation_) xf.setRotation(Bt(rb->moveRotation_));
        body->setWorldTransform(xf);
        if (!b->kinematic) {
            body->setInterpolationWorldTransform(xf);
            body->activate(true);
        }
        UpdateAabb(b->entry.get());
        b->movedByCall = true;
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }
    if (!b->kinematic) {
        const Vector3 zero(0.f);
        bool any = false;
        if (rb->impulse_ != zero || rb->velocityChange_ != zero) {
            Vector3 dv = rb->impulse_ / b->mass + rb->velocityChange_;
            body->setLinearVelocity(body->getLinearVelocity() + Bt(dv) * b->linearFactor);
            any = true;
        }
        if (rb->force_ != zero || rb->acceleration_ != zero) {
            body->applyCentralForce(Bt(rb->force_ + rb->acceleration_ * b->mass));
            any = true;
        }
        if (rb->torque_ != zero) {
            body->applyTorque(Bt(rb->torque_));
            any = true;
        }
        if (rb->torqueImpulse_ != zero) {
            body->applyTorqueImpulse(Bt(rb->torqueImpulse_));
            any = true;
        }
        if (rb->angularAcceleration_ != zero || rb->angularVelocityChange_ != zero) {
            Vector3 dw = rb->angularAcceleration_ * Time::fixedDeltaTime + rb->angularVelocityChange_;
            body->setAngularVelocity(body->getAngularVelocity() + Bt(dw) * b->angularFactor);
            any = true;
        }
        if (any) body->activate(true);
        b->preVelocity = Jd(body->getLinearVelocity());
    }
    rb->force_ = rb->acceleration_ = rb->impulse_ = rb->velocityChange_ = Vector3(0.f);
    rb->torque_ = rb->angularAcceleration_ = rb->torqueImpulse_ = rb->angularVelocityChange_ = Vector3(0.f);
}

void WorldImpl::Sync() {
    // Colliders first: they decide which body's shape needs rebuilding. Syncing one changes no
    // transform and removes no collider, so the taken list stays valid.
    syncingNow = true;
    syncing.swap(dirtyColliders);
    for (ColliderRec* rec : syncing) rec->queued = ColliderRec::kNotQueued;
    for (ColliderRec* rec : syncing) SyncCollider(rec);
    syncing.clear();
    for (size_t i = 0; i < bodies.size(); ++i) SyncBody(bodies[i].get());
    syncingNow = false;
    InsertArrivals();
}

void WorldImpl::PrepareQuery() {
    Sync();
    // A step leaves the broadphase with boxes that can lag behind the moved bodies, and queries
    // search by those boxes. They are refreshed once per step, and only if someone asks.
    if (aabbsStale) {
        world->updateAabbs();
        aabbsStale = false;
    }
}

void WorldImpl::Step() {
    // Raised before Sync, so that entries moved during it are stamped with the number Active
    // compares against.
    ++stepIndex;
    inStep = true;
    Sync();
    inStep = false;
    float dt = Time::fixedDeltaTime;
    if (!(dt > 0.f)) return;
    // Zero substeps makes Bullet advance once by exactly dt, with no time carried over to the next
    // call.
    world->stepSimulation(dt, 0, dt);
    aabbsStale = true;
    // Simulated poses back to the transforms; recording the versions we caused keeps the next Sync
    // from mistaking them for moves by game code.
    for (auto& bp : bodies) {
        BodyRec* b = bp.get();
        btRigidBody* body = b->body;
        // Read after the step, because Bullet works out a kinematic body's velocity from its move
        // during the step itself.
        if (b->kinematic) b->preVelocity = Jd(body->getLinearVelocity());
        // Sleeping bodies are skipped, which keeps their transform versions unchanged and their
        // colliders out of the next sync.
        if (!((!b->kinematic && body->isActive()) || b->movedByCall)) continue;
        b->movedByCall = false;
        const btTransform& xf = body->getWorldTransform();
        Transform* t = b->rb->transform();
        t->SetPositionAndRotation(Jd(xf.getOrigin()), Jd(xf.getRotation()));
        b->version = t->version();
        // Solids only. A trigger under the body has its own Bullet object, so its record must keep
        // the old version for the next Sync to notice the move and bring it along.
        for (ColliderRec* c : b->solids) c->version = c->collider->transform()->version();
    }
}

// ---- contacts ----

void WorldImpl::Contacts() {
    cur ^= 1;
    std::vector<Pair>& now = pairs[cur];
    size_t& count = pairCount[cur];
    PairTable& table = tables[cur];
    count = 0;
    table.Clear(pairCount[cur ^ 1] + 8);

    auto velocityOf = [](const ColliderRec* r) { return r->owner ? r->owner->preVelocity : Vector3(0.f); };
    // The pair of two touching colliders, made the first time this step; false when one has left.
    const ColliderRec *last0 = nullptr, *last1 = nullptr;
    uint32_t idx = PairTable::kNone;
    bool zeroIsA = true;
    auto touch = [&](const Entry* e0, int i0, const Entry* e1, int i1, bool trigger, bool resting) {
        ColliderRec* c0 = ColliderAt(e0, i0);
        ColliderRec* c1 = ColliderAt(e1, i1);
        if (!c0 || !c1) return false;
        if (c0 == last0 && c1 == last1) return true;
        last0 = c0;
        last1 = c1;
        uint64_t key = PairKey(c0->serial, c1->serial);
        zeroIsA = c0->serial < c1->serial;
        idx = table.Find(key);
        if (idx == PairTable::kNone) {
            idx = uint32_t(count++);
            if (now.size() < count) now.emplace_back();
            Pair& pr = now[idx];
            pr.key = key;
            pr.a = Ref<Collider>(zeroIsA ? c0->collider : c1->collider);
            pr.b = Ref<Collider>(zeroIsA ? c1->collider : c0->collider);
            pr.trigger = trigger;
            pr.resting = resting;
            pr.velA = velocityOf(zeroIsA ? c0 : c1);
            pr.velB = velocityOf(zeroIsA ? c1 : c0);
            pr.contacts.clear();
            table.Insert(key, idx);
        } else {
            now[idx].resting = now[idx].resting && resting;
        }
        return true;
    };

    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        if (n == 0) continue;
        const Entry* e0 = EntryOf(man->getBody0());
        const Entry* e1 = EntryOf(man->getBody1());
        if (!e0 || !e1 || !Allowed(e0, e1)) continue;
        const bool trigger = e0->trigger || e1->trigger;
        const bool resting = !Active(e0) && !Active(e1);
        // Touching is what the solver acts on: Bullet keeps points up to a small gap (a few hundredths)
        // and already slows a body approaching through it, so the impact happens there.
        const float gap = man->getContactBreakingThreshold();
        last0 = last1 = nullptr;
        for (int p = 0; p < n; ++p) {
            const btManifoldPoint& pt = man->getContactPoint(p);
            if (pt.getDistance() > gap) continue;
            if (!touch(e0, pt.m_index0, e1, pt.m_index1, trigger, resting)) continue;
            if (trigger) continue;
            // Bullet's normal points from body1 towards body0.
            Vector3 normal = Jd(pt.m_normalWorldOnB);
            if (!zeroIsA) normal = -normal;
            Vector3 point = (Jd(pt.getPositionWorldOnA()) + Jd(pt.getPositionWorldOnB())) * 0.5f;
            now[idx].contacts.push_back({point, normal, pt.getDistance()});
        }
    }
    // Pairs with a trigger side: their overlap from the near callback, within the same gap.
    for (const TriggerPair* tp : dispatcher->triggerPairs) {
        if (tp->touching.empty()) continue;
        const Entry* e0 = EntryOf(tp->o0);
        const Entry* e1 = EntryOf(tp->o1);
        if (!e0 || !e1 || !Allowed(e0, e1)) continue;
        const bool resting = !Active(e0) && !Active(e1);
        last0 = last1 = nullptr;
        for (const auto& [i0, i1] : tp->touching) touch(e0, i0, e1, i1, true, resting);
    }

    // Compare with the previous step, then dispatch: callbacks may change anything, so the events are
    // fixed before the first one runs and every call checks that both colliders still exist.
    // Pairs at rest on both sides raise no stay (nothing about them changed), as sleeping bodies don't.
    events.clear();
    const std::vector<Pair>& before = pairs[cur ^ 1];
    const PairTable& beforeTable = tables[cur ^ 1];
    for (size_t i = 0; i < pairCount[cur ^ 1]; ++i)
        if (table.Find(before[i].key) == PairTable::kNone) events.push_back({kExit, &before[i]});
    for (size_t i = 0; i < count; ++i) {
        bool existed = beforeTable.Find(now[i].key) != PairTable::kNone;
        if (!existed)
            events.push_back({kEnter, &now[i]});
        else if (!now[i].resting)
            events.push_back({kStay, &now[i]});
    }

    for (const Event& ev : events) {
        Collider* a = ev.pair->a.get();
        Collider* b = ev.pair->b.get();
        if (!a || !b) continue;  // destroyed: nothing to report to or about
        Deliver(a, ev.pair->b, ev.type, ev.pair->trigger, ev.pair, true);
        if ((a = ev.pair->a.get()) && (b = ev.pair->b.get())) Deliver(b, ev.pair->a, ev.type, ev.pair->trigger, ev.pair, false);
    }
}

void WorldImpl::Deliver(Collider* self, const Ref<Collider>& other, int type, bool trigger, const Pair* pair, bool selfIsA) {
    static const char* const kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static const char* const kCollisionNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    // The collider's object, then its body's object when that is another one.
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != targets[0]) targets[1] = rb->gameObject();
    std::vector<Ref<Component>>& comps = scratch;
    comps.clear();
    for (GameObject* go : targets)
        if (go && go->hasContactHandlers() && go->activeInHierarchy())
            for (auto& c : go->components())
                if (c->handlesContacts()) comps.emplace_back(c.get());
    if (comps.empty()) return;
    Ref<Collider> selfRef(self);
    if (!trigger) {
        scratchCollision.contacts.clear();
        if (type != kExit)
            for (const ContactPoint& cp : pair->contacts)
                scratchCollision.contacts.push_back(selfIsA ? cp : ContactPoint{cp.point, -cp.normal, cp.separation});
        scratchCollision.relativeVelocity = selfIsA ? pair->velA - pair->velB : pair->velB - pair->velA;
    }
    // Callbacks never reach Deliver again within this dispatch, so the scratch lists stay ours.
    const size_t n = comps.size();
    for (size_t i = 0; i < n; ++i) {
        Collider* o = other.get();
        if (!o || !selfRef) return;
        Component* c = scratch[i].get();
        if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        try {
            if (trigger) {
                if (type == kEnter) c->OnTriggerEnter(*o);
                else if (type == kStay) c->OnTriggerStay(*o);
                else c->OnTriggerExit(*o);
            } else {
                Collision& col = scratchCollision;
                col.collider = o;
                col.gameObject = o->gameObject();
                col.rigidbody = o->attachedRigidbody();
                col.transform = col.rigidbody ? col.rigidbody->transform() : o->transform();
                if (type == kEnter) c->OnCollisionEnter(col);
                else if (type == kStay) c->OnCollisionStay(col);
                else c->OnCollisionExit(col);
            }
        } catch (const std::exception& ex) {
            engine.ReportException(c, trigger ? kTriggerNames[type] : kCollisionNames[type], ex);
        }
    }
}

}  // namespace physics_detail

// ---- PhysicsWorld ----

using physics_detail::Bt;
using physics_detail::Entry;
using physics_detail::Jd;
using physics_detail::WorldImpl;

namespace {
struct Registered {
    const Engine* engine;
    PhysicsWorld* world;
};
// Links engines to their worlds without owning either; PhysicsWorld's destructor removes its own
// line. The static is created on first use, so start-up order doesn't matter.
std::vector<Registered>& Registry() {
    static std::vector<Registered> r;
    return r;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<WorldImpl>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
    auto& r = Registry();
    std::erase_if(r, [this](const Registered& x) { return x.world == this; });
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    for (auto& r : Registry())
        if (r.engine == &engine) return r.world;
    return nullptr;
}

// Returns the engine's existing world or creates one, so repeated calls don't register the systems
// twice. The returned reference lasts as long as the engine keeps the two systems, whose lambdas
// share ownership.
PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* w = Find(engine)) return *w;
    std::shared_ptr<PhysicsWorld> w(new PhysicsWorld(engine));
    Registry().push_back({&engine, w.get()});
    // The systems hold the world: it goes when the engine drops its systems, after its objects.
    engine.AddSystem(Phase::PhysicsStep, [w] { w->impl_->Step(); });
    engine.AddSystem(Phase::PhysicsContacts, [w] { w->impl_->Contacts(); });
    return *w;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!physics_detail::Finite(g)) {
        Log::Error("physics: gravity must be finite; keeping the current one");
        return;
    }
    impl_->gravity = g;
    impl_->world->setGravity(Bt(g));
    // Gravity is held per body, so each one gets the new value. Dynamic bodies are woken, or a
    // sleeping one would stay where it is under the changed pull.
    for (auto& b : impl_->bodies) {
        impl_->ApplyGravity(b.get());
        if (!b->kinematic) b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error(Str("physics: layers are 0 to 31; cannot set the collision of layers ", a, " and ", b));
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->ignoreMatrix[x] |= 1u << y;
        else
            impl_->ignoreMatrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    impl_->anyLayerIgnored = std::any_of(std::begin(impl_->ignoreMatrix), std::end(impl_->ignoreMatrix),
                                         [](uint32_t row) { return row != 0; });
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return impl_->LayersIgnored(a, b); }

void PhysicsWorld::SyncTransforms() { impl_->PrepareQuery(); }

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.steps = impl_->stepIndex;
    s.bodies = int(impl_->bodies.size());
    s.collisionObjects = impl_->world->getNumCollisionObjects();
    s.touchingPairs = int(impl_->pairCount[impl_->cur]);
    return s;
}

namespace {

bool LayerInMask(const Collider* c, uint32_t mask) {
    int l = c->gameObject()->layer;
    // An object on a layer outside 0..31 matches no mask, not even AllLayers.
    return l >= 0 && l <= 31 && ((mask >> l) & 1u);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    const WorldImpl* w;
    uint32_t mask;
    bool hitTriggers;
    Collider* collider = nullptr;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = WorldImpl::EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && !e->shapeless && (hitTriggers || !e->trigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Entry* e = WorldImpl::EntryOf(r.m_collisionObject);
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        physics_detail::ColliderRec* rec = e ? w->ColliderAt(e, child) : nullptr;
        // Layers are tested per collider, not per object, because riders of one body can be on
        // different layers. Returning the old fraction discards the hit, and the ray goes on to
        // what lies behind.
        if (!rec || !LayerInMask(rec->collider, mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = rec->collider;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const WorldImpl* w;
    const btCollisionObject* probe;
    uint32_t mask;
    bool hitTriggers;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = WorldImpl::EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && !e->shapeless && (hitTriggers || !e->trigger);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points across a small gap; a positive distance means the shapes
        // don't touch. Exactly 0 counts as touching.
        if (cp.getDistance() > 0.f) return 0;
        // Bullet may hand the two objects over in either order, and the child index has to be
        // taken from the side that isn't the probe.
        bool probeIs0 = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        const Entry* e = WorldImpl::EntryOf(other);
        physics_detail::ColliderRec* rec = e ? w->ColliderAt(e, probeIs0 ? index1 : index0) : nullptr;
        // Two shapes can produce several points, and the search keeps each collider to one place
        // in the list.
        if (rec && LayerInMask(rec->collider, mask) &&
            std::find(found.begin(), found.end(), rec->collider) == found.end())
            found.push_back(rec->collider);
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit,
                           uint32_t layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    // The negated comparisons refuse NaN along with zero and negative values.
    if (!physics_detail::Finite(origin) || !(len > 0.f) || !std::isfinite(len) || !(maxDistance > 0.f)) return false;
    // The cap turns an infinite distance into a finite end point. It must come before the ray is
    // built, as the fraction below is relative to the capped length.
    maxDistance = std::min(maxDistance, 1e5f);
    impl_->PrepareQuery();
    Vector3 dir = direction / len;
    btVector3 from = Bt(origin), to = Bt(origin + dir * maxDistance);
    RayCallback cb;
    cb.w = impl_.get();
    cb.mask = layerMask;
    cb.hitTriggers = hitTriggers;
    impl_->world->rayTest(from, to, cb);
    if (!cb.collider) return false;
    if (hit) {
        // Bullet returns a fraction of the ray: 0.2 of a 50 unit ray is a distance of 10. On a
        // miss `hit` is left untouched.
        hit->distance = cb.m_closestHitFraction * maxDistance;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(Jd(cb.normal));
        hit->collider = cb.collider;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
    if (!physics_detail::Finite(center) || !(radius >= 0.f) || !std::isfinite(radius)) return {};
    impl_->PrepareQuery();
    // Radius 0 is accepted as a point test and raised to a tiny sphere. The probe is never added
    // to the world, so it takes no part in the simulation.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    OverlapCallback cb;
    cb.w = impl_.get();
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.hitTriggers = hitTriggers;
    impl_->world->contactTest(&probe, cb);
    return std::move(cb.found);
}

// ---- Physics facade ----

namespace {
// Asks for the engine each time instead of caching a world, so these calls follow whichever engine
// Get() returns.
PhysicsWorld& Current() { return PhysicsWorld::Install(Engine::Get()); }
}  // namespace

Vector3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(const Vector3& g) { Current().SetGravity(g); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Current().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return Current().GetIgnoreLayerCollision(a, b); }
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit,
                      uint32_t layerMask, bool hitTriggers) {
    return Current().Raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}
std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool hitTriggers) {
    return Current().OverlapSphere(center, radius, layerMask, hitTriggers);
}
void Physics::SyncTransforms() { Current().SyncTransforms(); }

// Worked out when called, not when the ray was cast, so the collider must still exist, and a body
// gained or lost since then shows in the answer.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    Rigidbody* rb = collider->attachedRigidbody();
    return rb ? rb->transform() : collider->transform();
}

}  // namespace jd
