/*
 * Puts lines from the platform side into the engine log behind a "[native] " mark; a method name
 * that CallStatic knows takes the same route as a direct call.
 */
#include "platform/device/native_log.hpp"

#include <string>

#include "platform/device/native_bridge.hpp"

namespace jd {

void NativeLog::Log(LogLevel level, std::string_view message) {
    std::string line = "[native] ";
    line += message;
    // The jd:: is needed: inside NativeLog the plain name Log means this function.
    jd::Log::Write(level, line);
}

bool NativeBridge::CallStatic(std::string_view method, std::string_view argument) {
    if (method == "logMessage") {
        NativeLog::Message(argument);
    } else if (method == "logWarning") {
        NativeLog::Warning(argument);
    } else if (method == "logError") {
        NativeLog::Error(argument);
    } else {
        jd::Log::Error(Str("native: no method '", method, "'"));
        return false;
    }
    return true;
}

}  // namespace jd
