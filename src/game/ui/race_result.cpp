/*
 * Polls the game manager until the level completes, then shows one banner if an active AI opponent
 * took part.
 */
#include "game/ui/race_result.hpp"

#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/trace.hpp"

namespace jd {

void RaceResult::Update() {
    if (shown_) return;
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->isLevelComplete) return;
    // Set before the opponent check, so a completed level without a race also ends the polling.
    shown_ = true;
    // A race is the attempt in which the opponent ran.
    const PlayerMovement* ai = gm->AIPlayerMovement.get();
    if (!ai || !ai->AIValue || !ai->gameObject()->activeInHierarchy()) return;
    const bool lost = gm->opponentFinishedFirst;
    if (GameObject* g = (lost ? Lost : Won).get()) g->SetActive(true);
    TraceEvent("race_result").Field("result", lost ? "lost" : "won");
}

}  // namespace jd
