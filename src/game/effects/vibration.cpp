#include "game/effects/vibration.hpp"

#include "game/game/game_data.hpp"
#include "platform/device/vibrator.hpp"

namespace jd {

void Vibration::Vibrate(int64_t milliseconds) {
    if (GameData::Vibration == 0) return;
    if (GameData::Ram() <= 3.0f) return;
    try {
        Vibrator::Vibrate(milliseconds);
    } catch (...) {
        // no vibrator, no permission: the game goes on without the pulse
    }
}

void Vibration::Cancel() {
    try {
        Vibrator::Cancel();
    } catch (...) {
    }
}

}  // namespace jd
