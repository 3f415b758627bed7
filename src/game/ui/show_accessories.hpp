#pragma once
// The pre-run accessory offer: one locked character item, picked at random when the panel first shows,
// unlocked and worn for a rewarded ad. With every item unlocked it hands over to the shield offer.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class ShopManager;

class ShowAccessories : public Component {
public:
    JD_COMPONENT(ShowAccessories)

    std::vector<Ref<GameObject>> allAccessories;  // previews in item order, each with an IndexOfAccessories
    std::vector<Ref<GameObject>> LockedItem;
    Ref<ShopManager> shopManager;
    int count = 0;

    void OnEnable() override;
    void Start() override;

    void Claim();
    void NoThanks();
    // The close animation's end.
    void Hide();
};

}  // namespace jd
