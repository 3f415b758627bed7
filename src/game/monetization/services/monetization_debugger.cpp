/*
 * Builds the developer overlay from a resource, times its removal and forwards its action to the
 * ad layer's log switch.
 */
#include "game/monetization/services/monetization_debugger.hpp"

#include "game/monetization/ads/ad_constants.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace jd {

GameObject* MonetizationDebugger::Create() {
    GameObject* go = Instantiate(Resources::Load(kResourcePath));
    // A failed build costs only the overlay: it is logged, and callers must expect null.
    if (!go) {
        Log::Error(std::string("MonetizationDebugger: '") + kResourcePath + "' could not be built; no developer overlay");
        return nullptr;
    }
    go->name = "MonetizationDebugger";
    return go;
}

// The lifetime counts from Start, not from Create.
void MonetizationDebugger::Start() { Destroy(gameObject(), kLifetimeSeconds); }

void MonetizationDebugger::EnableLogs() { AdConstants::EnableLogs(); }

}  // namespace jd
