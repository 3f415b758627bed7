/*
 * Suspends for the delay, then runs the action unless empty.
 */
#include "game/game/extentions.hpp"

namespace jd {

Routine Extentions::DelayAction(Component*, std::function<void()> action, float delayTime) {
    co_await Seconds{delayTime};
    if (action) action();
}

}  // namespace jd
