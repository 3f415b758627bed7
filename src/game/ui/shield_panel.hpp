#pragma once
// The pre-run shield offer: a 5-second shield for a rewarded ad. Entry 1 of the UI manager's
// sheildOrAccessories; it closes itself on decline and on a granted reward.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class ShieldPanel : public Component {
public:
    JD_COMPONENT(ShieldPanel)

    static constexpr float kShieldSeconds = 5.f;

    void OnEnable() override;

    void Claim();
    void NoThanks();
    // One chance in three from level 3 on; nothing at levels 1 and 2.
    void Init();
    // The close animation's end.
    void Hide();
};

}  // namespace jd
