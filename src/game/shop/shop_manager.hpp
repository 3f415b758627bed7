#pragma once
// The character shop: item buttons, the item models, unlock by rewarded ad and the current item.
// Item states live in the preference store ("Character_" + n, "CurrentCharacter", "LastCharacter").
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class ShopItem;

// Shows entry `index` of a shop's models and hides the others; an index outside them hides them all.
void ShowOnlyModel(const std::vector<Ref<GameObject>>& models, int index);

class ShopManager : public Component {
public:
    JD_COMPONENT(ShopManager)

    Ref<GameObject> Shop_Panel;
    // Item models by item number; one shown. Left empty, the shop shows the items the player's
    // character wears (ShopItemsOnPlayer), so the character itself is the preview.
    std::vector<Ref<GameObject>> Characters;
    std::vector<Ref<GameObject>> Characters_Buttons;  // item buttons by item number, each with a ShopItem
    static inline Ref<ShopManager> instance;
    bool IsShopSetup = false;

    static constexpr const char* kPlacement = "Shop_Unlock";

    void Awake() override;
    void Start() override;

    void OpenShop();
    // Hides the panel and puts the current item back on show: a preview never outlives the shop.
    void CloseShop();
    // Opens the shop on levels 4, 9, 14, ...
    void OpenShopAuto();
    void ButtonClick();
    void BuyWithAd(int Index);
    void Unlocker(int ID);
    void SelectCharacter(int Index);
    void UpdateItem(int Index);
    void SetupShop();

    ShopItem* ItemAt(int index) const;
    const std::vector<Ref<GameObject>>& Models() const;
};

}  // namespace jd
