#pragma once
// Wearable items (hats, armour, weapons) on a character, in sets of one kind whose items exclude each
// other. The player's sets remember the last item worn under the kind's name in the preference store.
#include <vector>

#include "game/player/wearable_type.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

struct WearableItems {
    struct ItemData {
        int Index = 0;
        Ref<GameObject> obj;
    };

    WearableType wearableType = WearableType::HeadWear;
    std::vector<ItemData> Data;
    int currentItemIndex = 0;
    bool SetAtStart = false;
    int ItemIndex = 0;
    bool EnableLastSelected = false;

    void Init();
    void EnableItem(int Index);
    void DisableAll();
    bool IsWearingSomething() const;
    // Editor aid: numbers the items 0, 1, 2, ... in order.
    void SetIndex();

    // The remembered item of this kind, -1 for none.
    int LastSelectedIndex() const;
    void SetLastSelectedIndex(int v) const;

private:
    int Count = 0;
};

class Attachments : public Component {
public:
    JD_COMPONENT(Attachments)

    void Start() override;

    void SelectItem(WearableType wearableType, int Index);
    bool isWearing(WearableType wearableType) const;
    // Appends a copy of every set that wears something and returns the whole list (earlier calls'
    // entries stay in it).
    std::vector<WearableItems> GetAllCurrentWearItems();
    void EnableMultipleItems(const std::vector<WearableItems>& w);

    // The sets as they stand (content fills them; tests and tools read them).
    const std::vector<WearableItems>& items() const { return Items; }

private:
    friend struct AttachmentsAccess;
    std::vector<WearableItems> Items;
    int Count = 0;
    std::vector<WearableItems> currentWearableItems;
};

}  // namespace jd
