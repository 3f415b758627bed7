/*
 * Puts the stored skin on the player's character at start, after checking that it is unlocked and
 * has a model here. The check works on a local copy.
 */
#include "game/shop/shop_skin_on_player.hpp"

#include "game/game/game_data.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/shop/shop_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

void ShopSkinOnPlayer::Awake() {
    if (!Instance) Instance = this;
}

void ShopSkinOnPlayer::Start() { Wear(); }

void ShopSkinOnPlayer::Wear() {
    int skin = ShopSystem::SelectedItem();
    // A damaged store must not dress the player in a skin nobody unlocked.
    if (skin != 0 && (PlayerPrefs::GetInt(GameData::SkinKey(skin), 0) != 1 || skin < 0 || size_t(skin) >= skins.size())) {
        Log::Warning(Str("ShopSkinOnPlayer: stored skin ", skin, " is not unlocked here; skin 0 is worn"));
        // The stored selection is left unchanged. With 5 models, a stored skin 7 shows model 0
        // even if it is marked unlocked.
        skin = 0;
    }
    ShowOnlyModel(skins, skin);
    TraceEvent("worn").Field("what", "skin").Field("item", skin);
}

}  // namespace jd
