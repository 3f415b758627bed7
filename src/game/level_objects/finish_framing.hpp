#pragma once
// Sits on the finish chest: while the finish holds the camera in place, it tips the camera up just enough
// that the chest and the gems bursting out of it (up to `headroom` above it) show below the HUD's top bar
// rather than under the LEVEL badge, as far as the stopped blob stays whole on screen.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class FinishFraming : public Component {
public:
    JD_COMPONENT(FinishFraming)

    Ref<Transform> chest;              // what must clear the bar: everything drawn under it at the finish
    std::string hud = "Canvas/TopBar";
    float headroom = 4.f;   // world units above the chest the gems' burst is kept in sight
    float margin = 0.03f;   // of the screen's height
    float seconds = 0.6f;   // how long the camera takes to tip up

    void LateUpdate() override;

private:
    bool started_ = false;
    Quaternion base_ = math::Identity();
    float tip_ = 0.f, elapsed_ = 0.f;  // degrees to tip up, seconds since the finish
};

}  // namespace jd
