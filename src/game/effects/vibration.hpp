#pragma once
// Haptics for game code: the 50 ms pulses behind the player's setting and the memory check.
#include <cstdint>

namespace jd {

// Short haptic pulses, only when the player allows them and the device has more than 3 GB of memory.
// Platform failures are swallowed: haptics never disturb the game. Main thread.
class Vibration {
public:
    Vibration() = delete;

    static void Vibrate(int64_t milliseconds);
    // Stops a running pulse; no setting or memory check.
    static void Cancel();
};

}  // namespace jd
