#pragma once
// The fail panel's logic: shows why the run failed, asks for the "LevelFail" interstitial 2 s after the
// fail and opens the panel 4 s after it; its revive button buys one revive with a rewarded ad, its skip
// button restarts the level.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Text;

class LevelFailpanel : public Component {
public:
    JD_COMPONENT(LevelFailpanel)

    Ref<Text> ReasonText;

    // Called by the UI manager while the panel is still hidden.
    void OnLevelFail(std::string Reason);
    void Revive();
    void NoThanks();

    static constexpr float kInterstitialDelay = 2.f;
    static constexpr float kPanelDelay = 4.f;
};

}  // namespace jd
