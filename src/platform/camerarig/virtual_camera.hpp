#pragma once
// Virtual cameras: each one proposes a pose every frame; the CameraBrain on the main camera shows the
// live one (highest priority, ties to the most recently activated) and blends when it changes.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/enabled_list.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

namespace jd {

struct CameraPose {
    Vector3 position{0.f};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60.f;
};

// Extension on a virtual camera's object: shifts the final position in the camera's own frame. Several on
// one object add up.
class CameraOffset final : public Component {
public:
    std::string_view TypeName() const override { return "CameraOffset"; }
    Vector3 offset{0.f};
};

class VirtualCamera final : public Component {
public:
    std::string_view TypeName() const override { return "VirtualCamera"; }

    int priority = 10;
    // Followed target; without one the camera sits where its own transform is.
    Ref<Transform> follow;
    // Aim target; without one the camera keeps its own transform's rotation.
    Ref<Transform> lookAt;
    // World-space offset from the follow target.
    Vector3 followOffset{0.f, 0.f, -10.f};
    // Per-axis catch-up time in seconds (world axes); 0 follows rigidly. After `damping` seconds 99% of
    // a jump of the target has been made up.
    Vector3 damping{0.f};
    float fieldOfView = 60.f;

    // This frame's pose; computed at most once per frame, so asking twice never damps twice.
    const CameraPose& UpdatePose();
    const CameraPose& pose() const { return pose_; }
    // The next update jumps straight to the target instead of damping toward it.
    void ForgetPrevious() { hasPrevious_ = false; }
    // Larger for later activations; breaks priority ties.
    uint64_t activationStamp() const { return stamp_; }

    // Virtual cameras whose OnEnable has run and OnDisable has not.
    static const std::vector<VirtualCamera*>& Enabled() { return enabled_.items(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline EnabledList<VirtualCamera> enabled_;
    CameraPose pose_;
    Vector3 body_{0.f};  // damped follow position, before the extension offset
    bool hasPrevious_ = false;
    int64_t poseFrame_ = -1;
    uint64_t stamp_ = 0;
};

}  // namespace jd
