#pragma once
// The log of the platform side (the phone's native code on a device): its lines join the engine log
// marked "[native]". Safe from any thread.
#include <string_view>

#include "platform/core/log.hpp"

namespace jd {

struct NativeLog {
    static void Log(LogLevel level, std::string_view message);
    static void Message(std::string_view m) { Log(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Log(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Log(LogLevel::Error, m); }
};

}  // namespace jd
