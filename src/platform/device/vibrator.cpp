/*
 * Traces and logs each accepted pulse or cancel, then passes it to the optional hook through
 * CallHook, which keeps the hook's exceptions from the caller.
 */
#include "platform/device/vibrator.hpp"

#include <exception>

#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"

namespace jd {

namespace {
Vibrator::Hook g_hook;

void CallHook(HapticOp op, int64_t ms) {
    if (!g_hook) return;
    try {
        g_hook(op, ms);
    } catch (const std::exception& e) {
        Log::Warning(Str("haptic: the backend failed: ", e.what()));
    } catch (...) {
        // Catches thrown values that are not std::exception and so carry no text to log.
        Log::Warning("haptic: the backend failed");
    }
}
}  // namespace

void Vibrator::Vibrate(int64_t milliseconds) {
    // A refused pulse returns before the trace, so neither the trace nor the hook sees it.
    if (milliseconds < 1) {
        Log::Warning(Str("haptic: pulse of ", milliseconds, " ms ignored"));
        return;
    }
    TraceEvent("haptic").Field("kind", "vibrate").Field("ms", milliseconds);
    Log::Debug(Str("haptic: vibrate ", milliseconds, " ms"));
    CallHook(HapticOp::Vibrate, milliseconds);
}

void Vibrator::Cancel() {
    TraceEvent("haptic").Field("kind", "cancel");
    Log::Debug("haptic: cancel");
    CallHook(HapticOp::Cancel, 0);
}

void Vibrator::SetHook(Hook hook) { g_hook = std::move(hook); }

}  // namespace jd
