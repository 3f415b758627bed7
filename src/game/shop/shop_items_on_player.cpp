/*
 * Shows on the player the worn object numbered by GameData's current character and hides the rest.
 * It runs at start, and ShopManager calls ObjectsOn again after an unlock or on closing, once the
 * stored state has settled.
 */
#include "game/shop/shop_items_on_player.hpp"

#include "game/game/game_data.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

void ShopItemsOnPlayer::Start() { ObjectsOn(); }

void ShopItemsOnPlayer::ObjectsOn() {
    const int current = GameData::CurrentCharacter;
    const bool selected = PlayerPrefs::GetInt(GameData::CharacterKey(current), 0) == 2;
    for (size_t i = 0; i < acessoriesObjects.size(); ++i) {
        GameObject* g = acessoriesObjects[i].get();
        if (!g) continue;
        // An object is switched on only when its stored state is 2; otherwise the current one
        // keeps its active state.
        if (int(i) != current)
            g->SetActive(false);
        else if (selected)
            g->SetActive(true);
    }
    TraceEvent("worn").Field("what", "character").Field("item", selected ? current : -1);
}

}  // namespace jd
