/*
 * Runs a callback and stops a standard exception from reaching the caller, reporting it to metrics
 * or, with ad logs on, to the engine log.
 */
#include "game/monetization/services/safe_callback.hpp"

#include <exception>
#include <string>

#include "game/monetization/ads/ad_constants.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/metrics.hpp"

namespace jd {

void SafeCallback::Execute(const std::function<void()>& action) {
    // Calling an empty function would itself throw and be reported as an error.
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        if (!AdConstants::UseLogs()) {
            MetricsClient::ReportError("Dispatcher", e.what());
            return;
        }
        // The engine or its active scene may be absent; the scene name is then left empty.
        Scene* scene = Engine::Current() ? Engine::Current()->activeScene() : nullptr;
        Log::Error(Str("Dispatcher : Message = ", e.what(), ", Scene = ", scene ? scene->name : std::string(),
                       ", AdPlacement = ", AnalyticsManager::PlacementName, ".\n", "exception: ", e.what()));
    }
}

}  // namespace jd
