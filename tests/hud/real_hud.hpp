#pragma once
// The shipped HUD template built on a screen of a given size, with the statics it registers reset first,
// and what its items draw on screen.
#include <vector>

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

// Every piece a player may see at once. Panels that cover the screen on purpose (fail, settings, shops)
// are not HUD items.
inline const char* const kHudItems[] = {
    "Canvas/SettingsButton",          "Canvas/ShopBtn",
    "Canvas/RestartButton",           "Canvas/TopBar/LevelBadge",
    "Canvas/TopBar/ProgressionRow",   "Canvas/TopBar/DistanceBar",
    "Canvas/ScalePanel/SliderPanel",  "Canvas/HandTutorial",
    "Canvas/StartWithShieldBtn",      "Canvas/beatopponentText",
};

// What an item draws: the screen rects of its visible graphics (hidden ones too with `hidden`: ticks and
// the hint bubble show at other moments of the same screen). Invisible touch areas do not count.
inline std::vector<Rect> Footprint(GameObject* go, bool hidden = true) {
    std::vector<Rect> out;
    std::vector<Graphic*> gs;
    if (!go || (!hidden && !go->activeInHierarchy())) return out;
    go->GetComponentsInChildren<Graphic>(gs, hidden);
    for (Graphic* g : gs)
        if (g->color.a > 0.f)
            if (RectTransform* rt = RectTransform::On(g->gameObject())) out.push_back(rt->GetWorldRect());
    return out;
}

inline bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace jd::test
