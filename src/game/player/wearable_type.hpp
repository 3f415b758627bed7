#pragma once
// Kinds of wearable items and of rewards, shared by the player, the enemies, the treasure and the shops.
#include <cstdint>

namespace jd {

enum class WearableType : int32_t { HeadWear = 0, Armor = 1, Weapons = 2 };
enum class RewardItemType : int32_t { PowerUp = 0, ShopItem = 1 };

// "HeadWear", "Armor", "Weapons": also the preference keys of the last chosen item of each kind.
const char* WearableTypeName(WearableType t);

}  // namespace jd
