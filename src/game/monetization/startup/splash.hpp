#pragma once
// The start-up scene's splash: starts the ad layer, fills the loading bar, loads the game scene.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

namespace jd {

// The start-up screen: fills the loading bar over 5 s of game time, then fades into the game scene.
class Splash : public Component {
public:
    JD_COMPONENT(Splash)

    Ref<Image> FillBar;

    void Start() override;
    void Accept();
    void PrivacyPolicy();

private:
    void Begin();
    Routine Loading();
    RoutineId loading_ = 0;
};

}  // namespace jd
