#pragma once
// Puts the character shop's current item on the player's character.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class ShopItemsOnPlayer : public Component {
public:
    JD_COMPONENT(ShopItemsOnPlayer)

    std::vector<Ref<GameObject>> acessoriesObjects;  // worn objects by item number

    void Start() override;
    void ObjectsOn();
};

}  // namespace jd
