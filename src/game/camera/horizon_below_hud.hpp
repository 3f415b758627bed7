#pragma once
// Sits on the run's virtual camera: tips it up just enough that the far end of the track (the finish chest
// and its gems as they come into sight, whatever lies at the horizon) shows below the HUD's top bar on
// every screen shape, instead of under the LEVEL badge and the distance bar. Never tips it further down
// than it was authored.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class HorizonBelowHud : public Component {
public:
    JD_COMPONENT(HorizonBelowHud)

    std::string hud = "Canvas/TopBar";  // the UI the horizon keeps below
    float margin = 0.06f;               // of the screen's height, between the bar and the horizon

    // Before HightAdjust takes the camera's angle as its own starting point.
    void Awake() override;
    void LateUpdate() override;

    float pitch() const { return applied_; }

private:
    void Apply();
    Vector3 authored_{0.f};  // local Euler angles as the scene set them
    float applied_ = 0.f;
    int width_ = 0, height_ = 0;
};

}  // namespace jd
