#pragma once
// Sorts the device into one of six tiers by its memory and applies the tier's quality level, frame-rate
// cap and render resolution once per run; lowers the resolution on low battery at start or on the
// system's low-memory notice, and falls back to a weaker tier on slow processors.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/math/math.hpp"

namespace jd {

struct PerformanceData {
    int QualityIndex = 0;
    float CamFarClipPlane = 15.f;
    bool ObjectShouldRotate = false;
    Vector2 MinMaxFramesRate{30.f, 30.f};
    Vector2 MinMaxTargetRes{0.5f, 0.6f};
};

class PerformanceHandler : public Component {
public:
    JD_COMPONENT(PerformanceHandler)

    static inline PerformanceData CurrentProfile;
    static inline bool BatteryWasLow = false;
    static inline bool hasInitialized = false;
    Vector2 DefaultResolution{0.f, 0.f};
    bool ResAlreadyOptimzied = false;

    // The tier table, indexed by RamIndex.
    static const PerformanceData& Tier(int index);
    static int RamIndex();
    static int RamInGB();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

    void SetQuality();
    void SetTargetFrameRate(int targetFPS);
    void SetResolution(float factor);
    void Optimize_OnLowMemory();

private:
    bool owner_ = false;
    EventToken lowMemoryToken_ = 0;
};

}  // namespace jd
