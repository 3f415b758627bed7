/*
 * Turns game events into animator triggers and keeps in LastState the trigger to come back to
 * after a passing action. Losing both lower legs swaps a saved run for a crawl, while HoldPose
 * shows the idle pose without touching LastState, so SetLastAnimation can bring the run or crawl
 * back. AnimationType must be initialized before its ids are read.
 */
#include "game/player/player_animation_controller.hpp"

#include "game/player/animation_type.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/math/math.hpp"

namespace jd {

void PlayerAnimationController::Awake() {
    AnimationType::Initialize();
    if (!anim) anim = GetComponent<Animator>();
}

void PlayerAnimationController::Fire(int id) {
    if (Animator* a = anim.get())
        a->SetTrigger(id);
    else
        Log::Error("PlayerAnimationController on '" + gameObject()->name + "' has no animator");
}

void PlayerAnimationController::ResetValues() {
    // The game manager's reset may run before this object's Awake on the first load.
    AnimationType::Initialize();
    LastState = AnimationType::idle;
    Fire(AnimationType::idle);
}

void PlayerAnimationController::OnStartMove() {
    Log::Info("SDGAggrter");
    LastState = AnimationType::Jogging;
    Fire(AnimationType::Jogging);
}

void PlayerAnimationController::OnFinishLine() {
    LastState = AnimationType::Dance;
    Fire(AnimationType::Dance);
}

void PlayerAnimationController::SetAnimationTrigger(int State, bool SaveLastState) {
    // A one-off action passes false, so the state to return to survives it.
    if (SaveLastState) LastState = State;
    Fire(State);
}

void PlayerAnimationController::SetLastAnimation() { Fire(LastState); }

void PlayerAnimationController::LerpAnimSpeedBTWMinMax(float normalizedValue) {
    // A small blob steps fast: 0 gives 2, 0.5 gives 1.25 and 1 gives 0.5. The clamp is needed
    // because the lerp itself would run past both ends.
    if (Animator* a = anim.get()) a->speed = math::LerpUnclamped(2.f, 0.5f, math::Clamp01(normalizedValue));
}

// The animator gets the legs as parameters of the same names; a blob running on two stumps crawls, and
// runs again once a lower leg is back.
void PlayerAnimationController::UpdateData(bool leftLower, bool leftUpper, bool rightLower, bool rightUpper) {
    isLeftLowerLegBroken = leftLower;
    isLeftUpperLegBroken = leftUpper;
    isRightLowerLegBroken = rightLower;
    isRightUpperLegBroken = rightUpper;
    if (Animator* a = anim.get()) {
        a->SetBool("isLeftLowerLegBroken", leftLower);
        a->SetBool("isLeftUpperLegBroken", leftUpper);
        a->SetBool("isRightLowerLegBroken", rightLower);
        a->SetBool("isRightUpperLegBroken", rightUpper);
    }
    AnimationType::Initialize();
    // Only the lower legs decide. Each swap also needs the matching saved state, so an idle or
    // dancing blob is left alone and a repeated call with the same flags fires nothing.
    bool stumps = leftLower && rightLower;
    if (stumps && LastState == AnimationType::Jogging)
        SetAnimationTrigger(AnimationType::Crawl, true);
    else if (!stumps && LastState == AnimationType::Crawl)
        SetAnimationTrigger(AnimationType::Jogging, true);
}

void PlayerAnimationController::HoldPose(bool held) {
    if (!held && !holdPose_) return;
    Animator* a = anim.get();
    if (!a || !a->enabled()) return;  // a frozen pose (the treasure's) stays as it is
    const std::string& state = a->currentState();
    // Read from the animator, not from LastState: during a jump LastState can still say Jogging.
    const bool running = state == "Jogging" || state == "Crawl";
    if (held && running) {
        Fire(AnimationType::idle);
        holdPose_ = true;
    } else if (!held && holdPose_) {
        holdPose_ = false;
        // If another state took over during the hold, the release leaves it playing.
        if (state == "Idle") SetLastAnimation();
    }
}

}  // namespace jd
