/*
 * Loads a skin's saved lock state into its button and shows the matching frame. Setup has to run
 * first, since MyIndex names both the saved key and the item handed to ShopSystem. Each change of
 * state is followed by Refresh, which alone switches the frames. The selected index is kept
 * through ShopSystem, not under the skin's own key.
 */
#include "game/shop/shop_btn.hpp"

#include "game/game/game_data.hpp"
#include "game/shop/shop_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

const char* ShopBtn::StateName(BuyState s) {
    switch (s) {
        case BuyState::Unlocked: return "Unlocked";
        case BuyState::Selected: return "Selected";
        case BuyState::SelectedLocked: return "SelectedLocked";
        case BuyState::Locked: return "Locked";
    }
    return "?";
}

void ShopBtn::Setup(int index) {
    MyIndex = index;
    switch (PlayerPrefs::GetInt(GameData::SkinKey(MyIndex), 0)) {
        case 0: state = BuyState::Locked; break;
        case 1: state = BuyState::Unlocked; break;
        // Any other saved number leaves the state as it was.
        default: break;
    }
    UpdateIcon(Item);
    Refresh();
}

void ShopBtn::UpdateIcon(const std::string& sprite) {
    for (auto& r : Icons)
        if (Image* i = r.get()) i->sprite = sprite;
}

void ShopBtn::Refresh() {
    // Locked is the fallback; the tests below replace it for the other three states.
    GameObject* shown = Locked.get();
    if (state == BuyState::Unlocked) shown = Unlocked.get();
    if (state == BuyState::Selected) shown = Selected.get();
    if (state == BuyState::SelectedLocked) shown = SelectedLocked.get();
    for (auto* f : {&Selected, &Unlocked, &SelectedLocked, &Locked})
        if (GameObject* g = f->get()) g->SetActive(g == shown);
}

// Drops only the selection: a previewed skin returns to Locked, not to Unlocked.
void ShopBtn::Deselect() {
    if (state == BuyState::Selected) state = BuyState::Unlocked;
    if (state == BuyState::SelectedLocked) state = BuyState::Locked;
    Refresh();
}

void ShopBtn::SelectItem() {
    ShopSystem* shop = ShopSystem::instance.get();
    if (shop)
        for (auto& r : shop->Data)
            if (ShopBtn* b = r.get()) {
                // This button is usually in the list too and is demoted with the rest, which is
                // why its own state is set only after the loop.
                if (b->state == BuyState::Selected) b->state = BuyState::Unlocked;
                if (b->state == BuyState::SelectedLocked) b->state = BuyState::Locked;
                b->Refresh();
            }
    state = BuyState::Selected;
    // Setting up and previews re-select the stored skin; only a change of skin is the player's selection.
    if (ShopSystem::SelectedItem() != MyIndex)
        TraceEvent("shop").Field("shop", "skin").Field("action", "select").Field("item", MyIndex);
    // Has to follow the comparison above, or the index would already match and no change would be
    // traced.
    ShopSystem::SetSelectedItem(MyIndex);
    if (shop) shop->OnShopUpgrade.Invoke();
    Refresh();
}

void ShopBtn::SelectLocked() {
    if (ShopSystem* shop = ShopSystem::instance.get()) shop->SelectLockedItem(MyIndex);
    // Checked after the shop call, so a state changed there counts. An unlocked or selected button
    // keeps its state.
    if (state == BuyState::Locked) {
        state = BuyState::SelectedLocked;
        Refresh();
    }
}

void ShopBtn::BuyBtn() {
    if (ShopSystem* shop = ShopSystem::instance.get()) shop->BuyWithVideo(MyIndex);
}

void ShopBtn::UnlockItem() {
    // Setup reads this 1 back as Unlocked, so the skin stays open in later sessions.
    PlayerPrefs::SetInt(GameData::SkinKey(MyIndex), 1);
    state = BuyState::Unlocked;
    Refresh();
}

}  // namespace jd
