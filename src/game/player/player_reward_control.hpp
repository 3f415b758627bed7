#pragma once
// Rewards applied to the blob after a rewarded ad: the timed shield (on exactly while its visual object
// is active in the hierarchy), the wearables looted from a treasure, and the accessory of the pre-run
// offer. Reached as the game manager's playerRewardControl.
#include <functional>
#include <vector>

#include "game/player/wearable_type.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

struct WearableItems;

class PlayerRewardControl : public Component {
public:
    JD_COMPONENT(PlayerRewardControl)

    std::vector<Ref<GameObject>> allAccessories;

    // Loot goes on this long after the reward, once the chest has had time to open.
    static constexpr float kLootDelay = 1.5f;
    // Seconds of the shield that GiveReward grants for a power-up.
    static constexpr float kPowerUpShield = 10.f;

    bool isShieldActive() const;

    // Shows or hides the shield visual (what a granted shield and its end do).
    void SetShieldShown(bool on);

    void OnStartGame();
    // Both ask for a rewarded ad with the placement "Shield"; the shield comes only with its reward.
    void GiveShield(float time);
    void GiveShield(float time, std::function<void()> action);
    // A shield that comes with a reward already paid for (the revive's): no ad of its own.
    void GrantShield(float time) { ShieldGranted(time, false); }
    // Rewarded "LootTreasure": action at once, the items and every cut part back 1.5 s later.
    void GivePlayerAttachments(std::vector<WearableItems> w, std::function<void()> action);
    // Rewarded "Accessories": wears and unlocks the item stored under "Accesoriesnum".
    void GiveAccessories();
    void GiveReward(RewardItemType rewardItemType, bool isOnReward);

    float ShieldSeconds() const { return shieldTime; }

private:
    friend struct PlayerRewardControlFields;
    // What both shield forms do once the ad has paid out.
    void ShieldGranted(float time, bool fanfare);
    void DisableShield();
    void StartShieldTimer();
    void Poof(float up = 0.f) const;
    Ref<GameObject> Shield;
    float shieldTime = 10.f;
};

}  // namespace jd
