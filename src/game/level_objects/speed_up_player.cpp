/*
 * Applies a boost on trigger entry and schedules its end with Invoke, separately for the player
 * and the AI runner. The player's boost is spread over state reached through the game manager:
 * speed bounds, the SpeedUp flag and the wind.
 */
#include "game/level_objects/speed_up_player.hpp"

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

void SpeedUpPlayer::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    GameManager* gm = GameManager::Instance.get();
    if (go->CompareTag(AppConstants::PlayerTag)) {
        if (!gm) {
            Log::Error("SpeedUpPlayer: no game manager to reach the runner");
            return;
        }
        if (PlayerMovement* pm = gm->playerMovement.get()) pm->MinMaxSpeed = PlayerMovement::kBoostSpeed;
        if (ParticleSystem* wind = gm->BlobWind.get()) {
            wind->gameObject()->SetActive(true);
            wind->Play();
        }
        gm->SpeedUp = true;
        // Each entry schedules its own reset: a second pad inside the window is ended by the first reset.
        Invoke(&SpeedUpPlayer::ResetPlayerSpeed, kBoostSeconds);
    }
    // With no game manager the AI branch skips the boost without an error; ResetSpeed makes the
    // same check when it fires.
    if (go->CompareTag("AI")) {
        if (PlayerMovement* ai = gm ? gm->AIPlayerMovement.get() : nullptr) ai->SpeedUpAI();
        Invoke(&SpeedUpPlayer::ResetSpeed, kBoostSeconds);
    }
}

// Looks the manager and runner up afresh, as either may be gone when the delay ends. It writes the
// fixed normal bounds, not those from before the entry, so it also replaces bounds another zone
// set in the meantime.
void SpeedUpPlayer::ResetPlayerSpeed() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (PlayerMovement* pm = gm->playerMovement.get()) pm->MinMaxSpeed = PlayerMovement::kNormalSpeed;
    gm->SpeedUp = false;
    if (ParticleSystem* wind = gm->BlobWind.get()) wind->Stop();
}

void SpeedUpPlayer::ResetSpeed() {
    GameManager* gm = GameManager::Instance.get();
    if (PlayerMovement* ai = gm ? gm->AIPlayerMovement.get() : nullptr) ai->ResetAISpeed();
}

}  // namespace jd
