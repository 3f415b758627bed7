/*
 * Closes a share of the gap to its target each frame after the updates, keeping its own height.
 */
#include "game/camera/item_follow.hpp"

#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {
constexpr float kCatchUpRate = 2.f;
}

void ItemFollow::OnEnable() {
    // A Target already set wins over the runner; while none is found, the next enabling looks
    // again.
    if (Target || !GetPlayer) return;
    if (GameManager* gm = GameManager::Instance.get())
        if (PlayerMovement* m = gm->playerMovement.get()) Target = m->transform();
}

void ItemFollow::LateUpdate() {
    Transform* target = Target.get();
    if (!target) return;
    Transform* t = transform();
    const Vector3 pos = t->position();
    const Vector3 goal(IncludeX ? target->position().x : pos.x, pos.y, target->position().z + offset.z);
    // At 0.02 s a frame this covers 4% of the gap; the clamp stops overshoot on frames longer than
    // half a second.
    t->SetPosition(pos + (goal - pos) * math::Clamp01(kCatchUpRate * Time::deltaTime));
}

}  // namespace jd
