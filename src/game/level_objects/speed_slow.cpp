/*
 * Drives the runner's speed bounds and a watch flag from the player's presence in a trigger
 * volume.
 */
#include "game/level_objects/speed_slow.hpp"

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

void SpeedSlow::OnTriggerStay(Collider& other) {
    if (!other.gameObject()->CompareTag(AppConstants::PlayerTag)) return;
    canLookatPlayer = true;
    // Written again on each stay call, so a boost's delayed reset inside the zone lasts only until
    // the next one.
    if (GameManager* gm = GameManager::Instance.get())
        if (PlayerMovement* pm = gm->playerMovement.get()) pm->MinMaxSpeed = PlayerMovement::kSlowSpeed;
}

void SpeedSlow::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag(AppConstants::PlayerTag)) canLookatPlayer = false;
}

}  // namespace jd
