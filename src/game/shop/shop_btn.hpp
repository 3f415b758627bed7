#pragma once
// One skin button with its four state frames (selected, unlocked, previewed while locked, locked).
#include <string>
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Image;

enum class BuyState { Unlocked = 0, Selected = 1, SelectedLocked = 2, Locked = 3 };

class ShopBtn : public Component {
public:
    JD_COMPONENT(ShopBtn)

    BuyState state = BuyState::Locked;
    std::string Item;             // sprite of the skin
    std::vector<Ref<Image>> Icons;  // all show Item
    Ref<GameObject> Selected, Unlocked, SelectedLocked, Locked;
    int MyIndex = 0;

    void Setup(int index);
    void UpdateIcon(const std::string& sprite);
    void Refresh();
    void Deselect();
    void SelectItem();
    void SelectLocked();
    void BuyBtn();
    void UnlockItem();

    static const char* StateName(BuyState s);
};

}  // namespace jd
