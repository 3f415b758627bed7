#pragma once
// Small helpers every component may use: a callback run once after a delay of game time.
#include <functional>

#include "platform/core/routine.hpp"

namespace jd {

class Component;

struct Extentions {
    // Waits delayTime seconds of game time, then runs action once. Start it on the component whose life
    // it should share: destroying that object drops the action unrun.
    static Routine DelayAction(Component* component, std::function<void()> action, float delayTime);
};

}  // namespace jd
