/*
 * Finds the items covered by an earlier shown item of their slot and switches off their renderers,
 * not their objects. Covered items therefore stay active and are found again next frame. hidden_
 * remembers what was switched off, so that only those renderers are switched back on.
 */
#include "game/player/wear_slots.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/render/renderer.hpp"

namespace jd {

GameObject* WearSlots::Drawn(std::string_view slot) const {
    for (const Slot& s : slots) {
        if (s.name != slot) continue;
        for (const Ref<GameObject>& r : s.items)
            if (GameObject* g = r.get(); g && g->activeInHierarchy()) return g;
    }
    return nullptr;
}

void WearSlots::Draw(GameObject* item, bool on) {
    std::vector<Renderer*> rs;
    item->GetComponentsInChildren<Renderer>(rs, true);
    for (Renderer* r : rs) r->SetEnabled(on);
}

void WearSlots::LateUpdate() {
    // Everything shown in a slot after its first shown item is covered this frame.
    static std::vector<GameObject*> covered;
    covered.clear();
    for (const Slot& s : slots) {
        bool taken = false;
        for (const Ref<GameObject>& r : s.items) {
            GameObject* g = r.get();
            if (!g || !g->activeInHierarchy()) continue;
            // Tested before taken is set, so the first shown item escapes. An item listed in two
            // slots is hidden if either one covers it.
            if (taken) covered.push_back(g);
            taken = true;
        }
    }
    auto isCovered = [](GameObject* g) { return std::find(covered.begin(), covered.end(), g) != covered.end(); };
    for (size_t i = 0; i < hidden_.size();) {
        GameObject* g = hidden_[i].get();
        if (g && isCovered(g)) {
            ++i;
            continue;
        }
        if (g) Draw(g, true);
        // No ++i here: the next entry has moved into position i.
        hidden_.erase(hidden_.begin() + std::ptrdiff_t(i));
    }
    for (GameObject* g : covered) {
        bool already = std::any_of(hidden_.begin(), hidden_.end(), [&](const Ref<GameObject>& r) { return r.get() == g; });
        // Still hidden from an earlier frame; a second entry would be redundant.
        if (already) continue;
        Draw(g, false);
        hidden_.push_back(g);
    }
}

}  // namespace jd
