#include "game/ui/shop_panel_on.hpp"

#include "game/game/game_data.hpp"
#include "platform/content/registry.hpp"

namespace jd {

JD_REGISTER_COMPONENT(ShopPanelOn) {
    t.Field("_Vibration", &ShopPanelOn::_Vibration);
    t.Field("Music", &ShopPanelOn::Music);
    t.Method("VibBtn", &ShopPanelOn::VibBtn);
    t.Method("SoundBtn", &ShopPanelOn::SoundBtn);
}

void ShopPanelOn::VibBtn() {
    SettingsPanel::Flip(GameData::Vibration, "shop");
    SettingsPanel::Click();
}

void ShopPanelOn::SoundBtn() {
    SettingsPanel::Flip(GameData::SoundVolume, "shop");
    SettingsPanel::Click();
}

}  // namespace jd
