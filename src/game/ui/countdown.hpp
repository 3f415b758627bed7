#pragma once
// The fail panel's timed revive offer: its items pop in one after another, a radial dial drains over
// 5 s with the whole seconds left, then the revive button gives way to the skip button. Runs once per
// scene load, from the panel's first opening, and counts only while the panel is on screen (a
// full-screen ad pauses the whole game, a hidden panel its own dial). A granted revive spends it.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

class Image;
class Text;

class Countdown : public Component {
public:
    JD_COMPONENT(Countdown)

    Ref<GameObject> CharacterImage;
    Ref<Image> countdownFill;  // its parent object is the whole dial
    Ref<Text> countdownText;
    std::vector<Ref<Transform>> items;
    Ref<Transform> StopWatch;
    Ref<Transform> SkipButton;
    Ref<Transform> ReviveBtn;
    const float countdownDuration = 5.f;
    float remainingTime = 0.f;
    float countdownValue = 0.f;
    bool IsCountDownComplete = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Init();
    // The revive was granted: the offer is used up, a later fail of this run shows the skip button only.
    void EndOffer();

    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kPopStagger = 0.2f;
    static constexpr float kDialOutSeconds = 0.25f;

private:
    void StartCountdown();
    void OnCountdownComplete();
    void ShowSeconds();
    Tween fill_;
};

}  // namespace jd
