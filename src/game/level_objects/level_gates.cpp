#include "game/level_objects/level_gates.hpp"

#include <algorithm>
#include <limits>

#include "game/level_objects/hazard_context.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

void LevelGates::Scan(GameObject* level) {
    gates_.clear();
    if (!level) return;
    std::vector<Component*> all;
    level->GetComponentsInChildren<Component>(all, true);
    for (Component* c : all) {
        auto* g = dynamic_cast<const SizeGate*>(c);
        if (!g) continue;
        // The hazard's extent along the track: every collider of its object and below it.
        std::vector<Collider*> cols;
        c->gameObject()->GetComponentsInChildren<Collider>(cols, true);
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (Collider* col : cols) {
            const Bounds b = col->bounds();
            lo = std::min(lo, b.min().z);
            hi = std::max(hi, b.max().z);
        }
        if (cols.empty()) lo = hi = c->transform()->position().z;
        // The level piece: the ancestor right under the level's root.
        Transform* t = c->transform();
        while (t->parent() && t->parent() != level->transform()) t = t->parent();
        gates_.push_back({Ref<Component>(c), g, lo, hi, t->gameObject()->name});
    }
    std::stable_sort(gates_.begin(), gates_.end(), [](const LevelGate& a, const LevelGate& b) { return a.zMin < b.zMin; });
}

float LevelGates::RadiusAt(float sliderValue) { return hazards::BlobRadiusAt(sliderValue); }

}  // namespace jd
