#pragma once
// Speed-up pad: a short boost for the blob (speed bounds 35..45 with the wind effect) and for the AI
// runner (forward speed 20), each undone 0.7 s after the entry.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Collider;

class SpeedUpPlayer : public Component {
public:
    JD_COMPONENT(SpeedUpPlayer)

    static constexpr float kBoostSeconds = 0.7f;

    void OnTriggerEnter(Collider& other) override;

private:
    void ResetPlayerSpeed();
    void ResetSpeed();
};

}  // namespace jd
