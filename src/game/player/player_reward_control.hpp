#pragma once
// Rewards applied to the blob. For now only the shield's state: the shield is on exactly while its
// visual object is active in the hierarchy. Granting shields, loot and accessories comes later.
#include <vector>

#include "platform/content/registry.hpp"
#include "platform/core/component.hpp"

namespace jd {

class PlayerRewardControl : public Component {
public:
    JD_COMPONENT(PlayerRewardControl)

    std::vector<Ref<GameObject>> allAccessories;

    bool isShieldActive() const;

    // Shows or hides the shield visual (what a granted shield and its end do).
    void SetShieldShown(bool on);

private:
    friend struct PlayerRewardControlFields;
    Ref<GameObject> Shield;
    float shieldTime = 10.f;
};

}  // namespace jd
