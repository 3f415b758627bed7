/*
 * Sets the application's quality level from the RAM figure in GameData and traces it.
 */
#include "game/ui/performance.hpp"

#include "game/game/game_data.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"

namespace jd {

// Thresholds run from high to low, so 2.9 falls to 1.
int performance::QualityFor(float ramGB) {
    if (ramGB >= 3.f) return 2;
    if (ramGB >= 2.f) return 1;
    return 0;
}

void performance::Start() {
    Application::qualityLevel = QualityFor(GameData::Ram());
    TraceEvent("quality").Field("level", Application::qualityLevel);
}

}  // namespace jd
