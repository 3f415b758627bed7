#pragma once
// The ad layer's logging, through the native log bridge or the engine's log (the "UseLogs" switch).
#include <exception>
#include <string_view>

namespace jd {

// The native log bridge of the ad layer; the platform side decides where lines go. Any thread.
struct MonetizationLogger {
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Two error lines: the message, then the exception's text.
    static void LogException(std::string_view message, const std::exception& e);
};

}  // namespace jd
