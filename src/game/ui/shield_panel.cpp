/*
 * Runs the shield offer from the draw that opens it to its claim or refusal. Init decides whether
 * the panel shows; Claim hands the shield time and a closing callback to the player's reward
 * control, while NoThanks closes the panel directly.
 */
#include "game/ui/shield_panel.hpp"

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/ui/reward_panels.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"

namespace jd {

namespace {
void StartWithShieldBtn(bool on) {
    if (UIManager* ui = UIManager::insance.get()) ui->HandleShieldBtn(on);
}
}  // namespace

void ShieldPanel::OnEnable() {
    StartWithShieldBtn(true);
    RewardPanels::Trace("shield_offer", "shown");
}

void ShieldPanel::Claim() {
    RewardPanels::Click();
    GameManager* gm = GameManager::Instance.get();
    PlayerRewardControl* reward = gm ? gm->playerRewardControl.get() : nullptr;
    // Without a reward control the panel stays open and no claim is traced.
    if (!reward) {
        Log::Error("ShieldPanel: no 'playerRewardControl' on the game manager; no shield to offer");
        return;
    }
    RewardPanels::Trace("shield_offer", "claim");
    Ref<GameObject> panel = gameObject();
    reward->GiveShield(kShieldSeconds, [panel] { RewardPanels::Close(panel.get()); });
}

void ShieldPanel::NoThanks() {
    RewardPanels::Click();
    StartWithShieldBtn(true);
    RewardPanels::Trace("shield_offer", "declined");
    RewardPanels::Close(gameObject());
}

// Levels up to 2 leave the panel's state untouched; from level 3 on, a draw of 1 shows it and
// other draws hide it.
void ShieldPanel::Init() {
    if (GameData::VisibleLevelId <= 2) return;
    gameObject()->SetActive(Random::Range(0, 3) == 1);
}

void ShieldPanel::Hide() {
    gameObject()->SetActive(false);
    RewardPanels::Trace("shield_offer", "closed");
}

}  // namespace jd
