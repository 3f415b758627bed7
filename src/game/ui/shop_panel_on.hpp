#pragma once
// The shop panel's own behaviour: the sound and vibration toggles flip the stored settings and click (the
// settings panel redraws and applies them when it next updates), and the size slider is put away while
// the shop is up, so it does not float over the outfit being tried on.
#include "game/ui/settings_panel.hpp"

namespace jd {

class ShopPanelOn : public Component {
public:
    JD_COMPONENT(ShopPanelOn)

    BttonsOnOff _Vibration;
    BttonsOnOff Music;

    void VibBtn();
    void SoundBtn();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool hidSlider_ = false;  // the slider was up when the shop opened, so closing brings it back
};

}  // namespace jd
