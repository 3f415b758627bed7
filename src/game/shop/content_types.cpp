// The shop room's types as content sees them: their fields, events and methods by name.
// Kept out of the component sources so that the registry's header compiles only here.
#include "platform/content/registry.hpp"
#include "game/shop/shop_btn.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_items_on_player.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/shop/shop_preview.hpp"
#include "game/shop/shop_skin_on_player.hpp"
#include "game/shop/shop_system.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

// The numbers must match BuyState in shop_btn.hpp. They are not the saved values: Locked is 3
// here, while ShopBtn::Setup reads a saved 0 as Locked.
JD_REGISTER_ENUM(BuyState, {{"Unlocked", 0}, {"Selected", 1}, {"SelectedLocked", 2}, {"Locked", 3}});
// MyIndex is left out because ShopBtn::Setup assigns it.
JD_REGISTER_COMPONENT(ShopBtn) {
    t.Field("state", &ShopBtn::state);
    t.Field("Item", &ShopBtn::Item);
    t.Field("Icons", &ShopBtn::Icons);
    t.Field("Selected", &ShopBtn::Selected);
    t.Field("Unlocked", &ShopBtn::Unlocked);
    t.Field("SelectedLocked", &ShopBtn::SelectedLocked);
    t.Field("Locked", &ShopBtn::Locked);
    // These take no argument, so a button event can name them directly; the button supplies its
    // own MyIndex.
    t.Method("SelectItem", &ShopBtn::SelectItem);
    t.Method("SelectLocked", &ShopBtn::SelectLocked);
    t.Method("BuyBtn", &ShopBtn::BuyBtn);
    t.Method("Refresh", &ShopBtn::Refresh);
}

// Here the order does matter for saves: ShopItem::SetState stores the number itself, so
// renumbering would change what existing saves mean.
JD_REGISTER_ENUM(ShopItem::State, {{"Locked", 0}, {"Unlocked", 1}, {"Selected", 2}});
JD_REGISTER_COMPONENT(ShopItem) {
    t.Field("ItemState", &ShopItem::ItemState);
    // Unlike a ShopBtn's index, this one comes from content. It picks the saved character key, so
    // two items with the same ID would share one state.
    t.Field("ID", &ShopItem::ID);
    // ShopItem::Setup replaces btn with the button on its own object, and the frames below with
    // its first three children.
    t.Field("btn", &ShopItem::btn);
    t.Field("Selected", &ShopItem::Selected);
    t.Field("Unlocked", &ShopItem::Unlocked);
    t.Field("Locked", &ShopItem::Locked);
    t.Field("Icon", &ShopItem::Icon);
    t.Field("Shop", &ShopItem::Shop);
    t.Method("SelectItem", &ShopItem::SelectItem);
}

JD_REGISTER_COMPONENT(ShopItemsOnPlayer) {
    t.Field("acessoriesObjects", &ShopItemsOnPlayer::acessoriesObjects);
    t.Method("ObjectsOn", &ShopItemsOnPlayer::ObjectsOn);
}

JD_REGISTER_COMPONENT(ShopManager) {
    t.Field("Shop_Panel", &ShopManager::Shop_Panel);
    t.Field("Characters", &ShopManager::Characters);
    t.Field("Characters_Buttons", &ShopManager::Characters_Buttons);
    t.Method("OpenShop", &ShopManager::OpenShop);
    t.Method("CloseShop", &ShopManager::CloseShop);
    t.Method("OpenShopAuto", &ShopManager::OpenShopAuto);
    t.Method("ButtonClick", &ShopManager::ButtonClick);
    t.Method("BuyWithAd", &ShopManager::BuyWithAd);
    t.Method("Unlocker", &ShopManager::Unlocker);
    // ShopItem::SelectItem also calls this directly, passing its ID.
    t.Method("SelectCharacter", &ShopManager::SelectCharacter);
    t.Method("UpdateItem", &ShopManager::UpdateItem);
}

// Fields only: content can configure the preview but gets no method to call by name.
JD_REGISTER_COMPONENT(ShopPreview) {
    t.Field("target", &ShopPreview::target);
    t.Field("degreesPerSecond", &ShopPreview::degreesPerSecond);
    t.Field("camera", &ShopPreview::camera);
}

JD_REGISTER_COMPONENT(ShopSkinOnPlayer) {
    t.Field("skins", &ShopSkinOnPlayer::skins);
    t.Method("Wear", &ShopSkinOnPlayer::Wear);
}

JD_REGISTER_COMPONENT(ShopSystem) {
    t.Field("Characters", &ShopSystem::Characters);
    // ShopBtn::SelectItem walks this list to clear the previous selection, so a button missing
    // from it would keep its Selected frame.
    t.Field("Data", &ShopSystem::Data);
    t.Method("Setup", &ShopSystem::Setup);
    t.Method("Refresh", &ShopSystem::Refresh);
    t.Method("UpdateCharacters", &ShopSystem::UpdateCharacters);
    t.Method("SelectItem", &ShopSystem::SelectItem);
    // Takes the item's index; ShopBtn::SelectLocked passes its MyIndex here, as BuyBtn does with
    // BuyWithVideo.
    t.Method("SelectLockedItem", &ShopSystem::SelectLockedItem);
    t.Method("BuyWithVideo", &ShopSystem::BuyWithVideo);
}

}  // namespace jd
