/*
 * Puts the game classes' static members back to the values they had at program start. While
 * statics are initialised, one restoring function is made per RESET entry of the list, each
 * holding a copy of the starting value. ResetGameStatics later runs them in list order. The list
 * is kept by hand: a static missing from it keeps its last value across a reset.
 */
#include "game/game/game_statics.hpp"

#include <atomic>
#include <functional>
#include <type_traits>
#include <vector>

#include "game/effects/particle_manager.hpp"
#include "game/effects/sound_manager.hpp"
#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/game/scene_fader.hpp"
#include "game/monetization/services/ad_blocker_detector.hpp"
#include "game/monetization/ads/ad_timer.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/ads/app_open_adapter.hpp"
#include "game/monetization/services/fake_rating.hpp"
#include "game/monetization/services/metrics_activator.hpp"
#include "game/monetization/services/performance_handler.hpp"
#include "game/monetization/startup/persistent_services.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "game/player/animation_type.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/shop/shop_skin_on_player.hpp"
#include "game/shop/shop_system.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/ui_manager.hpp"

namespace jd {
namespace {

// Every static data member of a game class. RESET: put back to its starting value; KEEP: not state.
#define JD_GAME_STATICS(RESET, KEEP)                                                                       \
    RESET(ParticleManager::Instance) RESET(SoundManager::Instance)                                          \
    RESET(GameData::RamSize) RESET(GameManager::Instance) RESET(LevelManager::ForcedLevelID)                \
    RESET(LevelManager::ForcedRaceID) RESET(SceneFader::Instance)                                           \
    RESET(AdBlockerDetector::ProbeAddress) RESET(AdBlockerDetector::AnswerSeconds)                          \
    RESET(AdBlockerDetector::ConnectSeconds) RESET(AdBlockerDetector::TimeLimitSeconds)                     \
    RESET(AdBlockerDetector::Deterministic) RESET(AdBlockerDetector::live_) RESET(AdTimer::Instance)         \
    RESET(AdsManager::Instance) RESET(AdsManager::m_Remote) RESET(AnalyticsManager::PlacementName)          \
    RESET(AnalyticsManager::stringBuilder) RESET(AnalyticsBackendManager::hasInitialized)                   \
    RESET(AppOpenAdapter::flag) RESET(FakeRating::instance) RESET(AppRating::instance)                      \
    RESET(AppRating::StorePage) RESET(MetricsActivator::APIKEY) RESET(PerformanceHandler::CurrentProfile)   \
    RESET(PerformanceHandler::BatteryWasLow) RESET(PerformanceHandler::hasInitialized)                      \
    RESET(PersistentServices::Root) RESET(ThreadDispatcher::adEventsQueue)                                  \
    KEEP(ThreadDispatcher::queueLock_) RESET(ThreadDispatcher::adEventsQueueEmpty)                          \
    RESET(ThreadDispatcher::isInitialized_) RESET(ShopManager::instance) RESET(ShopSkinOnPlayer::Instance)  \
    RESET(ShopSystem::instance) RESET(ProgressionHandler::count) RESET(UIManager::insance)                  \
    RESET(AnimationType::isAlreadyInitilized) RESET(AnimationType::idle) RESET(AnimationType::Jogging)      \
    RESET(AnimationType::Crawl) RESET(AnimationType::InjuredRunLeft) RESET(AnimationType::InjuredRunRight)  \
    RESET(AnimationType::Kick) RESET(AnimationType::KickLay) RESET(AnimationType::Hit)                      \
    RESET(AnimationType::CrawlAttack) RESET(AnimationType::Jump) RESET(AnimationType::SwordAttack)          \
    RESET(AnimationType::Dance) RESET(AnimationType::Balance) RESET(AnimationType::Fall)                    \
    RESET(AnimationType::Stand) RESET(AnimationType::Floating) RESET(AnimationType::Fail)

// Keeps a reference to the static and a copy of its present value, so it has to be made before the
// game changes anything. RamSize, for one, is copied as -1; after a measurement of 3.7 the
// restorer writes -1 back. The copy is only read, so the same restorer can run again and again.
template <class T>
std::function<void()> Restorer(T& v) {
    return [&v, start = T(v)] { v = start; };
}
// An atomic cannot be copied, so its value is loaded and stored instead. Being the more
// specialised template, this overload is picked for atomics without any mark in the list.
template <class T>
std::function<void()> Restorer(std::atomic<T>& v) {
    return [&v, start = v.load()] { v.store(start); };
}

// The comma left after the last entry is allowed in a braced list.
#define JD_RESTORER(s) Restorer(s),
// A KEEP entry expands to nothing, so the member stays named in the list but gets no restorer.
#define JD_KEPT(s)

}  // namespace

// Names the private statics too (the classes that have them befriend it).
struct GameStatics {
    // Expands the list into one Restorer call per RESET entry. Calling this once the game is
    // running would record changed values as starting ones.
    static std::vector<std::function<void()>> Take() { return {JD_GAME_STATICS(JD_RESTORER, JD_KEPT)}; }
};

namespace {
// Taken during static initialisation: the statics' own (inline) definitions come earlier in this file,
// which orders their initialisers before this one.
const std::vector<std::function<void()>> kRestorers = GameStatics::Take();
}  // namespace

// Assigns values only and calls no Destroy: objects that the Instance references pointed to are
// not removed here.
void ResetGameStatics() {
    for (const auto& restore : kRestorers) restore();
}

}  // namespace jd
