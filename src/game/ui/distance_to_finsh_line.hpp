#pragma once
// The HUD bar that fills as the player nears the level's finish.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

class DistanceToFinshLine : public Component {
public:
    JD_COMPONENT(DistanceToFinshLine)

    float distanceToFinish = 0.f;  // world units, last measured
    float totalDistance = 0.f;     // start position to finish; 0 until measured
    float progress = 0.f;          // 0..1
    Ref<Image> progressBar;

    void Start() override;
    void Update() override;
    // Measures the whole way: the level row's start position to the finish.
    void Dist();

    // The share of the way covered; 0 while the whole way is unknown (not finite).
    static float Progress(float distance, float total);

    // Seconds after the start when the way is measured (the level content has to be in by then).
    static constexpr float MeasureDelay = 0.2f;
};

}  // namespace jd
