/*
 * Runs the skin shop around one stored value, the selected skin. Enabling the shop numbers the
 * buttons and selects the stored one; a preview changes the visible model but not the stored
 * value. A watched ad parks its skin in pendingReward_, and GrantPending turns that into an unlock
 * after a short delay, or at once if the shop closes first.
 */
#include "game/shop/shop_system.hpp"

#include "game/game/game_data.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/shop/shop_btn.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/shop/shop_skin_on_player.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

int ShopSystem::SelectedItem() { return PlayerPrefs::GetInt(GameData::SkinSelectedKey, 0); }
void ShopSystem::SetSelectedItem(int index) { PlayerPrefs::SetInt(GameData::SkinSelectedKey, index); }

void ShopSystem::Awake() {
    if (!instance) instance = this;
}

void ShopSystem::OnEnable() {
    // Stored on every enable, before the buttons are set up.
    PlayerPrefs::SetInt(GameData::SkinKey(0), 1);  // skin 0 is always free
    Setup();
}

void ShopSystem::Start() {
    upgradeToken_ = OnShopUpgrade.Subscribe([this] { UpdateCharacters(); });
}

void ShopSystem::OnDisable() {
    // The grant comes first because it may change the selection, which UpdateCharacters then reads
    // to choose the model.
    GrantPending();
    UpdateCharacters();
}

ShopBtn* ShopSystem::ButtonAt(int index) const {
    if (index < 0 || size_t(index) >= Data.size()) return nullptr;
    return Data[size_t(index)].get();
}

// Every button gets its number and is deselected before the stored one is selected, so no
// highlight from an earlier opening remains.
void ShopSystem::Setup() {
    for (size_t n = 0; n < Data.size(); ++n) {
        if (ShopBtn* b = Data[n].get()) {
            b->Setup(int(n));
            b->Deselect();
        }
    }
    if (ShopBtn* b = ButtonAt(SelectedItem()))
        b->SelectItem();
    else
        Log::Error(Str("ShopSystem: the selected skin ", SelectedItem(), " has no button; none is selected"));
    UpdateCharacters();
}

void ShopSystem::Refresh() {
    for (auto& r : Data)
        if (ShopBtn* b = r.get()) b->Refresh();
}

const std::vector<Ref<GameObject>>& ShopSystem::Models() const {
    if (!Characters.empty()) return Characters;
    if (ShopSkinOnPlayer* on = ShopSkinOnPlayer::Instance.get()) return on->skins;
    return Characters;
}

void ShopSystem::ShowModel(int index) {
    ShowOnlyModel(Models(), index);
}

void ShopSystem::UpdateCharacters() { ShowModel(SelectedItem()); }

void ShopSystem::SelectItem(int index) {
    if (ShopBtn* b = ButtonAt(index)) b->SelectItem();
    Refresh();
}

// The highlight goes back to the stored skin while the model shows the candidate: with skin 2
// stored and 5 previewed, button 2 is selected and model 5 is visible.
void ShopSystem::SelectLockedItem(int index) {
    for (auto& r : Data)
        if (ShopBtn* b = r.get()) {
            b->Deselect();
            b->Refresh();
        }
    if (ShopBtn* b = ButtonAt(SelectedItem())) b->SelectItem();
    ShowModel(index);
    TraceEvent("shop").Field("shop", "skin").Field("action", "preview").Field("item", index);
}

void ShopSystem::BuyWithVideo(int index) {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) {
        Log::Error("ShopSystem: no ad manager; the skin stays locked");
        return;
    }
    TraceEvent("shop").Field("shop", "skin").Field("action", "ad").Field("item", index);
    ads->ShowRewarded(
        [self = Ref<ShopSystem>(this), index] {
            if (!self) return;
            // Set before the delay starts, so OnDisable can find the reward if the shop closes
            // during the wait.
            self->pendingReward_ = index;
            // A shop closed meanwhile drops the wait: OnDisable grants the skin at once instead.
            if (self->gameObject()->activeInHierarchy())
                self->StartRoutine(self->Delay([self] {
                    // Does nothing if OnDisable has already granted the reward, because the
                    // pending index is then -1.
                    if (self) self->GrantPending();
                }, kRewardDelay));
            else
                self->GrantPending();
        },
        "Shop_Skin_" + std::to_string(index));
}

void ShopSystem::GrantPending() {
    const int index = pendingReward_;
    if (index < 0) return;
    // Cleared before the work, so a second call, from the delay or from OnDisable, returns early
    // and the skin is granted and reported once.
    pendingReward_ = -1;
    PlayerPrefs::Transaction unlock;  // unlocked and selected, stored as one
    if (ShopBtn* b = ButtonAt(index)) {
        b->UnlockItem();
        b->SelectItem();
    } else {
        Log::Error(Str("ShopSystem: no button for the rewarded skin ", index, "; it is stored unlocked only"));
        // Without a button the selection stays as it was; the unlock is still stored so the reward
        // is not lost.
        PlayerPrefs::SetInt(GameData::SkinKey(index), 1);
    }
    Refresh();
    TraceEvent("shop").Field("shop", "skin").Field("action", "unlock").Field("item", index);
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Shop", GameData::SkinKey(index));
}

// The callback is taken by value: the coroutine outlives the call, and a reference to the caller's
// temporary would dangle after the wait.
Routine ShopSystem::Delay(std::function<void()> callback, float waittime) {
    co_await Seconds{waittime};
    if (callback) callback();
}

}  // namespace jd
