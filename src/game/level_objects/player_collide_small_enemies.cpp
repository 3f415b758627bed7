#include "game/level_objects/player_collide_small_enemies.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace jd {

void PlayerCollideSmallEnemies::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Enemy")) return;
    Log::Debug("Colliding With enemy");
    Rigidbody* other = collision.rigidbody;
    if (!other || collision.contacts.empty()) return;
    // The push points from the contact towards the player, as the game has always done it.
    Vector3 dir = transform()->position() - collision.contacts[0].point;
    if (glm::length(dir) > 1e-5f) other->AddForce(glm::normalize(dir) * force, ForceMode::Force);
}

}  // namespace jd
