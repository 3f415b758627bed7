#pragma once
// The HUD's way to the game manager: the start input and the restart button bind here, because
// content bindings of the HUD reach only inside the HUD.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class GameButtons : public Component {
public:
    JD_COMPONENT(GameButtons)

    // The start input: a tap anywhere on the waiting screen. The game manager swallows the first call
    // after a load and ignores calls once the run is going.
    void StartGame();
    void RestartLevel();
};

}  // namespace jd
