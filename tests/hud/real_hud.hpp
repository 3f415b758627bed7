#pragma once
// The shipped HUD template built on a screen of a given size, with the statics it registers reset first.
#include "game/game/game_manager.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/ui/ui.hpp"

namespace jd::test {

inline GameObject* BuildRealHud(int width, int height) {
    Screen::width = width;
    Screen::height = height;
    Content::SetRoot(JD_SOURCE_DIR "/assets");
    Resources::ClearCache();
    UIManager::insance.reset();
    GameManager::Instance.reset();
    ProgressionHandler::count = 0;
    return Instantiate(Resources::Load("ui/hud"));
}

}  // namespace jd::test
