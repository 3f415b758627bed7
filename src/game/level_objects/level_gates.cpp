/*
 * Collects the size gates a blob can meet in its lane and answers where each one is and which
 * sizes it still demands. Scan rebuilds the list from the level's components, storing each extent
 * both in world terms and relative to its owner. LevelGate then works from the live owner, so
 * later queries follow hazards that move or are spent.
 */
#include "game/level_objects/level_gates.hpp"

#include <algorithm>
#include <limits>

#include "game/level_objects/hazard_context.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

void LevelGates::Scan(GameObject* level, float laneX) {
    gates_.clear();
    if (!level) return;
    // The radius at full size is the widest reach, so a hazard that only a large blob would touch
    // is kept.
    const float reach = RadiusAt(1.f);
    std::vector<Component*> all;
    level->GetComponentsInChildren<Component>(all, true);
    for (Component* c : all) {
        // SizeGate is a separate base beside Component, so it takes a dynamic cast to find it.
        auto* g = dynamic_cast<const SizeGate*>(c);
        if (!g) continue;
        // The hazard's extent along the track: every collider of its object and below it.
        std::vector<Collider*> cols;
        c->gameObject()->GetComponentsInChildren<Collider>(cols, true);
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
        for (Collider* col : cols) {
            const Bounds b = col->bounds();
            lo = std::min(lo, b.min().z);
            hi = std::max(hi, b.max().z);
            left = std::min(left, b.min().x);
            right = std::max(right, b.max().x);
        }
        // Without colliders the limits would keep their extreme starting values, so the extent
        // shrinks to the owner's position.
        if (cols.empty()) {
            lo = hi = c->transform()->position().z;
            left = right = c->transform()->position().x;
        }
        if (right < laneX - reach || left > laneX + reach) continue;  // out of the blob's way
        // Called before the offsets are taken, so an extent lengthened by the gate also moves with
        // its owner.
        g->Reach(lo, hi);
        // The level piece: the ancestor right under the level's root.
        Transform* t = c->transform();
        while (t->parent() && t->parent() != level->transform()) t = t->parent();
        const float at = c->transform()->position().z;
        // For an owner at z 11 with colliders from 10 to 14, the offsets are -1 and 3; once it
        // moves to 20, the extent reads 19 to 23.
        gates_.push_back({Ref<Component>(c), g, lo, hi, lo - at, hi - at, t->gameObject()->name});
    }
    // Sorted by the scanned front, with ties in scan order; gates that move later are not sorted
    // again.
    std::stable_sort(gates_.begin(), gates_.end(), [](const LevelGate& a, const LevelGate& b) { return a.zMin < b.zMin; });
}

float LevelGate::ZMin() const {
    const Component* c = owner.get();
    return c ? c->transform()->position().z + fromOwner : zMin;
}

float LevelGate::ZMax() const {
    const Component* c = owner.get();
    return c ? c->transform()->position().z + toOwner : zMax;
}

bool LevelGate::Window(SizeWindow& out) const {
    Component* c = owner.get();
    // The owner is tested first because gate is a raw pointer into it and dangles once the owner
    // is gone.
    if (!c || !c->gameObject()->activeInHierarchy() || !gate->PassingSizes(out) || out.Empty()) return false;
    // A hazard with none of its colliders on (a squashed biter) can no longer touch the blob.
    std::vector<Collider*> cols;
    c->gameObject()->GetComponentsInChildren<Collider>(cols, false);
    return cols.empty() || std::any_of(cols.begin(), cols.end(), [](const Collider* col) { return col->enabled(); });
}

float LevelGates::RadiusAt(float sliderValue) { return hazards::BlobRadiusAt(sliderValue); }

}  // namespace jd
