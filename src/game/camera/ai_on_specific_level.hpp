#pragma once
// Part of every race level: marks the attempt as a race, puts the AI runner on its start and flies the
// cut-scene camera from `campos` to `Endpos` to show the opponent before the player takes the slider.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/transform.hpp"

namespace jd {

class AIOnSpecificLevel : public Component {
public:
    JD_COMPONENT(AIOnSpecificLevel)

    // Scene data.
    Ref<Transform> aiStartPos;
    int duration = 2;  // pace of the flight: each frame covers frame time / duration of what is left
    Ref<Transform> campos;
    Ref<Transform> Endpos;

    void Awake() override;
    void Start() override;

    bool flying() const { return flying_; }

private:
    Routine CameraFlight();
    bool flying_ = false;
};

}  // namespace jd
