/*
 * Looks up the current level's sky value through the game and level managers and writes the
 * matching material name and fog colour into the global render settings.
 */
#include "game/camera/multi_env.hpp"

#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/render/render_settings.hpp"

namespace jd {

void MultiEnv::ResetValues() {
    GameManager* gm = GameManager::Instance.get();
    LevelManager* levels = gm ? gm->levelManager.get() : nullptr;
    if (!levels) {
        Log::Error("MultiEnv: no level manager to read the sky of the level from");
        return;
    }
    Set(int(levels->CurrentLevelProperties().SkyBoxColor));
}

void MultiEnv::Set(int index) {
    // Stored before the range check, so it holds the requested value even when the sky shown stays
    // as it was.
    currentIndex = index;
    // Both lists must reach the index: with 3 skies and 2 fog colours, index 2 is refused.
    if (index < 0 || size_t(index) >= skys.size() || size_t(index) >= FogColors.size()) {
        // Content gave no sky for this value: keep what is shown rather than guess.
        Log::Error(Str("MultiEnv: no sky and fog colour for sky ", index, " (", skys.size(), " skies, ",
                       FogColors.size(), " fog colours)"));
        return;
    }
    RenderSettings::skybox = skys[size_t(index)].name;
    RenderSettings::fog = true;
    RenderSettings::fogColor = FogColors[size_t(index)];
}

}  // namespace jd
