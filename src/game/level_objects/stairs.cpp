/*
 * Starts a one-second linear tween to scale 4 on an object tagged "AI" at each new contact with
 * the stairs.
 */
#include "game/level_objects/stairs.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

void Stairs::OnCollisionEnter(const Collision& collision) {
    GameObject* go = collision.gameObject;
    if (!go || !go->CompareTag("AI")) return;
    Tweens::Scale(go->transform(), Vector3(4.f), 1.f).SetEase(Ease::Linear);
}

}  // namespace jd
