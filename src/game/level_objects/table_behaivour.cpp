/*
 * Answers the player's contact by enabling the cloth's collider, playing a sound and scheduling
 * the set's destruction.
 */
#include "game/level_objects/table_behaivour.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"

namespace jd {

namespace {
constexpr float kTableGoneAfter = 2.f;
}

// Only diningParent is reported; a table without a cloth still crashes.
void TableBehaivour::CheckContent(std::vector<std::string>& problems) const {
    content_check::Missing(problems, "diningParent", bool(diningParent));
}

void TableBehaivour::OnCollisionEnter(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
    if (Collider* c = cloth.get()) c->SetEnabled(true);
    hazards::Play(SoundType::ItemCollision);
    if (GameObject* set = diningParent.get()) Engine::Get().Destroy(set, kTableGoneAfter);
    // More contacts can arrive before the set is gone; crashed_ limits the trace to the first.
    if (!crashed_) hazards::Trace("TableBehaivour", "crashed");
    crashed_ = true;
}

}  // namespace jd
