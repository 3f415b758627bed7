#pragma once
// The held blob's cue on the size slider: while a hazard holds the blob until it is resized and the blob
// stands still, a bubble beside the knob points up ("GROW") or down ("SHRINK") and bobs toward the end
// the slider must go; it is gone as soon as the blob runs again or the slider is hidden.
#include "game/player/size_need.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class SizeHint : public Component {
public:
    JD_COMPONENT(SizeHint)

    // Scene data: the two cues (hidden at start) and how far and how fast they bob, in UI units and
    // bobs a second.
    Ref<GameObject> Grow;
    Ref<GameObject> Shrink;
    float bobHeight = 16.f;
    float bobsPerSecond = 2.5f;

    void Start() override;
    void Update() override;

    SizeNeed shown() const { return shown_; }

private:
    void Show(SizeNeed need);

    SizeNeed shown_ = SizeNeed::None;
    Vector2 growRest_{0.f}, shrinkRest_{0.f};
};

}  // namespace jd
