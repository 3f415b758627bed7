#pragma once
// The skin shop: a grid of skin buttons, the skin models, the stored selection ("Skin_Selected") and
// the purchase of a skin by rewarded ad ("Skin_" + n).
#include <functional>
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/routine.hpp"

namespace jd {

class ShopBtn;

class ShopSystem : public Component {
public:
    JD_COMPONENT(ShopSystem)

    static inline Ref<ShopSystem> instance;
    // Skin models by skin; one shown. Left empty, the shop dresses the player's character
    // (ShopSkinOnPlayer), so the character itself is the preview.
    std::vector<Ref<GameObject>> Characters;
    std::vector<Ref<ShopBtn>> Data;           // skin buttons by skin
    Event<> OnShopUpgrade;

    static int SelectedItem();
    static void SetSelectedItem(int index);

    // Wait between the ad's reward and the unlock.
    static constexpr float kRewardDelay = 0.2f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // Leaving the shop ends a preview: the selected skin is shown again.
    void OnDisable() override;

    void Setup();
    void Refresh();
    void UpdateCharacters();
    void SelectItem(int index);
    void SelectLockedItem(int index);
    void BuyWithVideo(int index);
    Routine Delay(std::function<void()> callback, float waittime);

    ShopBtn* ButtonAt(int index) const;
    const std::vector<Ref<GameObject>>& Models() const;

private:
    void ShowModel(int index);
    // The skin whose ad reward arrived and waits for the short delay; -1 for none.
    void GrantPending();
    int pendingReward_ = -1;
    EventToken upgradeToken_;
};

}  // namespace jd
