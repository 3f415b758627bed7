/*
 * Chooses a performance tier and applies it to the engine's quality, frame rate and resolution.
 * The first instance claims hasInitialized in Awake and becomes the owner; later ones are
 * destroyed and do nothing in OnEnable or Start. Start applies the memory tier first, then adjusts
 * for display, battery and processor, so the order of these steps decides the final settings.
 * Low-memory notices may follow at any time while the owner is enabled.
 */
#include "game/monetization/services/performance_handler.hpp"

#include <algorithm>
#include <cmath>

#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/system_info.hpp"
#include "platform/ui/input.hpp"

namespace jd {

namespace {
constexpr float kLowBattery = 0.15f;
constexpr float kSlowGHz = 2.25f;
constexpr int kFewCores = 4;
constexpr int kHighRefresh = 61;

// Tier 4's render scales sit between tier 3's (0.7, 0.8) and tier 5's (1, 1).
const PerformanceData kTiers[6] = {
    {0, 15.f, false, {30.f, 30.f}, {0.5f, 0.6f}},  {0, 15.f, false, {30.f, 60.f}, {0.6f, 0.65f}},
    {1, 20.f, false, {30.f, 60.f}, {0.6f, 0.7f}},  {1, 30.f, true, {50.f, 70.f}, {0.7f, 0.8f}},
    {2, 50.f, true, {80.f, 80.f}, {0.85f, 0.9f}},  {2, 50.f, true, {100.f, 100.f}, {1.f, 1.f}},
};
}  // namespace

// An index outside the table is pulled to its nearest end: -1 gives tier 0 and 7 gives tier 5.
const PerformanceData& PerformanceHandler::Tier(int index) { return kTiers[std::clamp(index, 0, 5)]; }

// Limits are in megabytes: 3000 gives tier 2, 4096 still gives tier 3 and 4097 gives tier 4.
int PerformanceHandler::RamIndex() {
    const int m = SystemInfo::systemMemorySize();
    if (m < 1025) return 0;
    if (m < 2049) return 1;
    if (m < 3073) return 2;
    if (m <= 4096) return 3;
    if (m < 6145) return 4;
    return 5;
}

// Rounds up, then limits to 1 to 8: 3700 MB is about 3.6 and gives 4, while 12288 MB gives 8.
// Dividing by a double keeps the fraction for ceil.
int PerformanceHandler::RamInGB() { return std::clamp(int(std::ceil(SystemInfo::systemMemorySize() / 1024.0)), 1, 8); }

void PerformanceHandler::Awake() {
    if (hasInitialized) {
        Destroy(gameObject());
        return;
    }
    hasInitialized = owner_ = true;
    DontDestroyOnLoad(gameObject());
}

void PerformanceHandler::OnEnable() {
    if (!owner_) return;
    Ref<PerformanceHandler> self = this;
    lowMemoryToken_ = Engine::Get().lowMemory.Subscribe([self] {
        if (PerformanceHandler* p = self.get()) p->Optimize_OnLowMemory();
    });
}

void PerformanceHandler::OnDisable() {
    if (lowMemoryToken_) Engine::Get().lowMemory.Unsubscribe(lowMemoryToken_);
    // Zero marks "not subscribed", so a second disable does nothing.
    lowMemoryToken_ = 0;
}

// The run is over for this instance (the application quits or a test tears it down).
void PerformanceHandler::OnDestroy() {
    // Only the owner gives up the claim; a duplicate being destroyed must not let another instance
    // take over.
    if (owner_) hasInitialized = false;
}

void PerformanceHandler::Start() {
    if (!owner_) return;
    // Must be stored before SetQuality, because SetResolution scales from this size. Scaling from
    // the original also keeps repeated calls from compounding.
    DefaultResolution = {float(Screen::width), float(Screen::height)};
    CurrentProfile = Tier(RamIndex());
    SetQuality();
    // Replaces the cap SetQuality has just set, in either direction: tier 0 goes from 30 up to 60,
    // tier 5 from 100 down to 60.
    if (Display::currentRefreshRate() >= kHighRefresh) SetTargetFrameRate(60);
    const float battery = SystemInfo::batteryLevel();
    const BatteryStatus status = SystemInfo::batteryStatus();
    // A level of zero or below does not count as low, and neither does a charging device.
    if (battery > 0.f && battery <= kLowBattery && status != BatteryStatus::Charging) {
        BatteryWasLow = true;
        Optimize_OnLowMemory();
    } else {
        BatteryWasLow = false;
    }
    const float ghz = float(SystemInfo::processorFrequency()) / 1000.f;
    // A slow clock and few cores must come together, as with 2000 MHz and 4 cores. Tiers 0 and 1
    // are left out because moving to tier 1 would raise the first and not change the second.
    if (ghz < kSlowGHz && SystemInfo::processorCount() <= kFewCores && RamIndex() >= 2) {
        CurrentProfile = Tier(1);
        SetQuality();
    }
    TraceEvent("performance").Field("tier", RamIndex()).Field("quality", Application::qualityLevel)
        .Field("fps", Application::targetFrameRate).Field("battery_low", BatteryWasLow);
}

void PerformanceHandler::SetQuality() {
    Application::qualityLevel = CurrentProfile.QualityIndex;
    // The larger value of each pair is the normal setting: tier 1 runs at 60 frames and 0.65
    // scale. The smaller scale is kept for Optimize_OnLowMemory.
    SetTargetFrameRate(int(std::max(CurrentProfile.MinMaxFramesRate.x, CurrentProfile.MinMaxFramesRate.y)));
    SetResolution(std::max(CurrentProfile.MinMaxTargetRes.x, CurrentProfile.MinMaxTargetRes.y));
}

void PerformanceHandler::SetTargetFrameRate(int targetFPS) {
    if (Application::targetFrameRate != targetFPS) Application::targetFrameRate = targetFPS;
}

// A factor of exactly 1 keeps whatever resolution is set.
void PerformanceHandler::SetResolution(float factor) {
    if (factor == 1.f) return;
    Display::SetRenderResolution(int(DefaultResolution.x * factor), int(DefaultResolution.y * factor));
}

void PerformanceHandler::Optimize_OnLowMemory() {
    // The cache is cleared on every call, while the resolution drops only once.
    Resources::ClearCache();
    if (ResAlreadyOptimzied) return;
    ResAlreadyOptimzied = true;
    // Tier 3 goes from 0.8 to 0.7. Tier 5 has 1 for both, so SetResolution leaves it as it is.
    SetResolution(std::min(CurrentProfile.MinMaxTargetRes.x, CurrentProfile.MinMaxTargetRes.y));
}

}  // namespace jd
