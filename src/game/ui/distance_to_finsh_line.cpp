/*
 * Polls the player's straight-line distance to the finish and eases a bar towards the share
 * covered. Start empties the bar and schedules Dist, which retries until the finish exists and
 * then stores the whole distance; until then Update, which works only in a started game, gets a
 * progress of 0.
 */
#include "game/ui/distance_to_finsh_line.hpp"

#include <cmath>

#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/math/math.hpp"

namespace jd {

// With 25 of 100 units left this gives 0.75; a total of 0 divides to infinity or NaN and gives 0.
float DistanceToFinshLine::Progress(float distance, float total) {
    float p = 1.f - distance / total;
    return std::isfinite(p) ? math::Clamp01(p) : 0.f;
}

void DistanceToFinshLine::Start() {
    if (Image* bar = progressBar.get()) bar->SetFillAmount(0.f);
    Invoke(&DistanceToFinshLine::Dist, MeasureDelay);
}

void DistanceToFinshLine::Dist() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    Transform* finish = gm->finishLine.get();
    if (!finish) {
        // The finish comes with the level content, which loads in the background: look again shortly.
        Invoke(&DistanceToFinshLine::Dist, MeasureDelay);
        return;
    }
    LevelManager* levels = gm->levelManager.get();
    if (!levels) return;
    totalDistance = glm::distance(levels->CurrentLevelProperties().StartingPos, finish->position());
}

void DistanceToFinshLine::Update() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->isGameStarted) return;
    Transform* finish = gm->finishLine.get();
    PlayerMovement* player = gm->playerMovement.get();
    if (!finish || !player) return;
    distanceToFinish = glm::distance(player->transform()->position(), finish->position());
    progress = Progress(distanceToFinish, totalDistance);
    // Each frame closes 2 * deltaTime of the gap: at 0.02 s, 4% of it.
    if (Image* bar = progressBar.get())
        bar->SetFillAmount(math::Lerp(bar->fillAmount(), progress, 2.f * Time::deltaTime));
}

}  // namespace jd
