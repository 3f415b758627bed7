#pragma once
// Slow zone: holds the blob at speed bounds (2, 3) while it stays inside. Leaving does not restore the
// speed; a "Reset" trigger placed after the zone does (PlayerMovement).
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Collider;

class SpeedSlow : public Component {
public:
    JD_COMPONENT(SpeedSlow)

    // True while the blob is in the zone; nearby small enemies turn to watch it.
    bool canLookatPlayer = false;

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace jd
