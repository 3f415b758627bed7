#pragma once
// A short text shown over the game for a moment. It goes to the trace ("toast") and the log; a window
// backend shows it through the hook for `seconds`. Main thread.
#include <functional>
#include <string>
#include <string_view>

namespace jd {

struct Toast {
    static constexpr float kShortSeconds = 2.0f;
    static constexpr float kLongSeconds = 3.5f;
    using Hook = std::function<void(const std::string& text, float seconds)>;

    static void Show(std::string_view message, bool isLong);
    static void SetHook(Hook hook);
};

}  // namespace jd
