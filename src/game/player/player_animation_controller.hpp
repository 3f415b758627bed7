#pragma once
// Fires the blob's animator triggers, remembers the last state trigger so a one-off action (jump,
// attack) can return to it, and sets the playback speed from the blob's size.
#include "platform/anim/animator.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class PlayerAnimationController : public Component {
public:
    JD_COMPONENT(PlayerAnimationController)

    // The player's animator; when the scene leaves it empty, the animator on this object.
    Ref<Animator> anim;
    bool isLeftLowerLegBroken = false;
    bool isLeftUpperLegBroken = false;
    bool isRightLowerLegBroken = false;
    bool isRightUpperLegBroken = false;

    void Awake() override;

    void ResetValues();
    void OnStartMove();
    void OnFinishLine();
    void SetAnimationTrigger(int State, bool SaveLastState);
    void SetLastAnimation();
    // 2 at the smallest size, 0.5 at full size.
    void LerpAnimSpeedBTWMinMax(float normalizedValue);
    void UpdateData(bool leftLower, bool leftUpper, bool rightLower, bool rightUpper);
    // The runner stands still (true: halted, or blocked) or runs again (false): a running or crawling
    // blob stands instead of running on the spot, then goes back to its saved state. Other states (the
    // rod's stand, a kick, the dance) are left alone.
    void HoldPose(bool held);

    int lastState() const { return LastState; }

private:
    void Fire(int id);
    int LastState = 0;
    bool holdPose_ = false;  // HoldPose put the blob in its idle pose
};

}  // namespace jd
