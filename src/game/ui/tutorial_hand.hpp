#pragma once
// The tutorial's hand on the HUD: it sweeps from the size slider's knob toward one end of the slider,
// again and again from wherever the knob is now, until a tutorial point lets the run go on.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

class RectTransform;

class TutorialHand : public Component {
public:
    JD_COMPONENT(TutorialHand)

    Ref<RectTransform> Hand;
    Ref<RectTransform> MaxPos;
    Ref<RectTransform> MinPos;
    Ref<RectTransform> SliderBtn;
    Ref<GameObject> Focus;
    Tween tween;

    static constexpr float kSweepSeconds = 2.f;

    void MoveToFull();
    void MoveToMin();
    void Stop();
    void StopTween();

    // Screen position of a UI element's centre (what the sweep moves), and moving it there. The sweep
    // runs along the slider whichever way the HUD lays it out.
    static Vector3 ScreenPos(const RectTransform* r);
    static void SetScreenPos(RectTransform* r, const Vector3& p);

private:
    void Sweep(const Ref<RectTransform>& to, const char* end);
};

}  // namespace jd
