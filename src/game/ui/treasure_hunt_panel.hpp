#pragma once
// The loot panel of a mid-level treasure chest: one slot per kind of wearable shows the item the chest
// holds; a rewarded ad grants them, or the player declines and runs on.
#include <string>
#include <vector>

#include "game/player/attachments.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Image;
class Text;

struct TreasureItemDetail {
    struct Entry {
        std::string sprite;
        std::string Name;
    };
    Ref<GameObject> Parent;
    Ref<Image> image;
    Ref<Text> Name;
    WearableType wearableType = WearableType::HeadWear;
    std::vector<Entry> SpriteData;

    // Entry `Index`'s sprite and name; "" outside the table.
    std::string GetSprite(int Index) const;
    std::string GetName(int Index) const;
};

class TreasureHuntPanel : public Component {
public:
    JD_COMPONENT(TreasureHuntPanel)

    std::vector<TreasureItemDetail> Details;
    std::vector<WearableItems> attachments;

    void OnEnable() override;

    void Init(std::vector<WearableItems> a);
    void Claim();
    void NoThanks();
    // The close animation's end.
    void Hide();
    // Showing and not yet answered (declined or rewarded).
    bool Open() const;

private:
    bool answered_ = false;
};

}  // namespace jd
