#pragma once
// One worn thing per place on the body. Of the items that sit in the same place (the crown of the head,
// the chest), only the first one shown, in the slot's order, is drawn: a looted cap covers the shop's top
// hat instead of passing through it. The others stay worn, only unseen, so what the game knows about them
// (isWearing, the loot a treasure offers) does not change, and they show again once the place is free.
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class WearSlots : public Component {
public:
    JD_COMPONENT(WearSlots)

    struct Slot {
        std::string name;
        std::vector<Ref<GameObject>> items;  // the first one shown is drawn
    };
    std::vector<Slot> slots;

    void LateUpdate() override;
    // The item drawn in `slot` now, or none.
    GameObject* Drawn(std::string_view slot) const;

private:
    void Draw(GameObject* item, bool on);
    std::vector<Ref<GameObject>> hidden_;  // items whose renderers this has switched off
};

}  // namespace jd
