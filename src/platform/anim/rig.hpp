#pragma once
// The procedural rig: poses a humanoid built from primitives (head, upper torso, eight arm and leg
// segments) from the animator's current state, state time and speed. There are no clips: every pose is
// a function of (state, state time), so the same animator history always gives the same pose.
//
// It writes only the local rotation and position of the joints it is given (and the torso joint's scale
// for the jelly squash), on top of the rest placement each joint had when the rig first saw it, and only
// in LateUpdate: game code, physics and tweens that move the character's root are never overridden.
// The root object itself is never written, even if content names it as a joint.
//
// Joints hang downwards in their rest pose (arms and legs along -y from their joint), the character faces
// +z and its right is +x.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/anim/animator.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

namespace jd {

// What a state looks like. Animator state names map onto these (see ProceduralRig::MotionFor).
enum class RigMotion {
    Idle, Run, Crawl, Balance, Floating, Kick, SwordAttack, Jump, Hit, Stand, Dance, Win, Fail
};

class ProceduralRig final : public Component {
public:
    std::string_view TypeName() const override { return "ProceduralRig"; }

    // Content: the animator to follow. Empty: the one on this object, else the nearest one above it.
    Ref<Animator> animator;

    // Content: the joints. Any may be empty; the others are still posed.
    Ref<Transform> head;
    Ref<Transform> upperTorso;
    Ref<Transform> leftUpperArm;
    Ref<Transform> leftLowerArm;
    Ref<Transform> rightUpperArm;
    Ref<Transform> rightLowerArm;
    Ref<Transform> leftUpperLeg;
    Ref<Transform> leftLowerLeg;
    Ref<Transform> rightUpperLeg;
    Ref<Transform> rightLowerLeg;

    // Content: tuning.
    float strideRate = 1.6f;   // running stride cycles per second of state time (animator speed 1)
    float swingAngle = 42.f;   // running leg swing, degrees either side
    float bobHeight = 0.03f;   // body bob while running, in the joints' parent units
    float wobble = 0.07f;      // torso squash on each foot contact (0.07 = 7 % shorter)
    float blendTime = 0.12f;   // cross-fade between states, seconds of state time (0: snap)

    enum Joint {
        kHead, kUpperTorso, kLeftUpperArm, kLeftLowerArm, kRightUpperArm, kRightLowerArm,
        kLeftUpperLeg, kLeftLowerLeg, kRightUpperLeg, kRightLowerLeg, kJointCount
    };

    // A pose relative to the rest placement: Euler degrees per joint, an offset of the pelvis (moves the
    // torso and the upper legs together) and the torso's vertical squash (1: none; volume is kept).
    struct Pose {
        std::array<Vector3, kJointCount> euler{};
        Vector3 pelvis{0.f};
        float squash = 1.f;
    };

    // "Jogging" -> Run, "Crawl" -> Crawl, ...; anything unknown is Idle.
    static RigMotion MotionFor(std::string_view state);
    // The pose of a motion at a state time. Pure: depends on the arguments and the tuning fields only.
    Pose Evaluate(RigMotion motion, float stateTime) const;

    // Raised when a running foot comes down (the legs cross under the body), alternately left and right:
    // what animation events at the run cycle's foot contacts would be. Content binds them.
    Event<> onLeftFootDown;
    Event<> onRightFootDown;

    // The motion posed in the last LateUpdate.
    RigMotion currentMotion() const { return motion_; }

    void LateUpdate() override;

private:
    Ref<Transform>* JointRef(int j);
    Animator* FindAnimator();
    void Apply(const Pose& p);
    void RaiseFootContacts(float time);

    struct Rest {
        Ref<Transform> of;  // which transform these values were captured from
        Vector3 pos{0.f};
        Quaternion rot{1, 0, 0, 0};
        Vector3 scale{1.f};
    };
    std::array<Rest, kJointCount> rest_{};

    RigMotion motion_ = RigMotion::Idle;
    // State history for the cross-fade.
    bool seen_ = false;
    uint64_t version_ = 0;
    float lastTime_ = 0.f;
    RigMotion fromMotion_ = RigMotion::Idle;
    float fromTime_ = 0.f;
    bool blending_ = false;
    bool warnedNoAnimator_ = false;
    long strideHalf_ = -1;  // half strides counted in the running state, for the foot contacts
};

}  // namespace jd
