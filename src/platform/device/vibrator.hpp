#pragma once
// Haptic pulses. Every pulse and cancel goes to the trace ("haptic") and the debug log; a backend may
// also show it (a window flashes). The game's setting and memory rules sit above this, in game code.
// Main thread.
#include <cstdint>
#include <functional>

namespace jd {

enum class HapticOp { Vibrate, Cancel };

struct Vibrator {
    // ms is the pulse length (0 for Cancel). A hook that throws is reported and ignored: haptics never
    // disturb the game.
    using Hook = std::function<void(HapticOp op, int64_t ms)>;

    // Lengths below 1 ms are refused with a warning.
    static void Vibrate(int64_t milliseconds);
    static void Cancel();
    static void SetHook(Hook hook);
};

}  // namespace jd
