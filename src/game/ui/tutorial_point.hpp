#pragma once
// A tutorial stop on the track of the first two levels: a blob that reaches it at the wrong size halts
// while the hand shows the slider drag, and runs on in the first frame its size passes the target.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Collider;

class TutorialPoint : public Component {
public:
    JD_COMPONENT(TutorialPoint)

    enum class TutorialTargetPos { Max = 0, Min = 1 };

    TutorialTargetPos tutorialTargetPos = TutorialTargetPos::Max;
    float DesiredValue = 0.5f;
    bool isTutorialStarted = false;

    // Tutorial points teach on these levels only.
    static constexpr int kLastTutorialLevel = 2;

    void OnTriggerEnter(Collider& other) override;
    void Update() override;

    void InitTutorial();
    void StopAndResume();

    bool Reached() const;
};

}  // namespace jd
