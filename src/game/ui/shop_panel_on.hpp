#pragma once
// The sound and vibration toggles on the shop panel: they flip the stored settings and click, nothing
// more; the settings panel redraws and applies them when it next updates.
#include "game/ui/settings_panel.hpp"

namespace jd {

class ShopPanelOn : public Component {
public:
    JD_COMPONENT(ShopPanelOn)

    BttonsOnOff _Vibration;
    BttonsOnOff Music;

    void VibBtn();
    void SoundBtn();
};

}  // namespace jd
