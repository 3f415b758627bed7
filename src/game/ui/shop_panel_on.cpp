/*
 * Puts the size slider away while the shop is enabled and passes the two toggle buttons on to
 * SettingsPanel. OnEnable and OnDisable pair up through hidSlider_.
 */
#include "game/ui/shop_panel_on.hpp"

#include "game/game/game_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/game_object.hpp"

namespace jd {

namespace {
GameObject* SliderPanel() {
    UIManager* ui = UIManager::insance.get();
    return ui ? ui->ScalePanel.get() : nullptr;
}
}  // namespace

void ShopPanelOn::OnEnable() {
    GameObject* slider = SliderPanel();
    // Only a slider found active is remembered, so one that was already hidden stays hidden after
    // closing.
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
