#pragma once
// The real game scene for the rewards: a straight track with what is under test on it, the ad layer's
// pending reward granted as the network would, and the HUD pieces the rewards show.
#include <string>

#include "game/monetization/ads/ads_manager.hpp"
#include "game/ui/shield_timer.hpp"
#include "game/ui/ui_manager.hpp"
#include "levels/hazard_world.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_actions.hpp"

namespace jd::test {

class RewardsWorld : public HazardWorld {
public:
    explicit RewardsWorld(int level = 1, bool keepLevel = false) : HazardWorld(Row{false, level}, keepLevel) {}

    // What the network's reward callback does once an ad has been watched to the end.
    bool Grant() {
        AdsManager* ads = AdsManager::Instance.get();
        if (!ads || !ads->OnRewardComplete) return false;
        ads->InvokeReward();
        return true;
    }
    bool Pending() const {
        AdsManager* ads = AdsManager::Instance.get();
        return ads && ads->OnRewardComplete;
    }
    UIManager* ui() const { return gm->uiManager.get(); }
    // The start tap, with an even level's pre-run offer put away first (it covers the start input).
    void Run() {
        for (auto& offer : ui()->sheildOrAccessories)
            if (offer) offer->SetActive(false);
        HazardWorld::Run();
    }
    bool Shown(std::string_view path) const {
        GameObject* g = ui::FindByPath(path);
        return g && g->activeInHierarchy();
    }
    bool BarShown() const { return Shown("Canvas/ShieldTimer/Bar"); }
    std::string Label() const { return ui()->shieldTimer->TimerText->text; }
    bool Halted() const { return runner()->TempStop; }
};

}  // namespace jd::test
