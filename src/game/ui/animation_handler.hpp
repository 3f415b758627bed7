#pragma once
// Canned tween animations for UI elements (pop in, fade, close, bobbing arrow, patrol, fill, fade in and
// out), chosen per element in content. Panels use them so nothing pops up or leaves without motion.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

class CanvasGroup;
class Image;
class RectTransform;

// One key of an easing curve as content writes it.
struct CurveKey {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

class AnimationHandler : public Component {
public:
    JD_COMPONENT(AnimationHandler)

    enum class AnimationType { Enter = 0, Fade = 1, Close = 2, UpgradingArrow = 3, Patrol = 4, Fill = 5, fadenOut = 6 };

    AnimationType type = AnimationType::Enter;
    float time = 0.3f;
    bool Loop = false;
    bool PlayOnAwake = true;
    // Easing of the preset's tween over its duration; no keys eases linearly.
    std::vector<CurveKey> curve;
    Ref<CanvasGroup> canvasGroup;
    float val = 1.f;
    Ref<Image> _img;
    Ref<RectTransform> rect;
    Ref<Image> image;
    Event<> callBack;

    // The fill preset ignores `time`.
    static constexpr float kFillSeconds = 0.5f;
    // Pause of the fade-in-then-out preset between its two halves.
    static constexpr float kFadeOutDelay = 0.5f;
    static constexpr float kArrowRise = 4.f;
    static constexpr float kPatrolDistance = 2.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void EnterOnly();
    void FadeOnly();
    void CloseOnly();
    void Arrow();
    void Patrol();
    void Fill();
    void FadenOut();

    // The start pose again; the running preset stops so a later play starts clean.
    void _Reset();

private:
    Tween Shaped(Tween t) const;
    // Loops or fires callBack at the end.
    Tween Finishing(Tween t, const char* preset);
    void Finished(const char* preset);
    void StartPose();
    std::vector<Tween> running_;
};

}  // namespace jd
