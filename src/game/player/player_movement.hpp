#pragma once
// Moves a runner (the player's blob, or the AI runner of a race level) along a fixed direction at a
// forward speed; any part of the game halts and releases it through TempStop.
#include "game/player/size_need.hpp"
#include "platform/anim/animator.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

class CamFollow;
class ScaleController;
class PlayerAnimationController;
class Collider;

class PlayerMovement : public Component {
public:
    JD_COMPONENT(PlayerMovement)

    // The speed bounds the game writes (at full size, at the smallest size).
    static constexpr Vector2 kNormalSpeed{5.f, 15.f};
    static constexpr Vector2 kRodSpeed{3.f, 6.f};
    static constexpr Vector2 kBoostSpeed{35.f, 45.f};
    static constexpr Vector2 kSlowSpeed{2.f, 3.f};
    static constexpr Vector2 kAfterResetSpeed{3.f, 15.f};  // past a trigger tagged "Reset"
    // Forward speed before the size step writes one, and the AI runner's own: normal and on a speed pad.
    static constexpr float kAISpeed = 10.f;
    static constexpr float kAIBoostSpeed = 20.f;

    bool AIPlayer = false;
    float ForwardSpeed = kAISpeed;
    // x: speed at full size, y: speed at the smallest size.
    Vector2 MinMaxSpeed = kNormalSpeed;
    Ref<Animator> AIanim;
    Ref<Rigidbody> rb;
    Ref<CamFollow> FollowCamera;
    bool TempStop = true;
    bool AIValue = false;
    Vector3 forceVector{0.f, 0.f, 1.f};

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerExit(Collider& other) override;

    void ResetValues();
    void OnStartMove();
    void OnRevive();
    void ResumePlayer();
    void OnLevelFail();
    void StopPlayer();
    void OnFinishLine();
    void LerpSpeedBTWMinMax(float normalizedValue);
    void SpeedUpPlayer();
    void SpeedSlow();
    void ChangeForwardSpeedOnRod(bool walkingOnRod);
    void SpeedUpAI();
    void ResetAISpeed();
    void Jump(float JumpPower, float time, Ease ease);

    // Where ResetValues places the runner. The level catalogue's current row is the source of truth;
    // this is what the reset uses until the catalogue is wired in (and in fixtures without one).
    void SetStartingPos(const Vector3& p) {
        startingPos_ = p;
        hasStartingPos_ = true;
    }

    // True for the runner the player controls: the game manager's playerMovement, or, without a game
    // manager, any runner that is not the AI.
    bool IsPlayerRunner() const;

    // While halted, the share of its ground speed the runner keeps each physics step: it comes to rest
    // within a few steps instead of coasting (gravity still acts). Content may tune it.
    float StopKeep = 0.35f;
    // Below this ground speed (units per second) a halted runner stands still.
    static constexpr float kRestSpeed = 0.05f;
    // How long a runner stands still (halted, or blocked by a shut door) before the blob stops running
    // on the spot.
    static constexpr float kPoseAfter = 0.15f;

    // Set by a hazard that holds the runner until it is resized; None again once the runner moves.
    SizeNeed holdNeed = SizeNeed::None;
    // The runner has stood still for kPoseAfter (the blob shows the held pose).
    bool Resting() const { return restFor_ >= kPoseAfter; }

private:
    ScaleController* Scale() const;
    PlayerAnimationController* PlayerAnimation() const;
    void TraceSample() const;
    float FollowGround(const Vector3& forward, float vy) const;
    void TrackRest();

    Tween jump_;  // the height tween of the running jump; it owns y while it lasts
    Vector3 startingPos_{0.f};
    bool hasStartingPos_ = false;
    float restFor_ = 0.f;
    Vector3 lastFeet_{0.f};
    bool hasLastFeet_ = false;
    bool stoppedLastStep_ = true;
};

}  // namespace jd
