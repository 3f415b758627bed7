/*
 * Forwards log lines to the native bridge, with one bridge method per severity.
 */
#include "game/monetization/services/monetization_logger.hpp"

#include "platform/device/native_bridge.hpp"

namespace jd {

void MonetizationLogger::Log(std::string_view m) { NativeBridge::CallStatic("logMessage", m); }
void MonetizationLogger::LogWarning(std::string_view m) { NativeBridge::CallStatic("logWarning", m); }
void MonetizationLogger::LogError(std::string_view m) { NativeBridge::CallStatic("logError", m); }
void MonetizationLogger::LogException(std::string_view m, const std::exception& e) {
    // These are two separate bridge calls, so a line from another thread can land between them.
    LogError(m);
    LogError(e.what());
}

}  // namespace jd
