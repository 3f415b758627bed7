#pragma once
// Stairs: the AI runner grows to full size when it starts climbing them. The player's stair pause
// comes from the "StairExit" volume at the top (PlayerMovement), not from here.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

struct Collision;

class Stairs : public Component {
public:
    JD_COMPONENT(Stairs)

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace jd
