#pragma once
// The end of a race on the HUD: when the player reaches the chest, "YOU WON THE RACE!" if the opponent is
// still on its way, "2ND! THE OPPONENT WON" if it got there first. The level completes either way.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class RaceResult : public Component {
public:
    JD_COMPONENT(RaceResult)

    // Scene data: the two banners, hidden at start.
    Ref<GameObject> Won;
    Ref<GameObject> Lost;

    void Update() override;

private:
    bool shown_ = false;
};

}  // namespace jd
