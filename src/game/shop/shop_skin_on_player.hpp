#pragma once
// Dresses the player's character in the stored skin ("Skin_Selected") when the level starts, so a skin
// bought in the shop is worn in every later run.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class ShopSkinOnPlayer : public Component {
public:
    JD_COMPONENT(ShopSkinOnPlayer)

    std::vector<Ref<GameObject>> skins;  // skin models on the character by skin index
    static inline Ref<ShopSkinOnPlayer> Instance;

    void Awake() override;
    void Start() override;
    // Shows the stored skin, or skin 0 when the stored one is not unlocked or not there.
    void Wear();
};

}  // namespace jd
