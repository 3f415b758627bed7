#pragma once
// On the player: pushes away any small enemy ("Enemy" tag) the blob runs into.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

struct Collision;

class PlayerCollideSmallEnemies : public Component {
public:
    JD_COMPONENT(PlayerCollideSmallEnemies)

    float force = 10.f;

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace jd
