/*
 * Records each toast in the trace and the log before the optional hook gets it, so the record
 * exists even when no hook is set or the hook fails.
 */
#include "platform/device/toast.hpp"

#include <exception>

#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"

namespace jd {

namespace {
Toast::Hook g_hook;
}

void Toast::Show(std::string_view message, bool isLong) {
    TraceEvent("toast").Field("text", message).Field("long", isLong);
    Log::Info(Str("toast: ", message));
    if (!g_hook) return;
    try {
        // The hook gets its own string, since message need not be NUL-terminated.
        g_hook(std::string(message), isLong ? kLongSeconds : kShortSeconds);
    } catch (const std::exception& e) {
        Log::Warning(Str("toast: the backend failed: ", e.what()));
    }
}

void Toast::SetHook(Hook hook) { g_hook = std::move(hook); }

}  // namespace jd
