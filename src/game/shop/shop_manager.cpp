/*
 * Runs the character shop: opening shows the panel, a preview switches the visible model, a
 * rewarded ad leads to Unlocker, and closing puts the current item back on show. A preview touches
 * no stored state; the current item changes in Unlocker alone. The models come from the shop's own
 * list or from the objects the player wears, so a preview may act directly on the player's
 * character.
 */
#include "game/shop/shop_manager.hpp"

#include "game/effects/sound_manager.hpp"
#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_items_on_player.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

// The index is compared as a signed int, so -1 matches no entry instead of wrapping to a huge
// number. Empty entries are skipped.
void ShowOnlyModel(const std::vector<Ref<GameObject>>& models, int index) {
    for (size_t i = 0; i < models.size(); ++i)
        if (GameObject* g = models[i].get()) g->SetActive(int(i) == index);
}

void ShopManager::Awake() {
    if (!instance) instance = this;
}

void ShopManager::Start() { SetupShop(); }

// Gives null for a number outside the list or an empty entry, so callers have to test the result.
ShopItem* ShopManager::ItemAt(int index) const {
    if (index < 0 || size_t(index) >= Characters_Buttons.size()) return nullptr;
    GameObject* b = Characters_Buttons[size_t(index)].get();
    return b ? b->GetComponent<ShopItem>() : nullptr;
}

const std::vector<Ref<GameObject>>& ShopManager::Models() const {
    if (!Characters.empty()) return Characters;
    if (GameManager* gm = GameManager::Instance.get())
        if (ShopItemsOnPlayer* on = gm->shopItemsOnPlayer.get()) return on->acessoriesObjects;
    // With no player to fall back on, the empty list is returned, and ShowOnlyModel then does
    // nothing.
    return Characters;
}

void ShopManager::OpenShop() {
    SetupShop();
    if (GameObject* p = Shop_Panel.get()) p->SetActive(true);
    for (auto& b : Characters_Buttons)
        if (GameObject* g = b.get()) g->transform()->SetLocalScale(Vector3(1.f));
}

void ShopManager::CloseShop() {
    if (GameObject* p = Shop_Panel.get()) p->SetActive(false);
    // With Characters empty both steps act on the same worn objects; otherwise the first resets
    // the shop's models and the second the player's.
    UpdateItem(GameData::CurrentCharacter);
    if (GameManager* gm = GameManager::Instance.get())
        if (ShopItemsOnPlayer* on = gm->shopItemsOnPlayer.get()) on->ObjectsOn();
}

void ShopManager::OpenShopAuto() {
    const int next = GameData::VisibleLevelId + 1;
    // The lower bound matters for a level id of -1: next is 0, which also divides by 5, and the
    // shop would open.
    if (next >= 5 && next % 5 == 0) OpenShop();
}

void ShopManager::ButtonClick() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayOnShot(SoundType::ButtonClick, 1.f);
}

void ShopManager::BuyWithAd(int Index) {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) {
        Log::Error("ShopManager: no ad manager; the item stays locked");
        return;
    }
    TraceEvent("shop").Field("shop", "character").Field("action", "ad").Field("item", Index);
    // The reward arrives later, so the callback holds a Ref and tests it instead of relying on a
    // bare this pointer.
    ads->ShowRewarded([self = Ref<ShopManager>(this), Index] {
        if (self) self->Unlocker(Index);
    }, kPlacement);
}

void ShopManager::Unlocker(int ID) {
    // The item the player watched an ad for, current and marked, or nothing at all: one stored change.
    PlayerPrefs::Transaction unlock;
    // Read before SetState marks the item selected, or the trace could not tell a first unlock.
    const int was = PlayerPrefs::GetInt(GameData::CharacterKey(ID), 0);
    GameData::LastCharacter = int(GameData::CurrentCharacter);
    GameData::CurrentCharacter = ID;
    const int last = GameData::LastCharacter;
    // The old item is marked before the new one. When both are the same item, say 2 and 2, it
    // becomes unlocked and then selected, so it ends selected.
    if (ShopItem* item = ItemAt(last))
        item->SetState(ShopItem::State::Unlocked);
    else
        Log::Error(Str("ShopManager: no item button ", last, "; its state is not redrawn"));
    if (ShopItem* item = ItemAt(ID))
        item->SetState(ShopItem::State::Selected);
    else
        Log::Error(Str("ShopManager: no item button ", ID, "; its state is not redrawn"));
    // This also writes a "preview" trace, so each unlock leaves a preview event followed by an
    // unlock event.
    SelectCharacter(ID);
    // "was" tells a first unlock (0) from putting an owned item on again.
    TraceEvent("shop").Field("shop", "character").Field("action", "unlock").Field("item", ID).Field("last", last).Field("was", was);
    if (GameManager* gm = GameManager::Instance.get()) {
        if (ShopItemsOnPlayer* on = gm->shopItemsOnPlayer.get()) on->ObjectsOn();
    }
}

void ShopManager::SelectCharacter(int Index) {
    UpdateItem(Index);
    TraceEvent("shop").Field("shop", "character").Field("action", "preview").Field("item", Index);
}

void ShopManager::UpdateItem(int Index) {
    ShowOnlyModel(Models(), Index);
}

void ShopManager::SetupShop() {
    // Start and OpenShop both come here, and the flag lets only the first call reset the models.
    if (IsShopSetup) return;
    IsShopSetup = true;
    UpdateItem(GameData::CurrentCharacter);  // hides every model and shows the current one
}

}  // namespace jd
