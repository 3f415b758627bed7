#pragma once
// One item button of the character shop with its three state frames (selected, unlocked, locked). The
// state is stored under "Character_" + ID.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Button;
class ShopManager;

class ShopItem : public Component {
public:
    JD_COMPONENT(ShopItem)

    enum class State { Locked = 0, Unlocked = 1, Selected = 2 };

    State ItemState = State::Locked;
    int ID = 0;
    Ref<Button> btn;
    Ref<GameObject> Selected, Unlocked, Locked;
    std::string Icon;  // sprite of the item
    Ref<ShopManager> Shop;

    void Start() override;
    // On a fresh install (no item ever made current) the first item is owned.
    static void GrantFreeFirstItem();

    void GetState();
    void SetState(State state);
    void SelectItem();
    // Editor aid: frames from the button's children 0, 1 and 2, their first child's image set to Icon.
    void Setup();

    static const char* StateName(State s);
};

}  // namespace jd
