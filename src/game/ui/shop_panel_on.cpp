#include "game/ui/shop_panel_on.hpp"

#include "game/game/game_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/content/registry.hpp"
#include "platform/core/game_object.hpp"

namespace jd {

JD_REGISTER_COMPONENT(ShopPanelOn) {
    t.Field("_Vibration", &ShopPanelOn::_Vibration);
    t.Field("Music", &ShopPanelOn::Music);
    t.Method("VibBtn", &ShopPanelOn::VibBtn);
    t.Method("SoundBtn", &ShopPanelOn::SoundBtn);
}

namespace {
GameObject* SliderPanel() {
    UIManager* ui = UIManager::insance.get();
    return ui ? ui->ScalePanel.get() : nullptr;
}
}  // namespace

void ShopPanelOn::OnEnable() {
    GameObject* slider = SliderPanel();
    hidSlider_ = slider && slider->activeSelf();
    if (hidSlider_) slider->SetActive(false);
}

void ShopPanelOn::OnDisable() {
    if (!hidSlider_) return;
    hidSlider_ = false;
    if (GameObject* slider = SliderPanel()) slider->SetActive(true);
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
