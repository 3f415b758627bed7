/*
 * Launches the player's blob when it enters the pad, with a power taken from its current size. The
 * pad's collider goes off first, so one entry gives one launch.
 */
#include "game/level_objects/jump_behaviour.hpp"

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

void JumpBehaviour::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag(AppConstants::PlayerTag)) MakePlayerJump();
}

void JumpBehaviour::MakePlayerJump() {
    // The pad fires once.
    if (Collider* own = GetComponent<Collider>()) own->SetEnabled(false);
    GameManager* gm = GameManager::Instance.get();
    ScaleController* scale = gm ? gm->scaleController.get() : nullptr;
    PlayerMovement* runner = gm ? gm->playerMovement.get() : nullptr;
    if (!runner) {
        Log::Error("JumpBehaviour: no player runner to launch");
        return;
    }
    float size = scale ? scale->PlayerScale : 0.f;
    // With a maximum of 4, size 0.75 gives 3, while 0.3 gives 1.2 and is raised to 2. A missing
    // scale controller also ends at 2. MaxJumpPower must not drop below 2, or the clamp's bounds
    // cross.
    Power = math::Clamp(MaxJumpPower * size, 2.f, MaxJumpPower);
    runner->Jump(Power, 2.f, Ease::Linear);
}

}  // namespace jd
