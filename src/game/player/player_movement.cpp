#include "game/player/player_movement.hpp"

#include "game/camera/cam_follow.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/animation_type.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

// When the manager has a runner assigned, that reference alone decides; the AIPlayer flag counts
// only without one.
bool PlayerMovement::IsPlayerRunner() const {
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->playerMovement.assigned())
        return gm->playerMovement.get() == this;
    return !AIPlayer;
}

// The manager's controller comes first for any runner, so an AI runner gets the same one as the
// player; the search below this object is the fallback.
ScaleController* PlayerMovement::Scale() const {
    if (GameManager* gm = GameManager::Instance.get())
        if (ScaleController* s = gm->scaleController.get()) return s;
    return gameObject()->GetComponentInChildren<ScaleController>(true);
}

PlayerAnimationController* PlayerMovement::PlayerAnimation() const {
    if (GameManager* gm = GameManager::Instance.get())
        if (PlayerAnimationController* a = gm->playerAnimationController.get()) return a;
    return gameObject()->GetComponentInChildren<PlayerAnimationController>(true);
}

void PlayerMovement::Start() { ForwardSpeed = kAISpeed; }

void PlayerMovement::Update() {
    // AIValue latches the launch: the AI runner is released and its run triggered once, and a
    // later halt is not undone here on the next frame.
    if (AIPlayer && !AIValue) {
        GameManager* gm = GameManager::Instance.get();
        if (gm && gm->isGameStarted) {
            TempStop = false;
            AIValue = true;
            if (Animator* a = AIanim.get())
                a->SetTrigger("Run");
            else
                Log::Error("AI runner '" + gameObject()->name + "' has no animator to run with");
        }
    }
    // Samples every tenth frame, and for the player's runner only.
    if (Time::frameCount % 10 == 0 && IsPlayerRunner()) TraceSample();
}

void PlayerMovement::TraceSample() const {
    Vector3 p = transform()->position();
    const ScaleController* s = Scale();
    TraceEvent("runner")
        .Field("x", p.x)
        .Field("y", p.y)
        .Field("z", p.z)
        .Field("speed", ForwardSpeed)
        .Field("size", s ? s->PlayerScale : 0.f)
        .Field("TempStop", TempStop);
}

namespace {
constexpr float kProbeLift = 0.05f;   // the ground probe starts this far above the feet, inside the blob
constexpr float kProbeReach = 0.3f;   // and finds ground up to this far below them
constexpr float kWalkable = 0.5f;     // the least upward part of a surface normal that is ground
constexpr float kMovingSpeed = 0.5f;  // units per second over the ground: slower is standing still
}  // namespace

// The runner keeps to the ground it runs on: no faster upward than the surface under it rises, so a joint
// between track pieces or the top of a climb does not throw it into the air. Off the ground (a gap, a
// jump, a fan's throw) gravity has it.
float PlayerMovement::FollowGround(const Vector3& forward, float vy) const {
    if (vy <= 0.f) return vy;
    RaycastHit hit;
    const Vector3 feet = transform()->position();
    if (!Physics::Raycast(feet + Vector3(0.f, kProbeLift, 0.f), Vector3(0.f, -1.f, 0.f), kProbeLift + kProbeReach, &hit,
                          Physics::DefaultRaycastLayers, false))
        return vy;
    const Vector3 n = hit.normal;
    if (n.y < kWalkable) return vy;
    const float rise = -(n.x * forward.x + n.z * forward.z) / n.y;
    return std::min(vy, std::max(rise, 0.f));
}

// How long the runner has not moved (from where the last step left it); a blob standing still stands
// instead of running on the spot (no steps, no splats), and a hazard's wish to resize it ends once it moves.
void PlayerMovement::TrackRest() {
    const Vector3 feet = transform()->position();
    const float dt = Time::fixedDeltaTime;
    const Vector3 d = feet - lastFeet_;
    const float speed = hasLastFeet_ && dt > 0.f ? glm::length(Vector3(d.x, 0.f, d.z)) / dt : 0.f;
    lastFeet_ = feet;
    hasLastFeet_ = true;
    // A runner just let go counts from now: the steps it stood still for were not a block.
    if (stoppedLastStep_ && !TempStop) restFor_ = 0.f;
    stoppedLastStep_ = TempStop;
    restFor_ = speed < kMovingSpeed && !jump_.IsActive() ? restFor_ + dt : 0.f;
    if (speed >= kMovingSpeed && !TempStop) holdNeed = SizeNeed::None;  // a held body still coasts to rest
    if (!IsPlayerRunner()) return;
    if (PlayerAnimationController* a = PlayerAnimation()) a->HoldPose(Resting());
}

// The forward speed is written across the ground only: the vertical speed stays the body's, so gravity
// keeps it on the track, slopes lift it and it comes down after a jump.
void PlayerMovement::FixedUpdate() {
    TrackRest();
    Rigidbody* body = rb.get();
    if (!body) return;
    Vector3 v = body->velocity();
    // While the jump tween lifts the runner, gravity must not pile up a fall speed behind its back.
    float vy = jump_.IsActive() ? 0.f : v.y;
    if (TempStop) {
        Vector3 ground = Vector3(v.x, 0.f, v.z) * math::Clamp01(StopKeep);
        if (glm::length(ground) < kRestSpeed) ground = Vector3(0.f);
        body->SetVelocity(Vector3(ground.x, vy, ground.z));
        return;
    }
    Vector3 f = forceVector * ForwardSpeed;
    if (!jump_.IsActive()) vy = FollowGround(f, vy);
    body->SetVelocity(Vector3(f.x, vy + f.y, f.z));
}

void PlayerMovement::OnTriggerExit(Collider& other) {
    GameObject* go = other.gameObject();
    if (go->CompareTag("Reset")) {
        MinMaxSpeed = kAfterResetSpeed;
    } else if (go->CompareTag("StairExit")) {
        TempStop = true;
        go->SetActive(false);
        Invoke(&PlayerMovement::ResumePlayer, 1.f);
    }
}

void PlayerMovement::ResetValues() {
    TempStop = true;
    // Until SetStartingPos has been called, a reset halts the runner where it stands.
    if (hasStartingPos_) transform()->SetPosition(startingPos_);
}

void PlayerMovement::OnStartMove() { TempStop = false; }
void PlayerMovement::OnRevive() { TempStop = false; }
void PlayerMovement::ResumePlayer() { TempStop = false; }
void PlayerMovement::OnLevelFail() { TempStop = true; }
void PlayerMovement::StopPlayer() { TempStop = true; }

void PlayerMovement::OnFinishLine() {
    Tweens::Rotate(transform(), Vector3(0.f), 1.f).SetEase(Ease::OutSine);
    TempStop = true;
}

void PlayerMovement::LerpSpeedBTWMinMax(float normalizedValue) {
    // Runs from y down to x, so a bigger blob is slower: with the range (5, 15), 0.25 gives 15 -
    // 10 * 0.25 = 12.5.
    ForwardSpeed = MinMaxSpeed.y + (MinMaxSpeed.x - MinMaxSpeed.y) * math::Clamp01(normalizedValue);
}

void PlayerMovement::SpeedUpPlayer() { MinMaxSpeed = kBoostSpeed; }
void PlayerMovement::SpeedSlow() { MinMaxSpeed = kSlowSpeed; }
void PlayerMovement::ChangeForwardSpeedOnRod(bool walkingOnRod) {
    MinMaxSpeed = walkingOnRod ? kRodSpeed : kNormalSpeed;
}
void PlayerMovement::SpeedUpAI() { ForwardSpeed = kAIBoostSpeed; }
void PlayerMovement::ResetAISpeed() { ForwardSpeed = kAISpeed; }

void PlayerMovement::Jump(float JumpPower, float time, Ease ease) {
    // The jump always animates the player's blob, whichever runner is launched.
    Ref<PlayerAnimationController> animCtl = PlayerAnimation();
    if (PlayerAnimationController* a = animCtl.get()) {
        AnimationType::Initialize();
        // The trigger goes straight to the animator, leaving LastState untouched, so
        // SetLastAnimation can bring back the run or crawl on landing.
        if (Animator* an = a->anim.get()) an->SetTrigger(AnimationType::Jump);
    }
    // The tween is kept in jump_ because FixedUpdate asks it whether the jump is still running.
    // The callback holds a Ref and checks it again, since the animation controller may be gone by
    // the time the jump completes.
    jump_ = Tweens::MoveY(transform(), JumpPower, time).SetEase(ease).OnComplete([animCtl] {
        if (PlayerAnimationController* a = animCtl.get()) a->SetLastAnimation();
    });
}

}  // namespace jd
