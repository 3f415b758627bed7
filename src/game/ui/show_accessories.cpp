/*
 * Offers one locked accessory. Start hides the previews, collects those whose stored unlock value
 * is 0, shows a random one and stores its id; with nothing locked it turns itself off and
 * activates entry 1 of the UI manager's sheildOrAccessories. Claim asks the reward control for the
 * accessory, NoThanks declines, and both end in RewardPanels::Close.
 */
#include "game/ui/show_accessories.hpp"

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/ui/index_of_accessories.hpp"
#include "game/ui/reward_panels.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

void ShowAccessories::OnEnable() { RewardPanels::Trace("accessory_offer", "shown"); }

void ShowAccessories::Start() {
    // The shop may never have been opened: its free first item is not on offer either.
    ShopItem::GrantFreeFirstItem();
    // The position i selects the stored unlock key, so reordering the previews would test the
    // wrong items. The free item must be granted before this loop reads the keys.
    for (size_t i = 0; i < allAccessories.size(); ++i) {
        if (GameObject* a = allAccessories[i].get()) a->SetActive(false);
        if (PlayerPrefs::GetInt(GameData::CharacterKey(int(i)), 0) == 0) LockedItem.push_back(allAccessories[i]);
    }
    if (LockedItem.empty()) {
        gameObject()->SetActive(false);
        RewardPanels::Trace("accessory_offer", "nothing locked");
        UIManager* ui = UIManager::insance.get();
        if (ui && ui->sheildOrAccessories.size() > 1 && ui->sheildOrAccessories[1])
            ui->sheildOrAccessories[1]->SetActive(true);
        else
            Log::Error("ShowAccessories: every item is unlocked and there is no shield offer to show instead");
        // Leaves before the draw below, which needs at least one entry.
        return;
    }
    // count indexes LockedItem, not allAccessories: with items 2 and 5 locked, count 1 is the
    // preview of item 5. That is why the id is read from the preview's own component.
    count = Random::Range(0, int(LockedItem.size()));
    GameObject* offered = LockedItem[size_t(count)].get();
    if (!offered) {
        Log::Error(Str("ShowAccessories: preview ", count, " is not set in the scene; nothing is offered"));
        return;
    }
    offered->SetActive(true);
    auto* index = offered->GetComponent<IndexOfAccessories>();
    if (!index) Log::Error(Str("ShowAccessories: ", offered->path(), " has no IndexOfAccessories; item 0 is offered"));
    const int id = index ? index->id : 0;
    // Stored when the offer is shown, not when it is claimed; Claim passes no id to
    // GiveAccessories.
    PlayerPrefs::SetInt(GameData::AccesoriesnumKey, id);
    TraceEvent("panel").Field("panel", "accessory_offer").Field("action", "offer").Field("item", id);
}

void ShowAccessories::Claim() {
    RewardPanels::Click();
    RewardPanels::Trace("accessory_offer", "claim");
    GameManager* gm = GameManager::Instance.get();
    if (PlayerRewardControl* reward = gm ? gm->playerRewardControl.get() : nullptr)
        reward->GiveAccessories();
    else
        Log::Error("ShowAccessories: no 'playerRewardControl' on the game manager; no accessory");
    // Closed whether or not an ad comes: the item is lost for this run when none does.
    RewardPanels::Close(gameObject());
}

void ShowAccessories::NoThanks() {
    RewardPanels::Click();
    RewardPanels::Trace("accessory_offer", "declined");
    RewardPanels::Close(gameObject());
}

void ShowAccessories::Hide() {
    gameObject()->SetActive(false);
    RewardPanels::Trace("accessory_offer", "closed");
}

}  // namespace jd
