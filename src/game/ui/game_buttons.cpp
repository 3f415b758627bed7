#include "game/ui/game_buttons.hpp"

#include "game/effects/sound_manager.hpp"
#include "game/game/game_manager.hpp"
#include "platform/core/log.hpp"

namespace jd {

namespace {
GameManager* Manager(const char* what) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) Log::Error(Str("GameButtons: no game manager in this scene; ", what, " ignored"));
    return gm;
}
}  // namespace

// One tap starts the run: the game manager swallows the first call after each load, so the start
// input delivers that call and the real one together.
void GameButtons::StartGame() {
    GameManager* gm = Manager("start");
    if (!gm) return;
    gm->StartGame();
    if (!gm->isGameStarted) gm->StartGame();
}

// A won level is never thrown away: from the finish on, the level completes on its own and the restart
// button does nothing.
void GameButtons::RestartLevel() {
    GameManager* gm = Manager("restart");
    if (gm && gm->isLevelComplete) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::ButtonClick, 1.f);
    if (gm) gm->RestartLevel();
}

}  // namespace jd
